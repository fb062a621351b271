// Reads arbitrary bytes as a zip given to -o: whatever they hold, every folder lists names
// that stay inside it, every link leads to a file of the zip, and every file reads as many
// bytes as its entry says, or fails with a reason.
#include "package_files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char *kShown = "f.zip";

void walk(const PackageFiles &files, const std::string &path, int depth)
{
    std::vector<FolderEntry> entries;
    if (files.list(entries, path) != nullptr)
        std::abort();
    for (const FolderEntry &e : entries) {
        if (e.name.empty() || e.name == "." || e.name == ".." ||
            e.name.find('/') != std::string::npos)
            std::abort();
        const std::string below = path + "/" + e.name;
        if (e.kind == EntryKind::folder) {
            if (!files.is_folder(below) || depth > 200)
                std::abort();
            walk(files, below, depth + 1);
            continue;
        }
        std::string file = below;
        if (e.kind == EntryKind::link && files.resolve(below, {}, file) != nullptr)
            continue;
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::FILE *file = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
    if (file == nullptr)
        return 0;
    std::unique_ptr<PackageFiles> files;
    std::string root;
    LeftOut left_out;
    if (open_zip_stream(kShown, file, files, root, left_out))
        return 0;
    if (root.rfind(kShown, 0) != 0)
        std::abort();
    walk(*files, kShown, 0);
    return 0;
}
