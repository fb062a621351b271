/*
 * Carries out the file and folder work declared in folder.h with Win32 calls. Paths arrive as
 * narrow strings and pass through to_wide before each system call, while names found on disk go
 * back through to_utf8. Most functions return a reason as text, with nullptr for success, and hand
 * results out through reference parameters. An open file is owned by a Handle until it closes, or
 * until ownership moves on to a C stream or to a FileReader. New content goes to a temporary file
 * first and takes its final name by a rename once that file is closed.
 */
#include "folder.h"
#include "stdout_file-win32.h"
#include "stdout_file.h"
#include "system_reason.h"
#include "utf8-win32.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <memory>
#include <utility>
#include <windows.h>

const char *const kLineEnd = "\r\n";
const char *const kFolderSeparator = "\\";
// The colon counts as a separator so that "C:name" splits after the drive, which folder_of and
// hidden_beside in folder.cpp rely on.
const char *const kPathSeparators = "/\\:";

namespace {

// The reparse test has to come first: a junction carries the directory attribute as well, so
// testing for a folder first would list it as one.
EntryKind kind_of(DWORD attributes)
{
    // A link or junction is never followed: to a folder it is no case file either.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::other : EntryKind::link;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return EntryKind::folder;
    return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryKind::other : EntryKind::file;
}

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// CreateFileW fails with INVALID_HANDLE_VALUE, while a unique_ptr is empty only when null. Turning
// one into the other makes `!handle` the test for failure and keeps CloseHandle from being called
// on the invalid value.
Handle open_handle(HANDLE h)
{
    return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// Opens `path` to look at it, following links; a folder too.
Handle open_to_look(const char *path)
{
    // An access of 0 asks for neither reading nor writing, which is enough to query identity and
    // final name. Without backup semantics CreateFileW would refuse to open a folder.
    return open_handle(CreateFileW(to_wide(path).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

} // namespace

// Adds to `entries` without clearing it, so what a reused vector holds stays in front.
// FindFirstFileExW already delivers one entry, which is why the loop takes an entry before it asks
// for the next.
const char *list_folder(std::vector<FolderEntry> &entries, const char *path)
{
    const std::wstring pattern = to_wide(path) + L"\\*";
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // Before Windows 7 neither the basic level nor the large fetch exists.
    if (find == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        find = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &found, FindExSearchNameMatch,
                                nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return system_reason(GetLastError());
    DWORD err = ERROR_NO_MORE_FILES;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({to_utf8(name), kind_of(found.dwFileAttributes)});
    } while (FindNextFileW(find, &found) || (err = GetLastError()) != ERROR_NO_MORE_FILES);
    FindClose(find);
    return err == ERROR_NO_MORE_FILES ? nullptr : system_reason(err);
}

// A missing file is no failure: it gives nullptr with `found` false. The content is appended to
// `text`, whose existing length counts towards `most`, and pieces read before a failure stay in
// it.
const char *read_own_file(const char *name, bool &found, std::string &text, std::uint64_t most)
{
    // Backup semantics opens a folder too, so that it is refused as what it is.
    const Handle file = open_handle(
        CreateFileW(to_wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        const DWORD err = GetLastError();
        // Only the file itself being absent counts as not found. A missing folder on the way is
        // ERROR_PATH_NOT_FOUND, and is reported as a failure with `found` true.
        found = err != ERROR_FILE_NOT_FOUND;
        return found ? system_reason(err) : nullptr;
    }
    found = true;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return system_reason(GetLastError());
    if (!is_plain_file(info.dwFileAttributes, GetFileType(file.get())))
        return kNotRegularFile;
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buf, sizeof buf, &n, nullptr))
            return system_reason(GetLastError());
        if (n == 0)
            return nullptr;
        // Compares with the room left instead of adding, so nothing can overflow: with `most` 100
        // and 90 bytes held, a piece of 11 exceeds the remaining 10 and is refused. The min gives
        // a room of 0, not a wrapped huge number, where `text` is already longer than `most`.
        if (n > most - std::min<std::uint64_t>(most, text.size()))
            return kLargerThanAsked;
        text.append(buf, n);
    }
}

// Writes `text` to `temp`, flushes it to the disk and only then moves it over `name`, so `name`
// keeps its old content if the writing fails.
const char *replace_file(const char *name, const char *temp, std::string_view text)
{
    const std::wstring wide_temp = to_wide(temp);
    // The inner block exists to close the file before the move: it is opened with no sharing, so
    // renaming it while the handle is open would fail.
    DWORD err = 0;
    {
        // CREATE_NEW never opens what is there, a link among them.
        const auto create = [&] {
            return open_handle(CreateFileW(wide_temp.c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        };
        Handle file = create();
        // A leftover under the temporary name is deleted and the creation tried once more; a
        // second failure is reported.
        if (!file && GetLastError() == ERROR_FILE_EXISTS && DeleteFileW(wide_temp.c_str()))
            file = create();
        if (!file)
            return system_reason(GetLastError());
        DWORD written = 0;
        // The cast cuts a length beyond 32 bits, and the comparison with the full size then
        // catches it: 4294967297 bytes would be written as 1. ERROR_WRITE_FAULT stands in where
        // the last error is 0, since an `err` of 0 would let the move go ahead.
        if (!WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written,
                       nullptr) ||
            written != text.size() || !FlushFileBuffers(file.get()))
            err = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    }
    if (err == 0 && !MoveFileExW(wide_temp.c_str(), to_wide(name).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        err = GetLastError();
    // `err` was saved earlier, so this deletion cannot change the reason returned.
    if (err != 0)
        (void)DeleteFileW(wide_temp.c_str());
    return err == 0 ? nullptr : system_reason(err);
}

const char *remove_file(const char *name)
{
    return DeleteFileW(to_wide(name).c_str()) ? nullptr : system_reason(GetLastError());
}

const char *remove_empty_folder(const char *path)
{
    return RemoveDirectoryW(to_wide(path).c_str()) ? nullptr : system_reason(GetLastError());
}

const char *preview_replace_file(const char * /*folder*/)
{
    return nullptr;
}

// Links are followed, so two paths that lead to the same folder give the same id.
const char *folder_id(const char *path, FolderId &id)
{
    const Handle h = open_to_look(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h || !GetFileInformationByHandle(h.get(), &info))
        return system_reason(GetLastError());
    // The file index comes in two halves of 32 bits. The high one is widened before the shift, as
    // shifting a DWORD by 32 is undefined: high 1 and low 2 give 4294967298.
    id = {info.dwVolumeSerialNumber,
          (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return nullptr;
}

// "C:\x" and "\x" count as full, but "C:x" does not, as it depends on the current folder of that
// drive.
bool is_full_path(std::string_view path)
{
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = path.size() >= 3 && path[1] == ':' && separator(path[2]) &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || (!path.empty() && separator(path.front()));
}

// A link's target is read here only by following it, through resolve_path.
const char *link_destination(const char * /*path*/, std::string & /*full*/)
{
    return "cannot be told on Windows";
}

const char *resolve_path(const char *path, std::string &full)
{
    const Handle h = open_to_look(path);
    if (!h)
        return system_reason(GetLastError());
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h.get(), name.data(),
                                                  static_cast<DWORD>(name.size()), 0);
        if (n == 0)
            return system_reason(GetLastError());
        // On success the returned length leaves out the closing null; when the buffer is too small
        // it is the size needed with the null. A name of 300 characters returns 301 for the first
        // buffer of 260, then 300 for one of 301, which ends the loop.
        if (n < name.size()) {
            name.resize(n);
            break;
        }
        name.resize(n);
    }
    // The \\?\ prefix is the same on every path, so it takes no part in comparing them.
    constexpr std::wstring_view kPrefix = L"\\\\?\\";
    if (name.rfind(kPrefix, 0) == 0)
        name.erase(0, kPrefix.size());
    full = to_utf8(name);
    return nullptr;
}

// Creates the last level only, so the parent must exist. A folder already there is a success with
// `existed` true.
const char *make_folder(const char *path, bool &existed)
{
    existed = false;
    const std::wstring wide = to_wide(path);
    if (CreateDirectoryW(wide.c_str(), nullptr))
        return nullptr;
    const DWORD err = GetLastError();
    if (err != ERROR_ALREADY_EXISTS)
        return system_reason(err);
    // ERROR_ALREADY_EXISTS is also given when a file holds the name, so the attributes decide.
    // They are those of a link itself, not of its target.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return system_reason(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return kNotAFolder;
    existed = true;
    return nullptr;
}

// Gives the answer make_folder would give from the attributes alone, creating nothing. nullptr
// with `existed` false means the name is free and its parent is there; the right to create in it
// is not tested.
const char *preview_make_folder(const char *path, bool &existed)
{
    existed = false;
    const DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A missing parent is ERROR_PATH_NOT_FOUND, as CreateDirectoryW gives it.
        const DWORD err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND ? nullptr : system_reason(err);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return kNotAFolder;
    existed = true;
    return nullptr;
}

namespace {

// The stamp of the regular file `path`; a reparse point is not followed.
const char *file_stamp(const char *path, FileStamp &stamp)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(to_wide(path).c_str(), GetFileExInfoStandard, &data))
        return system_reason(GetLastError());
    if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                  FILE_ATTRIBUTE_DEVICE)) != 0)
        return kNotRegularFile;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // Kept in raw FILETIME ticks, as open_plain does, so that stamps from either can be compared
    // directly.
    stamp.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime);
    return nullptr;
}

} // namespace

