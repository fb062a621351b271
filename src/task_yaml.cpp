/*
 * Recognises a task's YAML text by a scalar n_input under the root and reads the test count from
 * it, parsing the text afresh on each call.
 */
#include "package_markers.h"

#include "yaml_document.h"


namespace {

std::optional<std::uint32_t> n_input(const Yaml &yaml)
{
    const auto value = yaml.value(yaml.root, "n_input");
    if (!value || yaml.at(*value).kind != Yaml::Kind::scalar)
        return std::nullopt;
    return value;
}

} // namespace

bool is_task_yaml(std::string_view text)
{
    Yaml yaml;
    return parse_yaml(text, yaml) == nullptr && n_input(yaml).has_value();
}

const char *read_task_yaml(std::string_view text, std::uint64_t &tests)
{
    Yaml yaml;
    if (const char *refused = parse_yaml(text, yaml))
        return refused;
    const auto value = n_input(yaml);
    // A missing or non-scalar n_input gets the same reason as an unreadable number.
    if (!value || !read_listed_count(yaml.at(*value).text, tests))
        return "its n_input is no number up to 1,000,000";
    return nullptr;
}
