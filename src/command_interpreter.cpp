#include "command_interpreter.h"

#include <cstddef>
#include <cstring>

namespace {

// Far longer than any name the run composes.
constexpr std::size_t kMaxName = 1010;

bool copy_name(std::string_view name, char (&out)[kMaxName])
{
    if (name.size() >= kMaxName)
        return false;
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
    return true;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view next_word(std::string_view &rest)
{
    std::size_t start = 0;
    while (start < rest.size() && is_blank(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !is_blank(rest[end]))
        ++end;
    std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

bool is_ren(std::string_view word)
{
    return word.size() == 3 && (word[0] == 'r' || word[0] == 'R') &&
           (word[1] == 'e' || word[1] == 'E') && (word[2] == 'n' || word[2] == 'N');
}

// The command language is the Windows interpreter's, so its separators count on every OS;
// a name that leaves the current directory could move a file anywhere.
bool names_a_path(std::string_view name)
{
    return name.find_first_of("/\\:") != std::string_view::npos;
}

} // namespace

const char *parse_command(std::string_view line, RenameCommand &cmd)
{
    if (line.find('\0') != std::string_view::npos)
        return "command holds a NUL byte";
    if (!is_ren(next_word(line)))
        return "not a rename command";
    std::string_view from = next_word(line);
    std::string_view to = next_word(line);
    if (to.empty() || !next_word(line).empty())
        return "expected two file names";
    if (names_a_path(from) || names_a_path(to))
        return "file name holds a path separator";
    cmd.from = from;
    cmd.to = to;
    return nullptr;
}

namespace {

// Parses `line` and hands its two names, NUL-terminated, to `rename`.
RenameResult carry_out(const char *line, RenameResult (*rename)(const char *, const char *))
{
    RenameCommand cmd;
    if (const char *reason = parse_command(line, cmd))
        return {Outcome::failed, reason};
    char from[kMaxName];
    char to[kMaxName];
    if (!copy_name(cmd.from, from) || !copy_name(cmd.to, to))
        return {Outcome::failed, "file name too long"};
    return rename(from, to);
}

} // namespace

RenameResult run_command(const char *line)
{
    return carry_out(line, rename_noreplace);
}

RenameResult preview_command(const char *line)
{
    return carry_out(line, preview_rename);
}
