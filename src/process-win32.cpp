#include "process.h"

bool is_native_help_option(std::string_view arg)
{
    return arg == "/?";
}

const char *const kHelpOptions = "/?, -h, --help";
const char *const kManual = "The manual: README.md, beside caseconv.exe";

void prepare_process() {}
