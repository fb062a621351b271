// A UOJ package: problem.conf counts its tests and names them by their parts, the extra
// tests after the others.
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"

namespace {

bool is_problem_conf(std::string_view text)
{
    ProblemConf conf;
    return read_problem_conf(text, conf);
}

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_uoj(ReaderContext &context, FormatRoot &root)
{
    std::string_view text;
    ProblemConf conf;
    // A problem.conf of another shape was not taken as this row's.
    if (marker_text(context, root, text) && read_problem_conf(text, conf))
        take_listed(context, root.path, root.marker, problem_conf_cases(conf));
}

} // namespace

extern const PackageFormat kUoj;
const PackageFormat kUoj = {
    .name = "UOJ",
    .known = Known::by_marker,
    .markers = {"problem.conf", nullptr},
    .shaped = is_problem_conf,
    .reads = "the tests problem.conf counts",
    .read = read_uoj,
};
