#include "package_markers.h"

#include "yaml_document.h"

#include <charconv>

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
    const std::string_view digits = value ? std::string_view(yaml.at(*value).text) : std::string_view();
    const char *end = digits.data() + digits.size();
    const auto [at, fault] = std::from_chars(digits.data(), end, tests);
    if (fault != std::errc() || at != end || tests > kMostListed)
        return "its n_input is no number up to 1,000,000";
    return nullptr;
}
