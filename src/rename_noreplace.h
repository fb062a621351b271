#pragma once

/// What became of one rename, or, in a preview, what would.
enum class Outcome {
    renamed, ///< the file was renamed now
    done,    ///< the file had its new name already, from an earlier run
    renames, ///< preview only: the rename would be made
    missing, ///< the file is under neither name
    taken,   ///< the new name is another file's, which stays: see the reason
    failed,  ///< anything else: see the reason
};

struct RenameResult {
    Outcome outcome = Outcome::done;
    const char *reason = nullptr; ///< for missing and failed; valid until the next call
};

/// Renames `from` to `to`, both NUL-terminated names, and returns once it is done.
/// Never replaces an existing file: an existing `to` makes it fail with nothing changed.
/// On Windows, a `from` that another program holds open is tried again for a short while
/// (see rename_noreplace-win32.h).
/// A failed rename whose `from` is gone while its `to` exists counts as done, whatever the
/// system answered: an earlier run renamed it (one or two more calls, on a failure only).
/// Anything that renames the file now, finishing a cut rename among them, is renamed.
/// Prints nothing.
RenameResult rename_noreplace(const char *from, const char *to);

/// What rename_noreplace would answer, found by looking at the two names only: done for a
/// file renamed before, renames, missing, taken, or failed with the reason the rename would
/// give. Changes nothing.
RenameResult preview_rename(const char *from, const char *to);

/// Whether `name` exists, as anything, a dangling symbolic link included. One look.
bool name_exists(const char *name);
