// A SYZOJ problem: data.yml names its files by inputFile and outputFile, the case where the
// first # is, and lists its subtasks' cases, run in the order listed. A file of that name
// that it does not list is never judged: it is left out, told in one line.
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"

namespace {

// Tells, in one line, the inputs named as inputFile names them that data.yml does not list.
void leave_out_unlisted(ReaderContext &context, const FormatRoot &root, const DataYml &yml)
{
    const std::size_t hash = yml.input_pattern.find('#');
    if (hash == std::string::npos || yml.input_pattern.find('/') != std::string::npos)
        return;
    const std::string_view before = std::string_view(yml.input_pattern).substr(0, hash);
    const std::string_view after = std::string_view(yml.input_pattern).substr(hash + 1);
    std::vector<std::string_view> unlisted;
    std::string_view id;
    for (const FolderEntry &e : root.entries)
        if (e.kind != EntryKind::folder && name_between(e.name, before, after, id) && !yml.lists(id))
            unlisted.push_back(e.name);
    leave_out_unread(context, root.path, unlisted,
                     "not among the cases data.yml lists, which SYZOJ never judges");
}

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_syzoj(ReaderContext &context, FormatRoot &root)
{
    DataYml yml;
    if (!read_marker(context, root, [&](std::string_view text) { return read_data_yml(text, yml); }))
        return;
    take_listed(context, root.path, root.marker, yml.cases);
    leave_out_unlisted(context, root, yml);
}

} // namespace

extern const PackageFormat kSyzoj;
const PackageFormat kSyzoj = {
    .name = "SYZOJ",
    .known = Known::by_marker,
    .markers = {"data.yml", nullptr},
    .shaped = is_data_yml,
    .reads = "the cases data.yml lists",
    .read = read_syzoj,
};
