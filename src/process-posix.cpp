#include "process.h"

#include "system_reason.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <unistd.h>

bool is_native_help_option(std::string_view /*arg*/)
{
    return false;
}

const char *const kHelpOptions = "-h, --help    ";
const char *const kManual = "The manual: man caseconv";
const char *const kDiskNote =
    "Renames reach the disk in the system's own time: run sync before you switch off.";

void prepare_process()
{
    // Judges and sandboxes set file-size limits. SIGXFSZ's default action would end the run
    // unreported, in a message to a log file as much as in .info.
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

const char *enter_folder(const char *folder)
{
    return chdir(folder) == 0 ? nullptr : system_reason(errno);
}

const char *current_folder()
{
    static char name[PATH_MAX];
    return getcwd(name, sizeof name) != nullptr ? name : ".";
}
