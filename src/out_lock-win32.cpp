/*
 * Locks an OUT by keeping its lock file open with no sharing, so a second open fails for as long
 * as the handle lives. The destructor closes the handle, which also deletes the file.
 */
#include "out_lock.h"

#include "system_reason.h"
#include "utf8-win32.h"

#include <windows.h>

const char *OutLock::take(const std::string &out)
{
    // Shared with no one, and deleted as the last handle closes: when the process ends too.
    const HANDLE h = CreateFileW(to_wide(out_lock_path(out)).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 0, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE |
                                     FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        return err == ERROR_SHARING_VIOLATION ? kOutBusy : system_reason(err);
    }
    handle_ = reinterpret_cast<long long>(h);
    return nullptr;
}

OutLock::~OutLock()
{
    // `handle_` stays -1 where take failed or was not called, so nothing is closed.
    if (handle_ >= 0)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
}
