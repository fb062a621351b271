/*
 * Lists, reads, stamps, creates and replaces files and folders through POSIX calls, and resolves
 * paths and links. Functions that return a text give nullptr for success, but those with `found`
 * also give nullptr for a missing file, so callers must look at both. Contents are read through
 * open_regular, which open_plain wraps for open_to_read and FileReader::open. New files start
 * under a temporary name from create_new, and a rename puts them in place.
 */
#include "folder-posix.h"
#include "stdout_file.h"
#include "system_reason.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

const char *const kLineEnd = "\n";
const char *const kFolderSeparator = "/";
const char *const kPathSeparators = "/";

namespace {

EntryKind kind_of(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::file;
    if (S_ISLNK(mode))
        return EntryKind::link;
    if (S_ISDIR(mode))
        return EntryKind::folder;
    return EntryKind::other;
}

} // namespace

EntryKind entry_kind(int dir_fd, const char *name, unsigned char d_type)
{
    switch (d_type) {
    case DT_REG:
        return EntryKind::file;
    case DT_LNK:
        return EntryKind::link;
    case DT_DIR:
        return EntryKind::folder;
    case DT_UNKNOWN:
        break; // some file systems leave the kind to a look of its own
    default:
        return EntryKind::other;
    }
    // Looked up relative to the folder being listed, not the current one. An entry that vanished
    // meanwhile counts as `other`.
    struct stat st {};
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::other;
    return kind_of(st.st_mode);
}

const char *list_folder(std::vector<FolderEntry> &entries, const char *path)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(path), closedir);
    if (!dir)
        return system_reason(errno);
    // A folder's size says roughly how many entries it holds (20 bytes each on tmpfs, more
    // elsewhere): room reserved and never used costs no memory, and growing would copy them all.
    struct stat st {};
    // A size of 4096 reserves room for 256 entries. The cap of 1 << 24 keeps an odd size from
    // asking for too much, and a low guess only costs a regrowth.
    if (fstat(dirfd(dir.get()), &st) == 0 && st.st_size > 0)
        entries.reserve(static_cast<std::size_t>(std::min<off_t>(st.st_size / 16, 1 << 24)));
    for (;;) {
        // readdir returns null both at the end and on a failure, and errno alone tells them apart.
        // It is cleared on each turn because the calls for the entry before may have set it.
        errno = 0;
        const dirent *entry = readdir(dir.get());
        if (entry == nullptr)
            return errno == 0 ? nullptr : system_reason(errno);
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            entries.push_back(
                {std::string(name), entry_kind(dirfd(dir.get()), entry->d_name, entry->d_type)});
    }
}

const char *read_own_file(const char *name, bool &found, std::string &text, std::uint64_t most)
{
    struct stat st {};
    const FileCloser file(open_regular(name, st));
    // Only ENOENT means that there is no such file. One that may not be opened, say for EACCES,
    // counts as found and gets a reason.
    found = file.fd >= 0 || file.fd == kNotRegular || errno != ENOENT;
    if (file.fd == kNotRegular)
        return kNotRegularFile;
    if (file.fd < 0)
        return found ? system_reason(errno) : nullptr;
    bool larger = false;
    const int err = read_to_end(file.fd, [&](std::string_view bytes) {
        // The subtraction gives the room left and cannot wrap, even where `text` came in longer
        // than `most`. With `most` 10 and 8 bytes held, a piece of 3 exceeds the 2 left and none
        // of it is appended. `text` is not cleared first, so what the caller had in it counts too.
        larger = bytes.size() > most - std::min<std::uint64_t>(most, text.size());
        if (larger)
            errno = 0;
        else
            text.append(bytes);
        return !larger;
    });
    // Tested before `err`, as here the callback ended the reading and no system call failed.
    if (larger)
        return kLargerThanAsked;
    return err == 0 ? nullptr : system_reason(err);
}

// On false, `take` may already have had part of the file, so whatever was built from the bytes
// must be dropped.
bool read_through(const char *path, const std::function<void(std::string_view)> &take)
{
    struct stat st {};
    const FileCloser file(open_regular(path, st));
    return file.fd >= 0 && read_to_end(file.fd, [&](std::string_view bytes) {
               take(bytes);
               return true;
           }) == 0;
}

// `name` holds either its old content or the whole new text, since the bytes only reach it by the
// rename. `temp` must be on the same file system, or rename fails with EXDEV.
const char *replace_file(const char *name, const char *temp, std::string_view text)
{
    int err = 0;
    {
        const FileCloser file(create_new(temp, 0666));
        if (file.fd < 0)
            return system_reason(errno);
        // Without fsync a power cut could put the rename on the disk before the bytes.
        if (!write_all(file.fd, text) || fsync(file.fd) != 0)
            err = errno;
    }
    if (err == 0 && std::rename(temp, name) != 0)
        err = errno;
    // `err` was saved before this, because unlink may change errno.
    if (err != 0)
        (void)unlink(temp);
    return err == 0 ? nullptr : system_reason(err);
}

