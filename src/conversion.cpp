#include "conversion.h"

#include "all_cases.h"
#include "command_interpreter.h"
#include "info_file.h"
#include "message_line.h"
#include "natural_order.h"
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

bool finish_with_info(int count, const RunOptions &options)
{
    char listed[48];
    (void)std::snprintf(listed, sizeof listed, "write .info: %d, 1000", count);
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
    const char *reason = write_kept_stdout(kept, std::string(listed) + "\n");
    return reason != nullptr && stdout_failed(reason);
}

bool finish_listing(const RunOptions &options)
{
    return options.dry_run && std::fflush(stdout) != 0 &&
           stdout_failed(stdout_failure_reason(errno));
}

namespace {

// Case 1's two files, each under its old name or its new one: two looks where it is
// unconverted, four at most.
struct CaseOne {
    bool input = name_exists("01.in") || name_exists(".1.in");
    bool answer = name_exists("01.ans") || name_exists(".1.out");
};

// A subfolder that holds case 1, which a user may have meant; empty for none.
std::string subfolder_with_cases(const std::vector<FolderEntry> &entries)
{
    std::string best;
    for (const FolderEntry &e : entries) {
        if (e.kind != EntryKind::folder || e.name.front() == '.' ||
            (!best.empty() && !natural_less(e.name, best)))
            continue;
        if (name_exists((e.name + "/01.in").c_str()))
            best = e.name;
    }
    return best;
}

} // namespace

int run_conversion(std::FILE *in, const RunOptions &options)
{
    const bool dry_run = options.dry_run;
    // A person at a terminal is asked; a script's pipe or file is not.
    if (stdin_is_terminal())
        write_error_line(kCountPrompt);
    CaseCount count = read_case_count(in);
    if (count.status == CountStatus::missing) {
        report_error("expected the number of cases on standard input", {});
        return kExitUsage;
    }
    if (count.status == CountStatus::out_of_range) {
        report_error("case count out of range", count.text);
        return kExitUsage;
    }

    // Where case 1 is not here the folder may be named otherwise: one listing tells, before a
    // run by count half converts it.
    std::string subfolder;
    const CaseOne case_one = count.value >= 1 ? CaseOne{} : CaseOne{true, true};
    if (!case_one.input || !case_one.answer) {
        std::vector<FolderEntry> entries;
        (void)list_folder(entries);
        const FolderCases found = find_cases(entries);
        if (const NamedCase *c =
                named_otherwise(found, count.value, !case_one.input && !case_one.answer)) {
            report_error(std::string(current_folder()) + " holds " +
                             std::to_string(found.cases.size()) + " cases named from " + c->input +
                             " and " + c->answer + ", not 01.in and 01.ans",
                         "nothing renamed; caseconv --all converts them");
            return kExitUsage;
        }
        subfolder = subfolder_with_cases(entries);
    }

    // Missing files are reported only once some case file is found: a folder of none of them
    // gets one line. The held lines are made again from their place in the order.
    bool failed = false;
    bool found = false;
    long long held = 0;
    for_each_command(1, count.value, [&](const char *command) {
        const RenameResult result = dry_run ? preview_command(command) : run_command(command);
        if (!found && result.outcome == Outcome::missing) {
            ++held;
            failed = true;
            return;
        }
        if (!found && held > 0) {
            long long replayed = 0;
            for_each_command(1, static_cast<int>((held + 1) / 2), [&](const char *missed) {
                if (replayed++ < held)
                    (void)report_step(missed, preview_command(missed), options);
            });
        }
        found = true;
        failed = report_step(command, result, options) || failed;
    });

    if (count.value >= 1 && !found) {
        // Not a folder of these cases: a .info here would belong to something else.
        std::string what =
            std::string(current_folder()) +
            (count.value == 1 ? std::string(" holds neither file of case 1")
                              : " holds none of the " + std::to_string(count.value) + " cases");
        std::string why = ".info not written";
        if (!subfolder.empty())
            why.append("; ")
                .append(subfolder)
                .append(kFolderSeparator)
                .append("01.in is there: caseconv " + subfolder);
        report_error(what, why);
        failed = true;
    } else {
        failed = finish_with_info(count.value, options) || failed;
    }
    point_out_next_case(count.value);
    failed = finish_listing(options) || failed;
    return failed ? kExitFailed : kExitOk;
}
