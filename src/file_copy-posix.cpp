#include "file_copy.h"

#include "folder-posix.h"
#include "stdout_file.h"
#include "system_reason.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the file system has no reflink or no copy_file_range between these two files, the
// next way is tried, and the answer kept for the rest of the run.
std::atomic<bool> try_clone = true;
std::atomic<bool> try_copy_range = true;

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
    return read_to_end(from, [to](std::string_view bytes) { return write_all(to, bytes); });
}

} // namespace

const char *copy_to_temp(const char *source, const char *temp)
{
    // The caller resolved the links it takes.
    struct stat st {};
    const FileCloser from(open_regular(source, st));
    if (from.fd == kNotRegular)
        return kNotRegularFile;
    if (from.fd < 0)
        return system_reason(errno);
    int err = 0;
    {
        const FileCloser to(create_new(temp, 0666));
        if (to.fd < 0)
            return system_reason(errno);
        err = copy_bytes(from.fd, to.fd, st.st_size);
        // The source's time on the copy: a refresh takes a copy with it as up to date.
        const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        if (err == 0 && futimens(to.fd, times) != 0)
            err = errno;
    }
    if (err != 0)
        (void)unlink(temp);
    return err == 0 ? nullptr : system_reason(err);
}

const char *sync_folder(const char *path)
{
    // One syncfs for a whole batch of copies costs what one fsync costs, not one per file.
    const FileCloser folder(open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0 || syncfs(folder.fd) != 0)
        return system_reason(errno);
    return nullptr;
}
