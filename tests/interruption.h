#pragma once

#include "tool_process.h"

#include <functional>

/// Starts the tool on `cases` fresh cases and calls `stop` once case `at_case`'s input file
/// has been renamed; then runs the tool again with the same count and checks that every case
/// ends converted, with nothing lost, duplicated or emptied. Returns the interrupted run.
ToolRun interrupt_then_finish(int cases, int at_case, const std::function<void(ToolHandle)> &stop);
