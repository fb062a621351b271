#include "package_layout.h"

#include <algorithm>

namespace {

// A folder named data, or a problem.yaml, is common in projects that are no package: a root is
// known by the two together.
const PackageLayout kLayouts[] = {
    {{"problem.yaml", "domjudge-problem.ini"}, "data", {"data/sample", "data/secret"}},
};

bool holds(const std::vector<FolderEntry> &entries, std::string_view name, EntryKind kind)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const FolderEntry &e) { return e.kind == kind && e.name == name; });
}

} // namespace

const PackageLayout *package_root(const std::vector<FolderEntry> &entries)
{
    for (const PackageLayout &layout : kLayouts) {
        const bool marked =
            std::any_of(layout.markers.begin(), layout.markers.end(), [&](const char *marker) {
                return marker != nullptr && holds(entries, marker, EntryKind::file);
            });
        if (marked && holds(entries, layout.cases_folder, EntryKind::folder))
            return &layout;
    }
    return nullptr;
}

const PackageLayout *package_of_cases_folder(const std::string &folder)
{
    const std::size_t cut = folder.find_last_of(kPathSeparators);
    if (cut == std::string::npos)
        return nullptr;
    const std::string name = folder.substr(cut + 1);
    const bool named = std::any_of(std::begin(kLayouts), std::end(kLayouts),
                                   [&](const PackageLayout &l) { return name == l.cases_folder; });
    // The parent of "/data" is "/", and of "C:\data" "C:\", not the drive's current folder.
    std::string parent = folder.substr(0, cut);
    if (parent.empty() || parent.back() == ':')
        parent = folder.substr(0, cut + 1);
    std::vector<FolderEntry> entries;
    if (!named || list_folder(entries, parent.c_str()) != nullptr)
        return nullptr;
    const PackageLayout *layout = package_root(entries);
    return layout != nullptr && name == layout->cases_folder ? layout : nullptr;
}

std::string upload_command(const PackageLayout &layout, std::string_view root)
{
    std::string command = "caseconv -o upload";
    bool any = false;
    for (const char *folder : layout.upload_folders) {
        if (folder == nullptr)
            continue;
        const std::string path = tidy_path(folder); // in the platform's separators
        FolderId id;
        if (folder_id(path.c_str(), id) != nullptr)
            continue;
        command.append(" ").append(join_path(root, path));
        any = true;
    }
    return any ? command : std::string();
}
