#include "system_reason.h"

#include <cstdio>
#include <windows.h>

// UTF-8, which the message line turns into what the reader's console shows.
const char *system_reason(unsigned long code)
{
    wchar_t wide[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, wide, sizeof wide / sizeof wide[0], nullptr);
    while (n > 0 && (wide[n - 1] == L'\r' || wide[n - 1] == L'\n' || wide[n - 1] == L' '))
        --n;
    // A thread's own: the checksums of a refresh are read on many threads at once.
    thread_local char reason[1536];
    const int len = n == 0 ? 0
                           : WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), reason,
                                                 sizeof reason - 1, nullptr, nullptr);
    if (len <= 0)
        std::snprintf(reason, sizeof reason, "system error %lu", code);
    else
        reason[len] = '\0';
    return reason;
}

unsigned long stream_error_code()
{
    const DWORD code = GetLastError();
    return code != 0 ? code : ERROR_WRITE_FAULT;
}
