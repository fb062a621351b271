#include "package_markers.h"

#include "name_pattern.h"
#include "natural_order.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_set>

namespace {

constexpr std::size_t kLongestName = 255;

// The judge's four rules for names, tried in turn: its patterns, the answers each tries in
// turn, and which of its groups number the case and the subtask (0: none, the subtask 1; for
// the case, an id that is no number, which keeps the order of the names).
struct Rule {
    const char *pattern; // cppcheck-suppress unusedStructMember ; read as rules()[r].pattern
    int id;
    int subtask;
    std::function<std::vector<std::string>(const std::vector<std::string> &)> answers;
};

// Every "input" in `text` made "output", as the judge's replace(/input/g, 'output') does,
// and "INPUT" "OUTPUT".
std::string input_made_output(std::string text)
{
    for (const auto &[from, to] : {std::pair("input", "output"), std::pair("INPUT", "OUTPUT")})
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + 6))
            text.replace(at, 5, to);
    return text;
}

const std::array<Rule, 4> &rules()
{
    static const std::array<Rule, 4> kRules = {{
        {R"(^(([\w.-]*?)(?:(\d*)[-_])?(\d+))\.(in|IN|txt|TXT|in\.txt|IN\.TXT)$)", 4, 3,
         [](const std::vector<std::string> &g) {
             std::vector<std::string> answers;
             for (const char *ext :
                  {"out", "OUT", "out.txt", "OUT.TXT", "ans", "ANS", "ans.txt", "ANS.TXT"}) {
                 answers.push_back(g[1] + "." + ext);
                 answers.push_back(input_made_output(g[1] + "." + ext));
             }
             if (g[1].find("input") != std::string::npos)
                 answers.push_back(input_made_output(g[1] + ".txt"));
             return answers;
         }},
        {R"(^(\D*)\.(in|IN)(\d+)$)", 0, 0,
         [](const std::vector<std::string> &g) {
             const bool lower = g[2] == "in";
             std::vector<std::string> answers;
             for (const char *ext : {lower ? "ou" : "OU", lower ? "out" : "OUT"}) {
                 answers.push_back(g[1] + "." + ext + g[3]);
                 answers.push_back(input_made_output(g[1] + "." + ext + g[3]));
             }
             return answers;
         }},
        {R"(^(\D*)([0-9]+)([-_])([0-9]+)\.(in|IN)$)", 4, 2,
         [](const std::vector<std::string> &g) {
             std::vector<std::string> answers;
             for (const char *ext : {"out", "ans", "OUT", "ANS"})
                 answers.push_back(g[1] + g[2] + g[3] + g[4] + "." + ext);
             return answers;
         }},
        {R"(^(([0-9]+)[-_].*)\.(in|IN)$)", 2, 0,
         [](const std::vector<std::string> &g) {
             std::vector<std::string> answers;
             for (const char *ext : {"out", "ans", "OUT", "ANS"})
                 answers.push_back(g[1] + "." + ext);
             return answers;
         }},
    }};
    return kRules;
}

// Digits in the order of their numbers: 01 and 1 are one.
bool number_less(std::string_view a, std::string_view b)
{
    return compare_numbers(a, b) < 0;
}

struct Found {
    ListedCase files;
    bool numbered = false;
    std::string id = {}; ///< its number's digits, where it is numbered
};

// The judge's order of two names (its sortFiles): runs of digits by their number, other runs
// and runs of one number written two ways as text; a name that is a run longer after.
bool name_less(std::string_view a, std::string_view b)
{
    const auto run = [](std::string_view &s) {
        const bool digits = s[0] >= '0' && s[0] <= '9';
        std::size_t n = 0;
        while (n < s.size() && (s[n] >= '0' && s[n] <= '9') == digits)
            ++n;
        const std::string_view r = s.substr(0, n);
        s.remove_prefix(n);
        return std::pair(r, digits);
    };
    while (!a.empty() && !b.empty()) {
        const auto [ra, da] = run(a);
        const auto [rb, db] = run(b);
        if (const int order = da && db ? compare_numbers(ra, rb) : 0; order != 0)
            return order < 0;
        if (ra != rb)
            return ra < rb;
    }
    return a.empty();
}

} // namespace

const char *hydro_cases_by_name(const std::vector<std::string> &files,
                                std::vector<ListedCase> &cases, std::vector<std::string> &unpaired)
{
    std::array<NamePattern, 4> patterns;
    for (std::size_t r = 0; r < patterns.size(); ++r)
        (void)patterns[r].compile(rules()[r].pattern, NamePattern::Flavor::javascript);
    const std::unordered_set<std::string_view> there(files.begin(), files.end());
    std::map<std::string, std::vector<Found>, decltype(&number_less)> subtasks(&number_less);
    std::unordered_set<std::string_view> answers;
    std::vector<std::string_view> lone;
    std::vector<std::string> groups;
    for (const std::string &file : files) {
        bool matched = false;
        bool paired = false;
        for (std::size_t r = 0; r < patterns.size() && !paired; ++r) {
            const Rule &rule = rules()[r];
            // A name no file system holds is none the judge reads, and its rules take time
            // that grows with the square of a name's length.
            if (file.size() > kLongestName || patterns[r].match(file) != NamePattern::Result::yes)
                continue;
            matched = true;
            groups.assign(6, {});
            for (int g = 0; g < 6; ++g)
                if (const auto taken = patterns[r].taken(g, file))
                    groups[static_cast<std::size_t>(g)] = *taken;
            for (const std::string &answer : rule.answers(groups)) {
                if (!there.contains(answer))
                    continue;
                const std::string &subtask = groups[static_cast<std::size_t>(rule.subtask)];
                Found found{{file, answer}, rule.id != 0};
                if (found.numbered)
                    found.id = groups[static_cast<std::size_t>(rule.id)];
                subtasks[rule.subtask == 0 || subtask.empty() ? "1" : subtask].push_back(
                    std::move(found));
                answers.insert(*there.find(answer));
                paired = true;
                break;
            }
        }
        if (!paired && (matched || file.ends_with(".in")))
            lone.push_back(file);
    }
    for (auto &[subtask, found] : subtasks) {
        std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
            return name_less(a.files.input, b.files.input);
        });
        const auto numbered =
            std::count_if(found.begin(), found.end(), [](const Found &f) { return f.numbered; });
        // The judge compares ids that are no number as equal to every other: with some
        // numbered, its order is its sort's accident.
        if (numbered != 0 && static_cast<std::size_t>(numbered) != found.size())
            return "its names number some cases of a subtask and give others as NAME.inN, "
                   "which leaves their order open";
        if (numbered != 0)
            std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
                return number_less(a.id, b.id);
            });
        std::transform(found.begin(), found.end(), std::back_inserter(cases),
                       [](Found &f) { return std::move(f.files); });
    }
    for (const std::string_view name : lone)
        if (!answers.contains(name))
            unpaired.emplace_back(name);
    return nullptr;
}
