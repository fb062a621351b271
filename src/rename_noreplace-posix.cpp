#include "rename_noreplace-posix.h"
#include "rename_noreplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

const char *rename_noreplace(const char *from, const char *to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return nullptr;
    int err = errno;
    // File systems that cannot refuse to replace on rename answer with one of these.
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP)
        err = link_then_unlink(from, to);
    return err == 0 ? nullptr : std::strerror(err);
}
