#include "copy_file.h"

#include "stdout_file.h"
#include "system_reason.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Descriptor {
    int fd;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor()
    {
        if (fd >= 0)
            (void)close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

// Where the file system has no reflink or no copy_file_range between these two files, the
// next way is tried, and the answer kept for the rest of the run.
bool try_clone = true;
bool try_copy_range = true;

bool write_all(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the bytes of `from` to `to`, both at their start; 0 or an errno value.
int copy_bytes(int from, int to, off_t size)
{
    if (try_clone) {
        if (ioctl(to, FICLONE, from) == 0)
            return 0;
        try_clone = false;
    }
    off_t left = size;
    while (try_copy_range && left > 0) {
        const ssize_t n = copy_file_range(from, nullptr, to, nullptr,
                                          static_cast<std::size_t>(left), 0);
        if (n > 0) {
            left -= n;
            continue;
        }
        if (n == 0)
            break; // the source ended sooner than its size said
        if (errno == EINTR)
            continue;
        if (left != size || (errno != EXDEV && errno != EINVAL && errno != ENOSYS &&
                             errno != EOPNOTSUPP && errno != EPERM))
            return errno;
        try_copy_range = false;
    }
    if (try_copy_range)
        return 0;
    static char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(from, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (!write_all(to, buf, static_cast<std::size_t>(n)))
            return errno;
    }
}

int create_new(const char *name)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = open(name, kFlags, 0644);
    if (fd < 0 && errno == EEXIST && unlink(name) == 0)
        fd = open(name, kFlags, 0644);
    return fd;
}

} // namespace

const char *folder_id(const char *path, FolderId &id)
{
    struct stat st {};
    if (stat(path, &st) != 0)
        return system_reason(errno);
    id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return nullptr;
}

const char *resolve_path(const char *path, std::string &full)
{
    const std::unique_ptr<char, void (*)(void *)> resolved(realpath(path, nullptr), std::free);
    if (!resolved)
        return system_reason(errno);
    full = resolved.get();
    return nullptr;
}

const char *make_folder(const char *path, bool &existed)
{
    existed = false;
    if (mkdir(path, 0777) == 0)
        return nullptr;
    if (errno != EEXIST)
        return system_reason(errno);
    struct stat st {};
    if (lstat(path, &st) != 0)
        return system_reason(errno);
    if (!S_ISDIR(st.st_mode))
        return kNotAFolder;
    existed = true;
    return nullptr;
}

const char *copy_to_temp(const char *source, const char *temp)
{
    // Never a FIFO waited on, never a link followed: the caller resolved the links it takes.
    const Descriptor from(open(source, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (from.fd < 0)
        return errno == ENXIO ? kNotRegularFile : system_reason(errno);
    struct stat st {};
    if (fstat(from.fd, &st) != 0)
        return system_reason(errno);
    if (!S_ISREG(st.st_mode))
        return kNotRegularFile;
    int err = 0;
    {
        const Descriptor to(create_new(temp));
        if (to.fd < 0)
            return system_reason(errno);
        err = copy_bytes(from.fd, to.fd, st.st_size);
    }
    if (err != 0)
        (void)unlink(temp);
    return err == 0 ? nullptr : system_reason(err);
}

const char *sync_folder(const char *path)
{
    // One syncfs for a whole batch of copies costs what one fsync costs, not one per file.
    const Descriptor folder(open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0 || syncfs(folder.fd) != 0)
        return system_reason(errno);
    return nullptr;
}
