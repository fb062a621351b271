#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The platform's text line end, as ".info" gets it from a text-mode stream.
extern const char *const kLineEnd;
/// What joins a folder and a name in a path shown to the user.
extern const char *const kFolderSeparator;
/// The characters that make a file name a path on this platform.
extern const char *const kPathSeparators;

/// `typed`, a path as a user typed it, without what changes nothing: a "." part ("./x" is
/// "x"), a separator doubled or at the end. "" for the current folder. The root, and the two
/// separators of a network path, stay.
std::string tidy_path(std::string_view typed);

/// `name` inside `folder`, joined by the platform's separator where `folder` does not end in
/// one of kPathSeparators; `name` alone where `folder` is "".
std::string join_path(std::string_view folder, std::string_view name);

/// The path that leads from the folder `from` to `to`, both full paths as resolve_path gives
/// them: "../data/sample". `to` itself where no relative path leads there (another drive).
std::string relative_path(std::string_view from, std::string_view to);

/// `path` with its "." parts gone and each ".." taken with the part before it, by the letters
/// alone: "../data/./sample/../secret" is "../data/secret". Links are not looked at, so two
/// paths that come out the same name the same file only where no link lies on the way.
std::string lexical_path(std::string_view path);

/// The folder that holds `path`, as a path to open or resolve: its part up to its last
/// separator, which is kept ("data/" for "data/1.in", "/" for "/x"), or "." for a name alone.
std::string folder_of(std::string_view path);

/// The hidden name ".NAME<ending>" beside `path`, a file or a folder whose last part is NAME,
/// tidied as tidy_path leaves it: where a run keeps what goes with it.
std::string hidden_beside(std::string_view path, std::string_view ending);

/// The full path `path` has, where it `exists`, or would have once made: its folder's full
/// path and its name. `path` itself where neither can be found.
std::string full_path_of(const char *path, bool exists);

/// Whether `path` starts from a root: "/" on POSIX; a drive's root, a network share's or the
/// current drive's ("\\") on Windows.
bool is_full_path(std::string_view path);

/// Whether the path `path` names a zip: it ends in ".zip", in any case.
bool is_zip_name(std::string_view path);

/// Whether the path `path` may name an FPS file: it ends in ".xml", in any case.
bool is_fps_name(std::string_view path);

/// Whether the path `path` names a tar archive: it ends in ".tar.gz", ".tgz" or ".tar", in any
/// case.
bool is_tar_name(std::string_view path);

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
/// exists at all. Returns nullptr (absent, or read), or the reason: the system's,
/// kNotRegularFile, or kLargerThanAsked where it holds more than `most` bytes, of which no more
/// than that are read.
const char *read_own_file(const char *name, bool &found, std::string &text,
                          std::uint64_t most = UINT64_MAX);

/// What read_own_file gives for a file of more than the bytes it was asked to read.
constexpr const char *kLargerThanAsked = "larger than any such file is";

/// Reads `path` whole where it is a regular file, each piece to `take`, as open_to_read opens
/// it; safe on many threads at once, as a C stream is not (the streams share one lock).
/// Returns whether the file could be read through.
bool read_through(const char *path, const std::function<void(std::string_view)> &take);

/// Writes `text` under `temp` (a new file; one left there by an interrupted run is removed
/// first), makes sure it is on the disk, then renames it over `name`, so that `name` is always
/// whole or as it was. Returns nullptr, or the system's reason; `temp` is gone either way.
const char *replace_file(const char *name, const char *temp, std::string_view text);

/// Removes the file `name`, in the current folder: a symbolic link itself, never what it leads
/// to. Returns nullptr, or the system's reason.
const char *remove_file(const char *name);

/// Removes the empty folder `path`. Returns nullptr, or the system's reason.
const char *remove_empty_folder(const char *path);

/// Why replace_file would fail in the folder `folder`, found by looking only (a folder the
/// user cannot write, a read-only file system), or nullptr. Changes nothing.
const char *preview_replace_file(const char *folder = ".");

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

/// Where the symbolic link `path` leads, whether or not anything is there, into `full`: its
/// target, after the link's folder's full path where it is relative, by the letters alone
/// (lexical_path), then in the full path of the folder it names, where that folder is there;
/// and so on through each link it names. Returns nullptr, or the reason: the system's, or
/// that this platform cannot tell.
const char *link_destination(const char *path, std::string &full);