// `stamps` runs parallel to `names`. An entry stays empty where its file is missing, is not
// regular or cannot be looked at, and the reason is dropped.
void stamp_files(const std::string &folder, const std::vector<std::string_view> &names,
                 std::vector<std::optional<FileStamp>> &stamps)
{
    stamps.assign(names.size(), std::nullopt);
    for (std::size_t i = 0; i < names.size(); ++i) {
        FileStamp stamp;
        if (file_stamp(join_path(folder, names[i]).c_str(), stamp) == nullptr)
            stamps[i] = stamp;
    }
}

// Unlike replace_file it does not ask for write-through, so it may return before the rename is on
// the disk. Copying is not allowed either, so a move to another volume fails.
const char *rename_replacing(const char *from, const char *to)
{
    return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), MOVEFILE_REPLACE_EXISTING)
               ? nullptr
               : system_reason(GetLastError());
}

namespace {

// FILETIME counts tenths of a microsecond since 1601.
constexpr std::int64_t kTicks = 10000000;
// In seconds: 134774 days of 86400 seconds.
constexpr std::int64_t kTo1970 = 11644473600;

} // namespace

// The fraction of a second is dropped: 116444736015000000 ticks are 11644473601 whole seconds,
// which gives 1.
std::int64_t unix_seconds(const FileStamp &stamp)
{
    return stamp.modified / kTicks - kTo1970;
}

