// A Hydro problem's test data: config.yaml's subtasks by their ids, each one's cases as listed
// (a list of cases alone is one subtask); where it lists none, the cases the judge's rules find
// by their names, in the folder and in input/ and output/, the subtasks and the cases by their
// numbers. An input it never judges is left out, told in one line.
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"
#include "run_common.h"

#include <algorithm>

namespace {

// The names the judge's rules look at: the folder's files, then input/'s and output/'s as
// input/NAME and output/NAME. Returns false where one of those cannot be listed.
bool names_the_judge_sees(ReaderContext &context, const FormatRoot &root, std::vector<std::string> &files)
{
    for (const FolderEntry &e : root.entries)
        if (e.kind != EntryKind::folder)
            files.push_back(e.name);
    for (const char *folder : {"input", "output"}) {
        if (std::none_of(root.entries.begin(), root.entries.end(), [&](const FolderEntry &e) {
                return e.kind == EntryKind::folder && e.name == folder;
            }))
            continue;
        std::vector<FolderEntry> entries;
        if (const char *reason = context.files().list(entries, join_path(root.path, folder))) {
            context.cannot_list(reason);
            return false;
        }
        for (const FolderEntry &e : entries)
            if (e.kind != EntryKind::folder)
                files.push_back(std::string(folder) + "/" + e.name);
    }
    return true;
}

void read_by_name(ReaderContext &context, const FormatRoot &root)
{
    std::vector<std::string> files;
    if (!names_the_judge_sees(context, root, files))
        return;
    std::vector<ListedCase> cases;
    std::vector<std::string> unpaired;
    if (const char *refused = hydro_cases_by_name(files, cases, unpaired)) {
        context.refuse(root.path.empty() ? "." : root.path, refused, kExitFailed);
        return;
    }
    take_listed(context, root.path, root.marker, listed_cases(std::move(cases)));
    // A line for each folder, its names as that folder holds them.
    for (const std::string_view folder : {"", "input", "output"}) {
        const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
        std::vector<std::string_view> names;
        for (const std::string &name : unpaired)
            if (name.starts_with(prefix) && name.find('/', prefix.size()) == std::string::npos)
                names.push_back(std::string_view(name).substr(prefix.size()));
        leave_out_unread(context, folder.empty() ? root.path : join_path(root.path, std::string(folder)),
                         names, "no case by Hydro's names, which Hydro never judges");
    }
}

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_hydro(ReaderContext &context, FormatRoot &root)
{
    ConfigYaml config;
    if (!read_marker(context, root, [&](std::string_view text) { return read_config_yaml(text, config); }))
        return;
    if (config.by_name) {
        read_by_name(context, root);
        return;
    }
    take_listed(context, root.path, root.marker, config.cases);
    std::vector<std::string_view> unlisted;
    for (const FolderEntry &e : root.entries)
        if (e.kind != EntryKind::folder && e.name.ends_with(".in") && !config.lists_input(e.name))
            unlisted.push_back(e.name);
    leave_out_unread(context, root.path, unlisted,
                     "not among the cases " + root.marker.substr(root.marker.find_last_of("/\\") + 1) +
                         " lists, which Hydro never judges");
}

} // namespace

extern const PackageFormat kHydro;
const PackageFormat kHydro = {
    .name = "Hydro",
    .known = Known::by_marker,
    .markers = {"config.yaml", "config.yml"},
    .shaped = is_config_yaml,
    .reads = "the cases config.yaml lists, else Hydro's names",
    .read = read_hydro,
};
