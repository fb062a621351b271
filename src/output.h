#pragma once

#include "run_common.h"

#include <vector>

/// The whole run of -o: copies the cases of every folder of `folders` (the current one where
/// it is empty), each folder's own in natural order, then its subfolders' depth first, into
/// the folder `out`, in the dotted layout numbered through all of them; then writes there
/// ".caseconv-names" (the number and the paths of each case's files, as reached from here)
/// and, last, ".info". Cases are taken as --all takes them. The folders are not changed. An
/// `out` that holds anything but an empty folder or this same run's files is refused; a run
/// cut short is finished by the same command. A case file that is a symbolic link is copied as
/// the file it leads to only where that lies inside one of the folders. A dry run changes
/// nothing and lists what the run would do; a verbose one lists each copy made. Returns the
/// exit status.
int run_output(const char *out, const std::vector<const char *> &folders,
               const RunOptions &options);
