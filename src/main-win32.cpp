#include "command_line.h"
#include "utf8-win32.h"

#include <algorithm>
#include <string>
#include <vector>

// The wide command line: the ANSI one maps a name outside its code page to a best fit (café
// to cafe) or to question marks, which could name another folder.
int wmain(int argc, wchar_t **argv)
{
    std::vector<std::string> words(static_cast<std::size_t>(argc));
    std::transform(argv, argv + argc, words.begin(), [](const wchar_t *w) { return to_utf8(w); });
    std::vector<const char *> utf8_argv(words.size() + 1, nullptr);
    std::transform(words.begin(), words.end(), utf8_argv.begin(),
                   [](const std::string &word) { return word.c_str(); });
    return run_program(argc, utf8_argv.data());
}
