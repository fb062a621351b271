/*
 * Copies one regular file into a temporary one with CopyFileExW and flushes that copy to the disk
 * before returning. sync_folder therefore has nothing left to do here and always succeeds.
 */
#include "file_copy.h"

#include "folder.h"
#include "stdout_file.h"
#include "system_reason.h"
#include "utf8-win32.h"

#include <memory>
#include <windows.h>

namespace {

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// CreateFileW reports failure as INVALID_HANDLE_VALUE, which a unique_ptr would take for a handle
// and close. As null it can be tested.
Handle open_handle(HANDLE h)
{
    return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

} // namespace

const char *copy_to_temp(const char *source, const char *temp)
{
    const std::wstring wide_source = to_wide(source);
    const std::wstring wide_temp = to_wide(temp);
    const DWORD attributes = GetFileAttributesW(wide_source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return system_reason(GetLastError());
    // The attributes are those of a link itself, not of its target, so a symbolic link is refused
    // here.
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
        const Handle copy = open_handle(CreateFileW(wide_temp.c_str(), GENERIC_WRITE, 0, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!copy || !FlushFileBuffers(copy.get()))
            err = GetLastError();
    }
    // The flushing handle shares nothing, so it has to be closed by the end of its block before
    // this delete can work.
    if (err != 0)
        (void)DeleteFileW(wide_temp.c_str());
    return err == 0 ? nullptr : system_reason(err);
}

const char *sync_folder(const char * /*path*/)
{
    return nullptr;
}
