#include "all_cases.h"

#include "case_listing.h"
#include "folder.h"
#include "names_file.h"
#include "natural_order.h"
#include "package_formats.h"
#include "package_hints.h"
#include "process.h"
#include "rename_noreplace.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

struct AllRun {
    const RunOptions &options;
    bool failed = false;

    // `listed`: the names file listed the case before this run.
    void rename_case(const NamedCase &c, bool listed)
    {
        char in_to[24];
        char ans_to[24];
        (void)std::snprintf(in_to, sizeof in_to, ".%d.in", c.number);
        (void)std::snprintf(ans_to, sizeof ans_to, ".%d.out", c.number);
        step(c, c.input, in_to, listed);
        step(c, c.answer, ans_to, listed);
    }

    void step(const NamedCase &c, const std::string &from, const char *to, bool listed)
    {
        const RenameResult result =
            options.dry_run ? preview_rename(from.c_str(), to) : rename_noreplace(from.c_str(), to);
        // A listed name that is back beside its converted file is a new file under an old
        // name: replacing the case is the user's call, by way of --restore.
        if (listed && result.outcome == Outcome::taken) {
            report_error("ren " + from + " " + to,
                         "case " + std::to_string(c.number) + " already holds " + from +
                             ": left as it is; caseconv --restore first, then --all, replaces it");
            failed = true;
            return;
        }
        // The line is made only where there may be one to print.
        if (result.reason != nullptr || result.outcome == Outcome::renames ||
            (options.verbose && result.outcome == Outcome::renamed))
            failed = report_step("ren " + from + " " + to, result, options) || failed;
    }
};

// What each case file about to be renamed becomes: ".N.in" or ".N.out".
using Renames = std::unordered_map<std::string_view, std::string>;

Renames renames_of(const std::vector<NamedCase> &listed, const std::vector<NamedCase> &added)
{
    Renames becomes;
    for (const std::vector<NamedCase> *cases : {&listed, &added}) {
        for (const NamedCase &c : *cases) {
            char dotted[24];
            (void)std::snprintf(dotted, sizeof dotted, ".%d.in", c.number);
            becomes[c.input] = dotted;
            (void)std::snprintf(dotted, sizeof dotted, ".%d.out", c.number);
            becomes[c.answer] = dotted;
        }
    }
    return becomes;
}

/// The way out that every line about a link names.
constexpr const char *kLinkWayOut = "caseconv -o OUT copies the cases instead";

// What the file that the link `path` leads to becomes, where that is a case file of the folder
// `here` about to be renamed, and the file's full path in `target`; nullptr otherwise.
const std::string *renamed_by_link(const std::string &path, const std::string &here,
                                   const Renames &becomes, std::string &target)
{
    if (resolve_path(path.c_str(), target) != nullptr || !lies_inside(target, here))
        return nullptr;
    const auto found = becomes.find(std::string_view(target).substr(here.size() + 1));
    return found == becomes.end() ? nullptr : &found->second;
}

// A symbolic link of the folder that leads to a case file about to be renamed will lead
// nowhere after the run; -o copies the cases and leaves the links as they are.
void tell_of_links(const std::vector<FolderEntry> &entries, const std::string &here,
                   const Renames &becomes)
{
    for (const FolderEntry &e : entries) {
        std::string target;
        const std::string *dotted = nullptr;
        if (e.kind == EntryKind::link &&
            (dotted = renamed_by_link(e.name, here, becomes, target)) != nullptr)
            report_error(e.name, "leads to " + target.substr(here.size() + 1) + ", which becomes " +
                                     *dotted + ": the link will lead nowhere; " + kLinkWayOut);
    }
}

// The full path `full` as the user can type it where they started the tool: from there where
// it lies below, whole otherwise.
std::string shown(const std::string &full, const RunOptions &options)
{
    if (full == options.started_in)
        return ".";
    return lies_inside(full, options.started_in) ? full.substr(options.started_in.size() + 1)
                                                 : full;
}

// A link elsewhere in the package that leads to a file about to be renamed.
struct PackageLink {
    std::string path;
    std::string target;
    const std::string *dotted; ///< what the target becomes
};

// Adds to `found` the links of `folder` and of the folders below it, its own first, each in
// natural order, that lead to a file of `here` about to be renamed. Those of `here` itself are
// left to tell_of_links.
void find_links(const std::string &folder, const std::string &here, const Renames &becomes,
                std::vector<PackageLink> &found)
{
    std::vector<FolderEntry> entries;
    if (list_folder(entries, folder.c_str()) != nullptr)
        return;
    std::sort(entries.begin(), entries.end(), [](const FolderEntry &a, const FolderEntry &b) {
        return natural_less(a.name, b.name);
    });
    for (const FolderEntry &e : entries) {
        if (e.kind != EntryKind::link || folder == here)
            continue;
        PackageLink link{join_path(folder, e.name), {}, nullptr};
        link.dotted = renamed_by_link(link.path, here, becomes, link.target);
        if (link.dotted != nullptr)
            found.push_back(std::move(link));
    }
    for (const FolderEntry &e : entries)
        if (e.kind == EntryKind::folder && e.name.front() != '.')
            find_links(join_path(folder, e.name), here, becomes, found);
}

