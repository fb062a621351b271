#pragma once

#include "package.h"
#include "run_common.h"

#include <vector>

/// Reads every FOLDER of `folders` (the current one where there is none) into `package`,
/// opened through `source` as a folder or as the zip it names, each by the row of the format
/// table (package_formats.h) that its root holds: a package's root by its format, tests named
/// by digits alone by their number, anything else by the names of its files and its
/// subfolders', depth first. Each FOLDER's cases are in `options.order` where their names set
/// it, and all are numbered through from 1. The folder `out` is passed over. A case file that
/// is a symbolic link is read as the file it leads to only where that lies inside one of the
/// FOLDERs. Nothing is written, and no case file is read but a zip's, each read through for
/// damage before anything is written.
/// Where the run goes no further, `outcome` is refused, its lines told: a FOLDER that cannot
/// be entered or read, a folder that holds two formats of one rank, or a damaged zip
/// (kExitUsage); no case to copy, or tests whose answers are yet to be made (kExitFailed).
void read_package(const PackageSource &source, const std::vector<const char *> &folders,
                  const char *out, const RunOptions &options, Package &package,
                  RunOutcome &outcome);
