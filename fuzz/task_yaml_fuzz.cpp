// Feeds arbitrary text to the task.yaml reader: a count read stays within its bound, and a text
// it reads is one of the layout's.
#include "package_markers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::uint64_t tests = 0;
    const bool shaped = is_task_yaml(text);
    if (read_task_yaml(text, tests) != nullptr)
        return 0;
    if (tests > kMostListed || !shaped)
        std::abort();
    return 0;
}
