#pragma once

#include <string>

/// What OutLock::take gives where another run holds OUT.
constexpr const char *kOutBusy = "another run of caseconv is making it";

/// One run at a time on an OUT: a lock on a file beside it, ".NAME.caseconv-lock", that the
/// system gives up when the process ends, however it ends; the file goes when the lock does.
class OutLock {
  public:
    OutLock() = default;
    ~OutLock();
    OutLock(const OutLock &) = delete;
    OutLock &operator=(const OutLock &) = delete;

    /// Takes the lock of the OUT `out`. Returns nullptr; kOutBusy where another process holds
    /// it; or the system's reason where its file cannot be made (a folder that cannot be
    /// written: no run can write OUT there either).
    const char *take(const std::string &out);

  private:
    std::string path_;
    long long handle_ = -1;
};

/// The lock file of the OUT `out`: ".NAME.caseconv-lock" beside it.
std::string out_lock_path(const std::string &out);
