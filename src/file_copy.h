#pragma once

// The copies of -o into a folder: a file copied into a temporary one, and one flush of a whole
// folder for many copies.

/// Copies the regular file `source` whole into `temp`, a new file (one an interrupted run left
/// there is removed first), by the file system's own copy where it has one (a reflink or
/// copy_file_range on Linux, CopyFileExW on Windows) and the bytes otherwise. The copy keeps
/// the source's modification time. On Windows the copy is flushed to the disk; on POSIX
/// sync_folder does that for many copies at once.
/// Returns nullptr, or the reason (kNotRegularFile for anything but a regular file); `temp` is
/// gone on a failure.
const char *copy_to_temp(const char *source, const char *temp);

/// Makes sure that what was written in the folder `path` is on the disk, so that a copy renamed
/// afterwards is whole under its new name after a power cut too. Returns nullptr, or the
/// system's reason.
const char *sync_folder(const char *path);
