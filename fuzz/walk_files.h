// What the fuzz targets of an archive given as FOLDER check of the files it is read as.
#pragma once

#include "package_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline void check_file(const PackageFiles &files, const std::string &shown, const std::string &path,
                       EntryKind kind)
{
    std::string file = path;
    if (kind == EntryKind::link && files.resolve(path, {}, {}, file) != nullptr)
        return;
    if (file.rfind(shown + "/", 0) != 0)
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

// Every folder and file of the archive shown as `shown`, a folder at a time, as deep as it
// goes: each name stays inside it, each link leads to a file of it, and each file reads as
// many bytes as it says, or fails with a reason of its reading.
inline void walk(const PackageFiles &files, const std::string &shown)
{
    std::vector<std::string> folders = {shown};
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
                check_file(files, shown, below, e.kind);
            } else if (!files.is_folder(below)) {
                std::abort();
            } else {
                folders.push_back(below);
            }
        }
    }
}