// The inverse of unix_seconds for whole seconds. A file's own stamp may hold a fraction, so it
// need not equal the stamp rebuilt from its seconds.
FileStamp stamp_at(std::uint64_t size, std::int64_t since_1970)
{
    return {size, (since_1970 + kTo1970) * kTicks};
}

const char *set_modified(std::FILE *file, std::int64_t since_1970)
{
    // Buffered bytes must go out first, because writing them after SetFileTime would move the
    // modified time again.
    if (std::fflush(file) != 0)
        return system_reason(stream_error_code());
    const auto ticks = static_cast<unsigned long long>((since_1970 + kTo1970) * kTicks);
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return SetFileTime(handle, nullptr, nullptr, &time) ? nullptr : system_reason(GetLastError());
}

namespace {

// A C stream over `handle`, which it takes over. nullptr, with the handle closed, on a failure.
std::FILE *stream_of(Handle handle, int flags, const char *mode)
{
    // Ownership moves in steps. Until this call succeeds the Handle closes the file; afterwards
    // the descriptor owns it, so the Handle is released and _close is what closes it.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), flags | _O_BINARY);
    if (fd < 0)
        return nullptr;
    (void)handle.release();
    std::FILE *file = _fdopen(fd, mode);
    if (file == nullptr)
        (void)_close(fd);
    return file;
}

} // namespace

namespace {

// `path` opened to read, as it is: a link itself, never what it leads to.
Handle open_to_read_as_is(const char *path)
{
    return open_handle(CreateFileW(
        to_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
        nullptr));
}

} // namespace

