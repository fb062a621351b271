#pragma once

/// Makes ".info" in the current directory standard output (created or emptied, text mode)
/// and writes two lines through std::cout: `count` and 1000. Standard output is closed
/// afterwards; nothing more may be written to it.
/// Returns nullptr, or the system's reason for the first failure (open, write, flush or
/// close).
const char *write_info_file(int count);
