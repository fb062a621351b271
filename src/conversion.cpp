#include "conversion.h"

#include "case_listing.h"
#include "command_interpreter.h"
#include "count_reader.h"
#include "folder.h"
#include "natural_order.h"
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
    const CaseCount count = ask_case_count(in);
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
