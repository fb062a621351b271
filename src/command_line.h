#pragma once

/// What the command line asks for. Every word but the help and version options is ignored,
/// so a run converts whatever else is given.
enum class Request { convert, help, version };

/// The first of `--help`, `-h` (and `/?` on Windows) or `--version` among the arguments
/// decides; without one the run converts.
Request read_command_line(int argc, const char *const *argv);

/// Prints the usage, or the name and version, to standard output. Returns the exit status.
int answer(Request request);
