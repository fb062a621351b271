#include "rename_noreplace-win32.h"
#include "rename_noreplace.h"
#include "system_reason.h"
#include "utf8-win32.h"

#include <algorithm>
#include <windows.h>

namespace {

bool is_held(DWORD err)
{
    return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
}

unsigned run_wait_left = kHeldRunWaitMs;

bool exists(const char *name)
{
    return GetFileAttributesW(to_wide(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool is_gone(const char *name)
{
    return !exists(name) && GetLastError() == ERROR_FILE_NOT_FOUND;
}

} // namespace

unsigned held_file_pause(unsigned waited_ms, unsigned run_left_ms)
{
    const unsigned next = std::max(10U, waited_ms);
    return std::min({next, kHeldFileWaitMs - std::min(waited_ms, kHeldFileWaitMs), run_left_ms});
}

RenameResult rename_noreplace(const char *from, const char *to)
{
    const std::wstring wide_from = to_wide(from);
    const std::wstring wide_to = to_wide(to);
    unsigned waited = 0;
    for (;;) {
        // Without MOVEFILE_REPLACE_EXISTING an existing target makes the call fail.
        if (MoveFileExW(wide_from.c_str(), wide_to.c_str(), 0))
            return {Outcome::renamed, nullptr};
        const DWORD err = GetLastError();
        const unsigned pause = is_held(err) ? held_file_pause(waited, run_wait_left) : 0;
        if (pause != 0) {
            Sleep(pause);
            waited += pause;
            run_wait_left -= pause;
            continue;
        }
        // A source that is gone under its new name: an earlier run renamed it, whatever the
        // answer was.
        if (err != ERROR_ALREADY_EXISTS && (err == ERROR_FILE_NOT_FOUND || is_gone(from))) {
            if (exists(to))
                return {};
            return {Outcome::missing, system_reason(ERROR_FILE_NOT_FOUND)};
        }
        const bool taken = err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS;
        return {taken ? Outcome::taken : Outcome::failed, system_reason(err)};
    }
}

RenameResult preview_rename(const char *from, const char *to)
{
    if (!exists(from)) {
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND)
            return {Outcome::failed, system_reason(err)};
        if (exists(to))
            return {};
        return {Outcome::missing, system_reason(ERROR_FILE_NOT_FOUND)};
    }
    if (!exists(to)) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND)
            return {Outcome::renames, nullptr};
        return {Outcome::failed, system_reason(err)};
    }
    return {Outcome::taken, system_reason(ERROR_ALREADY_EXISTS)};
}

bool name_exists(const char *name)
{
    return exists(name);
}
