#include "rename_noreplace-win32.h"
#include "rename_noreplace.h"

#include <algorithm>
#include <cstdio>
#include <windows.h>

namespace {

// UTF-8, which the message line turns into what the reader's console shows.
const char *reason_for(DWORD err)
{
    wchar_t wide[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             err, 0, wide, sizeof wide / sizeof wide[0], nullptr);
    while (n > 0 && (wide[n - 1] == L'\r' || wide[n - 1] == L'\n' || wide[n - 1] == L' '))
        --n;
    static char reason[1536];
    const int len = n == 0 ? 0
                           : WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), reason,
                                                 sizeof reason - 1, nullptr, nullptr);
    if (len <= 0)
        std::snprintf(reason, sizeof reason, "system error %lu", static_cast<unsigned long>(err));
    else
        reason[len] = '\0';
    return reason;
}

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
        const unsigned pause = is_held(err) ? held_file_pause(waited, run_wait_left) : 0;
        if (pause == 0)
            return reason_for(err);
        Sleep(pause);
        waited += pause;
        run_wait_left -= pause;
    }
}
