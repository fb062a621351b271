#include "out_lock.h"

#include "folder.h"
#include "system_reason.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const char *OutLock::take(const std::string &out)
{
    const std::string path = out_lock_path(out);
    // A lock file removed by the run that held it, between this open and the lock, is one no
    // other run looks at: locked, it is checked to be the one the name still names.
    for (;;) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0)
            return system_reason(errno);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            (void)close(fd);
            return err == EWOULDBLOCK ? kOutBusy : system_reason(err);
        }
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            path_ = path;
            handle_ = fd;
            return nullptr;
        }
        (void)close(fd);
    }
}

OutLock::~OutLock()
{
    if (handle_ < 0)
        return;
    // Removed while still held: a run that opens it now finds it no longer named.
    (void)unlink(path_.c_str());
    (void)close(static_cast<int>(handle_));
}
