#include "rename_noreplace-posix.h"
#include "rename_noreplace.h"
#include "system_reason.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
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

// Closes on every way out of sys_same_content.
struct Descriptor {
    int fd;
    explicit Descriptor(const char *name) noexcept
        : fd(open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            (void)close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

bool is_regular(int fd, off_t &size) noexcept
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = st.st_size;
    return true;
}

// Fills `buf` unless the file ends first; the count read, or -1.
ssize_t read_up_to(int fd, char *buf, std::size_t size) noexcept
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, buf + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Whether `name` is a regular file, by lstat; its size in `size`.
bool is_regular(const char *name, off_t &size) noexcept
{
    struct stat st {};
    if (lstat(name, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = st.st_size;
    return true;
}

bool sys_same_content(const char *from, const char *to) noexcept
{
    // Sizes first, without opening anything: opening a device can have effects of its own.
    off_t size_from = 0;
    off_t size_to = 0;
    if (!is_regular(from, size_from) || !is_regular(to, size_to) || size_from != size_to)
        return false;
    // O_NOFOLLOW refuses a link, O_NONBLOCK keeps a FIFO from stalling the open; the kinds are
    // decided again on the files opened, which may have been swapped since.
    const Descriptor a(from);
    const Descriptor b(to);
    off_t size_a = 0;
    off_t size_b = 0;
    if (a.fd < 0 || b.fd < 0 || !is_regular(a.fd, size_a) || !is_regular(b.fd, size_b) ||
        size_a != size_b)
        return false;
    static char buf_a[65536];
    static char buf_b[sizeof buf_a];
    for (;;) {
        const ssize_t n = read_up_to(a.fd, buf_a, sizeof buf_a);
        if (n < 0 || read_up_to(b.fd, buf_b, sizeof buf_b) != n ||
            std::memcmp(buf_a, buf_b, static_cast<std::size_t>(n)) != 0)
            return false;
        if (n < static_cast<ssize_t>(sizeof buf_a))
            return true;
    }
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

// Whether a taken `to` already holds `from`, so that removing `from` finishes the rename and
// loses nothing. Inode numbers answer cheaply where the file system keeps them; the bytes
// answer on one that does not (sshfs numbers each name of one file apart) and for a copy made
// by hand.
bool holds_the_source(const RenameSteps &steps, const char *from, const char *to)
{
    return steps.same_file(from, to) || steps.same_content(from, to);
}

} // namespace

const RenameSteps kSystemSteps = {sys_rename_noreplace, sys_link,      sys_unlink,      sys_lstat,
                                  sys_rename,           sys_same_file, sys_same_content};

int rename_noreplace_by(const RenameSteps &steps, const char *from, const char *to, bool *before)
{
    const int err = first_way(steps, from, to);
    if (err == 0)
        return 0;
    // Only a failure costs the look: the fast path stays one call.
    if (err == EEXIST)
        return holds_the_source(steps, from, to) ? steps.unlink(from) : err;
    // A read-only file system answers EROFS before it looks for the source at all: whatever
    // the answer, a source that is gone was renamed before if its new name is there.
    if (err != ENOENT && steps.lstat(from) != ENOENT)
        return err;
    if (steps.lstat(to) != 0)
        return ENOENT;
    if (before != nullptr)
        *before = true;
    return 0;
}

RenameResult rename_noreplace(const char *from, const char *to)
{
    bool before = false;
    const int err = rename_noreplace_by(kSystemSteps, from, to, &before);
    if (err == 0)
        return {before ? Outcome::done : Outcome::renamed, nullptr};
    const Outcome outcome =
        err == ENOENT ? Outcome::missing : err == EEXIST ? Outcome::taken : Outcome::failed;
    return {outcome, system_reason(err)};
}

RenameResult preview_rename(const char *from, const char *to)
{
    const int from_err = sys_lstat(from);
    const int to_err = sys_lstat(to);
    if (from_err == ENOENT)
        return to_err == 0 ? RenameResult{} : RenameResult{Outcome::missing, system_reason(ENOENT)};
    if (from_err != 0 || (to_err != 0 && to_err != ENOENT))
        return {Outcome::failed, system_reason(from_err != 0 ? from_err : to_err)};
    if (to_err == ENOENT || holds_the_source(kSystemSteps, from, to))
        return {Outcome::renames, nullptr};
    return {Outcome::taken, system_reason(EEXIST)};
}

bool name_exists(const char *name)
{
    return sys_lstat(name) == 0;
}
