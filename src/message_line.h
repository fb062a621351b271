#pragma once

#include <string_view>

/// Writes `text` (UTF-8, without its line end) and the platform's line end to standard error
/// as one write, encoded so that whoever reads it sees the same characters: as it is on POSIX;
/// on Windows as UTF-16 to a console, and in the console's output code page to a file or
/// pipe. A failure to write goes unreported: nowhere is left to report it.
void write_error_line(std::string_view text);
