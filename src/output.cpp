#include "output.h"
#include "output_zip.h"

#include "case_listing.h"
#include "folder.h"
#include "names_file.h"
#include "package_files.h"
#include "package_layout.h"
#include "natural_order.h"
#include "process.h"
#include "rename_noreplace.h"
#include "stdout_file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <array>
#include <optional>
#include <thread>
#include <unordered_set>
#include <utility>

namespace {

/// Where a copy is made first, in OUT, before it is flushed and renamed to its dotted name
/// (".caseconv-copy.1.in" for ".1.in"), so that a dotted name always holds a whole copy.
constexpr std::string_view kCopyPrefix = ".caseconv-copy";
/// Copies flushed to the disk at once: one flush costs about what one file's does.
constexpr std::size_t kBatch = 1024;

struct Walk {
    std::vector<std::string> roots; ///< each folder given, its links resolved
    const PackageFiles *files = &disk_files(); ///< those of the folder given that is walked
    bool skip_out = false;
    FolderId out_id;
    NameOrder order = NameOrder::natural;
    std::vector<UploadCase> cases;
    std::string first_file; ///< the first file met, for a walk that finds no case
    std::string no_answers; ///< a folder of numbered tests none of which has its answer yet
    /// What is left out, and why: told once OUT is known to be usable, so that a refused OUT
    /// gets its one line only.
    std::vector<std::pair<std::string, std::string>> left_out;

    // Whether `full` lies inside one of the folders given.
    bool inside(const std::string &full) const
    {
        return std::any_of(roots.begin(), roots.end(),
                           [&](const std::string &root) { return lies_inside(full, root); });
    }

    // The file to read for the case file `path`: itself, or where it is a link, the file it
    // leads to, if that lies inside the folders given. Empty, reported, where it is neither.
    std::string source(const std::string &path, bool link)
    {
        if (!link)
            return path;
        std::string full;
        if (const char *reason = files->resolve(path, full))
            left_out.emplace_back(path, reason + std::string(": case left out"));
        else if (!files->archive() && !inside(full))
            left_out.emplace_back(path, "leads outside the folders given: case left out");
        else
            return full;
        return {};
    }

    void note_first_file(const std::string &path, const std::vector<FolderEntry> &entries)
    {
        if (!first_file.empty())
            return;
        const FolderEntry *first = nullptr;
        for (const FolderEntry &e : entries)
            if (e.kind != EntryKind::folder && e.name.front() != '.' &&
                (first == nullptr || natural_less(e.name, first->name)))
                first = &e;
        if (first != nullptr)
            first_file = join_path(path, first->name);
    }

    // Takes the cases `found` among the files of `inputs` (listed as `input_entries`), their
    // answers in `answers`, and what was left out of them.
    void take(const FolderCases &found, const std::string &inputs,
              const std::vector<FolderEntry> &input_entries, const std::string &answers,
              const std::vector<FolderEntry> &answer_entries)
    {
        const auto links_of = [](const std::vector<FolderEntry> &entries) {
            std::unordered_set<std::string_view> links;
            for (const FolderEntry &e : entries)
                if (e.kind == EntryKind::link)
                    links.insert(e.name);
            return links;
        };
        const std::unordered_set<std::string_view> input_links = links_of(input_entries);
        const std::unordered_set<std::string_view> answer_links =
            &answer_entries == &input_entries ? input_links : links_of(answer_entries);
        std::transform(found.left.begin(), found.left.end(), std::back_inserter(left_out),
                       [&](const LeftAlone &file) {
                           return std::pair(join_path(inputs, file.name), file.why + ": left out");
                       });
        for (const NamedCase &c : found.cases) {
            UploadCase copy{{0, join_path(inputs, c.input), join_path(answers, c.answer)}, {}, {}, files};
            copy.input = source(copy.shown.input, input_links.contains(c.input));
            if (copy.input.empty())
                continue;
            copy.answer = source(copy.shown.answer, answer_links.contains(c.answer));
            if (copy.answer.empty())
                continue;
            cases.push_back(std::move(copy));
        }
    }

