#include "package_layout.h"

#include "case_listing.h"
#include "natural_order.h"

#include <algorithm>
#include <climits>

namespace {

// A folder named data, or a problem.yaml, is common in projects that are no package: a root is
// known by the two together. Folders of inputs and answers side by side are known by the pair.
// The last two rows read a folder that is no package's root.
const PackageLayout kLayouts[] = {
    {{"problem.yaml", "domjudge-problem.ini"}, "data", nullptr, {"data/sample", "data/secret"},
     "NAME.in with NAME.ans, .out or .sol", Known::by_marker, Pairing::by_name},
    {{"problem.xml", nullptr}, "tests", nullptr, {nullptr, nullptr}, "N with N.a", Known::by_marker,
     Pairing::by_number},
    {{nullptr, nullptr}, "input", "output", {nullptr, nullptr}, nullptr, Known::by_folders,
     Pairing::side_by_side},
    {{nullptr, nullptr}, "in", "out", {nullptr, nullptr}, nullptr, Known::by_folders,
     Pairing::side_by_side},
    {{nullptr, nullptr}, "test_in", "test_out", {nullptr, nullptr}, nullptr, Known::by_folders,
     Pairing::side_by_side},
    {{nullptr, nullptr}, nullptr, nullptr, {nullptr, nullptr}, "N with N.a", Known::by_tests,
     Pairing::by_number},
    {{nullptr, nullptr}, nullptr, nullptr, {nullptr, nullptr}, "NAME.in with NAME.ans, .out or .sol",
     Known::always, Pairing::by_name},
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

// Whether a folder that holds `entries` holds `layout`.
bool holds_layout(const PackageLayout &layout, const std::vector<FolderEntry> &entries)
{
    switch (layout.known) {
    case Known::by_marker:
        return marked(layout, entries) && holds(entries, layout.cases_folder, EntryKind::folder);
    case Known::by_folders:
        return holds(entries, layout.answers_folder, EntryKind::folder) &&
               holds(entries, layout.cases_folder, EntryKind::folder);
    case Known::by_tests:
        return holds_numbered_tests(entries);
    case Known::always:
        break;
    }
    return true;
}

bool is_package_root(const PackageLayout &layout)
{
    return layout.known == Known::by_marker || layout.known == Known::by_folders;
}

} // namespace

const PackageLayout *package_root(const std::vector<FolderEntry> &entries)
{
    const auto *found = std::find_if(std::begin(kLayouts), std::end(kLayouts), [&](const PackageLayout &l) {
        return is_package_root(l) && holds_layout(l, entries);
    });
    return found == std::end(kLayouts) ? nullptr : found;
}

const PackageLayout &layout_of(const std::vector<FolderEntry> &entries)
{
    return *std::find_if(std::begin(kLayouts), std::end(kLayouts),
                         [&](const PackageLayout &l) { return holds_layout(l, entries); });
}

std::string layouts_read()
{
    std::string text;
    const PackageLayout *last = nullptr;
    for (const PackageLayout &l : kLayouts) {
        const std::string reads = l.reads != nullptr
                                      ? l.reads
                                      : std::string(l.cases_folder) + "/ with " + l.answers_folder + "/";
        if (text.find(reads) != std::string::npos)
            continue;
        if (last != nullptr)
            text += last->pairing == l.pairing ? ", " : "; ";
        text += reads;
        last = &l;
    }
    return text;
}

const PackageLayout *package_of_cases_folder(const std::string &folder)
{
    const std::size_t cut = folder.find_last_of(kPathSeparators);
    if (cut == std::string::npos)
        return nullptr;
    const std::string name = folder.substr(cut + 1);
    const bool named = std::any_of(std::begin(kLayouts), std::end(kLayouts), [&](const auto &l) {
        return l.known == Known::by_marker && name == l.cases_folder;
    });
    // The parent of "/data" is "/", and of "C:\data" "C:\", not the drive's current folder.
    std::string parent = folder.substr(0, cut);
    if (parent.empty() || parent.back() == ':')
        parent = folder.substr(0, cut + 1);
    std::vector<FolderEntry> entries;
    if (!named || list_folder(entries, parent.c_str()) != nullptr)
        return nullptr;
    const PackageLayout *layout = package_root(entries);
    return layout != nullptr && layout->known == Known::by_marker && name == layout->cases_folder
               ? layout
               : nullptr;
}

bool is_cases_folder_name(std::string_view name)
{
    return std::any_of(std::begin(kLayouts), std::end(kLayouts), [&](const PackageLayout &l) {
        return l.pairing == Pairing::by_name && l.cases_folder != nullptr && name == l.cases_folder;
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

namespace {

// Folders looked into for where_cases_are: enough for a package's root, where the cases sit
// in data/sample and data/secret, and few enough to stay quick in a home folder.
constexpr int kMaxLooks = 8;

std::vector<std::string> subfolders(const std::vector<FolderEntry> &entries)
{
    std::vector<std::string> names;
    for (const FolderEntry &e : entries)
        if (e.kind == EntryKind::folder && e.name.front() != '.')
            names.push_back(e.name);
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return natural_less(a, b); });
    return names;
}

// `folder`, below the current one, as the user can type it where they typed `typed`.
std::string hint_for(const std::string &folder, const FolderCases &found, std::string_view typed)
{
    const NamedCase &first = found.cases.front();
    const bool by_count = first.input == "01.in" && named_otherwise(found, INT_MAX, false) == nullptr;
    const std::string path = join_path(typed, folder);
    return join_path(path, first.input) + " is there: caseconv " + (by_count ? "" : "--all ") +
           (path.front() == '-' ? "-- " : "") + path;
}

} // namespace

std::string package_hint(const std::vector<FolderEntry> &entries, std::string_view typed)
{
    const PackageLayout *layout = package_root(entries);
    const std::string command = layout != nullptr ? upload_command(*layout, typed) : "";
    return command.empty() ? command : "a problem package: " + command + " makes its upload";
}

std::string where_cases_are(const std::vector<FolderEntry> &entries, std::string_view typed)
{
    if (std::string hint = package_hint(entries, typed); !hint.empty())
        return hint;
    // Lists `path` into `inside`; the hint where it holds cases.
    const auto look = [typed](const std::string &path, std::vector<FolderEntry> &inside) {
        if (list_folder(inside, path.c_str()) != nullptr)
            return std::string();
        const FolderCases found = find_cases(inside);
        return found.cases.empty() ? std::string() : hint_for(path, found, typed);
    };
    int looks = 0;
    for (const std::string &child : subfolders(entries)) {
        std::vector<FolderEntry> inside;
        if (++looks > kMaxLooks)
            return {};
        if (std::string hint = look(child, inside); !hint.empty())
            return hint;
        for (const std::string &grandchild : subfolders(inside)) {
            std::vector<FolderEntry> deeper;
            if (++looks > kMaxLooks)
                return {};
            std::string path = child;
            path.append(kFolderSeparator).append(grandchild);
            if (std::string hint = look(path, deeper); !hint.empty())
                return hint;
        }
    }
    return {};
}