const char *remove_file(const char *name)
{
    return unlink(name) == 0 ? nullptr : system_reason(errno);
}

const char *remove_empty_folder(const char *path)
{
    return rmdir(path) == 0 ? nullptr : system_reason(errno);
}

// Asks with the effective user's rights, as the real write would be judged, and changes nothing.
const char *preview_replace_file(const char *folder)
{
    return faccessat(AT_FDCWD, folder, W_OK, AT_EACCESS) == 0 ? nullptr : system_reason(errno);
}

const char *folder_id(const char *path, FolderId &id)
{
    struct stat st {};
    if (stat(path, &st) != 0)
        return system_reason(errno);
    // An inode number is unique only within its device, so both are needed. stat follows links, so
    // each path to a folder gives the same id.
    id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return nullptr;
}

const char *resolve_path(const char *path, std::string &full)
{
    // Given a null buffer, realpath allocates the result with malloc, hence std::free. It fails
    // where any part of the path is missing.
    const std::unique_ptr<char, void (*)(void *)> resolved(realpath(path, nullptr), std::free);
    if (!resolved)
        return system_reason(errno);
    full = resolved.get();
    return nullptr;
}

bool is_full_path(std::string_view path)
{
    return path.starts_with('/');
}

namespace {

// Where the one link `path` leads, as link_destination tells it, into `full`.
const char *one_link_destination(const char *path, std::string &full)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path, target.data(), target.size());
    if (n < 0)
        return system_reason(errno);
    // readlink cuts a long target without saying so, so a completely filled buffer may hold only
    // part of it and is refused.
    if (static_cast<std::size_t>(n) == target.size())
        return system_reason(ENAMETOOLONG);
    target.resize(static_cast<std::size_t>(n));
    std::string base;
    // A relative target counts from the folder that holds the link, not from the current folder.
    if (!target.starts_with('/'))
        if (const char *reason = resolve_path(folder_of(path).c_str(), base))
            return reason;
    full = lexical_path(join_path(base, target));
    // Its folder is followed where it is there, a link to a folder among it.
    const std::size_t cut = full.rfind('/');
    // Only the folder is resolved, as the last name may not exist and realpath would fail on it.
    // Where /a/b is a link to /x, /a/b/c becomes /x/c. A name directly under the root has no
    // folder to resolve, and one whose folder cannot be resolved keeps its lexical form.
    if (std::string folder; cut != std::string::npos && cut > 0 &&
                            resolve_path(full.substr(0, cut).c_str(), folder) == nullptr)
        full = join_path(folder, full.substr(cut + 1));
    return nullptr;
}

} // namespace