    // Takes the cases of the folder `path` and those below it, by their names. In a cases
    // folder (`in_cases`) the folders of a package's validator data are passed over. Returns
    // nullptr, or why `path` itself cannot be listed; a subfolder that cannot is left out.
    const char *folder(const std::string &path, bool in_cases)
    {
        std::vector<FolderEntry> entries;
        if (const char *reason = files->list(entries, path))
            return reason;
        note_first_file(path, entries);
        std::vector<std::string> subfolders;
        for (const FolderEntry &e : entries)
            if (e.kind == EntryKind::folder && e.name.front() != '.' &&
                !(in_cases && holds_no_cases(e.name)))
                subfolders.push_back(e.name);
        take(find_cases(entries, {order, true}), path, entries, path, entries);
        std::sort(subfolders.begin(), subfolders.end(),
                  [&](const std::string &a, const std::string &b) { return name_less(order, a, b); });
        for (const std::string &name : subfolders) {
            const std::string below = join_path(path, name);
            FolderId id;
            if (skip_out && !files->archive() && folder_id(below.c_str(), id) == nullptr &&
                id == out_id)
                continue;
            if (const char *reason = folder(below, in_cases || is_cases_folder_name(name)))
                left_out.emplace_back("cannot list " + below, reason);
        }
        return nullptr;
    }

    // Takes the numbered tests of the folder `path`, listed as `entries`. Returns whether
    // none has an answer, as in a package whose answers are yet to be made.
    bool numbered(const std::string &path, const std::vector<FolderEntry> &entries)
    {
        note_first_file(path, entries);
        const FolderCases found = find_numbered_tests(entries);
        if (!found.left.empty() && !holds_numbered_answers(entries))
            return true;
        take(found, path, entries, path, entries);
        return false;
    }

    // Takes the cases of the package rooted at `path`, read by its `layout`. Returns nullptr,
    // or why a folder of it cannot be listed.
    const char *package(const std::string &path, const PackageLayout &layout)
    {
        const std::string inputs = join_path(path, tidy_path(layout.cases_folder));
        std::vector<FolderEntry> entries;
        if (layout.pairing == Pairing::by_name) {
            for (const char *f : layout.upload_folders) {
                const std::string below = join_path(path, tidy_path(f == nullptr ? "" : f));
                if (f == nullptr || !files->is_folder(below))
                    continue;
                if (const char *reason = folder(below, true))
                    return reason;
            }
        } else if (const char *reason = files->list(entries, inputs)) {
            return reason;
        } else if (layout.pairing == Pairing::by_number) {
            no_answers = numbered(inputs, entries) ? inputs : no_answers;
        } else {
            const std::string answers = join_path(path, tidy_path(layout.answers_folder));
            std::vector<FolderEntry> answer_entries;
            if (const char *why = files->list(answer_entries, answers))
                return why;
            note_first_file(inputs, entries);
            take(find_side_by_side(entries, answer_entries, answers, order), inputs, entries,
                 answers, answer_entries);
        }
        return nullptr;
    }

