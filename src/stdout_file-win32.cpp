#include "stdout_file-win32.h"
#include "message_line-win32.h"
#include "stdout_file.h"
#include "system_reason.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>

bool is_plain_file(DWORD attributes, DWORD file_type)
{
    return file_type == FILE_TYPE_DISK &&
           (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

namespace {

// Cases come from archives and repositories, which keep symbolic links: the link itself is
// opened, never what it points to, and only a plain file is written.
const char *refusal(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return system_reason(GetLastError());
    if (!is_plain_file(info.dwFileAttributes, GetFileType(file)))
        return kNotRegularFile;
    return nullptr;
}

} // namespace

const char *reopen_stdout(const char *name)
{
    // fopen's "w" is CREATE_ALWAYS, which Windows refuses with access denied for an existing
    // hidden or system file unless those attributes are passed too. Opening the file as it is
    // and then emptying it works for every file, and keeps its attributes.
    HANDLE file =
        CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return system_reason(GetLastError());
    const char *reason = refusal(file);
    if (reason == nullptr && !SetEndOfFile(file))
        reason = system_reason(GetLastError());
    if (reason != nullptr) {
        CloseHandle(file);
        return reason;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_TEXT);
    if (fd < 0) {
        CloseHandle(file);
        return std::strerror(errno);
    }
    const int out = _fileno(stdout) >= 0 ? _fileno(stdout) : 1;
    const bool moved = _dup2(fd, out) == 0;
    const int err = errno;
    _close(fd);
    if (!moved)
        return std::strerror(err);
    _doserrno = 0;
    return nullptr;
}

const char *preview_reopen_stdout(const char *name)
{
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND ? nullptr : system_reason(err);
    }
    // The reasons the open itself would give.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return system_reason(ERROR_ACCESS_DENIED);
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return kNotRegularFile;
    return nullptr;
}

const char *stdout_failure_reason(int err)
{
    // The C runtime keeps the system's own code of a failed write beside errno.
    return _doserrno != 0 ? system_reason(_doserrno) : std::strerror(err);
}

int keep_stdout()
{
    (void)std::fflush(stdout);
    return _fileno(stdout) >= 0 ? _dup(_fileno(stdout)) : -1;
}

const char *write_kept_stdout(int kept, std::string_view text)
{
    if (kept < 0)
        return nullptr;
    // The descriptor is in text mode, as standard output was: '\n' goes out as CR LF.
    _doserrno = 0;
    const int n = text.empty() ? 0 : _write(kept, text.data(), static_cast<unsigned>(text.size()));
    const int err = errno;
    _close(kept);
    if (n < 0 || static_cast<std::size_t>(n) < text.size())
        return stdout_failure_reason(n < 0 ? err : ENOSPC);
    return nullptr;
}

const char *write_stdout_line(std::string_view text)
{
    // Looked at once: lines are listed before .info takes standard output over, and the look
    // is a call to the console for every line of a long listing.
    static const bool console = is_console(GetStdHandle(STD_OUTPUT_HANDLE));
    if (!console) {
        if (std::printf("%.*s\n", static_cast<int>(text.size()), text.data()) < 0)
            return stdout_failure_reason(errno);
        return nullptr;
    }
    if (std::fflush(stdout) != 0)
        return stdout_failure_reason(errno);
    if (!write_console_line(GetStdHandle(STD_OUTPUT_HANDLE), text))
        return system_reason(GetLastError());
    return nullptr;
}
