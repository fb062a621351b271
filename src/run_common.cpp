#include "run_common.h"

#include "info_file.h"
#include "message_line.h"
#include "stdout_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// How many bytes of `text`, from its start, are one character that a terminal takes for a
// control: C0 and DEL; C1 (U+0080 to U+009F, a one-character CSI among them) in UTF-8 or as a
// byte of its own, as an 8-bit terminal reads it; and the marks and overrides that reorder what
// a terminal shows (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069). 0 for any other.
std::size_t control_at(std::string_view text)
{
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0U;
    };
    const unsigned first = byte(0);
    if (first < 0x20 || first == 0x7f)
        return 1;
    if (first == 0xc2 && byte(1) >= 0x80 && byte(1) <= 0x9f)
        return 2;
    if (first == 0xe2 && byte(1) == 0x80 &&
        (byte(2) == 0x8e || byte(2) == 0x8f || (byte(2) >= 0xaa && byte(2) <= 0xae)))
        return 3;
    if (first == 0xe2 && byte(1) == 0x81 && byte(2) >= 0xa6 && byte(2) <= 0xa9)
        return 3;
    return 0;
}

// How many bytes long the UTF-8 sequence that starts `text` is; 0 where none starts there.
std::size_t sequence_at(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(0);
    const std::size_t size = first < 0x80 ? 1 : first >= 0xc2 && first < 0xe0 ? 2
                                            : first >= 0xe0 && first < 0xf0 ? 3
                                            : first >= 0xf0 && first < 0xf5 ? 4
                                                                            : 0;
    if (size == 0 || size > text.size())
        return 0;
    for (std::size_t i = 1; i < size; ++i)
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
    return size;
}

} // namespace

std::string shown_safely(std::string_view text)
{
    // Names come from packages made by strangers: a control character could split the line,
    // move the cursor back over what the user reads, or turn it around.
    constexpr std::size_t kLongest = 1024;
    constexpr std::size_t kKept = kLongest / 2 - 2;
    std::string shown;
    const auto take = [&shown](std::string_view part) {
        while (!part.empty()) {
            if (const std::size_t control = control_at(part)) {
                shown += '?';
                part.remove_prefix(control);
                continue;
            }
            // A byte of no sequence is shown as it is, as another character set reads it,
            // but for one an 8-bit terminal takes for C1.
            const std::size_t size = std::max<std::size_t>(sequence_at(part), 1);
            const auto first = static_cast<unsigned char>(part.front());
            if (size == 1 && first >= 0x80 && first <= 0x9f)
                shown += '?';
            else
                shown.append(part.substr(0, size));
            part.remove_prefix(size);
        }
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

std::string first_and_more(const std::vector<std::string> &first, std::uint64_t total,
                           std::size_t named)
{
    std::string text;
    for (std::size_t i = 0; i < first.size() && i < named; ++i)
        text.append(i == 0 ? "" : ", ").append(first[i]);
    if (total > named)
        text += " and " + std::to_string(total - named) + " more";
    return text;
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
