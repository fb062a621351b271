#pragma once

#include "test_support.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1; ///< exit status; -1 when the tool did not exit normally
    int signal = 0;  ///< the signal that ended the tool, if one did
    std::string out;
    std::string err;
};

#ifdef _WIN32
using ToolHandle = void *; ///< the running tool's process handle
#else
using ToolHandle = int; ///< the running tool's pid
#endif

/// The tool's standard input, output and error as files in a folder of their own, outside
/// the case folder: the part of starting the tool that is the same on every platform.
struct ToolFiles {
    explicit ToolFiles(const std::string &input);
    /// Fills `run.out` and `run.err` from the files once the tool has ended.
    void collect(ToolRun &run) const;

    TempDir dir;
    std::filesystem::path in = dir.path() / "stdin";
    std::filesystem::path out = dir.path() / "stdout";
    std::filesystem::path err = dir.path() / "stderr";
};

/// Runs the built caseconv with `dir` as its current folder and `input` as its standard
/// input, and waits for it. The input and the captured output live outside `dir`.
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input);

/// As above, with `args` after the program's name on its command line (plain words in UTF-8:
/// no blanks or quotes).
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input,
                 const std::vector<std::string> &args);

/// As run_tool(dir, input), but calls `while_running` with the running tool before waiting
/// for it.
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input,
                 const std::function<void(ToolHandle)> &while_running);

/// As run_tool(dir, input, args), with the tool let run on one of the machine's cores alone,
/// as taskset -c 0 or start /affinity 1 runs it.
ToolRun run_tool_on_one_core(const std::filesystem::path &dir, const std::string &input,
                             const std::vector<std::string> &args);

/// Ends the running tool at once, giving it no chance to clean up: SIGKILL, TerminateProcess.
void kill_tool(ToolHandle tool);

/// Whether kill_tool ended `run`.
bool was_killed(const ToolRun &run);

/// The reasons the tool gives, in this platform's words, when a rename's source is missing,
/// when its target already exists, and when ".info" is a folder.
std::string reason_missing();
std::string reason_exists();
std::string reason_info_is_folder();
/// ...and when a folder given on the command line does not exist.
std::string reason_no_folder();
/// ...and when a folder to make has no parent.
std::string reason_no_parent();

/// Whether the file system of `dir` shows a file's modification time as a program set it,
/// run after run. Through FUSE (exfat-fuse, sshfs) the kernel's cached time and the file
/// system's own, which keeps whole seconds, take turns, so that a copy and its source may
/// seem to differ.
bool keeps_set_times(const std::filesystem::path &dir);

#ifdef _WIN32
/// The system's text for a Windows error code, as FormatMessageW gives it, without its line end.
std::wstring system_text(unsigned long code);
/// The same in the OEM code page: the bytes the tool writes when its standard error is a file.
std::string system_message(unsigned long code);

/// Runs the built caseconv as run_tool does, but with standard output and error on `console`
/// (an inheritable console handle). Returns the exit status.
int run_tool_on_console(const std::filesystem::path &dir, const std::string &input,
                        ToolHandle console, const std::vector<std::string> &args = {});
#else
/// As above, and calls `in_child` in the child just before it starts the tool.
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input,
                 const std::function<void()> &in_child,
                 const std::function<void(ToolHandle)> &while_running);

/// As run_tool(dir, input, args), and calls `in_child` in the child just before it starts
/// the tool.
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input,
                 const std::vector<std::string> &args, const std::function<void()> &in_child);

/// As run_tool(dir, input, args), with both `in_child` and `while_running`.
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input,
                 const std::vector<std::string> &args, const std::function<void()> &in_child,
                 const std::function<void(ToolHandle)> &while_running);

/// As run_tool(dir, input, args), under a file-size limit of 0 as a shell sets one (ulimit -f
/// 0, SIGXFSZ at its default action). Standard error goes through a pipe, which the limit does
/// not reach, into `err`.
ToolRun run_tool_under_file_size_limit(const std::filesystem::path &dir, const std::string &input,
                                       const std::vector<std::string> &args);
#endif
