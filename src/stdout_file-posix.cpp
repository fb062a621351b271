#include "stdout_file.h"
#include "system_reason.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ENXIO ("No such device or address") is what opening a FIFO without a reader, or a socket,
// answers: it says nothing a user can act on.
const char *open_failure_reason(int err)
{
    return err == ENXIO ? kNotRegularFile : system_reason(err);
}

// Why `fd`, just opened as `.info`, cannot be standard output, or nullptr once it is.
const char *make_stdout(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return system_reason(errno);
    if (!S_ISREG(st.st_mode))
        return kNotRegularFile;
    if (fd != STDOUT_FILENO && dup2(fd, STDOUT_FILENO) < 0)
        return system_reason(errno);
    return nullptr;
}

} // namespace

const char *reopen_stdout(const char *name)
{
    // Cases come from archives and repositories, which keep symbolic links and FIFOs: never
    // follow a link out of the folder, never block on a FIFO, and decide on the file actually
    // opened. O_NOFOLLOW refuses a link with ELOOP, whose text names links. Linux truncates
    // only a regular file, emptied in place so that it keeps its owner, mode and other names;
    // a FIFO or device is left as it is.
    const int fd = open(
        name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return open_failure_reason(errno);
    const char *reason = make_stdout(fd);
    // Where standard output was closed at start, the file took its number: keep it only if
    // it is the one to write.
    if (fd != STDOUT_FILENO || reason != nullptr)
        (void)close(fd);
    return reason;
}

const char *preview_reopen_stdout(const char *name)
{
    struct stat st {};
    if (lstat(name, &st) != 0) {
        if (errno != ENOENT)
            return system_reason(errno);
        // A new file needs a folder that may be written.
        return faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0 ? nullptr : system_reason(errno);
    }
    // The reasons the open itself would give.
    if (S_ISLNK(st.st_mode))
        return system_reason(ELOOP);
    if (S_ISDIR(st.st_mode))
        return system_reason(EISDIR);
    if (!S_ISREG(st.st_mode))
        return kNotRegularFile;
    return faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) == 0 ? nullptr : system_reason(errno);
}

const char *stdout_failure_reason(int err)
{
    return system_reason(err);
}

int keep_stdout()
{
    return fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
}

const char *write_kept_stdout(int kept, std::string_view text)
{
    if (kept < 0)
        return nullptr;
    int err = 0;
    while (!text.empty() && err == 0) {
        const ssize_t n = write(kept, text.data(), text.size());
        if (n >= 0)
            text.remove_prefix(static_cast<std::size_t>(n));
        else if (errno != EINTR)
            err = errno;
    }
    (void)close(kept);
    return err == 0 ? nullptr : system_reason(err);
}

const char *write_stdout_line(std::string_view text)
{
    if (std::printf("%.*s\n", static_cast<int>(text.size()), text.data()) < 0)
        return stdout_failure_reason(errno);
    return nullptr;
}
