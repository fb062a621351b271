#include "cut_run-posix.h"

#include <csignal>
#include <cstdlib>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The system calls that change a folder or a file.
bool changes_something(long nr)
{
    switch (nr) {
    case SYS_openat:
    case SYS_write:
    case SYS_fsync:
    case SYS_renameat2:
    case SYS_renameat:
    case SYS_linkat:
    case SYS_unlinkat:
    case SYS_copy_file_range:
    case SYS_ioctl:
    case SYS_utimensat:
    case SYS_mkdirat:
#ifdef SYS_rename
    case SYS_rename:
    case SYS_link:
    case SYS_unlink:
    case SYS_open:
#endif
        return true;
    default:
        return false;
    }
}

// Runs the tool under ptrace and kills it just before its `step`th call that could change
// something. Returns whether it got that far.
bool kill_before_step(ToolHandle pid, int step)
{
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid || !WIFSTOPPED(wstatus))
        return false;
    (void)ptrace(PTRACE_SETOPTIONS, pid, 0, PTRACE_O_TRACESYSGOOD);
    int seen = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, pid, 0, 0) != 0 || waitpid(pid, &wstatus, 0) != pid)
            return false;
        if (!WIFSTOPPED(wstatus) || WSTOPSIG(wstatus) != (SIGTRAP | 0x80))
            continue;
        __ptrace_syscall_info call{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof call, &call) <= 0 ||
            call.op != PTRACE_SYSCALL_INFO_ENTRY)
            continue;
        const auto nr = static_cast<long>(call.entry.nr);
        if (nr == SYS_exit_group) {
            (void)ptrace(PTRACE_DETACH, pid, 0, 0);
            return false;
        }
        if (changes_something(nr) && ++seen == step) {
            kill(pid, SIGKILL);
            return true;
        }
    }
}

} // namespace

bool run_cut_before(const std::filesystem::path &dir, const std::vector<std::string> &args,
                    int step, ToolRun &run)
{
    bool was_cut = false;
    run = run_tool(
        dir, "", args,
        [] {
            // LeakSanitizer stops the world with ptrace at exit, which a traced program cannot.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            (void)ptrace(PTRACE_TRACEME, 0, 0, 0);
        },
        [&](ToolHandle pid) { was_cut = kill_before_step(pid, step); });
    return was_cut;
}
