// Feeds arbitrary text to the problem.cfg reader: the patterns it reads each name test 1.
#include "package_markers.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)is_problem_cfg(text);
    ProblemCfg cfg;
    if (read_problem_cfg(text, cfg) != nullptr)
        return 0;
    std::string path;
    if (!test_path(cfg.test_pattern, 1, path) || !test_path(cfg.answer_pattern, 1, path))
        std::abort();
    return 0;
}
