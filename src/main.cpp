#include "command_line.h"
#include "conversion.h"
#include "process.h"

#include <cstdio>

int main(int argc, char **argv)
{
    const Request request = read_command_line(argc, argv);
    if (request != Request::convert)
        return answer(request);
    prepare_process();
    return run_conversion(stdin);
}
