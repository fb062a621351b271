#pragma once

/// Renames `from` to `to`, both NUL-terminated names, and returns once it is done.
/// Never replaces an existing file: an existing `to` makes it fail with nothing changed.
/// On Windows, a `from` that another program holds open is tried again for a short while
/// (see rename_noreplace-win32.h).
/// A missing `from` whose `to` exists counts as done: an earlier run renamed it (one more call,
/// on that failure only).
/// Returns nullptr on success, or the system's reason for the failure; the text stays valid
/// until the next call. Prints nothing.
const char *rename_noreplace(const char *from, const char *to);
