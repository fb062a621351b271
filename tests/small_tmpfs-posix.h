#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>

/// A small tmpfs mounted over `at` in a mount namespace of this test process's own, which ends
/// with the process whatever happens; unmounted when the object goes. Where the system does
/// not allow it, nothing is mounted and `error` says why.
class SmallTmpfs {
  public:
    SmallTmpfs(const std::filesystem::path &at, const char *options) : at_(at)
    {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
            error = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
    }
    ~SmallTmpfs()
    {
        if (error.empty())
            umount(at_.c_str());
    }
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    std::string error;

  private:
    std::filesystem::path at_;
};
