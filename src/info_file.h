#pragma once

/// Reopens standard output onto ".info" in the current directory (created or truncated,
/// text mode) and writes two lines through std::cout: `count` and 1000. Standard output is
/// closed afterwards; nothing more may be written to it.
/// Returns 0, or the errno of the first failure (open, write, flush or close).
int write_info_file(int count);
