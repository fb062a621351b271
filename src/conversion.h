#pragma once

#include "rename_noreplace.h"

#include <cstdio>
#include <string>
#include <string_view>

/// Exit statuses: the run's whole outcome.
constexpr int kExitOk = 0;     ///< every file of the count has its new name; .info was written
constexpr int kExitFailed = 1; ///< the count was read and something failed, and was reported
constexpr int kExitUsage = 2;  ///< nothing touched: a wrong command line, or no usable count

enum class CountStatus { ok, missing, out_of_range };

/// The case count as read from standard input.
struct CaseCount {
    CountStatus status = CountStatus::missing;
    int value = 0;    ///< valid when status is ok
    std::string text; ///< the number as read, shortened past 40 characters; for messages
};

/// Reads one signed decimal integer the way scanf's "%d" does: leading white space skipped,
/// an optional sign, then digits, stopping before the first character that cannot continue
/// the number (which stays unread). Unlike "%d", a value outside int's range is detected.
CaseCount read_case_count(std::FILE *in);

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

/// Prints "caseconv: <what>: <reason>" (or "caseconv: <what>" without a reason) as one line on
/// standard error, in one write (see write_error_line). `reason` is UTF-8. The only place the
/// program prints.
void report_error(std::string_view what, std::string_view reason);

/// How a run goes; both list on standard output, in the same words.
struct RunOptions {
    bool dry_run = false; ///< change nothing: list what the run would do
    bool verbose = false; ///< list each rename made, and .info written, as it happens
};

/// Reports a failed rename of a run as "<shown>: <reason>", or lists `shown`, the rename as
/// the dry run lists it: one that a dry run would make, or that a verbose run made.
/// Returns whether it failed.
bool report_step(std::string_view shown, const RenameResult &result, const RunOptions &options);

/// Lists one line of what a run did or would do on standard output. A verbose run's line goes
/// out at once, a dry run's by the end of its listing. A failed write is reported, once.
/// Returns whether it failed.
bool list_line(std::string_view text, const RunOptions &options);

/// The end of a run: writes ".info" with `count` and 1000, or in a dry run looks whether it
/// could; lists it. Returns whether it failed, which was reported.
bool finish_with_info(int count, const RunOptions &options);

/// The end of a dry run's listing: a listing that did not reach standard output whole is
/// reported, once. Returns whether it failed. Nothing for a real run.
bool finish_listing(const RunOptions &options);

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
