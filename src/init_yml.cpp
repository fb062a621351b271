#include "package_markers.h"

#include <yaml.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <regex>

namespace {

// A YAML document as libyaml's events give it: nodes in one vector, an alias the node its
// anchor names, never a copy of it.
struct Yaml {
    enum class Kind { scalar, sequence, mapping };
    struct Node {
        Kind kind = Kind::scalar;
        std::string text;                 ///< a scalar's
        std::vector<std::uint32_t> items; ///< a sequence's; a mapping's keys and values in turn
    };
    std::vector<Node> nodes;
    std::uint32_t root = 0;

    // The value of `key` in the mapping `node`; nullopt where there is none.
    std::optional<std::uint32_t> value(std::uint32_t node, std::string_view key) const
    {
        const Node &n = nodes[node];
        if (n.kind != Kind::mapping)
            return std::nullopt;
        for (std::size_t i = 0; i + 1 < n.items.size(); i += 2)
            if (nodes[n.items[i]].kind == Kind::scalar && nodes[n.items[i]].text == key)
                return n.items[i + 1];
        return std::nullopt;
    }

    const Node &at(std::uint32_t node) const { return nodes[node]; }
};

// Deeper than any real init.yml nests, and the most nodes a document of kMostMarkerBytes holds.
constexpr std::size_t kMostDepth = 64;

struct YamlParser {
    yaml_parser_t parser{};
    YamlParser() { (void)yaml_parser_initialize(&parser); }
    ~YamlParser() { yaml_parser_delete(&parser); }
    YamlParser(const YamlParser &) = delete;
    YamlParser &operator=(const YamlParser &) = delete;
};

struct YamlEvent {
    yaml_event_t event{};
    ~YamlEvent() { yaml_event_delete(&event); }
};

// Where the node just made, `node`, goes: into the collection open last, or the root.
void place(Yaml &yaml, const std::vector<std::uint32_t> &open, std::uint32_t node)
{
    if (open.empty())
        yaml.root = node;
    else
        yaml.nodes[open.back()].items.push_back(node);
}

// Why the mapping `node`, just read whole, is refused: a key given twice, which loaders read
// otherwise (the judge's takes the last), or a merge key, which is not read. nullptr for none.
const char *refused_keys(const Yaml &yaml, std::uint32_t node)
{
    static std::string why;
    std::vector<std::string_view> keys;
    const std::vector<std::uint32_t> &items = yaml.at(node).items;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        if (yaml.at(items[i]).kind == Yaml::Kind::scalar)
            keys.push_back(yaml.at(items[i]).text);
    if (std::find(keys.begin(), keys.end(), "<<") != keys.end())
        return "it merges one mapping into another (<<), which is not read";
    std::sort(keys.begin(), keys.end());
    const auto twice = std::adjacent_find(keys.begin(), keys.end());
    if (twice == keys.end())
        return nullptr;
    why = "it gives the key " + std::string(*twice) + " twice in one mapping";
    return why.c_str();
}

// Makes the node of one event, noting its anchor. Returns nullptr, or why the document is
// refused.
const char *take_event(const yaml_event_t &e, Yaml &yaml, std::vector<std::uint32_t> &open,
                       std::map<std::string, std::uint32_t> &anchors)
{
    const auto made = [&](Yaml::Kind kind, const unsigned char *anchor) {
        const auto node = static_cast<std::uint32_t>(yaml.nodes.size());
        yaml.nodes.push_back({kind, {}, {}});
        if (anchor != nullptr)
            anchors[reinterpret_cast<const char *>(anchor)] = node;
        place(yaml, open, node);
        return node;
    };
    switch (e.type) {
    case YAML_SCALAR_EVENT: {
        const std::uint32_t node = made(Yaml::Kind::scalar, e.data.scalar.anchor);
        yaml.nodes[node].text.assign(reinterpret_cast<const char *>(e.data.scalar.value),
                                     e.data.scalar.length);
        return nullptr;
    }
    case YAML_SEQUENCE_START_EVENT:
    case YAML_MAPPING_START_EVENT:
        if (open.size() == kMostDepth)
            return "it nests more than 64 deep";
        open.push_back(made(e.type == YAML_SEQUENCE_START_EVENT ? Yaml::Kind::sequence
                                                                : Yaml::Kind::mapping,
                            e.type == YAML_SEQUENCE_START_EVENT ? e.data.sequence_start.anchor
                                                                : e.data.mapping_start.anchor));
        return nullptr;
    case YAML_SEQUENCE_END_EVENT:
        open.pop_back();
        return nullptr;
    case YAML_MAPPING_END_EVENT: {
        const std::uint32_t node = open.back();
        open.pop_back();
        return refused_keys(yaml, node);
    }
    case YAML_ALIAS_EVENT: {
        const auto found = anchors.find(reinterpret_cast<const char *>(e.data.alias.anchor));
        if (found == anchors.end())
            return "an alias names no anchor";
        place(yaml, open, found->second);
        return nullptr;
    }
    default:
        return nullptr;
    }
}

// Reads the first document of `text` into `yaml`. Returns nullptr, or why it is refused.
const char *parse(std::string_view text, Yaml &yaml)
{
    YamlParser p;
    yaml_parser_set_input_string(&p.parser, reinterpret_cast<const unsigned char *>(text.data()),
                                 text.size());
    std::vector<std::uint32_t> open;
    std::map<std::string, std::uint32_t> anchors;
    for (;;) {
        YamlEvent e;
        if (yaml_parser_parse(&p.parser, &e.event) == 0)
            return "not YAML, or damaged";
        if (e.event.type == YAML_DOCUMENT_END_EVENT || e.event.type == YAML_STREAM_END_EVENT)
            return yaml.nodes.empty() ? "it holds nothing" : nullptr;
        if (const char *refused = take_event(e.event, yaml, open, anchors))
            return refused;
    }
}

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

bool is_list(const Yaml &yaml, std::optional<std::uint32_t> node)
{
    return node && yaml.at(*node).kind == Yaml::Kind::sequence;
}

bool is_text(const Yaml &yaml, std::optional<std::uint32_t> node)
{
    return node && yaml.at(*node).kind == Yaml::Kind::scalar && !yaml.at(*node).text.empty();
}

} // namespace

bool is_init_yml(std::string_view text)
{
    // A damaged one is never passed over to guess the cases from their names: its reader
    // refuses it.
    Yaml yaml;
    if (parse(text, yaml) != nullptr)
        return true;
    return is_list(yaml, yaml.value(yaml.root, "test_cases")) ||
           is_text(yaml, yaml.value(yaml.root, "archive"));
}

const char *read_init_yml(std::string_view text, InitYml &yml)
{
    yml = {};
    auto document = std::make_shared<Yaml>();
    Yaml &yaml = *document;
    if (const char *refused = parse(text, yaml))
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
