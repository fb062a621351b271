#include "command_line.h"
#include "utf8-win32.h"

#include <string>
#include <vector>

// The wide command line: the ANSI one maps a name outside its code page to a best fit (café
// to cafe) or to question marks, which could name another folder.
int wmain(int argc, wchar_t **argv)
{
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        words.push_back(to_utf8(argv[i]));
    std::vector<const char *> utf8_argv;
    for (const std::string &word : words)
        utf8_argv.push_back(word.c_str());
    utf8_argv.push_back(nullptr);
    return run_program(argc, utf8_argv.data());
}
