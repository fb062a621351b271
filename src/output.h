#pragma once

#include "run_common.h"

#include <vector>

/// The whole run of -o: reads the cases of every folder of `folders` (the current one where it
/// is empty) as package_walk.h reads them, numbered through all of them, and puts them into
/// `out` in the dotted layout, as upload_out.h chooses: a folder kept in step with the package,
/// or a zip. The folders are not changed. An `out` that holds anything but an empty folder or
/// this same command's upload is refused; a run cut short is finished by the same command. A
/// dry run changes nothing and lists what the run would do; a verbose one lists each copy
/// made. Returns the exit status.
int run_output(const char *out, const std::vector<const char *> &folders,
               const RunOptions &options);
