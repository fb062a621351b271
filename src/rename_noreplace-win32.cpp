#include "rename_noreplace.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

const char *rename_noreplace(const char *from, const char *to)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the call fail.
    if (MoveFileExA(from, to, 0))
        return nullptr;
    const DWORD err = GetLastError();
    static char reason[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             err, 0, reason, sizeof reason, nullptr);
    while (n > 0 && (reason[n - 1] == '\r' || reason[n - 1] == '\n' || reason[n - 1] == ' '))
        --n;
    if (n == 0)
        std::snprintf(reason, sizeof reason, "system error %lu", static_cast<unsigned long>(err));
    else
        reason[n] = '\0';
    return reason;
}
