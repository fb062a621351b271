// Reads a zip given to -o: whatever it holds, every folder lists names that stay inside it,
// every link leads to a file of the zip, and every file reads as many bytes as its entry says,
// or fails with a reason. An input that starts as a zip does is read as it is; any other is a
// recipe for one, of the shapes that bytes alone rarely reach: deep and long paths, names
// given twice, links, and entries that point at one another's data.
#include "zip_files.h"
#include "zip_reader.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char *kShown = "f.zip";

void check_file(const PackageFiles &files, const std::string &path, EntryKind kind)
{
    std::string file = path;
    if (kind == EntryKind::link && files.resolve(path, {}, {}, file) != nullptr)
        return;
    if (file.rfind(std::string(kShown) + "/", 0) != 0)
        std::abort();
    std::uint64_t expected = 0;
    std::uint64_t got = 0;
    bool reading = false;
    const char *reason = files.read(
        file,
        [&](std::uint64_t size, std::int64_t) {
            expected = size;
            return nullptr;
        },
        [&](std::string_view bytes) {
            got += bytes.size();
            return got > expected ? "more than its size" : nullptr;
        },
        reading);
    if ((reason == nullptr && got != expected) || (reason != nullptr && !reading))
        std::abort();
}

// Every folder and file, a folder at a time, as deep as the zip goes.
void walk(const PackageFiles &files)
{
    std::vector<std::string> folders = {kShown};
    while (!folders.empty()) {
        const std::string path = std::move(folders.back());
        folders.pop_back();
        std::vector<FolderEntry> entries;
        if (files.list(entries, path) != nullptr)
            std::abort();
        for (const FolderEntry &e : entries) {
            if (e.name.empty() || e.name == "." || e.name == ".." ||
                e.name.find('/') != std::string::npos)
                std::abort();
            const std::string below = path + "/" + e.name;
            if (e.kind != EntryKind::folder) {
                check_file(files, below, e.kind);
            } else if (!files.is_folder(below)) {
                std::abort();
            } else {
                folders.push_back(below);
            }
        }
    }
}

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
    walk(*files);
    return 0;
}
