#include "restore.h"

#include "case_listing.h"
#include "folder.h"
#include "names_file.h"
#include "process.h"
#include "rename_noreplace.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One case's converted files that are here.
struct Converted {
    int number = 0;
    bool input = false;
    bool answer = false;
};

std::vector<Converted> converted_cases(const std::vector<FolderEntry> &entries)
{
    std::vector<Converted> found;
    for (const FolderEntry &e : entries) {
        const int n = dotted_number(e.name);
        if (n != 0 && e.kind != EntryKind::folder)
            found.push_back({n, e.name.ends_with(".in"), e.name.ends_with(".out")});
    }
    std::sort(found.begin(), found.end(),
              [](const Converted &a, const Converted &b) { return a.number < b.number; });
    // The two files of a case, side by side now, become one.
    std::vector<Converted> cases;
    for (const Converted &c : found) {
        if (cases.empty() || cases.back().number != c.number)
            cases.push_back({c.number, false, false});
        cases.back().input = cases.back().input || c.input;
        cases.back().answer = cases.back().answer || c.answer;
    }
    return cases;
}

// Whether `text` is what the runs write into .info: a number, then 1000, in either line end.
bool is_own_info(std::string_view text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return false;
    std::string_view count = text.substr(0, end);
    std::string_view rest = text.substr(end + 1);
    if (!count.empty() && count.back() == '\r') {
        count.remove_suffix(1);
        if (rest != "1000\r\n")
            return false;
    } else if (rest != "1000\n") {
        return false;
    }
    if (!count.empty() && count.front() == '-')
        count.remove_prefix(1);
    return !count.empty() && count.size() <= 10 &&
           count.find_first_not_of("0123456789") == std::string_view::npos;
}

struct RestoreRun {
    const RunOptions &options;
    bool failed = false;
    bool left = false; ///< some case is still converted

    void step(const char *from, const std::string &to)
    {
        const RenameResult result = options.dry_run ? preview_rename(from, to.c_str())
                                                    : rename_noreplace(from, to.c_str());
        const std::string shown = std::string("ren ") + from + " " + to;
        if (result.outcome == Outcome::taken) {
            report_error(shown, to + " is taken: " + from + " left as it is");
            failed = left = true;
        } else if (result.reason != nullptr) {
            failed = report_step(shown, result, options) || failed;
            left = true;
        } else if (result.outcome == Outcome::renames || result.outcome == Outcome::renamed) {
            failed = report_step(shown, result, options) || failed;
        }
    }

    void remove(const char *name)
    {
        if (!options.dry_run) {
            if (const char *reason = remove_file(name)) {
                report_error(std::string("cannot remove ") + name, reason);
                failed = true;
                return;
            }
        }
        if (options.dry_run || options.verbose)
            failed = list_line(std::string("remove ") + name, options) || failed;
    }
};

} // namespace

int run_restore(const RunOptions &options)
{
    std::vector<FolderEntry> entries;
    if (const char *reason = list_folder(entries)) {
        report_error(std::string("cannot list ") + current_folder(), reason);
        return kExitUsage;
    }
    std::vector<NamedCase> listed;
    if (!read_names_file(listed))
        return kExitUsage;
    bool names_file = false;
    bool info_found = false;
    std::string info;
    const bool own_info = read_own_file(".info", info_found, info) == nullptr && info_found &&
                          is_own_info(info);
    for (const FolderEntry &e : entries)
        names_file = names_file || e.name == kNamesFile;

    const std::vector<Converted> cases = converted_cases(entries);
    if (cases.empty() && !names_file && !own_info) {
        report_error(std::string(current_folder()) + " holds no converted case",
                     "nothing restored");
        (void)finish_listing(options);
        return kExitFailed;
    }

    RestoreRun run{options};
    auto next_listed = listed.begin();
    for (const Converted &c : cases) {
        next_listed = std::lower_bound(
            next_listed, listed.end(), c.number,
            [](const NamedCase &l, int number) { return l.number < number; });
        std::string input;
        std::string answer;
        if (next_listed != listed.end() && next_listed->number == c.number) {
            input = next_listed->input;
            answer = next_listed->answer;
        } else {
            char padded[16];
            (void)std::snprintf(padded, sizeof padded, "%02d", c.number);
            input = std::string(padded) + ".in";
            answer = std::string(padded) + ".ans";
        }
        char from[24];
        if (c.input) {
            (void)std::snprintf(from, sizeof from, ".%d.in", c.number);
            run.step(from, input);
        }
        if (c.answer) {
            (void)std::snprintf(from, sizeof from, ".%d.out", c.number);
            run.step(from, answer);
        }
    }
    // Only once every case is back: the names file is the way back for the rest, and .info
    // still tells of them.
    if (!run.left) {
        if (own_info)
            run.remove(".info");
        if (names_file)
            run.remove(kNamesFile);
    }
    run.failed = finish_listing(options) || run.failed;
    return run.failed ? kExitFailed : kExitOk;
}
