#include "package_markers.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view s)
{
    s.remove_prefix(std::min(s.find_first_not_of(kBlanks), s.size()));
    return s.substr(0, s.find_last_not_of(kBlanks) + 1);
}

// The keys of the [problem] section, each with its value, quotes taken off; a flag given alone
// has "1". Returns nullptr, or why the text is refused: a key given twice, which readers take
// otherwise.
const char *problem_values(std::string_view text, std::map<std::string, std::string> &values,
                           bool &section)
{
    static std::string why;
    bool in_problem = false;
    section = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            in_problem = line == "[problem]";
            section = section || in_problem;
            continue;
        }
        if (!in_problem)
            continue;
        const std::size_t equals = line.find('=');
        const std::string key(trimmed(line.substr(0, equals)));
        std::string_view value = equals == std::string_view::npos ? "1" : trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!values.emplace(key, value).second) {
            why = "it gives " + key + " twice";
            return why.c_str();
        }
    }
    return nullptr;
}

// The pattern of a test's file or its answer's: `pat` itself, else %03d and `sfx`, else
// %03d and `fallback`.
std::string pattern_of(const std::map<std::string, std::string> &values, const char *pat,
                       const char *sfx, const char *fallback)
{
    if (const auto p = values.find(pat); p != values.end())
        return p->second;
    const auto s = values.find(sfx);
    return "%03d" + (s != values.end() ? s->second : std::string(fallback));
}

} // namespace

bool is_problem_cfg(std::string_view text)
{
    std::map<std::string, std::string> values;
    bool section = false;
    return problem_values(text, values, section) != nullptr || section;
}

const char *read_problem_cfg(std::string_view text, ProblemCfg &cfg)
{
    cfg = {};
    std::map<std::string, std::string> values;
    bool section = false;
    if (const char *refused = problem_values(text, values, section))
        return refused;
    cfg.test_pattern = pattern_of(values, "test_pat", "test_sfx", ".dat");
    cfg.answer_pattern = pattern_of(values, "corr_pat", "corr_sfx", ".ans");
    std::string path;
    if (!test_path(cfg.test_pattern, 1, path) || !test_path(cfg.answer_pattern, 1, path))
        return "its test_pat or corr_pat is no pattern of one %d";
    return nullptr;
}
