#pragma once

#include "package_files.h"

#include <memory>

/// The folders on the disk, as open_package reads a folder that is no zip: paths are the
/// system's, links resolved only within the FOLDERs.
const PackageFiles &disk_files();

/// The folders on the disk, as a FOLDER of its own holds them.
std::unique_ptr<PackageFiles> open_disk_files();
