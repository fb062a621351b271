#include "folder_walk.h"

#include "case_listing.h"
#include "package_formats.h"
#include "run_common.h"

#include <algorithm>

namespace {

// A folder met on the walk down, whose subfolders are walked in turn.
struct Below {
    std::size_t path_size; ///< of its path, the start of each subfolder's
    bool in_cases;
    std::vector<std::string> subfolders;
    std::size_t next = 0;
    /// Where a folder's cases and subfolders go in one order: its cases yet to take, and its
    /// listing.
    FolderCases cases = {};
    std::vector<FolderEntry> entries = {};
    std::size_t next_case = 0;
};

// Takes the cases of `at`, the folder `path`, not taken yet that come before its subfolder
// `until` (each of them, where it is empty): a case's NAME and a subfolder's name with "/"
// after it, byte by byte, as a path of the folder's would sort.
void take_before(ReaderContext &context, Below &at, const std::string &path, std::string_view until)
{
    FolderCases some;
    if (at.next_case == 0)
        some.left = std::move(at.cases.left);
    const std::string bound = std::string(until) + "/";
    for (; at.next_case < at.cases.cases.size(); ++at.next_case) {
        NamedCase &c = at.cases.cases[at.next_case];
        const std::string_view name = std::string_view(c.input).substr(0, c.input.size() - 3);
        if (!until.empty() && name >= bound)
            break;
        some.cases.push_back(std::move(c));
    }
    if (!some.cases.empty() || !some.left.empty())
        context.take(some, path, at.entries, path, at.entries);
}

// The cases of a folder listed as `entries`: NAME.in with its answer, or NAME.in.N with its
// own (`numbered`). Where it holds both kinds, the kind of more cases is taken and each case of
// the other is left out, told: two sets of cases are never one upload in silence.
FolderCases cases_of(const std::vector<FolderEntry> &entries, NameOrder order, bool &numbered)
{
    FolderCases by_name = find_cases(entries, {order, true});
    numbered = holds_numbered_names(entries);
    if (!numbered)
        return by_name;
    FolderCases by_number = find_numbered_names(entries);
    numbered = by_number.cases.size() > by_name.cases.size();
    const auto tell = [](FolderCases &taken, const FolderCases &other, const char *why) {
        for (const NamedCase &c : other.cases)
            taken.left.push_back({c.input, why});
    };
    if (!numbered) {
        tell(by_name, by_number, "named NAME.in.N beside more cases named NAME.in");
        return by_name;
    }
    tell(by_number, by_name, "named NAME.in beside more cases named NAME.in.N");
    return by_number;
}

// The kind of case the first folder of a walk with cases holds, and the folders below that hold
// the other: a package's cases in two layouts, as the same cases again in an older one, are
// never one upload in silence.
struct Kinds {
    int first = -1; ///< 1 for NAME.in.N, 0 for NAME.in, -1 before any
    std::size_t first_cases = 0;
    std::vector<std::string> others;
    std::size_t other_cases = 0;

    // Whether the cases of `path`, `numbered` or not, are of the kind the walk takes.
    bool taken(const std::string &path, bool numbered, std::size_t cases)
    {
        if (cases == 0)
            return true;
        if (first == -1)
            first = numbered ? 1 : 0;
        if ((first == 1) == numbered) {
            first_cases += cases;
            return true;
        }
        others.push_back(path);
        other_cases += cases;
        return false;
    }

    void tell(ReaderContext &context) const
    {
        if (others.empty())
            return;
        const char *theirs = first == 1 ? "NAME.in" : "NAME.in.N";
        const char *ours = first == 1 ? "NAME.in.N" : "NAME.in";
        std::string what = others.front();
        if (others.size() > 1)
            what += " and " + std::to_string(others.size() - 1) +
                    (others.size() == 2 ? " more folder" : " more folders");
        context.leave_out(what, (others.size() == 1 ? "holds " : "hold ") +
                                    cases_text(other_cases) + " named " + theirs +
                                    ", another layout than the " + std::to_string(first_cases) +
                                    " named " + ours + " taken: left out; name " +
                                    (others.size() == 1 ? "its folder" : "their folders") +
                                    " alone to upload them");
    }
};

// Takes the cases of the folder `path`, listed as `entries` or listed now, and notes its
// subfolders in `below` to be walked. Where the order interleaves them, its cases are noted
// too, to be taken among its subfolders. Returns nullptr, or why it cannot be listed.
const char *one_folder(ReaderContext &context, const std::string &path, bool in_cases,
                       std::vector<Below> &below, Kinds &kinds,
                       std::vector<FolderEntry> &&listed = {})
{
    std::vector<FolderEntry> entries = std::move(listed);
    if (entries.empty())
        if (const char *reason = context.files().list(entries, path))
            return reason;
    context.note_first_file(path, entries);
    std::vector<std::string> subfolders;
    for (const FolderEntry &e : entries)
        if (e.kind == EntryKind::folder && e.name.front() != '.' &&
            !(in_cases && holds_no_cases(e.name)))
            subfolders.push_back(e.name);
    const NameOrder order = context.order();
    std::sort(subfolders.begin(), subfolders.end(),
              [&](const std::string &a, const std::string &b) { return name_less(order, a, b); });
    bool numbered = false;
    FolderCases found = cases_of(entries, order, numbered);
    if (!kinds.taken(path, numbered, found.cases.size()))
        found.cases.clear();
    if (!context.interleaved() || numbered || subfolders.empty()) {
        context.take(found, path, entries, path, entries);
        found = {};
        entries.clear();
    }
    below.push_back(
        {path.size(), in_cases, std::move(subfolders), 0, std::move(found), std::move(entries)});
    return nullptr;
}

} // namespace

void walk_by_names(ReaderContext &context, const std::string &top, bool in_cases,
                   std::vector<FolderEntry> &&listed)
{
    std::vector<Below> below;
    Kinds kinds;
    if (const char *reason = one_folder(context, top, in_cases, below, kinds, std::move(listed)))
        return context.cannot_list(reason);
    std::string path = top;
    while (!below.empty()) {
        Below &at = below.back();
        path.resize(at.path_size);
        if (at.next == at.subfolders.size()) {
            take_before(context, at, path, {});
            below.pop_back();
            continue;
        }
        const std::string name = at.subfolders[at.next++];
        take_before(context, at, path, name);
        path = join_path(path, name);
        const bool cases = at.in_cases || is_cases_folder_name(name);
        if (context.is_out(path))
            continue;
        if (const char *reason = one_folder(context, path, cases, below, kinds))
            context.leave_out("cannot list " + path, reason);
    }
    kinds.tell(context);
}
