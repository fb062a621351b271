#include "process.h"

#include <csignal>

bool is_native_help_option(std::string_view /*arg*/)
{
    return false;
}

const char *const kHelpOptions = "-h, --help    ";
const char *const kManual = "The manual: man caseconv";

void prepare_process()
{
    // Judges and sandboxes set file-size limits. SIGXFSZ's default action would end the run
    // unreported, in a message to a log file as much as in .info.
    (void)std::signal(SIGXFSZ, SIG_IGN);
}
