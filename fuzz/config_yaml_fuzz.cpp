// Feeds arbitrary text to the config.yaml reader: its cases stay within their bound, each made
// with both its names. Each input's first line is also taken as the names of a folder whose
// config.yaml lists no case: each case the judge's rules find is two of them.
#include "first_line_words.h"
#include "package_markers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void by_name(std::string_view text)
{
    const std::vector<std::string> files = first_line_words(text);
    std::vector<ListedCase> cases;
    std::vector<std::string> unpaired;
    if (hydro_cases_by_name(files, cases, unpaired) != nullptr)
        return;
    const auto there = [&](const std::string &name) {
        return std::find(files.begin(), files.end(), name) != files.end();
    };
    for (const ListedCase &c : cases)
        if (!there(c.input) || !there(c.answer) || c.input == c.answer)
            std::abort();
    if (cases.size() + unpaired.size() > files.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    by_name(text);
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
