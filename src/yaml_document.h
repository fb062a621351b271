#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A YAML document as libyaml's events give it: nodes in one vector, an alias the node its
/// anchor names, never a copy of it, so that memory grows with the text and never with what
/// its aliases make of it.
struct Yaml {
    enum class Kind { scalar, sequence, mapping };
    struct Node {
        Kind kind = Kind::scalar;
        std::string text;                 ///< a scalar's
        std::vector<std::uint32_t> items; ///< a sequence's; a mapping's keys and values in turn
    };
    std::vector<Node> nodes;
    std::uint32_t root = 0;

    /// The value of `key` in the mapping `node`; nullopt where there is none.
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

/// Reads the first document of `text`, a stranger's, into `yaml`. Returns nullptr, or why it is
/// refused: no YAML, or damaged; nothing in it; nesting past 64 levels; an alias that names no
/// anchor; a key given twice in one mapping, which loaders read otherwise; a merge key (<<).
const char *parse_yaml(std::string_view text, Yaml &yaml);

/// Whether `node` is a sequence.
bool is_list(const Yaml &yaml, std::optional<std::uint32_t> node);

/// Whether `node` is a scalar that is not empty.
bool is_text(const Yaml &yaml, std::optional<std::uint32_t> node);
