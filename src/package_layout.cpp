#include "package_layout.h"

#include <algorithm>

namespace {

// A folder named data, or a problem.yaml, is common in projects that are no package: a root is
// known by the two together. Folders of inputs and answers side by side are known by the pair.
const PackageLayout kLayouts[] = {
    {{"problem.yaml", "domjudge-problem.ini"},
     "data",
     nullptr,
     {"data/sample", "data/secret"},
     Pairing::by_name},
    {{"problem.xml", nullptr}, "tests", nullptr, {nullptr, nullptr}, Pairing::by_number},
    {{nullptr, nullptr}, "input", "output", {nullptr, nullptr}, Pairing::side_by_side},
    {{nullptr, nullptr}, "in", "out", {nullptr, nullptr}, Pairing::side_by_side},
    {{nullptr, nullptr}, "test_in", "test_out", {nullptr, nullptr}, Pairing::side_by_side},
};

// What a Kattis package's data folder holds to test its validators.
constexpr std::string_view kValidatorData[] = {"invalid_input", "invalid_answer", "invalid_output",
                                               "valid_output"};

bool holds(const std::vector<FolderEntry> &entries, std::string_view name, EntryKind kind)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const FolderEntry &e) { return e.kind == kind && e.name == name; });
}

bool marked(const PackageLayout &layout, const std::vector<FolderEntry> &entries)
{
    return std::any_of(layout.markers.begin(), layout.markers.end(), [&](const char *marker) {
        return marker != nullptr && holds(entries, marker, EntryKind::file);
    });
}

} // namespace

const PackageLayout *package_root(const std::vector<FolderEntry> &entries)
{
    for (const PackageLayout &layout : kLayouts) {
        const bool known = layout.answers_folder != nullptr
                               ? holds(entries, layout.answers_folder, EntryKind::folder)
                               : marked(layout, entries);
        if (known && holds(entries, layout.cases_folder, EntryKind::folder))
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
    const bool named = std::any_of(std::begin(kLayouts), std::end(kLayouts), [&](const auto &l) {
        return name == l.cases_folder && l.markers[0] != nullptr;
    });
    // The parent of "/data" is "/", and of "C:\data" "C:\", not the drive's current folder.
    std::string parent = folder.substr(0, cut);
    if (parent.empty() || parent.back() == ':')
        parent = folder.substr(0, cut + 1);
    std::vector<FolderEntry> entries;
    if (!named || list_folder(entries, parent.c_str()) != nullptr)
        return nullptr;
    const PackageLayout *layout = package_root(entries);
    return layout != nullptr && layout->markers[0] != nullptr && name == layout->cases_folder
               ? layout
               : nullptr;
}

bool is_cases_folder_name(std::string_view name)
{
    return std::any_of(std::begin(kLayouts), std::end(kLayouts), [&](const PackageLayout &l) {
        return l.pairing == Pairing::by_name && name == l.cases_folder;
    });
}

bool in_cases_folder(const std::string &folder)
{
    std::string_view rest = folder;
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of(kPathSeparators);
        if (is_cases_folder_name(rest.substr(0, cut)))
            return true;
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    }
    return false;
}

bool holds_no_cases(std::string_view name)
{
    return std::find(std::begin(kValidatorData), std::end(kValidatorData), name) !=
           std::end(kValidatorData);
}

std::string upload_command(const PackageLayout &layout, std::string_view root)
{
    std::string command = "caseconv -o upload";
    if (layout.upload_folders[0] == nullptr)
        return command.append(" ").append(root.empty() ? "." : root);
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
