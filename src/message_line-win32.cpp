/*
 * Writes a UTF-8 message as one line, in a single write call. wide_line first makes it UTF-16
 * ending in CR LF, whatever the target. write_error_line then asks is_console: a console gets that
 * text directly, anything else gets it converted to redirected_code_page().
 */
#include "message_line-win32.h"
#include "message_line.h"

bool is_console(HANDLE handle)
{
    // The mode itself is unused: the call succeeds only on a console handle.
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

UINT redirected_code_page()
{
    const UINT cp = GetConsoleOutputCP();
    return cp != 0 ? cp : GetOEMCP();
}

namespace {

// Room for the longest line report_error composes, as UTF-16 and then in any code page: its
// two parts of at most 1,027 bytes each, as shown_safely leaves them, and its words.
constexpr int kMaxChars = 4096;

struct WideLine {
    // The 2 extra units hold CR LF; no terminator is stored, so `size` alone marks the end.
    wchar_t text[kMaxChars + 2];
    int size;
};

WideLine wide_line(std::string_view text)
{
    WideLine line{};
    line.size = text.empty() ? 0
                             : MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                                   static_cast<int>(text.size()), line.text,
                                                   kMaxChars);
    line.text[line.size++] = L'\r';
    line.text[line.size++] = L'\n';
    return line;
}

} // namespace

bool write_console_line(HANDLE console, std::string_view text)
{
    const WideLine line = wide_line(text);
    DWORD written = 0;
    return WriteConsoleW(console, line.text, static_cast<DWORD>(line.size), &written, nullptr) !=
           0;
}

void write_error_line(std::string_view text)
{
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (is_console(err)) {
        (void)write_console_line(err, text);
        return;
    }
    const WideLine line = wide_line(text);
    // Three bytes per UTF-16 unit suffice even for UTF-8, where a surrogate pair takes 4 bytes for
    // 2 units.
    char bytes[sizeof line.text / sizeof line.text[0] * 3];
    const int len = WideCharToMultiByte(redirected_code_page(), 0, line.text, line.size, bytes,
                                        static_cast<int>(sizeof bytes), nullptr, nullptr);
    DWORD written = 0;
    if (len > 0)
        (void)WriteFile(err, bytes, static_cast<DWORD>(len), &written, nullptr);
}
