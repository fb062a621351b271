#pragma once

#include <string>
#include <string_view>

/// Whether `arg` is the platform's own way of asking for help, besides --help and -h: "/?" on
/// Windows, where console programs answer it; nothing elsewhere.
bool is_native_help_option(std::string_view arg);

/// The help options as the usage lists them, in a column 14 wide.
extern const char *const kHelpOptions;
/// Where the usage sends a reader for the manual.
extern const char *const kManual;
/// What the usage says about when renames reach the disk, and what to do about it.
extern const char *const kDiskNote;

/// What the usage says about the dot names: how to see them and pack the folder.
extern const char *const kDotNote;
/// The keys that end typing at a terminal, in the usage's words.
extern const char *const kCancelKeys;

/// What a person at a terminal is asked, on standard error, before the count is read: one
/// line that says how to cancel, the platform's way.
extern const char *const kCountPrompt;

/// Whether standard input is a terminal (a console on Windows), where a person types.
bool stdin_is_terminal();

/// Makes `folder` the current folder. Returns nullptr, or the system's reason.
const char *enter_folder(const char *folder);

/// The current folder's full name, for messages; "." where the system cannot tell.
const char *current_folder();

/// Sets the process up for the run, the platform's way. On POSIX a write past a file-size
/// limit (ulimit -f) then fails with EFBIG, and a write to a pipe whose reader is gone with
/// EPIPE, and either is reported, instead of killing the tool.
void prepare_process();

/// How many of the machine's cores the process may run on (as taskset or start /affinity set
/// them); at least 1.
unsigned usable_cores();

/// `word` as the platform's shell takes it as it stands, for a command a message offers: as
/// it is where the shell reads none of its characters, else quoted ('...' on POSIX, "..." in
/// cmd).
std::string typed_word(std::string_view word);
