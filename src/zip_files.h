#pragma once

#include "package_files.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

/// As open_package for a zip, open to read in `file`, which is taken over, shown as `zip`.
std::optional<Refusal> open_zip_stream(const std::string &zip, std::FILE *file,
                                       std::unique_ptr<PackageFiles> &files, std::string &root,
                                       LeftOut &left_out);
