// Feeds arbitrary text to the init.yml reader: it may refuse the text, never crash, and what
// it reads stays within its bounds. Each input's first line is also taken as archive names,
// matched by the judge's patterns and by its second and third lines as init.yml's own.
#include "first_line_words.h"
#include "package_markers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    InitYml yml;
    if (read_init_yml(text, yml) == nullptr) {
        if (yml.cases.count > kMostListed)
            std::abort();
        // The cases are made as they are looked for: the first and the last few.
        ListedCase c;
        for (std::uint64_t i = 0; i < yml.cases.count && i < 8; ++i)
            yml.cases.make(i, c);
        if (yml.cases.count > 0)
            yml.cases.make(yml.cases.count - 1, c);
    }
    (void)is_init_yml(text);
    const std::vector<std::string> names = first_line_words(text);
    std::vector<ListedCase> cases;
    if (match_archive_names(names, cases).empty() && cases.size() > names.size())
        std::abort();
    std::string_view lines = text.substr(std::min(text.size(), text.find('\n') + 1));
    const std::string_view input = lines.substr(0, lines.find('\n'));
    lines.remove_prefix(std::min(lines.size(), input.size() + 1));
    const std::string_view output = lines.substr(0, lines.find('\n'));
    cases.clear();
    if (match_archive_names(names, cases, input, output).empty() && cases.size() > names.size())
        std::abort();
    return 0;
}
