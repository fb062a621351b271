#pragma once

#include <string>
#include <string_view>

/// Makes ".info" in the current directory standard output (created or emptied, text mode)
/// and writes two lines through std::cout: `count` and 1000. Standard output is closed
/// afterwards; nothing more may be written to it.
/// Returns nullptr, or the system's reason for the first failure (open, write, flush or
/// close).
const char *write_info_file(int count);

/// What ".info" holds for `count`, its lines ended by `eol`: as write_info_file leaves it
/// where `eol` is the platform's text line end.
std::string info_text(int count, std::string_view eol);
