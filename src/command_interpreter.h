#pragma once

#include "rename_noreplace.h"

#include <string_view>

/// The two file names of a rename command, as views into the command line.
struct RenameCommand {
    std::string_view from;
    std::string_view to;
};

/// Splits a command line of the form `ren OLD NEW` (blanks or tabs between the words,
/// the word `ren` in any case). Both names must name files in the current directory.
/// Returns nullptr and fills `cmd`, or the reason the line is not such a command.
/// Touches no file.
const char *parse_command(std::string_view line, RenameCommand &cmd);

/// Carries out one command line and returns once the rename has finished.
/// Never replaces an existing file. A line that is no such command fails with the reason.
/// The reason's text stays valid until the next call. Prints nothing.
RenameResult run_command(const char *line);

/// What run_command would answer for `line`, found by looking only (see preview_rename).
RenameResult preview_command(const char *line);
