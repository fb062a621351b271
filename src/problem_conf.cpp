#include "package_markers.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>

namespace {

bool read_count(const std::map<std::string_view, std::string_view> &values, std::string_view key,
                std::uint64_t &count)
{
    const auto found = values.find(key);
    if (found == values.end())
        return false;
    return read_listed_count(found->second, count);
}

// Each line a key, blanks, and the value up to the line's end, as UOJ writes and reads them;
// a later line of the same key counts.
std::map<std::string_view, std::string_view> values_of(std::string_view text)
{
    std::map<std::string_view, std::string_view> values;
    constexpr std::string_view kBlanks = " \t\r";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
        line = line.substr(0, line.find_last_not_of(kBlanks) + 1);
        const std::size_t blank = line.find_first_of(kBlanks);
        if (line.empty() || blank == std::string_view::npos)
            continue;
        std::string_view value = line.substr(blank);
        value.remove_prefix(value.find_first_not_of(kBlanks));
        values[line.substr(0, blank)] = value;
    }
    return values;
}

} // namespace

bool read_listed_count(std::string_view digits, std::uint64_t &count)
{
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return error == std::errc() && end == digits.data() + digits.size() && count <= kMostListed;
}

bool gives_tests(std::string_view text)
{
    return values_of(text).contains("n_tests");
}

bool read_problem_conf(std::string_view text, ProblemConf &conf)
{
    conf = {};
    const std::map<std::string_view, std::string_view> values = values_of(text);
    if (!read_count(values, "n_tests", conf.tests))
        return false;
    if (values.contains("n_ex_tests") && !read_count(values, "n_ex_tests", conf.extra_tests))
        return false;
    const std::pair<const char *, std::string *> parts[] = {{"input_pre", &conf.input_pre},
                                                            {"input_suf", &conf.input_suf},
                                                            {"output_pre", &conf.output_pre},
                                                            {"output_suf", &conf.output_suf}};
    return std::all_of(std::begin(parts), std::end(parts), [&](const auto &part) {
        const auto found = values.find(part.first);
        if (found == values.end())
            return false;
        *part.second = found->second;
        return true;
    });
}

ListedCases problem_conf_cases(const ProblemConf &conf)
{
    // The judge runs the extra tests after the others, ex_ before each name.
    return {conf.tests + conf.extra_tests, [conf](std::uint64_t i, ListedCase &c) {
                const bool extra = i >= conf.tests;
                const std::string n = std::to_string(extra ? i - conf.tests + 1 : i + 1);
                const std::string prefix = extra ? "ex_" : "";
                c.input = prefix + conf.input_pre + n + "." + conf.input_suf;
                c.answer = prefix + conf.output_pre + n + "." + conf.output_suf;
            }};
}
