#include "rename_noreplace-win32.h"
#include "rename_noreplace.h"
#include "system_reason.h"

#include <algorithm>
#include <windows.h>

namespace {

bool is_held(DWORD err)
{
    return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
}

unsigned run_wait_left = kHeldRunWaitMs;

} // namespace

unsigned held_file_pause(unsigned waited_ms, unsigned run_left_ms)
{
    const unsigned next = std::max(10U, waited_ms);
    return std::min({next, kHeldFileWaitMs - std::min(waited_ms, kHeldFileWaitMs), run_left_ms});
}

const char *rename_noreplace(const char *from, const char *to)
{
    unsigned waited = 0;
    for (;;) {
        // Without MOVEFILE_REPLACE_EXISTING an existing target makes the call fail.
        if (MoveFileExA(from, to, 0))
            return nullptr;
        const DWORD err = GetLastError();
        // A missing source under its new name: an earlier run renamed it.
        if (err == ERROR_FILE_NOT_FOUND && GetFileAttributesA(to) != INVALID_FILE_ATTRIBUTES)
            return nullptr;
        const unsigned pause = is_held(err) ? held_file_pause(waited, run_wait_left) : 0;
        if (pause == 0)
            return system_reason(err);
        Sleep(pause);
        waited += pause;
        run_wait_left -= pause;
    }
}
