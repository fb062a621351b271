// Reads a zip given to -o: whatever it holds, every folder lists names that stay inside it,
// every link leads to a file of the zip, and every file reads as many bytes as its entry says,
// or fails with a reason. An input that starts as a zip does is read as it is; any other is a
// recipe for one, of the shapes that bytes alone rarely reach: deep and long paths, names
// given twice, links, and entries that point at one another's data.
#include "zip_files.h"
#include "zip_reader.h"

#include "walk_files.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char *kShown = "f.zip";

// A zip made from `data` as a recipe, an entry at a time.
std::string zip_of_recipe(FuzzedDataProvider &data)
{
    std::vector<RawEntry> entries;
    std::vector<std::string> names;
    while (data.remaining_bytes() > 0 && entries.size() < 64) {
        RawEntry e;
        switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0: { // a folder repeated: a little, about as deep as a path may go, or far deeper
            e.name = data.ConsumeRandomLengthString(8);
            // The deepest are seldom made: a walk down one takes time.
            const int shape = data.ConsumeIntegralInRange(0, 15);
            int depth = data.ConsumeIntegralInRange(0, 64);
            if (shape == 14)
                depth = data.ConsumeIntegralInRange(2040, 2050);
            else if (shape == 15)
                depth = 30000;
            for (; depth > 0; --depth)
                e.name += "a/";
            e.name += data.ConsumeRandomLengthString(8);
            break;
        }
        case 1: // one long name
            e.name.assign(data.ConsumeIntegralInRange<std::size_t>(0, 65535),
                          data.ConsumeIntegral<char>());
            break;
        case 2: // a name given before
            e.name = names.empty() ? "1.in" : names[data.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
            break;
        default:
            e.name = data.ConsumeRandomLengthString(32);
        }
        e.bytes = data.ConsumeRandomLengthString(64);
        if (data.ConsumeBool())
            e.mode = data.ConsumeBool() ? 0120777 : 0100644;
        // Its directory entry pointing anywhere, another's data among it.
        if (data.ConsumeIntegralInRange(0, 3) == 0)
            e.at = data.ConsumeIntegralInRange<long long>(0, 4096);
        names.push_back(e.name);
        entries.push_back(std::move(e));
    }
    return raw_zip(entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (bytes.rfind("PK", 0) != 0) {
        FuzzedDataProvider recipe(data, size);
        bytes = zip_of_recipe(recipe);
    }
    std::FILE *file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr)
        return 0;
    std::unique_ptr<PackageFiles> files;
    std::string root;
    LeftOut left_out;
    if (open_zip_stream(kShown, file, files, root, left_out))
        return 0;
    if (root.rfind(kShown, 0) != 0)
        std::abort();
    walk(*files, kShown);
    return 0;
}
