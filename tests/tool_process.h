#pragma once

#include <filesystem>
#include <string>

struct ToolRun {
    int status = -1; ///< exit status; -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

/// Runs the built caseconv with `dir` as its current folder and `input` as its standard
/// input, and waits for it. The input and the captured output live outside `dir`.
ToolRun run_tool(const std::filesystem::path &dir, const std::string &input);
