#pragma once

#include "folder.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

/// What the entry `name` of the open folder `dir_fd` is, from the type its listing gave
/// (`d_type`); where the file system gives none (DT_UNKNOWN, as some do), from a look of its
/// own that does not follow a symbolic link. `other` where that look fails.
EntryKind entry_kind(int dir_fd, const char *name, unsigned char d_type);

// What the POSIX files of the folder room and of the copies share: descriptors closed on
// every way out, whole writes and reads, and a file opened only where it is what it should be.

/// Closes its descriptor when it goes, unless released.
struct FileCloser {
    int fd;
    explicit FileCloser(int descriptor) : fd(descriptor) {}
    ~FileCloser()
    {
        if (fd >= 0)
            (void)close(fd);
    }
    /// The descriptor, no longer closed here.
    int release()
    {
        const int kept = fd;
        fd = -1;
        return kept;
    }
    FileCloser(const FileCloser &) = delete;
    FileCloser &operator=(const FileCloser &) = delete;
};

inline bool write_all(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// What open_regular gives for anything but a regular file.
inline constexpr int kNotRegular = -2;

// Opens `path` to read where it is a regular file, with `st` filled: never a FIFO waited on,
// never a link followed, and where the system allows, its access time left as it was (a
// package and an upload read are left exactly as they were). The descriptor; -1 with errno
// set on a failure, or kNotRegular.
inline int open_regular(const char *path, struct stat &st)
{
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path, kFlags | O_NOATIME);
    // Only the file's owner may keep its access time.
    if (fd < 0 && errno == EPERM)
        fd = open(path, kFlags);
    if (fd < 0)
        return errno == ENXIO ? kNotRegular : -1;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        (void)close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        (void)close(fd);
        return kNotRegular;
    }
    return fd;
}

// Never through a link, never into anything but a new file.
inline int create_new(const char *name, mode_t mode)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = open(name, kFlags, mode);
    if (fd < 0 && errno == EEXIST && unlink(name) == 0)
        fd = open(name, kFlags, mode);
    return fd;
}

// Reads `fd` from where it is to its end, each piece to `take`, until `take` returns false
// (having left errno as its failure set it). Returns 0, or the errno of what failed.
inline int read_to_end(int fd, const std::function<bool(std::string_view)> &take)
{
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (!take({buf, static_cast<std::size_t>(n)}))
            return errno;
    }
}
