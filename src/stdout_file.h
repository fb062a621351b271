#pragma once

/// Makes `name`, in the current directory, the process's standard output for stdout and
/// std::cout: created, or emptied if it exists, in text mode. Standard output is untouched
/// when it fails.
/// Returns nullptr, or the system's reason (see system_reason.h).
const char *reopen_stdout(const char *name);

/// The system's reason for a failed write to, or close of, the reopened standard output,
/// where the C runtime set errno to `err`.
const char *stdout_failure_reason(int err);
