// A TPS task: problem.json, a JSON object with a "name", beside tests/, whose cases its judge
// runs by their names sorted as text.
#include "folder_walk.h"
#include "package_format.h"
#include "package_markers.h"

namespace {

void read_tps(ReaderContext &context, FormatRoot &root)
{
    const std::string tests = join_path(root.path, "tests");
    if (context.files().is_folder(tests))
        walk_by_names(context, tests, true);
}

} // namespace

extern const PackageFormat kTps;
const PackageFormat kTps = {
    .name = "TPS",
    .known = Known::by_marker,
    .markers = {"problem.json", nullptr},
    .shaped = is_problem_json,
    .cases_folder = "tests",
    .reads = "NAME.in with NAME.ans, .out or .sol",
    .order = NameOrder::text,
    .read = read_tps,
};
