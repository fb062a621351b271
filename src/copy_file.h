#pragma once

#include <string>

/// What tells one folder from another, whatever path reaches it.
struct FolderId {
    unsigned long long volume = 0;
    unsigned long long index = 0;
    bool operator==(const FolderId &) const = default;
};

/// Fills `id` for the folder at `path`, following symbolic links. Returns nullptr, or the
/// system's reason.
const char *folder_id(const char *path, FolderId &id);

/// The full path of `path` (UTF-8), with every symbolic link on the way resolved. Returns
/// nullptr, or the system's reason (a dangling link among them).
const char *resolve_path(const char *path, std::string &full);

/// Makes the folder `path`, whose parent must exist. `existed` tells whether it was there
/// already, as a folder and not a symbolic link to one. Returns nullptr, or the reason: the
/// system's, or kNotAFolder for a name that is taken by anything else.
const char *make_folder(const char *path, bool &existed);

/// What make_folder says of a name that is taken by a file or a link.
constexpr const char *kNotAFolder = "not a folder";

/// Copies the regular file `source` whole into `temp`, a new file (one an interrupted run left
/// there is removed first), by the file system's own copy where it has one (a reflink or
/// copy_file_range on Linux, CopyFileExW on Windows) and the bytes otherwise. On Windows the
/// copy is flushed to the disk; on POSIX sync_folder does that for many copies at once.
/// Returns nullptr, or the reason (kNotRegularFile for anything but a regular file); `temp` is
/// gone on a failure.
const char *copy_to_temp(const char *source, const char *temp);

/// Makes sure that what was written in the folder `path` is on the disk, so that a copy renamed
/// afterwards is whole under its new name after a power cut too. Returns nullptr, or the
/// system's reason.
const char *sync_folder(const char *path);
