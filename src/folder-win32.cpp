#include "folder.h"
#include "stdout_file-win32.h"
#include "stdout_file.h"
#include "system_reason.h"
#include "utf8-win32.h"

#include <memory>
#include <windows.h>

const char *const kLineEnd = "\r\n";
const char *const kFolderSeparator = "\\";
const char *const kPathSeparators = "/\\:";

namespace {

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

Handle open_handle(HANDLE h)
{
    return Handle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

} // namespace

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

const char *read_own_file(const char *name, bool &found, std::string &text)
{
    // Backup semantics opens a folder too, so that it is refused as what it is.
    const Handle file = open_handle(
        CreateFileW(to_wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        const DWORD err = GetLastError();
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
        text.append(buf, n);
    }
}

const char *replace_file(const char *name, const char *temp, std::string_view text)
{
    const std::wstring wide_temp = to_wide(temp);
    DWORD err = 0;
    {
        // CREATE_NEW never opens what is there, a link among them.
        const auto create = [&] {
            return open_handle(CreateFileW(wide_temp.c_str(), GENERIC_WRITE, 0, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        };
        Handle file = create();
        if (!file && GetLastError() == ERROR_FILE_EXISTS && DeleteFileW(wide_temp.c_str()))
            file = create();
        if (!file)
            return system_reason(GetLastError());
        DWORD written = 0;
        if (!WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written,
                       nullptr) ||
            written != text.size() || !FlushFileBuffers(file.get()))
            err = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    }
    if (err == 0 && !MoveFileExW(wide_temp.c_str(), to_wide(name).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        err = GetLastError();
    if (err != 0)
        (void)DeleteFileW(wide_temp.c_str());
    return err == 0 ? nullptr : system_reason(err);
}

const char *remove_file(const char *name)
{
    return DeleteFileW(to_wide(name).c_str()) ? nullptr : system_reason(GetLastError());
}

const char *preview_replace_file()
{
    return nullptr;
}
