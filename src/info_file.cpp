#include "info_file.h"
#include "stdout_file.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

const char *write_info_file(int count)
{
    if (const char *reason = reopen_stdout(".info")) {
        std::cout.rdbuf(nullptr);
        return reason;
    }
    errno = 0;
    std::cout << count << std::endl << 1000 << std::endl;
    int err = std::cout ? 0 : errno;
    if (std::fclose(stdout) != 0 && err == 0)
        err = errno;
    if (!std::cout && err == 0)
        err = EIO;
    // stdout is closed, and the runtime flushes std::cout at exit: keep it off the closed
    // stream.
    std::cout.rdbuf(nullptr);
    return err == 0 ? nullptr : stdout_failure_reason(err);
}

std::string info_text(int count, std::string_view eol)
{
    std::string text = std::to_string(count);
    text.append(eol).append("1000").append(eol);
    return text;
}
