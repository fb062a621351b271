#include "message_line.h"

#include <cstdio>
#include <string>

void write_error_line(std::string_view text)
{
    // The line and its end in one write: lines of processes that share a terminal stay whole.
    std::string line(text);
    line += '\n';
    (void)std::fwrite(line.data(), 1, line.size(), stderr);
}
