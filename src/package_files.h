#pragma once

#include "folder.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Where -o reads a package's files: the folders on the disk, or a zip read as the folder it
/// holds. Paths are those a walk makes from the folder given, joined by join_path. Nothing
/// here is safe to call from two threads at once but list, is_folder, stamps and read on the
/// disk.
class PackageFiles {
public:
    virtual ~PackageFiles() = default;

    /// Whether the files are an archive's, a zip's or an FPS file's, read from one file.
    virtual bool is_archive() const = 0;
    /// The name of the format whose own file the FOLDER given is (an FPS file), whose row
    /// alone reads it; nullptr for a folder or a zip, whose rows are known by what they hold.
    virtual const char *own_format() const { return nullptr; }
    /// Calls `each` with the path, "/" between its folders, of every file of a zip, in the order
    /// its central directory holds them, one at a time; with none on the disk.
    virtual void each_file_path(const std::function<void(std::string_view)> &each) const = 0;

    /// Every entry of the folder `path`. Returns nullptr, or the reason.
    virtual const char *list(std::vector<FolderEntry> &entries, const std::string &path) const = 0;
    /// Whether `path` is a folder, a link to one on the disk among them.
    virtual bool is_folder(const std::string &path) const = 0;
    /// Whether the folder `path` is the one `id` tells, whatever path reaches it; never in a
    /// zip.
    virtual bool is_folder_of(const std::string &path, const FolderId &id) const = 0;
    /// The path of the file that the link `path` leads to, into `target`. Returns nullptr, or
    /// why it leads to none: on the disk, to a file that does not lie inside one of `roots`
    /// (full paths) among them, or into `out` (OUT's full path), or would once OUT is made; a
    /// link in a zip never leads outside it.
    virtual const char *resolve(const std::string &path, const std::vector<std::string> &roots,
                                const std::string &out, std::string &target) const = 0;
    /// The stamp of each of `paths`, into `stamps`, for a copy to be compared with its source;
    /// nullopt where there is none to trust. A zip's entry's is its size and its time, which
    /// copy_to_temp gives its copy.
    virtual void stamps(const std::vector<std::string_view> &paths,
                        std::vector<std::optional<FileStamp>> &stamps) const = 0;
    /// The CRC-32 of each of `paths`, its bytes as read would give them, into `crcs`; nullopt
    /// where it cannot be read. The disk's files are read on every core the process may use;
    /// a zip's entry's is the one it records, which its data was checked against as it was
    /// verified.
    virtual void checksums(const std::vector<std::string_view> &paths,
                           std::vector<std::optional<std::uint32_t>> &crcs) const = 0;
    /// Reads the file `path` through, for a damaged one to be found before anything is
    /// written: a zip's entry is checked against its size and CRC; nothing on the disk, where
    /// the copy finds what fails. Returns nullptr, or the fault.
    virtual const char *verify(const std::string &path) const = 0;
    /// Copies each file of `from` whole into the temporary file at its place in `temps`, as
    /// copy_to_temp does, and puts why each failed, or nullptr, at its place in `reasons`; a
    /// temporary file is gone where its copy failed. The disk's are copied on every core the
    /// process may use.
    virtual void copy_to_temps(const std::vector<std::string_view> &from,
                               const std::vector<std::string> &temps,
                               std::vector<const char *> &reasons) const = 0;
    /// Reads the file `from` whole: first its size and its modification time (seconds since
    /// 1970, UTC) to `start`, then each piece of it to `take`, stopping at the first of them to
    /// return a reason. Returns nullptr, or the reason; `reading` tells whether reading `from`
    /// failed, not `start` or `take`.
    virtual const char *read(const std::string &from,
                             const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                             const std::function<const char *(std::string_view)> &take,
                             bool &reading) const = 0;
};

/// What was left out of a package, and why, to be told as one line each.
using LeftOut = std::vector<std::pair<std::string, std::string>>;

/// Why a FOLDER cannot be read at all: a line to tell, what it names and why.
struct Refusal {
    std::string what;
    std::string why;
};

/// Where a walk of -o opens the FOLDERs it is given and learns where OUT is: the disk, or a
/// test's own files in memory.
class PackageSource {
public:
    virtual ~PackageSource() = default;

    /// The full path of `path` ("" for the current folder), its links resolved, into `full`.
    /// Returns nullptr, or the reason.
    virtual const char *resolve(const std::string &path, std::string &full) const = 0;
    /// Opens the FOLDER `given`, whose full path is `full`, as open_package does.
    virtual std::optional<Refusal> open(const std::string &given, const std::string &full,
                                        std::unique_ptr<PackageFiles> &files, std::string &root,
                                        LeftOut &left_out) const = 0;
    /// OUT's full path, or the one it will have once made, into `full`. Returns whether it is
    /// a folder there already, told into `id`.
    virtual bool out_folder(const char *out, FolderId &id, std::string &full) const = 0;
};

/// Reads a package's own file `path` of `files` (problem.xml and the like) whole into `text`,
/// where it holds at most kMostMarkerBytes. Returns nullptr, or why not: the reason, or that it
/// is larger.
const char *read_package_file(const PackageFiles &files, const std::string &path,
                              std::string &text);