    // Takes the cases of the folder given as `path`, whose full path is `full`, read by what
    // it holds, in `from`. Returns nullptr, or why it cannot be listed.
    const char *given(const std::string &path, const std::string &full, const PackageFiles &from)
    {
        files = &from;
        std::vector<FolderEntry> entries;
        if (const char *reason = files->list(entries, path))
            return reason;
        if (const PackageLayout *layout = package_root(entries))
            return package(path, *layout);
        if (holds_numbered_tests(entries)) {
            (void)numbered(path, entries);
            return nullptr;
        }
        return folder(path, in_cases_folder(full));
    }
};

// Whether `name` is one that a run of -o leaves in OUT, or a cut one leaves.
bool is_own_output(const std::string &name)
{
    return dotted_number(name) != 0 || name == ".info" || name == kNamesFile ||
           name == kNamesTemp || name.starts_with(kCopyPrefix);
}

struct PendingCopy {
    std::string temp;
    std::string target;
    std::string shown;     ///< the copy as listed: "copy FROM TARGET"
    bool replaces = false; ///< an older copy is there under the dotted name
};

// A copy OUT needs: of the input or the answer of a case.
struct NeededCopy {
    const UploadCase *of;
    bool input;
    bool replaces; ///< an older copy is there under the dotted name
};

// Flushes a batch of copies to the disk, then gives each its dotted name: in place of an older
// copy at once, or never replacing anything. Returns whether something failed, which was
// reported.
bool finish_batch(const char *out, std::vector<PendingCopy> &batch, const RunOptions &options)
{
    bool failed = false;
    if (batch.empty())
        return false;
    if (const char *reason = sync_folder(out)) {
        report_error(std::string("cannot flush the copies in ") + out, reason);
        failed = true;
    }
    for (const PendingCopy &p : batch) {
        RenameResult result{Outcome::renamed, nullptr};
        if (!p.replaces) {
            result = rename_noreplace(p.temp.c_str(), p.target.c_str());
        } else if (const char *reason = rename_replacing(p.temp.c_str(), p.target.c_str())) {
            result = {Outcome::failed, reason};
        }
        if (result.outcome != Outcome::renamed)
            (void)remove_file(p.temp.c_str());
        failed = report_step(p.shown, result, options) || failed;
    }
    batch.clear();
    return failed;
}

// What an existing OUT holds, by name.
struct OutFiles {
    std::vector<unsigned char> dotted; ///< for N: 1 where .N.in is there, 2 .N.out, 3 both
    /// As `dotted`, for the copies made from the very files that case N now has.
    std::vector<unsigned char> same_source;
    bool info = false;
    bool names = false;
    std::vector<std::string> temps;   ///< what a cut run left under a temporary name
    std::vector<std::string> surplus; ///< the copies of cases that are gone

