#pragma once

#include "package_files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Reads a file as PackageFiles::read reads it, its `start`, `take` and `reading`.
using ReadWhole =
    std::function<const char *(const std::function<const char *(std::uint64_t, std::int64_t)> &,
                               const std::function<const char *(std::string_view)> &, bool &)>;

/// Copies the file `read` gives into the new temporary file `temp`, with the time it gives.
/// The temporary file is gone where the copy failed. Returns nullptr, or the reason.
const char *copy_whole_to_temp(const ReadWhole &read, const char *temp);

/// Copies the file `from` of `files`, as its read gives it, into the new temporary file
/// `temp`, with the time read gives it: a refresh takes the copy as up to date. The temporary
/// file is gone where the copy failed. Returns nullptr, or the reason.
const char *copy_read_to_temp(const PackageFiles &files, const std::string &from, const char *temp);

/// The files of an archive, a zip's or an FPS file's, which read alone gives: each read through
/// to be verified, and copied in turn by copy_read_to_temp.
class ArchiveFiles : public PackageFiles {
  public:
    bool is_archive() const override { return true; }
    const char *verify(const std::string &path) const override;
    void copy_to_temps(const std::vector<std::string_view> &from,
                       const std::vector<std::string> &temps,
                       std::vector<const char *> &reasons) const override;
};
