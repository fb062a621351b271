#include "message_line-win32.h"
#include "message_line.h"

bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

UINT redirected_code_page()
{
    const UINT cp = GetConsoleOutputCP();
    return cp != 0 ? cp : GetOEMCP();
}

void write_error_line(std::string_view text)
{
    // Room for the longest line report_error composes, as UTF-16 and then in any code page.
    wchar_t wide[2048 + 2];
    const int max_chars = static_cast<int>(sizeof wide / sizeof wide[0]) - 2;
    int n = text.empty() ? 0
                         : MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                               static_cast<int>(text.size()), wide, max_chars);
    wide[n++] = L'\r';
    wide[n++] = L'\n';

    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (is_console(err)) {
        (void)WriteConsoleW(err, wide, static_cast<DWORD>(n), &written, nullptr);
        return;
    }
    char bytes[sizeof wide / sizeof wide[0] * 3];
    const int len = WideCharToMultiByte(redirected_code_page(), 0, wide, n, bytes,
                                        static_cast<int>(sizeof bytes), nullptr, nullptr);
    if (len > 0)
        (void)WriteFile(err, bytes, static_cast<DWORD>(len), &written, nullptr);
}
