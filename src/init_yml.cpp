#include "package_markers.h"

#include "yaml_document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <regex>

namespace {

// The scalars that name each case's input and answer, as nodes of the document: an alias's
// text is never copied until the case is looked for.
using CaseNodes = std::vector<std::array<std::uint32_t, 2>>;
constexpr std::uint32_t kNoNode = UINT32_MAX;

// Adds the cases of the list `list` to `nodes`, each batch's in turn, in order.
const char *add_cases(const Yaml &yaml, std::uint32_t list, bool generator, CaseNodes &nodes,
                      InitYml &yml)
{
    const auto file = [&](std::uint32_t item, std::string_view key) -> std::optional<std::uint32_t> {
        const auto value = yaml.value(item, key);
        if (!value || yaml.at(*value).kind != Yaml::Kind::scalar || yaml.at(*value).text.empty())
            return std::nullopt;
        return value;
    };
    for (const std::uint32_t item : yaml.at(list).items) {
        const auto batched = yaml.value(item, "batched");
        const bool batch_generator = generator || yaml.value(item, "generator").has_value();
        const std::vector<std::uint32_t> one{item};
        const std::vector<std::uint32_t> &cases =
            batched && yaml.at(*batched).kind == Yaml::Kind::sequence ? yaml.at(*batched).items
                                                                       : one;
        for (const std::uint32_t c : cases) {
            if (nodes.size() == kMostListed)
                return "it lists more than 1,000,000 cases";
            const auto in = file(c, "in");
            const auto out = file(c, "out");
            nodes.push_back({in.value_or(kNoNode), out.value_or(kNoNode)});
            if (in && out)
                continue;
            if (batch_generator || yaml.value(c, "generator") || yaml.value(c, "generator_args"))
                yml.generated = true;
            else if (yml.lacking.empty())
                yml.lacking = "case " + std::to_string(nodes.size());
        }
    }
    return nullptr;
}

} // namespace

bool is_init_yml(std::string_view text)
{
    // A damaged one is never passed over to guess the cases from their names: its reader
    // refuses it.
    Yaml yaml;
    if (parse_yaml(text, yaml) != nullptr)
        return true;
    return is_list(yaml, yaml.value(yaml.root, "test_cases")) ||
           is_text(yaml, yaml.value(yaml.root, "archive"));
}

const char *read_init_yml(std::string_view text, InitYml &yml)
{
    yml = {};
    auto document = std::make_shared<Yaml>();
    Yaml &yaml = *document;
    if (const char *refused = parse_yaml(text, yaml))
        return refused;
    auto nodes = std::make_shared<CaseNodes>();
    if (const auto archive = yaml.value(yaml.root, "archive"); is_text(yaml, archive))
        yml.archive = yaml.at(*archive).text;
    const bool generator = yaml.value(yaml.root, "generator").has_value();
    // The judge runs the pretests first, then the tests.
    for (const char *key : {"pretest_test_cases", "test_cases"}) {
        const auto list = yaml.value(yaml.root, key);
        if (!is_list(yaml, list)) {
            if (list && yaml.at(*list).kind == Yaml::Kind::mapping &&
                (yaml.value(*list, "input_format") || yaml.value(*list, "output_format")))
                yml.own_format = true;
            continue;
        }
        yml.listed = yml.listed || std::string_view(key) == "test_cases";
        if (const char *refused = add_cases(yaml, *list, generator, *nodes, yml))
            return refused;
    }
    yml.cases = {nodes->size(), [document, nodes](std::uint64_t i, ListedCase &c) {
                     const auto text = [&](std::uint32_t node) {
                         return node == kNoNode ? std::string() : document->at(node).text;
                     };
                     c.input = text((*nodes)[i][0]);
                     c.answer = text((*nodes)[i][1]);
                 }};
    return nullptr;
}

ListedCases listed_cases(std::vector<ListedCase> cases)
{
    auto held = std::make_shared<const std::vector<ListedCase>>(std::move(cases));
    return {held->size(), [held](std::uint64_t i, ListedCase &c) { c = (*held)[i]; }};
}

namespace {

// A number of digits as a key that sorts as the number: its leading zeros gone.
std::string number_key(std::string digits)
{
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

bool number_less(const std::string &a, const std::string &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

namespace {

// The judge's own patterns, as it matches them without case.
const std::regex &input_pattern()
{
    static const std::regex kInput(
        R"(^(?=.*?\.in|in).*?(?:(?:^|\W)(\d+)[^\d\s]+)?(\d+)[^\d\s]*$)", std::regex::icase);
    return kInput;
}

const std::regex &output_pattern()
{
    static const std::regex kOutput(
        R"(^(?=.*?\.out|out).*?(?:(?:^|\W)(\d+)[^\d\s]+)?(\d+)[^\d\s]*$)", std::regex::icase);
    return kOutput;
}

struct Group {
    bool batched = false;
    std::map<std::string, ListedCase, decltype(&number_less)> cases{&number_less};
};

} // namespace

struct ArchiveMatcher::Groups {
    std::map<std::string, Group, decltype(&number_less)> groups{&number_less};
};

ArchiveMatcher::ArchiveMatcher() : groups_(std::make_unique<Groups>()) {}

ArchiveMatcher::~ArchiveMatcher() = default;

const char *ArchiveMatcher::add(const std::string &name)
{
    // No real case's name is this long, and the matcher's memory grows with the name's.
    if (name.size() > kLongestMatched)
        return nullptr;
    for (const bool input : {true, false}) {
        std::smatch match;
        if (!std::regex_match(name, match, input ? input_pattern() : output_pattern()))
            continue;
        const std::string c = number_key(match[2].str());
        Group &group = groups_->groups[match[1].matched ? number_key(match[1].str()) : c];
        group.batched = group.batched || match[1].matched;
        std::string &file = input ? group.cases[c].input : group.cases[c].answer;
        // The judge would take whichever it met last: two names for one file are refused.
        if (!file.empty())
            return "two of its names are the same case's";
        file = name;
    }
    return nullptr;
}

const char *ArchiveMatcher::finish(std::vector<ListedCase> &cases) const
{
    for (const auto &[id, group] : groups_->groups) {
        if (!group.batched && group.cases.size() > 1)
            return "two of its names are the same case's";
        for (const auto &[c, listed] : group.cases) {
            if (cases.size() == kMostListed)
                return "its archive holds more than 1,000,000 cases";
            cases.push_back(listed);
        }
    }
    return nullptr;
}

const char *match_archive_names(const std::vector<std::string> &names,
                                std::vector<ListedCase> &cases)
{
    ArchiveMatcher matcher;
    const char *refused = nullptr;
    for (auto name = names.begin(); refused == nullptr && name != names.end(); ++name)
        refused = matcher.add(*name);
    return refused != nullptr ? refused : matcher.finish(cases);
}
