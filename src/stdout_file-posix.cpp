#include "stdout_file.h"
#include "system_reason.h"

#include <cerrno>
#include <cstdio>

const char *reopen_stdout(const char *name)
{
    errno = 0;
    if (std::freopen(name, "w", stdout) != nullptr)
        return nullptr;
    // The C standard does not promise errno here, and a failure must not read as success.
    return system_reason(errno != 0 ? errno : EIO);
}

const char *stdout_failure_reason(int err)
{
    return system_reason(err);
}
