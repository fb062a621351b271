#include "rename_noreplace-posix.h"
#include "rename_noreplace.h"
#include "system_reason.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int result(int rc) noexcept
{
    return rc == 0 ? 0 : errno;
}

int sys_rename_noreplace(const char *from, const char *to) noexcept
{
    return result(renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

int sys_link(const char *from, const char *to) noexcept
{
    return result(link(from, to));
}

int sys_unlink(const char *name) noexcept
{
    return result(unlink(name));
}

int sys_lstat(const char *name) noexcept
{
    struct stat st {};
    return result(lstat(name, &st));
}

int sys_rename(const char *from, const char *to) noexcept
{
    return result(std::rename(from, to));
}

bool sys_same_file(const char *from, const char *to) noexcept
{
    struct stat a {};
    struct stat b {};
    return lstat(from, &a) == 0 && lstat(to, &b) == 0 && !S_ISLNK(b.st_mode) &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool cannot_noreplace(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP;
}

// ntfs-3g answers EPERM or ENOTSUP, exfat-fuse EPERM, others ENOSYS.
bool cannot_link(int err)
{
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS;
}

// The file keeps its old name until the new one is safely in place: unlink only follows a
// link that worked, and a failed unlink takes the new name away again.
int unlink_after_link(const RenameSteps &steps, const char *from, const char *to)
{
    const int err = steps.unlink(from);
    if (err != 0)
        (void)steps.unlink(to);
    return err;
}

int checked_rename(const RenameSteps &steps, const char *from, const char *to)
{
    const int err = steps.lstat(to);
    if (err == 0) {
        // The other ways name a missing source first; so does this one.
        return steps.lstat(from) == ENOENT ? ENOENT : EEXIST;
    }
    if (err != ENOENT)
        return err;
    return steps.rename(from, to);
}

int first_way(const RenameSteps &steps, const char *from, const char *to)
{
    int err = steps.rename_noreplace(from, to);
    if (!cannot_noreplace(err))
        return err;
    // link(2) refuses an existing target just as RENAME_NOREPLACE does.
    err = steps.link(from, to);
    if (err == 0)
        return unlink_after_link(steps, from, to);
    if (!cannot_link(err))
        return err;
    return checked_rename(steps, from, to);
}

} // namespace

const RenameSteps kSystemSteps = {sys_rename_noreplace, sys_link,     sys_unlink, sys_lstat,
                                  sys_rename,           sys_same_file};

int rename_noreplace_by(const RenameSteps &steps, const char *from, const char *to)
{
    const int err = first_way(steps, from, to);
    // Only a failure costs the look: the fast path stays one call.
    if (err == EEXIST && steps.same_file(from, to))
        return steps.unlink(from);
    if (err == ENOENT && steps.lstat(to) == 0)
        return 0;
    return err;
}

const char *rename_noreplace(const char *from, const char *to)
{
    const int err = rename_noreplace_by(kSystemSteps, from, to);
    return err == 0 ? nullptr : system_reason(err);
}
