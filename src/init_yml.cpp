#include "package_markers.h"

#include "name_pattern.h"
#include "natural_order.h"
#include "yaml_document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <tuple>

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

// The patterns a mapping `map` of test_cases gives for the names of its archive's inputs
// and answers, into `yml`.
const char *read_formats(const Yaml &yaml, std::uint32_t map, std::string_view key, InitYml &yml)
{
    const auto input = yaml.value(map, "input_format");
    const auto output = yaml.value(map, "output_format");
    if (!input && !output)
        return nullptr;
    // The judge matches names with them for test_cases alone.
    if (key != "test_cases")
        return "its pretest_test_cases gives patterns, not a list of cases";
    if ((input && yaml.at(*input).kind != Yaml::Kind::scalar) ||
        (output && yaml.at(*output).kind != Yaml::Kind::scalar))
        return "its test_cases' input_format or output_format is no text";
    yml.own_format = true;
    yml.input_format = input ? yaml.at(*input).text : "";
    yml.output_format = output ? yaml.at(*output).text : "";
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
            if (list && yaml.at(*list).kind == Yaml::Kind::mapping)
                if (const char *refused = read_formats(yaml, *list, key, yml))
                    return refused;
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

// The judge's own patterns, which an init.yml's input_format and output_format replace.
constexpr std::string_view kInputFormat =
    R"(^(?=.*?\.in|in).*?(?:(?:^|\W)(?P<batch>\d+)[^\d\s]+)?(?P<case>\d+)[^\d\s]*$)";
constexpr std::string_view kOutputFormat =
    R"(^(?=.*?\.out|out).*?(?:(?:^|\W)(?P<batch>\d+)[^\d\s]+)?(?P<case>\d+)[^\d\s]*$)";

// What Python's int() reads as a number: spaces about it, a sign, digits one underscore apart.
constexpr std::string_view kPythonInt = R"(\s*[+-]?\d+(?:_\d+)*\s*\z)";

// A batch's or a case's id as the judge keys it: a number where int() reads the group's text
// as one, else the text. The judge sorts the texts first, then the numbers.
struct Id {
    bool number = false;
    bool negative = false;
    std::string text; ///< a number's digits without leading zeros, or the text
};

bool operator<(const Id &a, const Id &b)
{
    if (a.number != b.number)
        return !a.number;
    if (!a.number)
        return a.text < b.text;
    if (a.negative != b.negative)
        return a.negative;
    const int order = compare_numbers(a.text, b.text);
    return a.negative ? order > 0 : order < 0;
}

struct Group {
    bool batched = false;
    bool numbers = false; ///< a case of the batch is numbered
    bool texts = false;   ///< a case of the batch is named by a text
    std::map<Id, ListedCase> cases;
};

} // namespace

struct ArchiveMatcher::Groups {
    NamePattern input;
    NamePattern output;
    NamePattern python_int;
    int groups_of[2][2] = {{-1, -1}, {-1, -1}}; ///< batch and case, of input and output
    std::map<Id, Group> groups;
};

ArchiveMatcher::ArchiveMatcher() : groups_(std::make_unique<Groups>())
{
    (void)groups_->python_int.compile(kPythonInt);
}

ArchiveMatcher::~ArchiveMatcher() = default;

std::string ArchiveMatcher::use(std::string_view input_format, std::string_view output_format)
{
    int side = 0;
    for (const auto &[key, given, fallback] :
         {std::tuple("input_format", input_format, kInputFormat),
          std::tuple("output_format", output_format, kOutputFormat)}) {
        NamePattern &pattern = side == 0 ? groups_->input : groups_->output;
        const std::string why = pattern.compile(given.empty() ? fallback : given);
        if (!why.empty())
            return std::string("its ") + key + " is no pattern to match with: " + why;
        groups_->groups_of[side][0] = pattern.group("batch");
        groups_->groups_of[side][1] = pattern.group("case");
        if (groups_->groups_of[side][1] < 0)
            return std::string("its ") + key + " has no group named case, which numbers each case";
        ++side;
    }
    return {};
}

namespace {

// The id of the text `text` a group took, as the judge keys it, into `id`. Returns "", or why
// the names are refused.
std::string id_of(NamePattern &python_int, std::string_view text, Id &id)
{
    if (python_int.match(text) != NamePattern::Result::yes) {
        id = {false, false, std::string(text)};
        return {};
    }
    if (std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }))
        return "its names number a case with digits or spaces beyond ASCII, which the judge "
               "may read otherwise";
    id = {true, false, {}};
    for (const char c : text) {
        if (c == '-')
            id.negative = true;
        else if (c >= '0' && c <= '9' && (c != '0' || !id.text.empty()))
            id.text += c;
    }
    if (id.text.empty())
        id.text.push_back('0');
    id.negative = id.negative && id.text != "0";
    return {};
}

} // namespace

std::string ArchiveMatcher::add(const std::string &name)
{
    // No real case's name is this long, and the matcher's memory grows with the name's.
    if (name.size() > kLongestMatched)
        return {};
    for (const int side : {0, 1}) {
        NamePattern &pattern = side == 0 ? groups_->input : groups_->output;
        const char *key = side == 0 ? "input_format" : "output_format";
        const auto result = pattern.match(name);
        if (result == NamePattern::Result::too_costly)
            return std::string("its ") + key + " takes too long to match " + name;
        if (result == NamePattern::Result::no)
            continue;
        const auto case_text = pattern.taken(groups_->groups_of[side][1], name);
        const auto batch_text = pattern.taken(groups_->groups_of[side][0], name);
        if (!case_text)
            return std::string("its ") + key + " gives " + name + " no case number";
        Id c;
        Id batch;
        if (std::string why = id_of(groups_->python_int, *case_text, c); !why.empty())
            return why;
        if (batch_text)
            if (std::string why = id_of(groups_->python_int, *batch_text, batch); !why.empty())
                return why;
        Group &group = groups_->groups[batch_text ? batch : c];
        group.batched = group.batched || batch_text.has_value();
        (c.number ? group.numbers : group.texts) = true;
        std::string &file = side == 0 ? group.cases[c].input : group.cases[c].answer;
        // The judge would take whichever it met last: two names for one file are refused.
        if (!file.empty())
            return "two of its names are the same case's";
        file = name;
    }
    return {};
}

std::string ArchiveMatcher::finish(std::vector<ListedCase> &cases) const
{
    for (const auto &[id, group] : groups_->groups) {
        if (!group.batched && group.cases.size() > 1)
            return "two of its names are the same case's";
        // Python cannot sort a number beside a text: the judge stops there.
        if (group.numbers && group.texts)
            return "a batch of its names numbers some cases and names others, which the judge "
                   "cannot order";
        for (const auto &[c, listed] : group.cases) {
            if (cases.size() == kMostListed)
                return "its archive holds more than 1,000,000 cases";
            cases.push_back(listed);
        }
    }
    return {};
}

std::string match_archive_names(const std::vector<std::string> &names,
                                std::vector<ListedCase> &cases, std::string_view input_format,
                                std::string_view output_format)
{
    ArchiveMatcher matcher;
    std::string refused = matcher.use(input_format, output_format);
    for (auto name = names.begin(); refused.empty() && name != names.end(); ++name)
        refused = matcher.add(*name);
    return refused.empty() ? matcher.finish(cases) : refused;
}
