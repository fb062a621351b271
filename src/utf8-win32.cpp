/*
 * Converts text between UTF-8 and UTF-16, calling the system's converter twice: once to measure
 * the result, once to fill a string of that size.
 */
#include "utf8-win32.h"

#include <windows.h>

std::wstring to_wide(std::string_view utf8)
{
    // The converter takes a length of zero as an error.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // An explicit length means `n` counts no terminator: "é", 2 bytes, gives 1.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    (void)MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string to_utf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    // Counts bytes, not characters: "é", one unit, gives 2.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    (void)WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}
