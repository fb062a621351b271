#pragma once

/// The system calls a rename that never replaces is built from. Each returns 0 or an errno
/// value; tests put their own answers in to walk every way.
struct RenameSteps {
    int (*rename_noreplace)(const char *from, const char *to); ///< renameat2 RENAME_NOREPLACE
    int (*link)(const char *from, const char *to);
    int (*unlink)(const char *name);
    int (*lstat)(const char *name); ///< 0 when `name` exists, even as a dangling link
    int (*rename)(const char *from, const char *to); ///< rename(2), which replaces
    /// Whether `from` and `to` are two names of one file: same device and inode by lstat,
    /// and `to` no symbolic link.
    bool (*same_file)(const char *from, const char *to);
    /// Whether `from` and `to` are both regular files, neither a symbolic link, holding the
    /// same bytes: sizes compared first, then the bytes up to the first difference.
    bool (*same_content)(const char *from, const char *to);
};

/// The real system calls.
extern const RenameSteps kSystemSteps;

/// Renames `from` to `to` by the first way the file system has, never replacing `to`:
///  1. renameat2 with RENAME_NOREPLACE: atomic;
///  2. where the file system refuses that flag (EINVAL, ENOSYS, ENOTSUP): link then unlink,
///     which never replaces either;
///  3. where it has no hard links either (link answers EPERM, ENOTSUP, ENOSYS): lstat `to`,
///     and rename only when that answers ENOENT. Another process could create `to` between
///     the two calls; nothing better exists on such a file system.
/// Whichever way refused a present `to`, a `to` that is another name of `from`'s own file (a
/// link + unlink cut between its steps), or a regular file with exactly `from`'s bytes (the
/// same cut where inode numbers do not show one file, as through sshfs), finishes the
/// rename: `from` is unlinked, and nothing is lost. Another process could swap `from` for a
/// new file between that check and the unlink; only a second program writing the same name
/// at that moment could meet it.
/// A `from` that is gone while `to` exists was renamed before, by an earlier run: that is
/// success, whatever the failure's errno (a read-only file system answers EROFS first), and
/// `*before` (where given) is set; it is left alone otherwise.
/// Returns 0, or the errno that explains the failure to a user: ENOENT for a `from` missing
/// (and no `to`), whatever the system answered first, EEXIST for a present `to`, whichever
/// way was taken.
int rename_noreplace_by(const RenameSteps &steps, const char *from, const char *to,
                        bool *before = nullptr);
