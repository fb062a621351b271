/*
 * Sends a message and its newline to stderr in one fwrite, cutting text beyond 2047 bytes.
 */
#include "message_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void write_error_line(std::string_view text)
{
    char line[2048];
    const std::size_t len = std::min(text.size(), sizeof line - 1);
    std::memcpy(line, text.data(), len);
    line[len] = '\n';
    (void)std::fwrite(line, 1, len + 1, stderr);
}
