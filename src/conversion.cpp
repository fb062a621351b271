#include "conversion.h"

#include "case_listing.h"
#include "command_interpreter.h"
#include "count_reader.h"
#include "folder.h"
#include "package_formats.h"
#include "package_hints.h"
#include "process.h"
#include "run_common.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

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

// Case 1's two files, each under its old name or its new one: two looks where it is
// unconverted, four at most.
struct CaseOne {
    bool input = name_exists("01.in") || name_exists(".1.in");
    bool answer = name_exists("01.ans") || name_exists(".1.out");
};

// The way out of a refused run: --all, or, in a package's cases, the upload of the package,
// which renames none of its files.
std::string way_out(std::string_view typed)
{
    const std::string hint = inside_package_hint(typed);
    return "nothing renamed; " + (hint.empty() ? std::string("caseconv --all converts them") : hint);
}

// Cases named otherwise, which a run by count of `count` would not convert whole, are
// reported. Returns whether there are any.
bool refused_as_named_otherwise(const FolderCases &found, int count, bool case_one_absent,
                                std::string_view typed)
{
    const NamedCase *c = named_otherwise(found, count, case_one_absent);
    if (c == nullptr)
        return false;
    report_error(std::string(current_folder()) + " holds " + cases_text(found.cases.size()) +
                     " named from " + c->input + " and " + c->answer + ", not 01.in and 01.ans",
                 way_out(typed));
    return true;
}

} // namespace

namespace {

// A person at a terminal is told of cases named otherwise before being asked for a count that
// could not convert them. Returns whether the run is refused, reported; `entries` holds the
// folder's listing where it was listed.
bool refused_at_a_terminal(std::vector<FolderEntry> &entries, const RunOptions &options)
{
    if (!stdin_is_terminal())
        return false;
    const CaseOne case_one;
    if (case_one.input || case_one.answer)
        return false;
    (void)list_folder(entries);
    const FolderCases found = find_cases(entries);
    if (refused_as_named_otherwise(found, INT_MAX, true, options.folder))
        return true;
    // A package's root holds no case of its own: no count could convert anything.
    const std::string hint = found.cases.empty() ? package_hint(entries, options.folder) : "";
    if (hint.empty())
        return false;
    report_error(std::string(current_folder()) + " holds no cases", "nothing renamed; " + hint);
    return true;
}

// What a run by `count` would convert but in part: cases numbered from 00, or named
// otherwise. Returns whether the run is refused, reported; `entries` holds the folder's
// listing where it was listed.
bool refused_for_the_count(int count, std::vector<FolderEntry> &entries, std::string_view typed)
{
    // Cases numbered from 00: a count would take 01 first and leave 00 behind, or a later
    // --all would add it last, after all the others.
    const char *const zeros[] = {"00.in", "00.ans"};
    const char *const *zero = std::find_if(std::begin(zeros), std::end(zeros), name_exists);
    if (zero != std::end(zeros)) {
        report_error(std::string(current_folder()) + " holds " + *zero +
                         ": its cases are numbered from 00, and a count takes 01 first",
                     way_out(typed));
        return true;
    }
    // Where case 1 is not here the folder may be named otherwise: one listing tells, before a
    // run by count half converts it.
    const CaseOne case_one = count >= 1 ? CaseOne{} : CaseOne{true, true};
    if (case_one.input && case_one.answer)
        return false;
    entries.clear();
    (void)list_folder(entries);
    return refused_as_named_otherwise(find_cases(entries), count, !case_one.input && !case_one.answer,
                                      typed);
}

// Runs the commands of cases 1 to `count` in order. Missing files are reported only once some
// case file is found: a folder of none of them gets one line. The held lines are made again
// from their place in the order. Returns whether something failed; `found` tells whether any
// case file was there.
bool rename_cases(int count, const RunOptions &options, bool &found)
{
    bool failed = false;
    long long held = 0;
    for_each_command(1, count, [&](const char *command) {
        const RenameResult result =
            options.dry_run ? preview_command(command) : run_command(command);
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
    return failed;
}

} // namespace

int run_conversion(std::FILE *in, const RunOptions &options)
{
    std::vector<FolderEntry> entries;
    if (refused_at_a_terminal(entries, options))
        return kExitUsage;
    const CaseCount count = ask_case_count(in);
    if (count.status == CountStatus::missing) {
        report_error("expected the number of cases on standard input", {});
        return kExitUsage;
    }
    if (count.status == CountStatus::out_of_range) {
        report_error("case count out of range", count.text);
        return kExitUsage;
    }
    if (refused_for_the_count(count.value, entries, options.folder))
        return kExitUsage;

    bool found = false;
    bool failed = rename_cases(count.value, options, found);
    if (count.value >= 1 && !found) {
        // Not a folder of these cases: a .info here would belong to something else.
        std::string what =
            std::string(current_folder()) +
            (count.value == 1 ? std::string(" holds neither file of case 1")
                              : " holds none of the " + std::to_string(count.value) + " cases");
        // None found means case 1 is under neither name, so the folder was listed.
        const std::string below = where_cases_are(entries, options.folder);
        const std::string why = ".info not written" + (below.empty() ? "" : "; " + below);
        report_error(what, why);
        failed = true;
    } else {
        failed = finish_with_info(count.value, options) || failed;
    }
    point_out_next_case(count.value);
    failed = finish_listing(options) || failed;
    return failed ? kExitFailed : kExitOk;
}
