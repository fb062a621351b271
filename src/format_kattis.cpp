// A Kattis package: problem.yaml (or an old domjudge-problem.ini) beside data/, whose
// data/sample and data/secret its judge runs in that order, each by the paths of its files
// sorted as text, its groups among its cases.
#include "folder_walk.h"
#include "package_format.h"

namespace {

void read_kattis(ReaderContext &context, FormatRoot &root)
{
    for (const char *folder : {"data/sample", "data/secret"}) {
        const std::string below = join_path(root.path, tidy_path(folder));
        if (!context.files().is_folder(below))
            continue;
        walk_by_names(context, below, true);
        if (context.refused())
            return;
    }
}

} // namespace

extern const PackageFormat kKattis;
const PackageFormat kKattis = {
    .name = "Kattis",
    .known = Known::by_marker,
    .markers = {"problem.yaml", "domjudge-problem.ini"},
    .cases_folder = "data",
    .no_cases = {"invalid_input", "invalid_answer", "invalid_output", "valid_output"},
    .reads = "NAME.in with NAME.ans, .out or .sol",
    .order = NameOrder::text,
    .interleaves = true,
    .read = read_kattis,
};
