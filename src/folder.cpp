/*
 * Takes paths apart and puts them together as text, and tells package names by their endings. Only
 * full_path_of consults the file system, through resolve_path; the rest gives the same answer
 * whether or not the path exists. On input '/' and the platform's own separator both split a path,
 * while separators added to a result are kFolderSeparator.
 */
#include "folder.h"

#include <algorithm>
#include <cstddef>

namespace {

// '/' everywhere, and the platform's own separator.
bool is_separator(char c)
{
    return c == '/' || c == kFolderSeparator[0];
}

} // namespace

// Drops empty and "." parts and a trailing separator, but keeps "..", since removing it could
// change the target where a link is involved. On Windows "C:/a//./b/" becomes "C:\a\b"; "." alone
// becomes empty.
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
            // A separator goes only between parts: the root already ends in one, and a relative
            // path must not gain one in front.
            if (path.size() > root)
                path += kFolderSeparator;
            path += part;
        }
        i = end + (end < typed.size() ? 1 : 0);
    }
    return path;
}

// An empty folder gives the name alone, and "a/" with "b" gives "a/b" without a second separator.
std::string join_path(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    // "C:" is a drive's current folder on Windows, which a separator would change.
    if (!path.empty() &&
        std::string_view(kPathSeparators).find(path.back()) == std::string_view::npos)
        path += kFolderSeparator;
    return path.append(name);
}

// Drops the leading parts both paths share, climbs one ".." for each part left in `from`, then
// descends into the rest of `to`: from "/a/b/c" to "/a/d" gives "../../d". Parts are compared
// exactly, case included, and ".." counts as an ordinary part, so both paths should be resolved
// beforehand.
std::string relative_path(std::string_view from, std::string_view to)
{
    const auto parts = [](std::string_view path) {
        std::vector<std::string_view> list;
        std::size_t i = 0;
        while (i < path.size()) {
            std::size_t end = i;
            while (end < path.size() && !is_separator(path[end]))
                ++end;
            if (end > i)
                list.push_back(path.substr(i, end - i));
            i = end + 1;
        }
        return list;
    };
    const std::vector<std::string_view> a = parts(from);
    const std::vector<std::string_view> b = parts(to);
    // The parts that name a root of Windows: a drive ("C:") or a share ("\\server\share").
    const auto root_parts = [](std::string_view path) -> std::size_t {
        if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]))
            return 2;
        return !path.empty() && !is_separator(path[0]) ? 1 : 0;
    };
    // No climb leads from one drive or share to another, so "C:\a" to "D:\b" returns `to`
    // unchanged. A path without a leading separator counts its first part as the root.
    const std::size_t root = root_parts(from);
    if (root != root_parts(to) || a.size() < root || b.size() < root ||
        !std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(root), b.begin()))
        return std::string(to);
    std::size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common])
        ++common;
    std::string path;
    for (std::size_t i = common; i < a.size(); ++i)
        path = join_path(path, "..");
    for (std::size_t i = common; i < b.size(); ++i)
        path = join_path(path, b[i]);
    return path.empty() ? "." : path;
}

namespace {

// Whether lexical_path gives `path` back as it is: after its leading separators, its parts
// apart by kFolderSeparator alone, none of them empty or ".", and ".." only before the rest.
// A refresh takes every source's path through it.
bool is_lexical(std::string_view path)
{
    std::size_t i = 0;
    while (i < path.size() && is_separator(path[i]))
        ++i;
    // Set by the first part other than "..". A later ".." could be folded away, so "../../a"
    // passes and "a/.." does not.
    bool named = false;
    while (i < path.size()) {
        std::size_t end = i;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        const std::string_view part = path.substr(i, end - i);
        if (part.empty() || part == "." || (part == ".." && named))
            return false;
        named = named || part != "..";
        if (end < path.size() && (path[end] != *kFolderSeparator || end + 1 == path.size()))
            return false;
        i = end + 1;
    }
    return true;
}

} // namespace

// Folds ".." by text alone, without asking the disk, so past a symbolic link the result may name
// another place than the system would reach. "a/./b/../c" gives "a/c", and "a/.." gives an empty
// string.
std::string lexical_path(std::string_view path)
{
    if (is_lexical(path))
        return std::string(path);
    std::string root;
    std::size_t i = 0;
    while (i < path.size() && is_separator(path[i]))
        root += path[i++];
    std::vector<std::string_view> parts;
    while (i < path.size()) {
        std::size_t end = i;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        const std::string_view part = path.substr(i, end - i);
        // A ".." removes the part before it only if that is a real name; with nothing to remove it
        // is kept, as in "../a".
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        i = end + 1;
    }
    // Joined in place: a refresh makes one for every source of an upload.
    std::string joined = root;
    joined.reserve(path.size());
    for (const std::string_view part : parts) {
        if (!joined.empty() &&
            std::string_view(kPathSeparators).find(joined.back()) == std::string_view::npos)
            joined += kFolderSeparator;
        joined.append(part);
    }
    return joined;
}

// The separator stays on the result, so "/x" gives "/" and not an empty string; "a/b" gives "a/"
// and "b" gives ".".
std::string folder_of(std::string_view path)
{
    const std::size_t cut = path.find_last_of(kPathSeparators);
    return cut == std::string_view::npos ? std::string(".") : std::string(path.substr(0, cut + 1));
}

// Only the last part changes: "dir/a.zip" with ".new" gives "dir/.a.zip.new". Staying in the same
// folder lets a later rename work without a move between volumes.
std::string hidden_beside(std::string_view path, std::string_view ending)
{
    const std::size_t cut = path.find_last_of(kPathSeparators);
    const std::size_t name = cut == std::string_view::npos ? 0 : cut + 1;
    return std::string(path.substr(0, name)).append(".").append(path.substr(name)).append(ending);
}

// For a path that does not exist yet, its folder is resolved and the last part put back on. Where
// resolving fails, the path comes back as given, or tidied if it was not to exist.
std::string full_path_of(const char *path, bool exists)
{
    std::string full;
    if (exists)
        return resolve_path(path, full) == nullptr ? full : std::string(path);
    // Tidying removes a trailing separator, without which "a/b/" would leave an empty last part.
    std::string tidy = tidy_path(path);
    if (resolve_path(folder_of(tidy).c_str(), full) != nullptr)
        return tidy;
    const std::size_t cut = tidy.find_last_of(kPathSeparators);
    return join_path(full, cut == std::string::npos ? tidy : tidy.substr(cut + 1));
}

namespace {

// Whether `path` ends in `ending` (lower case), in any case, after a name of its own.
bool ends_in(std::string_view path, std::string_view ending)
{
    // This also keeps the subtraction below from wrapping under zero.
    if (path.size() <= ending.size())
        return false;
    std::string end(path.substr(path.size() - ending.size()));
    // Lowers ASCII letters only, so the result does not depend on the locale and the other bytes
    // of a UTF-8 name stay as they are.
    std::transform(end.begin(), end.end(), end.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return end == ending;
}

} // namespace

bool is_zip_name(std::string_view path)
{
    return ends_in(path, ".zip");
}

bool is_fps_name(std::string_view path)
{
    return ends_in(path, ".xml");
}

// A bare ".gz" is not enough: "a.gz" gives false, "A.TAR.GZ" true.
bool is_tar_name(std::string_view path)
{
    return ends_in(path, ".tar.gz") || ends_in(path, ".tgz") || ends_in(path, ".tar");
}
