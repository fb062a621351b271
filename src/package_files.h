#pragma once

#include "folder.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Where -o reads a package's files: the folders on the disk, or a zip read as the folder it
/// holds. Paths are those a walk makes from the folder given, joined by join_path.
class PackageFiles {
public:
    virtual ~PackageFiles() = default;

    /// Whether the files are a zip's: read from it, never compared with a copy's by stamp.
    virtual bool archive() const = 0;
    /// Every entry of the folder `path`. Returns nullptr, or the reason.
    virtual const char *list(std::vector<FolderEntry> &entries, const std::string &path) const = 0;
    /// Whether `path` is a folder, a link to one on the disk among them.
    virtual bool is_folder(const std::string &path) const = 0;
    /// The path of the file that the link `path` leads to, into `full`. Returns nullptr, or
    /// why it leads to none: on the disk, whether that lies inside the folders given is the
    /// caller's to judge; in a zip, a link never leads outside it.
    virtual const char *resolve(const std::string &path, std::string &full) const = 0;
    /// Copies the file `from` whole into `temp`, as copy_to_temp does. Returns nullptr, or the
    /// reason; `temp` is gone on a failure.
    virtual const char *copy_to_temp(const std::string &from, const char *temp) const = 0;
    /// Reads the file `from` whole: first its size and its modification time (seconds since
    /// 1970, UTC) to `start`, then each piece of it to `take`, stopping at the first of them to
    /// return a reason. Returns nullptr, or the reason; `reading` tells whether reading `from`
    /// failed, not `start` or `take`.
    virtual const char *read(const std::string &from,
                             const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                             const std::function<const char *(std::string_view)> &take,
                             bool &reading) const = 0;
};

/// The files on the disk.
const PackageFiles &disk_files();

/// What was left out of a package, and why, to be told as one line each.
using LeftOut = std::vector<std::pair<std::string, std::string>>;

/// Opens the zip `zip`, found at the full path `full`, as the folder it holds. `root` becomes
/// the path the walk starts from: `zip` itself, or its single folder at the top, where it holds
/// that alone. Entries whose names or links would lead outside it are left out, into
/// `left_out`. Returns nullptr with `files` made, or the fault: the system's, kNotAZip, or
/// kNotRegularFile where `full` is a folder or anything but a file.
const char *open_zip_package(const std::string &zip, const std::string &full,
                             std::unique_ptr<PackageFiles> &files, std::string &root,
                             LeftOut &left_out);

/// As open_zip_package, for the zip open to read in `file`, which is taken over, shown as `zip`.
const char *open_zip_stream(const std::string &zip, std::FILE *file,
                            std::unique_ptr<PackageFiles> &files, std::string &root,
                            LeftOut &left_out);