// Each view points into a buffer that the next read overwrites, so `take` must copy what it wants
// to keep. A result of false can come after some pieces were already handed over.
bool read_through(const char *path, const std::function<void(std::string_view)> &take)
{
    const Handle handle = open_to_read_as_is(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || !GetFileInformationByHandle(handle.get(), &info) ||
        !is_plain_file(info.dwFileAttributes, GetFileType(handle.get())))
        return false;
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(handle.get(), buf, sizeof buf, &n, nullptr))
            return false;
        if (n == 0)
            return true;
        take(std::string_view(buf, n));
    }
}

namespace {

// Opens `path` to read where it is a regular file, into `handle`, as open_to_read does.
const char *open_plain(const char *path, bool &found, Handle &handle, FileStamp &stamp)
{
    handle = open_to_read_as_is(path);
    found = true;
    if (!handle) {
        const DWORD err = GetLastError();
        found = err != ERROR_FILE_NOT_FOUND;
        return found ? system_reason(err) : nullptr;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle.get(), &info))
        return system_reason(GetLastError());
    if (!is_plain_file(info.dwFileAttributes, GetFileType(handle.get())))
        return kNotRegularFile;
    // Taken from the open handle, so the stamp belongs to the very file being read even if the
    // name is given to another one meanwhile.
    stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.modified = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime);
    return nullptr;
}

} // namespace

const char *open_to_read(const char *path, bool &found, std::FILE *&file, FileStamp &stamp)
{
    Handle handle;
    if (const char *reason = open_plain(path, found, handle, stamp); reason != nullptr || !found)
        return reason;
    file = stream_of(std::move(handle), _O_RDONLY, "rb");
    return file != nullptr ? nullptr : system_reason(ERROR_NOT_ENOUGH_MEMORY);
}

// Closes any earlier file first, so after a failure or a missing file the reader is empty rather
// than still on the old one.
const char *FileReader::open(const char *path, bool &found, FileStamp &stamp)
{
    close();
    Handle handle;
    if (const char *reason = open_plain(path, found, handle, stamp); reason != nullptr || !found)
        return reason;
    handle_ = reinterpret_cast<std::intptr_t>(handle.release());
    return nullptr;
}

// A `got` of 0 with nullptr means the end of the file, or that nothing is open.
const char *FileReader::read(char *buffer, std::size_t size, std::size_t &got) const
{
    got = 0;
    if (handle_ == -1)
        return nullptr;
    DWORD n = 0;
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB; a caller wanting more
    // must call again.
    const auto most = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, most, &n, nullptr))
        return system_reason(GetLastError());
    got = n;
    return nullptr;
}

// May be called repeatedly, since -1 marks a reader with nothing open.
void FileReader::close()
{
    if (handle_ != -1)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

const char *create_to_write(const char *temp, std::FILE *&file)
{
    const std::wstring wide = to_wide(temp);
    // CREATE_NEW never opens what is there, a link among them.
    const auto create = [&] {
        return open_handle(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    Handle handle = create();
    if (!handle && GetLastError() == ERROR_FILE_EXISTS && DeleteFileW(wide.c_str()))
        handle = create();
    if (!handle)
        return system_reason(GetLastError());
    // stream_of closes the handle when it fails, which lets the deletion below succeed on a file
    // opened without sharing.
    file = stream_of(std::move(handle), 0, "wb");
    if (file != nullptr)
        return nullptr;
    (void)DeleteFileW(wide.c_str());
    return system_reason(ERROR_NOT_ENOUGH_MEMORY);
}

// The order matters: fflush hands the C buffer to the system, then FlushFileBuffers sends it to
// the disk. The stream is closed even after a failure, so the caller must not use `file` again,
// and the first error is the one reported.
const char *close_on_disk(std::FILE *file)
{
    DWORD err = 0;
    if (std::fflush(file) != 0 ||
        !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))))
        err = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    if (std::fclose(file) != 0 && err == 0)
        err = ERROR_WRITE_FAULT;
    return err == 0 ? nullptr : system_reason(err);
}

const char *close_copy(std::FILE *file)
{
    return close_on_disk(file);
}
