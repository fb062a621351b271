#pragma once

#include "folder.h"
#include "package_files.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

/// The name the format of an FPS file's tests goes by: PackageFiles::own_format of its files.
constexpr const char *kFpsFormat = "FPS";

/// As open_package for an FPS file, open to read in `file`, which is taken over, `stamp` its
/// own, shown as `fps`: the folder HUSTOJ's import would write its problem's tests into, each
/// test read from the file as it is asked for. The file is read through once, as it is opened,
/// for its tests' names, sizes and CRCs; memory grows with their number, not their size.
std::optional<Refusal> open_fps_stream(const std::string &fps, std::FILE *file,
                                       const FileStamp &stamp, std::unique_ptr<PackageFiles> &files,
                                       std::string &root);