// Goes one link at a time and stops at the first name that is no link or is not there, so a
// dangling link still yields the name it points to. `path` itself must be a link, or readlink
// fails. A cycle ends in ELOOP after the 40 hops.
const char *link_destination(const char *path, std::string &full)
{
    // Through as many links as the system follows.
    constexpr int kMostLinks = 40;
    std::string at = path;
    for (int hops = 0; hops < kMostLinks; ++hops) {
        if (const char *reason = one_link_destination(at.c_str(), full))
            return reason;
        struct stat st {};
        if (lstat(full.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return nullptr;
        at = full;
    }
    return system_reason(ELOOP);
}

const char *make_folder(const char *path, bool &existed)
{
    existed = false;
    // Trying first, rather than looking first, leaves no gap in which another process could make
    // the folder unnoticed.
    if (mkdir(path, 0777) == 0)
        return nullptr;
    if (errno != EEXIST)
        return system_reason(errno);
    struct stat st {};
    // EEXIST says only that the name is taken. lstat does not follow a link, so a link to a folder
    // is refused as well.
    if (lstat(path, &st) != 0)
        return system_reason(errno);
    if (!S_ISDIR(st.st_mode))
        return kNotAFolder;
    existed = true;
    return nullptr;
}

// Gives the answers make_folder would, from looks alone. `existed` stays false where the folder
// would have to be made.
const char *preview_make_folder(const char *path, bool &existed)
{
    existed = false;
    struct stat st {};
    if (lstat(path, &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return kNotAFolder;
        existed = true;
        return nullptr;
    }
    if (errno != ENOENT)
        return system_reason(errno);
    // mkdir needs a parent that is there and that the user may write.
    std::string parent(path);
    // Trailing slashes go first, or the parent of "a/b/" would come out as "a/b" instead of "a".
    // Then "b" gives "." and "/b" gives "/".
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    const std::size_t slash = parent.rfind('/');
    parent = slash == std::string::npos ? "." : parent.substr(0, slash == 0 ? 1 : slash);
    return faccessat(AT_FDCWD, parent.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? nullptr
                                                                          : system_reason(errno);
}

namespace {

FileStamp stamp_of(const struct stat &st)
{
    // Nanoseconds since 1970 in one number: 5 s and 7 ns become 5000000007.
    return {static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

// Gives one stamp for each name, in the same order, which stamp_part relies on when it copies them
// into place. Links, other kinds and missing files stay empty, and so does every entry where the
// folder cannot be opened.
void stamp_files(const std::string &folder, const std::vector<std::string_view> &names,
                 std::vector<std::optional<FileStamp>> &stamps)
{
    stamps.assign(names.size(), std::nullopt);
    const FileCloser dir(open(folder.empty() ? "." : folder.c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0)
        return;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A string_view need not end in a null character, which fstatat requires.
        const std::string name(names[i]);
        struct stat st {};
        if (fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            stamps[i] = stamp_of(st);
    }
}

const char *rename_replacing(const char *from, const char *to)
{
    return rename(from, to) == 0 ? nullptr : system_reason(errno);
}

const char *set_modified(std::FILE *file, std::int64_t since_1970)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(since_1970), 0}};
    // The flush has to come first: buffered bytes written after futimens would set the time to now
    // again. For the same reason nothing may be written to `file` afterwards. The access time is
    // left alone.
    if (std::fflush(file) != 0 || futimens(fileno(file), times) != 0)
        return system_reason(errno);
    return nullptr;
}

FileStamp stamp_at(std::uint64_t size, std::int64_t since_1970)
{
    // Scaled to the unit of stamp_of so that the two compare, with the fraction of the second
    // zero.
    return {size, since_1970 * 1000000000};
}

std::int64_t unix_seconds(const FileStamp &stamp)
{
    constexpr std::int64_t kBillion = 1000000000;
    // Rounds down before 1970 too: -1 ns gives second -1, where plain division would give 0.
    return stamp.modified >= 0 ? stamp.modified / kBillion
                               : -((-stamp.modified + kBillion - 1) / kBillion);
}

namespace {

// Opens `path` to read where it is a regular file, into `fd`, as open_to_read does.
const char *open_plain(const char *path, bool &found, int &fd, FileStamp &stamp)
{
    found = true;
    struct stat st {};
    fd = open_regular(path, st);
    if (fd == kNotRegular)
        return kNotRegularFile;
    if (fd < 0) {
        found = errno != ENOENT;
        // open gives ELOOP for a link it was told not to follow, so this is reported as the wrong
        // kind of file and not as a system failure.
        if (errno == ELOOP)
            return kNotRegularFile;
        return found ? system_reason(errno) : nullptr;
    }
    stamp = stamp_of(st);
    return nullptr;
}

} // namespace

const char *open_to_read(const char *path, bool &found, std::FILE *&file, FileStamp &stamp)
{
    int fd = -1;
    if (const char *reason = open_plain(path, found, fd, stamp); reason != nullptr || !found)
        return reason;
    // Owns the descriptor until fdopen succeeds. From then on fclose closes it, and without the
    // release below it would be closed twice.
    FileCloser closer(fd);
    file = fdopen(fd, "rb");
    if (file == nullptr)
        return system_reason(errno);
    (void)closer.release();
    return nullptr;
}

const char *FileReader::open(const char *path, bool &found, FileStamp &stamp)
{
    // A reader can be used for one file after another, and after a failed open it holds none.
    close();
    int fd = -1;
    if (const char *reason = open_plain(path, found, fd, stamp); reason != nullptr || !found)
        return reason;
    handle_ = fd;
    return nullptr;
}

const char *FileReader::read(char *buffer, std::size_t size, std::size_t &got) const
{
    got = 0;
    // With nothing open, the answer is the same as at the end of a file: no reason and no bytes.
    if (handle_ < 0)
        return nullptr;
    ssize_t n = 0;
    // A single read may give fewer bytes than asked, so only `got` of 0 means the end. A signal
    // before any byte came just repeats the call.
    do
        n = ::read(static_cast<int>(handle_), buffer, size);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return system_reason(errno);
    got = static_cast<std::size_t>(n);
    return nullptr;
}

void FileReader::close()
{
    if (handle_ >= 0)
        (void)::close(static_cast<int>(handle_));
    // Makes a second close do nothing. The system may have given the old number to another file by
    // then.
    handle_ = -1;
}

const char *create_to_write(const char *temp, std::FILE *&file)
{
    FileCloser closer(create_new(temp, 0666));
    if (closer.fd < 0)
        return system_reason(errno);
    file = fdopen(closer.fd, "wb");
    if (file == nullptr) {
        // Saved before unlink can change errno.
        const int err = errno;
        (void)unlink(temp);
        return system_reason(err);
    }
    (void)closer.release();
    return nullptr;
}

const char *close_on_disk(std::FILE *file)
{
    int err = 0;
    // fsync covers only what the system already has, so the stream's own buffer must be handed
    // over first.
    if (std::fflush(file) != 0 || fsync(fileno(file)) != 0)
        err = errno;
    // Runs after a failure too, so the stream is gone either way, and the first error is the one
    // reported.
    if (std::fclose(file) != 0 && err == 0)
        err = errno;
    return err == 0 ? nullptr : system_reason(err);
}

const char *close_copy(std::FILE *file)
{
    // fclose still writes out the buffer, so a full disk can show up here. Unlike close_on_disk,
    // this does not wait for the bytes to reach the disk.
    return std::fclose(file) == 0 ? nullptr : system_reason(errno);
}
