#include "process.h"
#include "system_reason.h"
#include "utf8-win32.h"

#include <windows.h>

bool is_native_help_option(std::string_view arg)
{
    return arg == "/?";
}

const char *const kHelpOptions = "/?, -h, --help";
const char *const kManual = "The manual: README.md, beside caseconv.exe";
const char *const kDiskNote =
    "Renames reach the disk in Windows' own time: eject a USB stick before you pull it out.";

const char *const kDotNote =
    "Every new name begins with a dot; dir and Explorer show them. To pack the folder,\n"
    "select all its files in Explorer, then Send to > Compressed (zipped) folder.";
const char *const kCancelKeys = "Ctrl-Z, then Enter,";
const char *const kCountPrompt =
    "caseconv: type the number of cases, then Enter (Ctrl-Z, then Enter, cancels)";

bool stdin_is_terminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void prepare_process() {}

const char *enter_folder(const char *folder)
{
    return SetCurrentDirectoryW(to_wide(folder).c_str()) ? nullptr : system_reason(GetLastError());
}

const char *current_folder()
{
    // Messages are UTF-8; the ANSI code page cannot name every folder.
    static wchar_t wide[32768];
    static char name[sizeof wide / sizeof wide[0] * 3];
    const DWORD n = GetCurrentDirectoryW(sizeof wide / sizeof wide[0], wide);
    if (n == 0 || n >= sizeof wide / sizeof wide[0] ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, name, sizeof name, nullptr, nullptr) == 0)
        return ".";
    return name;
}

unsigned usable_cores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0 || process == 0)
        return 1;
    unsigned count = 0;
    for (; process != 0; process &= process - 1)
        ++count;
    return count;
}

std::string typed_word(std::string_view word)
{
    // The characters for which cmd's own completion quotes a name, and %, which it expands.
    // A name holds no double quote on Windows.
    if (!word.empty() && word.find_first_of(" &()[]{}^=;!'+,`~%") == std::string_view::npos)
        return std::string(word);
    std::string quoted(1, '"');
    quoted.append(word);
    quoted += '"';
    return quoted;
}
