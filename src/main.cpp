/*
 * Reads the command line into a Request, then either answers it directly or converts standard
 * input in the requested folder.
 */
#include "command_line.h"
#include "conversion.h"
#include "process.h"

#include <cstdio>

int main(int argc, char **argv)
{
    const Request request = read_command_line(argc, argv);
    if (request.action != Action::convert)
        return answer(request);
    prepare_process();
    if (!enter_requested_folder(request))
        return kExitUsage;
    return run_conversion(stdin, request.dry_run);
}
