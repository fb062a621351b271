#pragma once

#include <string>
#include <string_view>

/// The program's names are UTF-8; Windows' wide API takes UTF-16. Text that does not convert
/// (an unpaired surrogate, bytes that are no UTF-8) gives U+FFFD in its place, which names no
/// file, so a rename of it fails rather than touching another file.
std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);