    static bool marked(const std::vector<unsigned char> &marks, int number, bool input)
    {
        return static_cast<std::size_t>(number) < marks.size() &&
               (marks[static_cast<std::size_t>(number)] & (input ? 1 : 2)) != 0;
    }
    bool has(int number, bool input) const { return marked(dotted, number, input); }
};

// The stamp of each of `paths`, nullopt where it has none: those of one folder, side by side
// in `paths` as a walk gives them, are looked at together.
std::vector<std::optional<FileStamp>> stamps_of(const std::vector<std::string_view> &paths)
{
    std::vector<std::optional<FileStamp>> stamps;
    stamps.reserve(paths.size());
    std::vector<std::string_view> names;
    std::vector<std::optional<FileStamp>> some;
    for (std::size_t first = 0; first < paths.size();) {
        const std::size_t cut = paths[first].find_last_of(kPathSeparators);
        const std::string_view folder =
            cut == std::string_view::npos ? std::string_view() : paths[first].substr(0, cut + 1);
        names.clear();
        std::size_t last = first;
        for (; last < paths.size() && paths[last].size() > folder.size() &&
               paths[last].substr(0, folder.size()) == folder &&
               paths[last].find_first_of(kPathSeparators, folder.size()) == std::string_view::npos;
             ++last)
            names.push_back(paths[last].substr(folder.size()));
        stamp_files(std::string(folder), names, some);
        stamps.insert(stamps.end(), some.begin(), some.end());
        first = last;
    }
    return stamps;
}

// The copies OUT needs for `cases`, where it holds `held`: a file it lacks, or holds that is
// not its source's (a regular file of the same size and modification time, made from the
// very file).
std::vector<NeededCopy> copies_needed(const char *out, const std::vector<UploadCase> &cases,
                                      const OutFiles &held)
{
    // The copies to look at, as (case, input) pairs, with the names of both sides.
    std::vector<std::pair<const UploadCase *, bool>> looked_at;
    std::vector<std::string> dotted;
    std::vector<std::string_view> targets;
    std::vector<std::string_view> sources;
    for (const UploadCase &c : cases) {
        for (const bool input : {true, false}) {
            if (!OutFiles::marked(held.same_source, c.shown.number, input))
                continue;
            looked_at.emplace_back(&c, input);
            dotted.push_back(dotted_name(c.shown.number, input));
            sources.emplace_back(input ? c.input : c.answer);
        }
    }
    targets.assign(dotted.begin(), dotted.end());
    // Both sides are looked at, as rsync looks at them, at once: on the two sides of a large
    // package the looks are nearly all of a refresh's time.
    std::vector<std::optional<FileStamp>> source_stamps;
    std::thread other([&] { source_stamps = stamps_of(sources); });
    std::vector<std::optional<FileStamp>> target_stamps;
    stamp_files(out, targets, target_stamps);
    other.join();
    std::vector<bool> up_to_date(2 * cases.size() + 2);
    for (std::size_t i = 0; i < looked_at.size(); ++i) {
        const auto &[c, input] = looked_at[i];
        up_to_date[2 * static_cast<std::size_t>(c->shown.number) + (input ? 0 : 1)] =
            target_stamps[i] && source_stamps[i] && *target_stamps[i] == *source_stamps[i];
    }

    std::vector<NeededCopy> needed;
    for (const UploadCase &c : cases)
        for (const bool input : {true, false})
            if (!up_to_date[2 * static_cast<std::size_t>(c.shown.number) + (input ? 0 : 1)])
                needed.push_back({&c, input, held.has(c.shown.number, input)});
    return needed;
}

// Makes the copies `needed`, in that order. Returns whether something failed.
bool copy_cases(const char *out, const std::vector<NeededCopy> &needed, const RunOptions &options)
{
    bool failed = false;
    std::vector<PendingCopy> batch;
    for (const NeededCopy &n : needed) {
        const bool input = n.input;
        const UploadCase *c = n.of;
        const std::string name = dotted_name(c->shown.number, input);
        std::string temp(kCopyPrefix);
        PendingCopy p{join_path(out, temp.append(name)), join_path(out, name), {}, n.replaces};
        p.shown = "copy " + (input ? c->shown.input : c->shown.answer) + " " + p.target;
        if (options.dry_run) {
            failed = report_step(p.shown, {Outcome::renames, nullptr}, options) || failed;
            continue;
        }
        const std::string &from = input ? c->input : c->answer;
        if (const char *reason = c->files->copy_to_temp(from, p.temp.c_str())) {
            report_error(p.shown, reason);
            failed = true;
            continue;
        }
        batch.push_back(std::move(p));
        if (batch.size() == kBatch)
            failed = finish_batch(out, batch, options) || failed;
    }
    return finish_batch(out, batch, options) || failed;
}

// The names file's line that tells which folders an OUT was made from, as paths from OUT
// itself: the same folders however they were typed, and from wherever.
std::string folders_line(const std::string &out_full, const std::vector<std::string> &roots)
{
    std::string line = "# folders, from OUT:";
    for (const std::string &root : roots) {
        const std::string path = relative_path(out_full, root);
        line.append("\t").append(fits_on_a_line(path) ? path : "?");
    }
    return line;
}

// The names file's line that tells where the run was started, as a path from OUT: its cases'
// paths are from there.
std::string started_line(const std::string &out_full)
{
    std::string here;
    (void)resolve_path(".", here);
    const std::string path = relative_path(out_full, here);
    return "# run in, from OUT:\t" + (fits_on_a_line(path) ? path : std::string("?"));
}

// Where each case of the names file `text` was copied from, as paths from OUT, by number: the
// input, then the answer. Empty where the file does not say.
std::vector<std::array<std::string, 2>> sources_from_out(std::string_view text)
{
    std::vector<std::array<std::string, 2>> sources;
    constexpr std::string_view kStarted = "# run in, from OUT:\t";
    std::string started;
    bool known = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with(kStarted)) {
            started = line.substr(kStarted.size());
            known = true;
            continue;
        }
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab == std::string_view::npos ? tab : tab + 1);
        const int n = tab == std::string_view::npos ? 0 : read_case_number(line.substr(0, tab));
        if (!known || n == 0 || tab2 == std::string_view::npos)
            continue;
        if (sources.size() <= static_cast<std::size_t>(n))
            sources.resize(static_cast<std::size_t>(n) + 1);
        sources[static_cast<std::size_t>(n)] = {
            lexical_path(join_path(started, line.substr(tab + 1, tab2 - tab - 1))),
            lexical_path(join_path(started, line.substr(tab2 + 1)))};
    }
    return sources;
}

