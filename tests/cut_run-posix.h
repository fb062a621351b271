#pragma once

#include "tool_process.h"

#include <filesystem>
#include <string>
#include <vector>

/// Runs the tool with `args` in `dir` under ptrace, and kills it just before its `step`th
/// system call that could change a folder or a file. Returns whether it got that far; where
/// not, the tool ran whole. `run` is how it ended either way.
bool run_cut_before(const std::filesystem::path &dir, const std::vector<std::string> &args,
                    int step, ToolRun &run);
