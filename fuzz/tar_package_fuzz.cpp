// Reads a tar given to -o, plain or gzipped: whatever it holds, every folder lists names that
// stay inside it, every link leads to a file of the tar, and every file reads as many bytes as
// it held, or fails with a reason, held in memory or read again. An input that starts as a
// gzip or holds a ustar header is read as it is; any other is a recipe for one, of the shapes
// that bytes alone rarely reach: deep and long paths, names given twice, links of each kind.
#include "tar_files.h"
#include "tar_writer.h"

#include "walk_files.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char *kShown = "f.tgz";

// A tar made from `data` as a recipe, an entry at a time, gzipped or not.
std::string tar_of_recipe(FuzzedDataProvider &data)
{
    std::vector<TarTestEntry> entries;
    while (data.remaining_bytes() > 0 && entries.size() < 64) {
        TarTestEntry e;
        constexpr const char kTypes[] = {'0', '1', '2', '5', '6'};
        e.type = kTypes[data.ConsumeIntegralInRange<std::size_t>(0, sizeof kTypes - 1)];
        const int depth = data.ConsumeIntegralInRange(0, 3) == 0 ? 2000 : data.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < depth; ++i)
            e.name += "d/";
        e.name += data.ConsumeRandomLengthString(300);
        if (e.type == '1' || e.type == '2')
            e.link = data.ConsumeRandomLengthString(200);
        else
            e.bytes = data.ConsumeRandomLengthString(4096);
        entries.push_back(std::move(e));
    }
    const std::string tar = tar_of(entries);
    return data.ConsumeBool() ? gzip_of(tar) : tar;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (bytes.rfind("\x1f\x8b", 0) != 0 && (bytes.size() < 262 || bytes.compare(257, 5, "ustar") != 0)) {
        FuzzedDataProvider recipe(data, size);
        bytes = tar_of_recipe(recipe);
    }
    std::FILE *file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr)
        return 0;
    std::unique_ptr<PackageFiles> files;
    std::string root;
    LeftOut left_out;
    // Held or not by the input's length, both ways of reading each file are tried.
    if (open_tar_stream(kShown, file, files, root, left_out, size % 2 == 0 ? kMostTarHeld : 0))
        return 0;
    if (root.rfind(kShown, 0) != 0)
        std::abort();
    walk(*files, kShown);
    return 0;
}
