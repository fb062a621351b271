#include "run_common.h"

#include "info_file.h"
#include "message_line.h"
#include "stdout_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

void report_error(std::string_view what, std::string_view reason)
{
    // One write keeps lines whole when several processes share the terminal or a log.
    char line[2048];
    // An empty view may hold no pointer at all, which %s must never get.
    int n = std::snprintf(line, sizeof line, "caseconv: %.*s%s%.*s", static_cast<int>(what.size()),
                          what.empty() ? "" : what.data(), reason.empty() ? "" : ": ",
                          static_cast<int>(reason.size()), reason.empty() ? "" : reason.data());
    if (n < 0)
        return;
    write_error_line({line, std::min(static_cast<std::size_t>(n), sizeof line - 1)});
}

std::string cases_text(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " case" : " cases");
}

namespace {

bool stdout_reported = false; // a failed write to standard output is told once

bool stdout_failed(const char *reason)
{
    if (!stdout_reported)
        report_error("cannot write to standard output", reason);
    stdout_reported = true;
    return true;
}

} // namespace

bool list_line(std::string_view text, const RunOptions &options)
{
    if (const char *reason = write_stdout_line(text))
        return stdout_failed(reason);
    return !options.dry_run && std::fflush(stdout) != 0 &&
           stdout_failed(stdout_failure_reason(errno));
}

bool report_step(std::string_view shown, const RenameResult &result, const RunOptions &options)
{
    if (result.reason != nullptr) {
        report_error(shown, result.reason);
        return true;
    }
    const Outcome listed = options.dry_run ? Outcome::renames : Outcome::renamed;
    return (options.dry_run || options.verbose) && result.outcome == listed &&
           list_line(shown, options);
}

std::string info_listed(std::string_view path, int count)
{
    return "write " + std::string(path) + ": " + std::to_string(count) + ", 1000";
}

bool finish_with_info(int count, const RunOptions &options)
{
    const std::string listed = info_listed(".info", count);
    if (options.dry_run) {
        if (const char *reason = preview_reopen_stdout(".info")) {
            report_error("cannot write .info", reason);
            return true;
        }
        return list_line(listed, options);
    }
    // .info takes standard output over: a verbose run keeps a way to the original one.
    const int kept = options.verbose ? keep_stdout() : -1;
    if (const char *reason = write_info_file(count)) {
        report_error("cannot write .info", reason);
        (void)write_kept_stdout(kept, {});
        return true;
    }
    if (kept < 0)
        return false;
    const char *reason = write_kept_stdout(kept, listed + "\n");
    return reason != nullptr && stdout_failed(reason);
}

bool finish_listing(const RunOptions &options)
{
    return options.dry_run && std::fflush(stdout) != 0 &&
           stdout_failed(stdout_failure_reason(errno));
}
