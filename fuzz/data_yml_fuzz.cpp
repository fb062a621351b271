// Feeds arbitrary text to the data.yml reader: its cases stay within their bound, each made
// with both its names.
#include "package_markers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)is_data_yml(text);
    DataYml yml;
    if (read_data_yml(text, yml) != nullptr)
        return 0;
    if (yml.cases.count > kMostListed)
        std::abort();
    ListedCase c;
    for (const std::uint64_t i : {std::uint64_t{0}, yml.cases.count / 2, yml.cases.count - 1})
        if (i < yml.cases.count) {
            yml.cases.make(i, c);
            if (c.input.empty() || c.answer.empty())
                std::abort();
            (void)yml.lists(c.input);
        }
    return 0;
}
