#include "process.h"

#include "system_reason.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

bool is_native_help_option(std::string_view /*arg*/)
{
    return false;
}

const char *const kHelpOptions = "-h, --help    ";
const char *const kManual = "The manual: man caseconv";
const char *const kDiskNote =
    "Renames reach the disk in the system's own time: run sync before you switch off.";

const char *const kDotNote =
    "Every new name begins with a dot: ls -A shows them, and zip -r t.zip . (not *)\n"
    "packs them.";
const char *const kCancelKeys = "Ctrl-D";
const char *const kCountPrompt = "caseconv: type the number of cases, then Enter (Ctrl-D cancels)";

bool stdin_is_terminal()
{
    return isatty(STDIN_FILENO) == 1;
}

void prepare_process()
{
    // Judges and sandboxes set file-size limits. SIGXFSZ's default action would end the run
    // unreported, in a message to a log file as much as in .info.
    (void)std::signal(SIGXFSZ, SIG_IGN);
    // A reader that goes away (caseconv -v | head -1) must not stop the renames halfway: the
    // write fails with EPIPE instead, and is reported like a full disk.
    (void)std::signal(SIGPIPE, SIG_IGN);
    // zlib takes about 270 KiB for each zip entry and gives it back: by default the heap is
    // trimmed and grown again for every entry, which took most of the time of a zip of small
    // files.
    (void)mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

const char *enter_folder(const char *folder)
{
    return chdir(folder) == 0 ? nullptr : system_reason(errno);
}

const char *current_folder()
{
    static char name[PATH_MAX];
    return getcwd(name, sizeof name) != nullptr ? name : ".";
}

unsigned usable_cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

std::string typed_word(std::string_view word)
{
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_@%+=:,./-").find(c) != std::string_view::npos ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    if (!word.empty() && std::all_of(word.begin(), word.end(), plain))
        return std::string(word);
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
