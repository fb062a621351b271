#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The platform's text line end, as ".info" gets it from a text-mode stream.
extern const char *const kLineEnd;
/// What joins a folder and a name in a path shown to the user.
extern const char *const kFolderSeparator;
/// The characters that make a file name a path on this platform.
extern const char *const kPathSeparators;

/// What a folder entry is, without following a symbolic link.
enum class EntryKind { file, link, folder, other };

struct FolderEntry {
    std::string name; ///< UTF-8 on Windows, the bytes as they are on POSIX
    EntryKind kind;
};

/// Every entry of the folder `path` (UTF-8; the current folder by default) but "." and "..",
/// in the order the system gives them. Returns nullptr, or the system's reason.
const char *list_folder(std::vector<FolderEntry> &entries, const char *path = ".");

/// Reads `name`, in the current folder, whole into `text`, where it is a regular file: a
/// symbolic link is never followed and a FIFO never waited on. `found` tells whether the name
/// exists at all. Returns nullptr (absent, or read), or the reason: the system's, or
/// kNotRegularFile.
const char *read_own_file(const char *name, bool &found, std::string &text);

/// Writes `text` under `temp` (a new file; one left there by an interrupted run is removed
/// first), makes sure it is on the disk, then renames it over `name`, so that `name` is always
/// whole or as it was. Returns nullptr, or the system's reason; `temp` is gone either way.
const char *replace_file(const char *name, const char *temp, std::string_view text);

/// Removes the file `name`, in the current folder: a symbolic link itself, never what it leads
/// to. Returns nullptr, or the system's reason.
const char *remove_file(const char *name);

/// Why replace_file would fail, found by looking only (a folder the user cannot write), or
/// nullptr. Changes nothing.
const char *preview_replace_file();
