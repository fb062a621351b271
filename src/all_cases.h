#pragma once

#include "run_common.h"

/// The whole run of --all in the current folder: finishes what a names file lists, numbers
/// and keeps the names of the cases found since, renames them, and writes ".info" with the
/// highest number. A dry run changes nothing and lists what the run would do; a verbose one
/// lists what it does. Returns the exit status.
int run_all(const RunOptions &options);
