#pragma once

#include "package_files.h"

#include <string>

/// Copies the file `from` of `files`, as its read gives it, into the new temporary file
/// `temp`, with the time read gives it: a refresh takes the copy as up to date. The temporary
/// file is gone where the copy failed. Returns nullptr, or the reason.
const char *copy_read_to_temp(const PackageFiles &files, const std::string &from, const char *temp);
