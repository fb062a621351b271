#pragma once

#include <string_view>

/// What a `name` that exists but is no plain file gets, in the tool's own words: a FIFO, a
/// socket or a device, and on Windows a symbolic link or junction.
constexpr const char *kNotRegularFile = "not a regular file";

/// Makes `name`, in the current directory, the process's standard output for stdout and
/// std::cout: created, or emptied in place if it is a regular file (it keeps its owner, mode,
/// attributes and other names), in text mode. Anything else under `name` is left as it is and
/// refused, without blocking: a symbolic link is never followed (the system's reason, ELOOP
/// on POSIX), and a FIFO, socket or device gets kNotRegularFile. The check is made on the
/// opened file. Standard output is untouched when it fails.
/// Returns nullptr, or the reason (see system_reason.h).
const char *reopen_stdout(const char *name);

/// Why reopen_stdout(name) would fail, found by looking only (a link, a folder, a special
/// file, no right to write), or nullptr. Changes nothing.
const char *preview_reopen_stdout(const char *name);

/// The system's reason for a failed write to, or close of, the reopened standard output,
/// where the C runtime set errno to `err`.
const char *stdout_failure_reason(int err);

/// Writes `text` (UTF-8, without its line end) and a line end to stdout. On Windows a console
/// takes it as UTF-16, for names in any script to show as they are; a file or a pipe takes the
/// bytes, as on POSIX. Returns nullptr, or the reason.
const char *write_stdout_line(std::string_view text);

/// Another handle on standard output as it is now, for a line to reach it after reopen_stdout
/// has made it a file; -1 where there is none.
int keep_stdout();

/// Writes `text` (lines ending in '\n', the platform's line ends in a text stream) to a
/// handle from keep_stdout, and closes it. Nothing for -1. Returns nullptr, or the reason.
const char *write_kept_stdout(int kept, std::string_view text);
