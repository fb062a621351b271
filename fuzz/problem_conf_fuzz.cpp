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
    // Its cases are made as they are looked for: as many as it counts, the first and the last
    // of each kind made.
    const ListedCases cases = problem_conf_cases(conf);
    if (cases.count != conf.tests + conf.extra_tests)
        std::abort();
    ListedCase c;
    for (const std::uint64_t i : {std::uint64_t{0}, conf.tests, cases.count - 1})
        if (i < cases.count) {
            cases.make(i, c);
            if (c.input.empty() || c.answer.empty())
                std::abort();
        }
    (void)gives_tests(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
