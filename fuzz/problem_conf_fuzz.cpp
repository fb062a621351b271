// Feeds arbitrary text to the problem.conf reader: a count read stays within its bound, and
// its cases are as many as it counts.
#include "package_markers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ProblemConf conf;
    if (!read_problem_conf(std::string_view(reinterpret_cast<const char *>(data), size), conf))
        return 0;
    if (conf.tests > kMostListed || conf.extra_tests > kMostListed)
        std::abort();
    // A million names take longer than a fuzzer's run of one input should.
    if (conf.tests + conf.extra_tests <= 10000 &&
        problem_conf_cases(conf).count != conf.tests + conf.extra_tests)
        std::abort();
    return 0;
}
