/*
 * Finds a folder's identity and full path, makes folders and copies files through the Win32 API.
 * Each function returns nullptr on success or a reason text on failure. Paths are widened with
 * to_wide for the W calls, and resolve_path turns its result back with to_utf8. folder_id and
 * resolve_path both look through a handle from open_to_look, which is empty on failure with the
 * cause left in GetLastError.
 */
#include "copy_file.h"

#include "stdout_file-win32.h"
#include "stdout_file.h"
#include "system_reason.h"
#include "utf8-win32.h"

#include <memory>
#include <windows.h>

namespace {

// unique_ptr skips its deleter for nullptr only, so INVALID_HANDLE_VALUE has to become nullptr
// before it is stored.
struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Opens `path` to look at it, following links; a folder too.
Handle open_to_look(const char *path)
{
    // Access 0 asks for no reading or writing, just enough to query the entry, and backup
    // semantics is what lets CreateFileW open a folder.
    const HANDLE h = CreateFileW(to_wide(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

} // namespace

const char *folder_id(const char *path, FolderId &id)
{
    const Handle h = open_to_look(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h || !GetFileInformationByHandle(h.get(), &info))
        return system_reason(GetLastError());
    // The cast comes before the shift because a DWORD has 32 bits: high 1 and low 2 give
    // 4294967298.
    id = {info.dwVolumeSerialNumber,
          (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return nullptr;
}

const char *resolve_path(const char *path, std::string &full)
{
    const Handle h = open_to_look(path);
    if (!h)
        return system_reason(GetLastError());
    // A buffer that is too small makes the call return the size it needs with the terminator, so n
    // is not below the size and the loop grows it; on success n leaves the terminator out.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h.get(), name.data(),
                                                  static_cast<DWORD>(name.size()), 0);
        if (n == 0)
            return system_reason(GetLastError());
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

const char *make_folder(const char *path, bool &existed)
{
    existed = false;
    const std::wstring wide = to_wide(path);
    if (CreateDirectoryW(wide.c_str(), nullptr))
        return nullptr;
    const DWORD err = GetLastError();
    if (err != ERROR_ALREADY_EXISTS)
        return system_reason(err);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return system_reason(GetLastError());
    // A junction or a link to a folder has the directory bit too, so the reparse bit is tested as
    // well.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return kNotAFolder;
    existed = true;
    return nullptr;
}

const char *copy_to_temp(const char *source, const char *temp)
{
    const std::wstring wide_source = to_wide(source);
    const std::wstring wide_temp = to_wide(temp);
    const DWORD attributes = GetFileAttributesW(wide_source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return system_reason(GetLastError());
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                       FILE_ATTRIBUTE_DEVICE)) != 0)
        return kNotRegularFile;
    (void)DeleteFileW(wide_temp.c_str());
    DWORD err = 0;
    if (!CopyFileExW(wide_source.c_str(), wide_temp.c_str(), nullptr, nullptr, nullptr,
                     COPY_FILE_FAIL_IF_EXISTS)) {
        err = GetLastError();
    } else {
        // Windows has no flush of a whole folder for a user: each copy is flushed itself.
        const HANDLE h = CreateFileW(wide_temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        // The handle shares nothing, so it has to close with this block before the DeleteFileW
        // below can remove a copy that failed to flush.
        const Handle copy(h == INVALID_HANDLE_VALUE ? nullptr : h);
        if (!copy || !FlushFileBuffers(copy.get()))
            err = GetLastError();
    }
    if (err != 0)
        (void)DeleteFileW(wide_temp.c_str());
    return err == 0 ? nullptr : system_reason(err);
}

const char *sync_folder(const char * /*path*/)
{
    return nullptr;
}
