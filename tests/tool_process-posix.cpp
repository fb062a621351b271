/*
 * Runs the tool as a child process on POSIX and reports its exit status, ending signal and output.
 * The overloads and special runs lead to one routine that forks, redirects the standard streams to
 * files, changes folder and executes the program, while the parent waits and then collects the
 * files. Callers can hook in at two points: in the child just before the exec, to change its
 * limits, user or cores, and in the parent while the tool runs. Whatever the first hook sets must
 * survive an exec to reach the tool.
 */
#include "tool_process.h"

#include "test_support.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

ToolRun start_and_wait(const fs::path &dir, const std::string &input,
                       const std::vector<std::string> &args, const std::function<void()> &in_child,
                       const std::function<void(ToolHandle)> &while_running)
{
    const ToolFiles files(input);

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Opened before the chdir, so that a relative path would still resolve from the parent's
        // folder.
        int in_fd = open(files.in.c_str(), O_RDONLY);
        int out_fd = open(files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err_fd = open(files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 ||
            dup2(err_fd, 2) < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        // The reasons the tests compare are the C library's English ones.
        setenv("LC_ALL", "C", 1);
        // Opened before `in_child` may drop to a user who cannot reach the build folder (a
        // clone under /root): the program is started from the descriptor, not its path.
        const int exe = open(CASECONV_EXE, O_PATH | O_CLOEXEC);
        // Runs after the redirections and the chdir, so the hook can override them, as the file
        // size limit run does with descriptor 2.
        if (in_child)
            in_child();
        std::vector<char *> argv{const_cast<char *>("caseconv")};
        for (const std::string &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        // The exec calls find the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        (void)fexecve(exe, argv.data(), environ);
        // An emulator that binfmt_misc starts needs the program's path, which a descriptor
        // closed at exec no longer gives it.
        execv(CASECONV_EXE, argv.data());
        _exit(127);
    }
    // Comes before waitpid: until the child is waited for, its pid cannot be reused, so kill_tool
    // reaches the right process even if the tool has already ended.
    if (while_running)
        while_running(pid);
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid)
        throw std::runtime_error("waitpid failed");

    ToolRun run;
    // A run ended by a signal has status -1 and the signal's number; one that exited has its own
    // status and signal 0.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    files.collect(run);
    return run;
}

} // namespace

ToolRun run_tool(const fs::path &dir, const std::string &input,
                 const std::function<void()> &in_child,
                 const std::function<void(ToolHandle)> &while_running)
{
    return start_and_wait(dir, input, {}, in_child, while_running);
}

ToolRun run_tool(const fs::path &dir, const std::string &input,
                 const std::vector<std::string> &args, const std::function<void()> &in_child)
{
    return start_and_wait(dir, input, args, in_child, {});
}

ToolRun run_tool(const fs::path &dir, const std::string &input,
                 const std::vector<std::string> &args, const std::function<void()> &in_child,
                 const std::function<void(ToolHandle)> &while_running)
{
    return start_and_wait(dir, input, args, in_child, while_running);
}

ToolRun run_tool(const fs::path &dir, const std::string &input,
                 const std::vector<std::string> &args)
{
    return start_and_wait(dir, input, args, {}, {});
}

ToolRun run_tool(const fs::path &dir, const std::string &input,
                 const std::function<void(ToolHandle)> &while_running)
{
    return start_and_wait(dir, input, {}, {}, while_running);
}

ToolRun run_tool(const fs::path &dir, const std::string &input)
{
    return start_and_wait(dir, input, {}, {}, {});
}

void kill_tool(ToolHandle tool)
{
    kill(tool, SIGKILL);
}

bool was_killed(const ToolRun &run)
{
    return run.signal == SIGKILL;
}

std::string reason_missing()
{
    // strerror follows this process's locale, so the text matches the tool's only while the tests
    // stay in the C locale.
    return std::strerror(ENOENT);
}
std::string reason_exists()
{
    return std::strerror(EEXIST);
}
std::string reason_info_is_folder()
{
    return std::strerror(EISDIR);
}
std::string reason_no_folder()
{
    return std::strerror(ENOENT);
}
std::string reason_no_parent()
{
    return std::strerror(ENOENT);
}

// Lets the tool write no byte to a regular file. Its messages go through a pipe, which
// RLIMIT_FSIZE does not cover, so they can still be read.
ToolRun run_tool_under_file_size_limit(const fs::path &dir, const std::string &input,
                                       const std::vector<std::string> &args)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    std::string err;
    ToolRun run = run_tool(
        dir, input, args,
        [&] {
            dup2(pipe_fds[1], 2);
            close(pipe_fds[0]);
            close(pipe_fds[1]);
            // An ignored signal stays ignored across exec; the default is restored so that the
            // tool starts with the same disposition whatever the test process had.
            signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{0, 0};
            setrlimit(RLIMIT_FSIZE, &limit);
        },
        [&](ToolHandle) {
            // The read below sees the end only when no write end is open, so the parent's copy
            // must go first. Reading before the wait also keeps the tool from blocking on a full
            // pipe.
            close(pipe_fds[1]);
            char buf[256];
            ssize_t n;
            while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0)
                err.append(buf, static_cast<std::size_t>(n));
            close(pipe_fds[0]);
        });
    // Descriptor 2 led to the pipe instead of files.err, so the text gathered here is the run's
    // error output.
    run.err = err;
    return run;
}

bool keeps_set_times(const fs::path &dir)
{
    constexpr long kFuseMagic = 0x65735546;
    struct statfs st {};
    // A folder whose statfs fails counts as keeping its times; the answer is false only for the
    // file system type above.
    return statfs(dir.c_str(), &st) != 0 || st.f_type != kFuseMagic;
}

ToolRun run_tool_on_one_core(const fs::path &dir, const std::string &input,
                             const std::vector<std::string> &args)
{
    return start_and_wait(dir, input, args, [] {
        // The first of the cores this process may use, which need not be core 0.
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) != 0)
            _exit(126);
        int first = 0;
        // The bound is tested first, so CPU_ISSET is not asked about a core beyond the set.
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &set))
            ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        // The affinity mask is kept across exec, so the tool is limited to this core from its
        // first instruction. Status 126 marks a failure here, apart from the 127 of a failed
        // start.
        if (sched_setaffinity(0, sizeof set, &set) != 0)
            _exit(126);
    }, {});
}