// Links past which one line counts them all.
constexpr std::size_t kLinksTold = 10;

// The cases of a problem package's groups are reused through links (../group1/001.in), which
// the renames here leave leading nowhere: the links of the package's cases folder, outside
// this folder, that lead to a file about to be renamed are told. No link to a folder is
// followed, and nothing outside the cases folder is looked at.
void tell_of_package_links(const std::string &here, const Renames &becomes,
                           const RunOptions &options)
{
    std::string cases_folder = here;
    while (package_of_cases_folder(cases_folder) == nullptr) {
        const std::size_t cut = cases_folder.find_last_of(kPathSeparators);
        if (cut == std::string::npos || cut == 0 || cut + 1 == cases_folder.size())
            return;
        cases_folder.resize(cut);
    }
    std::vector<PackageLink> found;
    find_links(cases_folder, here, becomes, found);
    if (found.size() > kLinksTold) {
        report_error(std::to_string(found.size()) + " links in " + shown(cases_folder, options) +
                         ", the first " + shown(found.front().path, options),
                     std::string("lead to cases renamed here: they will lead nowhere; ") +
                         kLinkWayOut);
        return;
    }
    for (const PackageLink &link : found)
        report_error(shown(link.path, options), "leads to " + shown(link.target, options) +
                                                    ", which becomes " + *link.dotted +
                                                    ": the link will lead nowhere; " + kLinkWayOut);
}

} // namespace

int run_all(const RunOptions &options)
{
    const bool dry_run = options.dry_run;
    std::vector<FolderEntry> entries;
    if (const char *reason = list_folder(entries)) {
        report_error(std::string("cannot list ") + current_folder(), reason);
        return kExitUsage;
    }
    std::vector<NamedCase> listed;
    if (!read_names_file(listed))
        return kExitUsage;

    FolderCases here = find_cases(entries, {options.order, false});
    std::unordered_set<std::string_view> kept;
    for (const NamedCase &c : listed) {
        kept.insert(c.input);
        kept.insert(c.answer);
    }
    // What an earlier run listed is finished from its list; the rest is new.
    std::erase_if(here.cases, [&](const NamedCase &c) {
        return kept.contains(c.input) || kept.contains(c.answer);
    });
    std::vector<NamedCase> &added = here.cases;
    int highest = std::max(here.highest_dotted, listed.empty() ? 0 : listed.back().number);
    if (added.size() > static_cast<std::size_t>(INT_MAX - highest)) {
        report_error("no case number is left after " + std::to_string(highest), "nothing renamed");
        return kExitUsage;
    }
    for (NamedCase &c : added)
        c.number = ++highest;

    AllRun run{options};
    for (const LeftAlone &file : here.left) {
        // Half a listed case is a rename still to finish, not a file without its pair.
        if (kept.contains(file.name))
            continue;
        report_error(file.name, file.why + ": left as it is");
        run.failed = true;
    }
    if (highest == 0) {
        const std::string below = where_cases_are(entries, options.folder);
        report_error(std::string(current_folder()) + " holds no cases",
                     ".info not written" + (below.empty() ? "" : "; " + below));
        (void)finish_listing(options);
        return kExitFailed;
    }
    if (std::string full; resolve_path(".", full) == nullptr) {
        const Renames becomes = renames_of(listed, added);
        tell_of_links(entries, full, becomes);
        tell_of_package_links(full, becomes, options);
    }
    for (const NamedCase &c : listed)
        run.rename_case(c, true);
    if (!added.empty()) {
        const char *reason =
            dry_run ? preview_replace_file()
                    : replace_file(kNamesFile, kNamesTemp, format_names(listed, added, kLineEnd));
        if (reason != nullptr) {
            report_error(std::string("cannot write ") + kNamesFile,
                         reason + std::string(": cases left as they are"));
            (void)finish_listing(options);
            return kExitFailed;
        }
        if (dry_run || options.verbose) {
            char line[80];
            (void)std::snprintf(line, sizeof line, "write %s: cases %d to %d", kNamesFile,
                                added.front().number, added.back().number);
            run.failed = list_line(line, options) || run.failed;
        }
        for (const NamedCase &c : added)
            run.rename_case(c, false);
    }
    run.failed = finish_with_info(highest, options) || run.failed;
    run.failed = finish_listing(options) || run.failed;
    return run.failed ? kExitFailed : kExitOk;
}
