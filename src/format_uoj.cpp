// A UOJ package: problem.conf counts its tests and names them by their parts, the extra
// tests after the others.
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"

namespace {

// cppcheck-suppress constParameterCallback ; a reader, as those that take the listing
void read_uoj(ReaderContext &context, FormatRoot &root)
{
    ProblemConf conf;
    if (read_marker(context, root, [&](std::string_view text) {
            return read_problem_conf(text, conf)
                       ? nullptr
                       : "its n_tests, input_pre, input_suf, output_pre or output_suf is not "
                         "there, or a count is no number up to 1,000,000";
        }))
        take_listed(context, root.path, root.marker, problem_conf_cases(conf));
}

} // namespace

extern const PackageFormat kUoj;
const PackageFormat kUoj = {
    .name = "UOJ",
    .known = Known::by_marker,
    .markers = {"problem.conf", nullptr},
    .shaped = gives_tests,
    .reads = "the tests problem.conf counts",
    .read = read_uoj,
};
