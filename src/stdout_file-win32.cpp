#include "stdout_file.h"
#include "system_reason.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

const char *reopen_stdout(const char *name)
{
    // fopen's "w" is CREATE_ALWAYS, which Windows refuses with access denied for an existing
    // hidden or system file unless those attributes are passed too. Opening the file as it is
    // and then emptying it works for every file, and keeps its attributes.
    HANDLE file = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return system_reason(GetLastError());
    if (!SetEndOfFile(file)) {
        const DWORD err = GetLastError();
        CloseHandle(file);
        return system_reason(err);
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

const char *stdout_failure_reason(int err)
{
    // The C runtime keeps the system's own code of a failed write beside errno.
    return _doserrno != 0 ? system_reason(_doserrno) : std::strerror(err);
}
