/*
 * Recognises the YAML settings of a problem and turns the cases they list into one numbered
 * sequence, with a lookup of the input paths. is_config_yaml answers only whether the text looks
 * like such settings; read_config_yaml parses it anew and returns nullptr or the reason it
 * refuses, so neither needs the other to be called first. A reading first rules out settings
 * without cases, then gathers the lists in running order, then checks and flattens them. The
 * parsed document is shared with the functions left in the result, which read from it later.
 */
#include "package_markers.h"

#include "yaml_document.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <memory>
#include <unordered_set>

namespace {

// Whether `node` is a list of cases, each a mapping that gives input and output.
bool is_case_list(const Yaml &yaml, std::optional<std::uint32_t> node)
{
    // The list test comes first because *node is read right after it. An empty list passes, as
    // all_of holds for no elements.
    return is_list(yaml, node) &&
           std::all_of(yaml.at(*node).items.begin(), yaml.at(*node).items.end(), [&](std::uint32_t c) {
               return is_text(yaml, yaml.value(c, "input")) && is_text(yaml, yaml.value(c, "output"));
           });
}

// The lists of cases of `yaml`'s subtasks, in the order the judge runs them: by their ids
// where each gives one, else as listed. Returns nullptr, or why the order cannot be told.
const char *subtask_cases(const Yaml &yaml, std::vector<std::uint32_t> &lists)
{
    const auto cases = yaml.value(yaml.root, "cases");
    const auto subtasks = yaml.value(yaml.root, "subtasks");
    if (cases && subtasks)
        return "it gives both cases and subtasks";
    if (cases) {
        // Passed on unchecked: read_config_yaml tests each list it gets.
        lists.push_back(*cases);
        return nullptr;
    }
    if (!is_list(yaml, subtasks))
        return "its subtasks is no list";
    std::vector<std::pair<long long, std::uint32_t>> ids;
    std::size_t given = 0;
    for (const std::uint32_t s : yaml.at(*subtasks).items) {
        const auto listed = yaml.value(s, "cases");
        if (!listed)
            return "a subtask lists no cases";
        const auto id = yaml.value(s, "id");
        long long n = 0;
        const std::string_view digits =
            id && yaml.at(*id).kind == Yaml::Kind::scalar ? std::string_view(yaml.at(*id).text) : "";
        // from_chars stops at the first character that does not fit, so 3a would pass as 3 if end
        // were not compared with the end of the text. A number too large for long long sets fault.
        const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (id && (fault != std::errc() || end != digits.data() + digits.size()))
            return "a subtask's id is no number";
        given += id ? 1 : 0;
        // The 0 for a missing id never mixes with real ids, as the test after the loop refuses a
        // partial set. With ids 2 and 1, the second subtask's list comes first.
        ids.emplace_back(id ? n : 0, *listed);
    }
    if (given != 0 && given != ids.size())
        return "some subtasks give an id and some do not, which leaves their order open";
    // Where none gives an id, all tie, and the sort keeps the list's order.
    std::stable_sort(ids.begin(), ids.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::transform(ids.begin(), ids.end(), std::back_inserter(lists), [](const auto &p) { return p.second; });
    return nullptr;
}

// Whether `yaml` lists no case: the judge then takes its cases by their names.
bool lists_no_case(const Yaml &yaml)
{
    const auto empty = [&](std::optional<std::uint32_t> node) {
        // Absent and empty count alike, but a value of another kind does not: `cases: 5` is no
        // empty list.
        return !node || (yaml.at(*node).kind == Yaml::Kind::sequence && yaml.at(*node).items.empty());
    };
    const auto subtasks = yaml.value(yaml.root, "subtasks");
    return empty(yaml.value(yaml.root, "cases")) &&
           (!is_list(yaml, subtasks) ||
            std::all_of(yaml.at(*subtasks).items.begin(), yaml.at(*subtasks).items.end(),
                        [&](std::uint32_t s) { return empty(yaml.value(s, "cases")); }));
}

} // namespace

bool is_config_yaml(std::string_view text)
{
    Yaml yaml;
    if (parse_yaml(text, yaml) != nullptr || yaml.at(yaml.root).kind != Yaml::Kind::mapping)
        return false;
    // What a Hydro problem's settings give, and hardly another file of that name beside tests.
    const auto settings = {"time", "memory", "checker_type", "checker", "interactor",
                           "judge_extra_files", "user_extra_files"};
    // One such key is enough, even where no case is listed and the names decide.
    if (std::any_of(settings.begin(), settings.end(),
                    [&](const char *key) { return yaml.value(yaml.root, key).has_value(); }))
        return true;
    if (is_case_list(yaml, yaml.value(yaml.root, "cases")))
        return true;
    const auto subtasks = yaml.value(yaml.root, "subtasks");
    // Without the test for empty, all_of would accept a bare `subtasks: []`.
    return is_list(yaml, subtasks) && !yaml.at(*subtasks).items.empty() &&
           std::all_of(yaml.at(*subtasks).items.begin(), yaml.at(*subtasks).items.end(),
                       [&](std::uint32_t s) { return is_case_list(yaml, yaml.value(s, "cases")); });
}

const char *read_config_yaml(std::string_view text, ConfigYaml &config)
{
    // Cleared first, so a refusal leaves nothing of an earlier reading.
    config = {};
    auto document = std::make_shared<Yaml>();
    Yaml &yaml = *document;
    if (const char *refused = parse_yaml(text, yaml))
        return refused;
    // Must come before subtask_cases, which refuses a subtask without cases. Where no subtask
    // lists any, the names decide; where only some do, the refusal stands.
    if (lists_no_case(yaml)) {
        config.by_name = true;
        return nullptr;
    }
    std::vector<std::uint32_t> lists;
    if (const char *refused = subtask_cases(yaml, lists))
        return refused;
    // Each entry holds two node numbers, input then answer, so the texts stay in the document.
    auto cases = std::make_shared<std::vector<std::array<std::uint32_t, 2>>>();
    for (const std::uint32_t list : lists) {
        if (!is_case_list(yaml, list))
            return "a case gives no input or no output";
        for (const std::uint32_t c : yaml.at(list).items) {
            // Tested before adding, so exactly kMostListed cases are accepted and the next one is
            // refused.
            if (cases->size() == kMostListed)
                return "it lists more than 1,000,000 cases";
            // The list test above has shown both values to be there, so they can be dereferenced.
            cases->push_back({*yaml.value(c, "input"), *yaml.value(c, "output")});
        }
    }
    auto inputs = std::make_shared<std::unordered_set<std::string_view>>();
    for (const auto &c : *cases)
        inputs->insert(document->at(c[0]).text);
    // The captured pointers keep document and cases alive after this function returns. The index
    // is not checked here: i must be below the size given beside it.
    config.cases = {cases->size(), [document, cases](std::uint64_t i, ListedCase &c) {
                        c.input = document->at((*cases)[i][0]).text;
                        c.answer = document->at((*cases)[i][1]).text;
                    }};
    // document is captured though the body does not name it: the set holds only views of its
    // texts.
    config.lists_input = [document, inputs](std::string_view path) { return inputs->contains(path); };
    return nullptr;
}
