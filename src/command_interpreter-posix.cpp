#include "command_interpreter-posix.h"
#include "command_interpreter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Long enough for any name the run composes, with room to spare.
constexpr std::size_t kMaxName = 1010;

bool copy_name(std::string_view name, char (&out)[kMaxName])
{
    if (name.size() >= kMaxName)
        return false;
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
    return true;
}

} // namespace

// link(2) refuses an existing target just as RENAME_NOREPLACE does, so the file is never
// replaced; for a moment it has both names, never neither.
int link_then_unlink(const char *from, const char *to)
{
    if (link(from, to) != 0)
        return errno;
    if (unlink(from) != 0)
        return errno;
    return 0;
}

const char *run_command(const char *line)
{
    RenameCommand cmd;
    if (const char *reason = parse_command(line, cmd))
        return reason;

    char from[kMaxName];
    char to[kMaxName];
    if (!copy_name(cmd.from, from) || !copy_name(cmd.to, to))
        return std::strerror(ENAMETOOLONG);

    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return nullptr;
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP)
        err = link_then_unlink(from, to);
    return err == 0 ? nullptr : std::strerror(err);
}
