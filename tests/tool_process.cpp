#include "tool_process.h"

ToolFiles::ToolFiles(const std::string &input)
{
    write_file(in, input);
}

void ToolFiles::collect(ToolRun &run) const
{
    run.out = read_file(out);
    run.err = read_file(err);
}
