#pragma once

#include "package_files.h"

#include <memory>
#include <optional>
#include <string>

/// Opens the FOLDER `given` (as typed, tidied), whose full path is `full`: a file named like a
/// zip (is_zip_name) as the folder the zip holds, anything else as the folder on the disk.
/// `root` becomes the path a walk starts from: `given`, or the zip's single folder at its top,
/// where it holds that alone. Entries of a zip whose names or links would lead outside it are
/// left out, into `left_out`. Returns nothing with `files` made, or why it is refused whole: the
/// system's reason, a damaged zip (a link's data among it), or a name it holds twice.
std::optional<Refusal> open_package(const std::string &given, const std::string &full,
                                    std::unique_ptr<PackageFiles> &files, std::string &root,
                                    LeftOut &left_out);

/// The disk, as the walk of a run reads it: FOLDERs opened by open_package.
const PackageSource &disk_source();
