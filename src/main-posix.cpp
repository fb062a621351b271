/*
 * Passes the arguments on unchanged; run_program's result becomes the exit status.
 */
#include "command_line.h"

int main(int argc, char **argv)
{
    return run_program(argc, argv);
}
