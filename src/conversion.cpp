#include "conversion.h"

#include "command_interpreter.h"
#include "info_file.h"
#include "message_line.h"
#include "process.h"
#include "stdout_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <iterator>

namespace {

constexpr std::size_t kMaxCountText = 40;

void keep(CaseCount &count, int c)
{
    if (count.text.size() < kMaxCountText)
        count.text += static_cast<char>(c);
    else if (count.text.size() == kMaxCountText)
        count.text += "...";
}

} // namespace

CaseCount read_case_count(std::FILE *in)
{
    CaseCount count;
    int c = std::getc(in);
    while (c != EOF && std::isspace(c))
        c = std::getc(in);

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        keep(count, c);
        c = std::getc(in);
    }

    // Magnitude saturates just past INT_MIN's, so any run of digits fits.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    bool any_digit = false;
    while (c != EOF && std::isdigit(c)) {
        any_digit = true;
        keep(count, c);
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit)
            magnitude = kLimit + 1;
        c = std::getc(in);
    }
    if (c != EOF)
        (void)std::ungetc(c, in);

    if (!any_digit)
        return count;
    if (magnitude > (negative ? kLimit : kLimit - 1)) {
        count.status = CountStatus::out_of_range;
        return count;
    }
    count.status = CountStatus::ok;
    count.value = static_cast<int>(negative ? -magnitude : magnitude);
    return count;
}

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

namespace {

// One look at the case after the last, under its four names: a count typed short leaves it
// there. The count alone still decides what is renamed.
void point_out_next_case(int count)
{
    if (count == INT_MAX)
        return;
    const int next = count < 1 ? 1 : count + 1;
    char names[4][32];
    (void)std::snprintf(names[0], sizeof names[0], "%02d.in", next);
    (void)std::snprintf(names[1], sizeof names[1], "%02d.ans", next);
    (void)std::snprintf(names[2], sizeof names[2], ".%d.in", next);
    (void)std::snprintf(names[3], sizeof names[3], ".%d.out", next);
    const char *const candidates[] = {names[0], names[1], names[2], names[3]};
    const char *const *found =
        std::find_if(std::begin(candidates), std::end(candidates), name_exists);
    if (found != std::end(candidates))
        report_error("count " + std::to_string(count) + " may be short",
                     std::string(*found) + " is here too");
}

} // namespace

int run_conversion(std::FILE *in, bool dry_run)
{
    CaseCount count = read_case_count(in);
    if (count.status == CountStatus::missing) {
        report_error("expected the number of cases on standard input", {});
        return kExitUsage;
    }
    if (count.status == CountStatus::out_of_range) {
        report_error("case count out of range", count.text);
        return kExitUsage;
    }

    bool failed = false;
    bool found = false;
    for_each_command(1, count.value, [&](const char *command) {
        const RenameResult result = dry_run ? preview_command(command) : run_command(command);
        found = found || result.outcome != Outcome::missing;
        if (result.reason != nullptr) {
            report_error(command, result.reason);
            failed = true;
        } else if (result.outcome == Outcome::renames) {
            (void)std::printf("%s\n", command);
        }
    });

    if (count.value >= 1 && !found) {
        // Not a folder of these cases: a .info here would belong to something else.
        const std::string what = std::string(current_folder()) + " holds none of the " +
                                 std::to_string(count.value) + " cases";
        report_error(what, ".info not written");
        failed = true;
    } else if (const char *reason =
                   dry_run ? preview_reopen_stdout(".info") : write_info_file(count.value)) {
        report_error("cannot write .info", reason);
        failed = true;
    } else if (dry_run) {
        (void)std::printf("write .info: %d, 1000\n", count.value);
    }
    point_out_next_case(count.value);
    if (dry_run && std::fflush(stdout) != 0) {
        report_error("cannot write to standard output", stdout_failure_reason(errno));
        failed = true;
    }
    return failed ? kExitFailed : kExitOk;
}
