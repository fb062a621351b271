/*
 * Recognizes and reads a YAML description that names its test cases through two file name patterns
 * and a list of subtasks. is_data_yml looks only at the shape of the text, while read_data_yml
 * checks every listed case before it sets the two functions, yml.cases and yml.lists, that answer
 * questions later. Both functions share ownership of the parsed document, which therefore lives as
 * long as either of them.
 */
#include "package_markers.h"

#include "yaml_document.h"

#include <memory>
#include <unordered_set>

namespace {

bool is_mapping(const Yaml &yaml, std::optional<std::uint32_t> node)
{
    return node && yaml.at(*node).kind == Yaml::Kind::mapping;
}

} // namespace

bool is_data_yml(std::string_view text)
{
    // A damaged one is never passed over to guess the cases from their names: its reader
    // refuses it.
    Yaml yaml;
    if (parse_yaml(text, yaml) != nullptr)
        return true;
    return is_mapping(yaml, yaml.root) && is_list(yaml, yaml.value(yaml.root, "subtasks"));
}

const char *read_data_yml(std::string_view text, DataYml &yml)
{
    // Nothing of an earlier read survives a refusal, though the two patterns may already be set by
    // then.
    yml = {};
    auto document = std::make_shared<Yaml>();
    Yaml &yaml = *document;
    if (const char *refused = parse_yaml(text, yaml))
        return refused;
    const auto input = yaml.value(yaml.root, "inputFile");
    const auto output = yaml.value(yaml.root, "outputFile");
    if (!is_text(yaml, input) || !is_text(yaml, output))
        return "it names no inputFile or no outputFile";
    yml.input_pattern = yaml.at(*input).text;
    yml.answer_pattern = yaml.at(*output).text;
    const auto subtasks = yaml.value(yaml.root, "subtasks");
    if (!is_list(yaml, subtasks))
        return "its subtasks are no list";
    // Node numbers in the order the subtasks list them. A case listed twice stays here twice.
    auto ids = std::make_shared<std::vector<std::uint32_t>>();
    for (const std::uint32_t subtask : yaml.at(*subtasks).items) {
        const auto cases = yaml.value(subtask, "cases");
        if (!is_list(yaml, cases))
            return "a subtask lists no cases";
        for (const std::uint32_t c : yaml.at(*cases).items) {
            if (!is_text(yaml, c))
                return "a case is neither a number nor a name";
            // Looked at before the push, so exactly kMostListed cases still pass.
            if (ids->size() == kMostListed)
                return "it lists more than 1,000,000 cases";
            ids->push_back(c);
        }
    }
    // The judge puts each case where the first # of each pattern is.
    const auto named = [](const std::string &pattern, const std::string &id) {
        // With the id "3", "data#.in" becomes "data3.in" and "a#b#" becomes "a3b#". A pattern
        // without # names the same file for every case.
        const std::size_t hash = pattern.find('#');
        return hash == std::string::npos ? pattern : pattern.substr(0, hash) + id + pattern.substr(hash + 1);
    };
    // Names are composed only when a case is asked for. `i` is not checked here and must be below
    // the count.
    yml.cases = {ids->size(), [document, ids, named, in = yml.input_pattern,
                               out = yml.answer_pattern](std::uint64_t i, ListedCase &c) {
                     const std::string &id = document->at((*ids)[i]).text;
                     c.input = named(in, id);
                     c.answer = named(out, id);
                 }};
    // The views point into the texts of the document, so the function below captures `document` as
    // well to keep them valid.
    auto listed = std::make_shared<std::unordered_set<std::string_view>>();
    for (const std::uint32_t c : *ids)
        listed->insert(document->at(c).text);
    yml.lists = [document, listed](std::string_view id) { return listed->contains(id); };
    return nullptr;
}