/// Makes the folder `path`, whose parent must exist. `existed` tells whether it was there
/// already, as a folder and not a symbolic link to one. Returns nullptr, or the reason: the
/// system's, or kNotAFolder for a name that is taken by anything else.
const char *make_folder(const char *path, bool &existed);

/// What make_folder would answer for `path`, found by looking only: the same `existed` and
/// the same reason, for a dry run to refuse what the run refuses. Changes nothing.
const char *preview_make_folder(const char *path, bool &existed);

/// What make_folder says of a name that is taken by a file or a link.
constexpr const char *kNotAFolder = "not a folder";

/// Whether the full path `full` lies below the full path `root`, as resolve_path gives both.
inline bool lies_inside(std::string_view full, std::string_view root)
{
    return full.size() > root.size() && full.substr(0, root.size()) == root &&
           std::string_view(kPathSeparators).find(full[root.size()]) != std::string_view::npos;
}

/// A regular file's size and modification time: a copy that keeps both is taken as its
/// source's, as rsync takes it by default.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0; ///< in the platform's finest unit
    bool operator==(const FileStamp &) const = default;
};

/// The stamp of each of `names`, files in the folder `folder` ("" for the current one):
/// `stamps[i]` for `names[i]`, nullopt where it is no regular file (a symbolic link is not
/// followed) or cannot be looked at. The folder is looked up once, not once a file.
void stamp_files(const std::string &folder, const std::vector<std::string_view> &names,
                 std::vector<std::optional<FileStamp>> &stamps);

/// Renames `from` to `to`, replacing the file there at once, so that `to` is always the one or
/// the other; a symbolic link at `to` is replaced itself, never written through. Returns
/// nullptr, or the system's reason.
const char *rename_replacing(const char *from, const char *to);

/// The modification time of `stamp` in whole seconds since 1970-01-01 00:00 UTC, rounded down.
std::int64_t unix_seconds(const FileStamp &stamp);

/// Opens the regular file `path` to read, in binary, and gives its stamp: a symbolic link is
/// never followed and a FIFO never waited on. `found` tells whether the name exists at all.
/// Returns nullptr with `file` open, or the reason: the system's, or kNotRegularFile.
const char *open_to_read(const char *path, bool &found, std::FILE *&file, FileStamp &stamp);

/// A regular file open to read in pieces through no C stream, for many files read at once on
/// many threads, which share no lock: a C stream takes one that all streams share as it opens
/// and closes.
class FileReader {
  public:
    FileReader() = default;
    ~FileReader() { close(); }
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    /// Opens `path` as open_to_read does, the file opened before closed. `found` tells whether
    /// it exists at all. Returns nullptr (absent, or open), or the reason: the system's, or
    /// kNotRegularFile.
    const char *open(const char *path, bool &found, FileStamp &stamp);
    /// Reads up to `size` bytes of the file opened into `buffer`, `got` of them: none at its
    /// end, or where none is open. Returns nullptr, or the system's reason.
    const char *read(char *buffer, std::size_t size, std::size_t &got) const;
    /// Closes the file opened, where one is.
    void close();

  private:
    std::intptr_t handle_ = -1; ///< a descriptor on POSIX, a HANDLE on Windows; -1 for none
};

/// Creates `temp` to write, in binary, as a new file (one an interrupted run left there is
/// removed first), never through a link. Returns nullptr with `file` open, or the system's
/// reason.
const char *create_to_write(const char *temp, std::FILE *&file);

/// Flushes what was written to `file` onto the disk and closes it, whatever fails. Returns
/// nullptr, or the system's reason.
const char *close_on_disk(std::FILE *file);

/// Gives `file`, open to write and written whole, the modification time `since_1970` (seconds,
/// UTC), as copy_to_temp gives a copy its source's. Returns nullptr, or the system's reason.
const char *set_modified(std::FILE *file, std::int64_t since_1970);

/// The stamp stamp_files gives a file of `size` bytes modified at `since_1970` (seconds, UTC).
FileStamp stamp_at(std::uint64_t size, std::int64_t since_1970);

/// Closes `file`, a copy made with create_to_write to be renamed into place: on Windows it is
/// flushed to the disk first, as copy_to_temp's copies are; on POSIX sync_folder does that for
/// many at once. Returns nullptr, or the system's reason.
const char *close_copy(std::FILE *file);
