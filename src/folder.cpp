#include "folder.h"

namespace {

// '/' everywhere, and the platform's own separator.
bool is_separator(char c)
{
    return c == '/' || c == kFolderSeparator[0];
}

} // namespace

std::string tidy_path(std::string_view typed)
{
    std::string path;
    std::size_t i = 0;
    // The root, or the two of a network path, stays as typed.
    while (i < typed.size() && is_separator(typed[i]))
        path += typed[i++];
    const std::size_t root = path.size();
    while (i < typed.size()) {
        std::size_t end = i;
        while (end < typed.size() && !is_separator(typed[end]))
            ++end;
        const std::string_view part = typed.substr(i, end - i);
        if (!part.empty() && part != ".") {
            if (path.size() > root)
                path += kFolderSeparator;
            path += part;
        }
        i = end + (end < typed.size() ? 1 : 0);
    }
    return path;
}

std::string join_path(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    // "C:" is a drive's current folder on Windows, which a separator would change.
    if (!path.empty() &&
        std::string_view(kPathSeparators).find(path.back()) == std::string_view::npos)
        path += kFolderSeparator;
    return path.append(name);
}