// The full path OUT has, or would have once made.
std::string full_path_of(const char *out, bool exists)
{
    std::string full;
    if (exists)
        return resolve_path(out, full) == nullptr ? full : std::string(out);
    std::string path = tidy_path(out);
    const std::size_t cut = path.find_last_of(kPathSeparators);
    const std::string parent = cut == std::string::npos ? "." : path.substr(0, cut + 1);
    if (resolve_path(parent.c_str(), full) != nullptr)
        return path;
    return join_path(full, cut == std::string::npos ? path : path.substr(cut + 1));
}

// The second line of the names file `text`; empty where it has none.
std::string_view second_line(std::string_view text)
{
    const std::size_t first = text.find('\n');
    if (first == std::string_view::npos)
        return {};
    text.remove_prefix(first + 1);
    return text.substr(0, text.find_first_of("\r\n"));
}

// Whether the .info at `path` holds what a run over `count` cases writes.
bool info_holds(const std::string &path, int count)
{
    bool found = false;
    std::string text;
    return read_own_file(path.c_str(), found, text) == nullptr && found &&
           text == std::to_string(count) + kLineEnd + "1000" + kLineEnd;
}

} // namespace

int run_output(const char *out, const std::vector<const char *> &folders,
               const RunOptions &options)
{
    const bool dry_run = options.dry_run;
    Walk walk;
    // As the names file shows them: "./t/" is "t".
    std::vector<std::string> given(folders.size());
    std::transform(folders.begin(), folders.end(), given.begin(), tidy_path);
    if (given.empty())
        given.emplace_back();
    // Every folder is resolved before any is walked, for a link in one to lead into another;
    // the walk writes nothing, so a folder that cannot be entered stops the run untouched.
    const auto cannot_enter = [](const std::string &f, const char *reason) {
        report_error("cannot enter " + (f.empty() ? std::string(".") : f), reason);
        return kExitUsage;
    };
    for (const std::string &f : given) {
        std::string full;
        if (const char *reason = resolve_path(f.empty() ? "." : f.c_str(), full))
            return cannot_enter(f, reason);
        walk.roots.push_back(full);
    }
    walk.skip_out = folder_id(out, walk.out_id) == nullptr;
    walk.order = options.order;
    // A zip given is read as the folder it holds, for as long as the run lasts.
    std::vector<std::unique_ptr<PackageFiles>> zips;
    for (std::size_t i = 0; i < given.size(); ++i) {
        std::string root = given[i];
        const PackageFiles *files = &disk_files();
        // A folder named like a zip is walked as a folder.
        std::unique_ptr<PackageFiles> zip;
        const char *fault = is_zip_name(given[i]) ? open_zip_package(given[i], walk.roots[i], zip,
                                                                    root, walk.left_out)
                                                  : kNotRegularFile;
        if (fault == nullptr) {
            zips.push_back(std::move(zip));
            files = zips.back().get();
        } else if (std::string_view(fault) != kNotRegularFile) {
            report_error("cannot read " + given[i], fault + std::string(": nothing written"));
            return kExitUsage;
        }
        // A zip's folder at its top counts as a folder of that name, where it is "data".
        const std::string full = walk.roots[i] + root.substr(given[i].size());
        const char *reason = walk.given(root, full, *files);
        if (reason != nullptr)
            return cannot_enter(given[i], reason);
    }
    if (!walk.no_answers.empty()) {
        report_error(walk.no_answers + " holds tests without their answers N.a",
                     "a standard package holds none: download the full package, or run its "
                     "doall.sh; nothing written");
        (void)finish_listing(options);
        return kExitFailed;
    }
    if (walk.cases.empty()) {
        for (const auto &[what, why] : walk.left_out)
            report_error(what, why);
        report_error("no case to copy",
                     "-o reads NAME.in with NAME.ans, .out or .sol; N with N.a; input/ with "
                     "output/, in/ with out/, test_in/ with test_out/" +
                         (walk.first_file.empty() ? std::string()
                                                  : "; " + walk.first_file + " is none of them") +
                         ": nothing written");
        (void)finish_listing(options);
        return kExitFailed;
    }

    std::vector<NamedCase> numbered;
    numbered.reserve(walk.cases.size());
    for (UploadCase &c : walk.cases) {
        c.shown.number = static_cast<int>(numbered.size()) + 1;
        numbered.push_back(c.shown);
    }
    // A damaged zip is found before anything is written: its entries are read once through.
    for (const UploadCase &c : walk.cases) {
        if (!c.files->archive())
            continue;
        for (const bool input : {true, false}) {
            bool reading = false;
            const char *fault = c.files->read(
                input ? c.input : c.answer, [](std::uint64_t, std::int64_t) { return nullptr; },
                [](std::string_view) { return nullptr; }, reading);
            if (fault != nullptr) {
                report_error(input ? c.shown.input : c.shown.answer,
                             fault + std::string(": nothing written"));
                return kExitUsage;
            }
        }
    }
    if (is_zip_name(out))
        return write_zip_upload(out, walk.cases, walk.left_out, options);

    // OUT: made, empty, or one this same command made, to be brought up to date.
    bool existed = false;
    if (const char *reason = dry_run ? preview_make_folder(out, existed) : make_folder(out, existed)) {
        report_error(std::string("cannot make ") + out, reason);
        return kExitUsage;
    }
    const int count = static_cast<int>(numbered.size());
    std::string names = format_names({}, numbered, kLineEnd);
    const std::string out_full = full_path_of(out, existed);
    const std::string started = started_line(out_full);
    names.insert(names.find(kLineEnd) + std::string_view(kLineEnd).size(),
                 folders_line(out_full, walk.roots) + kLineEnd + started + kLineEnd);

    OutFiles held;
    std::string kept;
    if (existed) {
        std::vector<FolderEntry> entries;
        if (const char *reason = list_folder(entries, out)) {
            report_error(std::string("cannot list ") + out, reason);
            return kExitUsage;
        }
        bool ours = true;
        bool temps_only = true; // as a run cut before its names file was in place leaves it
        held.dotted.resize(static_cast<std::size_t>(count) + 1);
        for (const FolderEntry &e : entries) {
            ours = ours && is_own_output(e.name) && e.kind == EntryKind::file;
            const bool temp = e.name == kNamesTemp || e.name.starts_with(kCopyPrefix);
            temps_only = temps_only && temp;
            if (temp)
                held.temps.push_back(e.name);
            held.info = held.info || e.name == ".info";
            held.names = held.names || e.name == kNamesFile;
            const int n = dotted_number(e.name);
            if (n > count)
                held.surplus.push_back(e.name);
            else if (n > 0)
                held.dotted[static_cast<std::size_t>(n)] |= e.name.ends_with(".in") ? 1 : 2;
        }
        bool found = false;
        const std::string names_path = join_path(out, kNamesFile);
        const bool readable = read_own_file(names_path.c_str(), found, kept) == nullptr && found;
        // Without its names file, an OUT holds only what a run cut before writing it left.
        const bool named = readable && second_line(kept) == second_line(names);
        if (ours && found && !named) {
            report_error(std::string(out) + " holds the cases of other folders",
                         std::string("nothing copied; remove ") + out + ", or name another OUT");
            return kExitUsage;
        }
        if (!ours || (!named && !temps_only)) {
            report_error(std::string(out) + " holds files that are not these cases'",
                         "nothing copied; -o takes an empty folder, or one it made");
            return kExitUsage;
        }
    }

    for (const auto &[what, why] : walk.left_out)
        report_error(what, why);
    bool failed = !walk.left_out.empty();
    // A copy is compared with its source only where it was made from that very file: a case
    // renumbered since holds another's copy, of the same size and time it may be.
    const std::vector<std::array<std::string, 2>> copied_from = sources_from_out(kept);
    const std::string here = started.substr(started.find('\t') + 1);
    held.same_source = held.dotted;
    for (std::size_t n = 1; n < held.same_source.size(); ++n) {
        const NamedCase &now = walk.cases[n - 1].shown;
        for (const bool input : {true, false}) {
            const std::string &shown = input ? now.input : now.answer;
            if (n >= copied_from.size() ||
                copied_from[n][input ? 0 : 1] != lexical_path(join_path(here, shown)))
                held.same_source[n] &= input ? 2 : 1;
        }
    }
    const std::vector<NeededCopy> needed = copies_needed(out, walk.cases, held);
    std::vector<std::string> &surplus = held.surplus;
    std::sort(surplus.begin(), surplus.end(), [](const std::string &a, const std::string &b) {
        return natural_less(a, b);
    });
    const bool renamed_cases = kept != names;
    const bool changes = !needed.empty() || !surplus.empty();
    // Written before the first change, so that a cut run is finished by the same command.
    if (renamed_cases) {
        const std::string path = join_path(out, kNamesFile);
        const char *reason =
            dry_run ? nullptr
                    : replace_file(path.c_str(), join_path(out, kNamesTemp).c_str(), names);
        if (reason != nullptr) {
            report_error("cannot write " + path, reason + std::string(": nothing copied"));
            return kExitFailed;
        }
        if (dry_run || options.verbose) {
            char line[80];
            (void)std::snprintf(line, sizeof line, ": cases 1 to %d", count);
            failed = list_line("write " + path + line, options) || failed;
        }
    }
    // An OUT with .info is whole: it goes while the copies change, and comes back last. The
    // names file alone, where the same folders were typed otherwise, is no change of theirs.
    const std::string info_path = join_path(out, ".info");
    if (changes && held.info && !dry_run) {
        if (const char *reason = remove_file(info_path.c_str())) {
            report_error("cannot remove " + info_path, reason + std::string(": nothing copied"));
            return kExitFailed;
        }
        held.info = false;
    }
    failed = copy_cases(out, needed, options) || failed;
    for (const std::string &name : surplus) {
        const std::string path = join_path(out, name);
        const char *reason = dry_run ? nullptr : remove_file(path.c_str());
        if (reason != nullptr) {
            report_error("cannot remove " + path, reason);
            failed = true;
        } else if (dry_run || options.verbose) {
            failed = list_line("remove " + path, options) || failed;
        }
    }
    // What a cut run left under a temporary name that no copy took this time.
    for (const std::string &name : held.temps)
        if (!dry_run && name.starts_with(kCopyPrefix))
            (void)remove_file(join_path(out, name).c_str());

    // .info last: a folder with it is whole. It is written in OUT as the other runs write it
    // in theirs; a dry run with no OUT yet has none to look at.
    if (!changes && held.info && info_holds(info_path, count)) {
        // Nothing changed: nothing to say.
    } else if (dry_run && !existed) {
        failed = list_line("write .info: " + std::to_string(count) + ", 1000", options) || failed;
    } else if (const char *reason = enter_folder(out)) {
        report_error(std::string("cannot enter ") + out, reason);
        failed = true;
    } else {
        failed = finish_with_info(count, options) || failed;
    }
    failed = finish_listing(options) || failed;
    return failed ? kExitFailed : kExitOk;
}
