/*
 * Turns libyaml's stream of events into the flat node vector of a Yaml, where collections refer to
 * their children by index. parse_yaml pulls the events one at a time and hands them to take_event,
 * which appends nodes and links each into the collection open last. Both share the stack of open
 * collections and the map of anchors. The first refusal ends the parse and leaves in the Yaml the
 * nodes made so far.
 */
#include "yaml_document.h"

#include <yaml.h>

#include <algorithm>
#include <map>

namespace {

// Deeper than any package's own YAML nests.
constexpr std::size_t kMostDepth = 64;

struct YamlParser {
    yaml_parser_t parser{};
    YamlParser() { (void)yaml_parser_initialize(&parser); }
    ~YamlParser() { yaml_parser_delete(&parser); }
    // A copy would have both destructors free the same parser's buffers.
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
    // Static so that the pointer returned outlives the call; the next key found twice overwrites
    // it.
    static std::string why;
    std::vector<std::string_view> keys;
    const std::vector<std::uint32_t> &items = yaml.at(node).items;
    // Keys sit at even places: {a: 1, b: 2} holds a, 1, b, 2, so i = 0 and 2 pick a and b. Keys
    // that are collections are not compared.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        if (yaml.at(items[i]).kind == Yaml::Kind::scalar)
            keys.push_back(yaml.at(items[i]).text);
    if (std::find(keys.begin(), keys.end(), "<<") != keys.end())
        return "it merges one mapping into another (<<), which is not read";
    // Sorting brings equal keys together: b, a, b becomes a, b, b. Only text counts, so 1 and "1"
    // are the same key.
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
        // Noted as the node starts, so an alias inside a collection can name that collection, and
        // the nodes may then form a cycle. An anchor given again replaces the earlier one.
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
        // The node is made, and so placed in its parent, before it is pushed; the other way round
        // it would become its own child.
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
        // No node is made: [&x 1, *x] is two nodes, the sequence's items being 1 and 1.
        place(yaml, open, found->second);
        return nullptr;
    }
    default:
        return nullptr;
    }
}

} // namespace

const char *parse_yaml(std::string_view text, Yaml &yaml)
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
        // Whatever follows the first document is left unread. The test for nothing counts on
        // `yaml` coming in without nodes.
        if (e.event.type == YAML_DOCUMENT_END_EVENT || e.event.type == YAML_STREAM_END_EVENT)
            return yaml.nodes.empty() ? "it holds nothing" : nullptr;
        if (const char *refused = take_event(e.event, yaml, open, anchors))
            return refused;
    }
}

bool is_list(const Yaml &yaml, std::optional<std::uint32_t> node)
{
    return node && yaml.at(*node).kind == Yaml::Kind::sequence;
}

bool is_text(const Yaml &yaml, std::optional<std::uint32_t> node)
{
    // A key with no value, as in "name:", reads as an empty scalar and so is not text.
    return node && yaml.at(*node).kind == Yaml::Kind::scalar && !yaml.at(*node).text.empty();
}
