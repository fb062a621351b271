#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words of `text`'s first line, a space between each, as names for a target to read.
inline std::vector<std::string> first_line_words(std::string_view text)
{
    std::vector<std::string> words;
    std::string_view rest = text.substr(0, text.find('\n'));
    while (!rest.empty()) {
        const std::size_t cut = rest.find(' ');
        words.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    }
    return words;
}
