#include "info_file.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

int write_info_file(int count)
{
    errno = 0;
    int err = 0;
    if (std::freopen(".info", "w", stdout) == nullptr) {
        // The C standard does not promise errno here, and a failure must not read as success.
        err = errno != 0 ? errno : EIO;
    } else {
        std::cout << count << std::endl << 1000 << std::endl;
        if (!std::cout)
            err = errno;
        if (std::fclose(stdout) != 0 && err == 0)
            err = errno;
        if (err == 0 && !std::cout)
            err = EIO;
    }
    // stdout is closed either way, and the runtime flushes std::cout at exit: keep it off
    // the closed stream.
    std::cout.rdbuf(nullptr);
    return err;
}
