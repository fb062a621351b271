#pragma once

#include "folder.h"

/// What the entry `name` of the open folder `dir_fd` is, from the type its listing gave
/// (`d_type`); where the file system gives none (DT_UNKNOWN, as some do), from a look of its
/// own that does not follow a symbolic link. `other` where that look fails.
EntryKind entry_kind(int dir_fd, const char *name, unsigned char d_type);
