#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct ToolRun {
    int status = -1; ///< exit status; -1 when the tool did not exit normally
    int signal = 0;  ///< the signal that ended the tool, if one did
    std::string out;
    std::string err;
};

/// Runs the built caseconv with `dir` as its current folder and `input` as its standard
/// input, and waits for it. The input and the captured output live outside `dir`.
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input);

/// The reasons the tool gives, in this platform's words, when a rename's source is missing,
/// when its target already exists, and when ".info" is a folder.
std::string reason_missing();
std::string reason_exists();
std::string reason_info_is_folder();

#ifndef _WIN32
/// As run_tool, but calls `in_child` in the child just before it starts the tool, and
/// `while_running` with the tool's pid before waiting for it.
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input,
                 const std::function<void()> &in_child,
                 const std::function<void(int pid)> &while_running);
#endif
