// A Hydro problem's test data that lists its cases: config.yaml's subtasks by their ids, each
// one's cases as listed (a list of cases alone is one subtask), as Hydro's judge runs them.
// An input it does not list is never judged: it is left out, told in one line.
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"

namespace {

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_hydro(ReaderContext &context, FormatRoot &root)
{
    ConfigYaml config;
    if (!read_marker(context, root, [&](std::string_view text) { return read_config_yaml(text, config); }))
        return;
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
    .reads = "the cases config.yaml lists",
    .read = read_hydro,
};
