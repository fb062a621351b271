#include "command_line.h"

#include "conversion.h"
#include "process.h"
#include "stdout_file.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#ifndef CASECONV_VERSION
#error "CASECONV_VERSION comes from project(VERSION)"
#endif

Request read_command_line(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || is_native_help_option(arg))
            return Request::help;
        if (arg == "--version")
            return Request::version;
    }
    return Request::convert;
}

int answer(Request request)
{
    if (request == Request::version) {
        (void)std::fputs("caseconv " CASECONV_VERSION "\n", stdout);
    } else {
        (void)std::printf(
            "Usage: echo COUNT | caseconv\n"
            "Renames the COUNT numbered test cases in the current folder to the dotted layout,\n"
            "one at a time in ascending order (01.in to .1.in, 01.ans to .1.out, ...), never\n"
            "replacing a file, then writes .info: COUNT and 1000. The count is read from\n"
            "standard input; other arguments are ignored.\n"
            "\n"
            "  %s  print this help and exit\n"
            "  --version       print the version and exit\n"
            "\n"
            "Exit status:\n"
            "  %d  .info was written; renames that failed, if any, were reported\n"
            "  %d  .info could not be written; every rename was tried first\n"
            "  %d  no case count on standard input; nothing was changed\n"
            "\n"
            "%s\n",
            kHelpOptions, kExitOk, kExitInfoFailed, kExitBadCount, kManual);
    }
    if (std::fflush(stdout) == 0)
        return kExitOk;
    report_error("cannot write to standard output", stdout_failure_reason(errno));
    return kExitInfoFailed;
}
