#pragma once

#include "package_files.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

/// The most of its files' data a tar archive is held in memory for, read through once.
constexpr std::uint64_t kMostTarHeld = std::uint64_t{256} * 1024 * 1024;

/// As open_package for a tar archive, plain or gzipped, open to read in `file`, which is taken
/// over, shown as `tar`. The archive is read through once as it is opened, its gzip checked
/// whole, for its names and each file's size and CRC, its files' data held in memory where
/// they come to at most `most_held` bytes; a larger archive is read through again for its
/// files, each checked against what it held.
std::optional<Refusal> open_tar_stream(const std::string &tar, std::FILE *file,
                                       std::unique_ptr<PackageFiles> &files, std::string &root,
                                       LeftOut &left_out, std::uint64_t most_held = kMostTarHeld);
