#pragma once

#include <windows.h>

/// Whether a file opened without following reparse points, with these attributes
/// (GetFileInformationByHandle) and this GetFileType, is a plain file that `.info` may be
/// written to: no symbolic link or junction, no folder, no device or pipe.
bool is_plain_file(DWORD attributes, DWORD file_type);
