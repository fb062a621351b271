// Feeds arbitrary text to the config.yaml reader: its cases stay within their bound, each made
// with both its names.
#include "package_markers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)is_config_yaml(text);
    ConfigYaml config;
    if (read_config_yaml(text, config) != nullptr)
        return 0;
    if (config.cases.count > kMostListed)
        std::abort();
    ListedCase c;
    for (const std::uint64_t i : {std::uint64_t{0}, config.cases.count / 2, config.cases.count - 1})
        if (i < config.cases.count) {
            config.cases.make(i, c);
            if (c.input.empty() || c.answer.empty() || !config.lists_input(c.input))
                std::abort();
        }
    return 0;
}
