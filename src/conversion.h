#pragma once

#include "run_common.h"

#include <cstdio>

/// Composes the two commands of every case from `first` to `count`, in ascending order,
/// input file before answer file, and hands each to `sink` before composing the next.
/// Nothing is issued when `count` < `first`. Never increments past `count`, so it ends at
/// INT_MAX too. `first` is 1 in the run; tests start near the end.
template <class Sink> void for_each_command(int first, int count, Sink &&sink)
{
    if (count < first)
        return;
    char command[1010];
    for (int i = first;; ++i) {
        (void)std::snprintf(command, sizeof command, "ren %02d.in .%d.in", i, i);
        sink(static_cast<const char *>(command));
        (void)std::snprintf(command, sizeof command, "ren %02d.ans .%d.out", i, i);
        sink(static_cast<const char *>(command));
        if (i == count)
            break;
    }
}

/// The whole run in the current folder: reads the count from `in`, renames every case, writes
/// ".info" unless none of the cases was found under either name, and points out a next case
/// that is there too. Where a file of case 1 is under neither name, the folder is listed
/// once: cases named otherwise stop the run before anything is renamed, and a folder that
/// holds none of the cases is told where they seem to be, in its one line. Where standard input
/// is a terminal, the count is asked for first, on standard error.
/// A dry run changes nothing: it lists on standard output the renames and
/// the ".info" the run would make, and reports what the run would report, as far as looking
/// can tell. Returns the exit status.
int run_conversion(std::FILE *in, const RunOptions &options);
