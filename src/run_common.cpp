#include "run_common.h"

#include "info_file.h"
#include "message_line.h"
#include "stdout_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

std::string shown_safely(std::string_view text)
{
    // Names come from packages made by strangers: a control character could split the line,
    // or move the cursor back over what the user reads.
    constexpr std::size_t kLongest = 1024;
    constexpr std::size_t kKept = kLongest / 2 - 2;
    std::string shown;
    const auto take = [&shown](std::string_view part) {
        for (const char c : part)
            shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    };
    if (text.size() <= kLongest) {
        take(text);
    } else {
        take(text.substr(0, kKept));
        shown += "...";
        take(text.substr(text.size() - kKept));
    }
    return shown;
}

void report_error(std::string_view what, std::string_view reason)
{
    std::string line = "caseconv: " + shown_safely(what);
    if (!reason.empty())
        line.append(": ").append(shown_safely(reason));
    // One write keeps lines whole when several processes share the terminal or a log.
    write_error_line(line);
}

std::string count_text(std::size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n).append(" ").append(n == 1 ? one : many);
}

std::string cases_text(std::size_t n)
{
    return count_text(n, "case", "cases");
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
    if (const char *reason = write_stdout_line(shown_safely(text)))
        return stdout_failed(reason);
    return !options.dry_run && std::fflush(stdout) != 0 &&
           stdout_failed(stdout_failure_reason(errno));
}

void RunOutcome::refuse(std::string_view what, std::string_view why, int status)
{
    if (refused_)
        return;
    report_error(what, why);
    refused_ = true;
    status_ = status;
}

void RunOutcome::fail(std::string_view what, std::string_view why)
{
    report_error(what, why);
    failed();
}

void RunOutcome::failed()
{
    if (status_ == kExitOk)
        status_ = kExitFailed;
}

void RunOutcome::list(std::string_view text, const RunOptions &options)
{
    if (list_line(text, options))
        failed();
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
