#include "upload_folder.h"

#include "every_core.h"
#include "file_copy.h"
#include "folder.h"
#include "info_file.h"
#include "names_file.h"
#include "process.h"
#include "rename_noreplace.h"
#include "upload_check.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <thread>
#include <utility>

namespace {

/// Copies flushed to the disk at once: one flush costs about what one file's does.
constexpr std::size_t kBatch = 1024;

struct PendingCopy {
    const PackageFiles *files; ///< where its source is read
    std::string source;
    std::string temp;
    std::string target;
    std::string shown;     ///< the copy as listed: "copy FROM TARGET"
    bool replaces = false; ///< an older copy is there under the dotted name
    bool made = false;     ///< its temporary file is made already, by read_first
};

// Whether the .info at `path` holds what a run over `count` cases writes.
bool info_holds(const std::string &path, int count)
{
    bool found = false;
    std::string text;
    return read_own_file(path.c_str(), found, text) == nullptr && found &&
           text == info_text(count, kLineEnd);
}

// Stamps the copies in the folder `out` whose source is the very file the case now has, and
// their sources: both sides at once, as rsync looks at them, for on a large package the looks
// are nearly all of a refresh's time.
void look_at_both_sides(const char *out, const std::vector<CaseFile> &files,
                        std::vector<CopyState> &states)
{
    std::vector<std::size_t> looked_at;
    std::vector<std::string> dotted;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (states[i].held && states[i].same_source) {
            looked_at.push_back(i);
            dotted.push_back(files[i].dotted());
        }
    }
    std::vector<std::optional<FileStamp>> sources(looked_at.size());
    std::thread other([&] {
        // Those of one source at a time, in the order the walk gave them.
        std::vector<std::string_view> paths;
        std::vector<std::optional<FileStamp>> some;
        for (std::size_t first = 0; first < looked_at.size();) {
            const PackageFiles *source = files[looked_at[first]].files();
            std::size_t last = first;
            paths.clear();
            for (; last < looked_at.size() && files[looked_at[last]].files() == source;
                 ++last)
                paths.push_back(files[looked_at[last]].source());
            source->stamps(paths, some);
            std::copy(some.begin(), some.end(),
                      sources.begin() + static_cast<std::ptrdiff_t>(first));
            first = last;
        }
    });
    const std::vector<std::string_view> targets(dotted.begin(), dotted.end());
    std::vector<std::optional<FileStamp>> copies(targets.size());
    look_in_parts(targets.size(), [&](std::size_t first, std::size_t end) {
        const auto at = [](std::size_t i) { return static_cast<std::ptrdiff_t>(i); };
        std::vector<std::optional<FileStamp>> some;
        stamp_files(out, {targets.begin() + at(first), targets.begin() + at(end)}, some);
        std::copy(some.begin(), some.end(), copies.begin() + at(first));
    });
    other.join();
    for (std::size_t k = 0; k < looked_at.size(); ++k) {
        states[looked_at[k]].copy = copies[k];
        states[looked_at[k]].source = sources[k];
    }
}

} // namespace

UploadNames upload_names(const Package &package, const std::string &out_full)
{
    UploadNames names;
    std::vector<NamedCase> numbered;
    std::transform(package.cases.begin(), package.cases.end(), std::back_inserter(numbered),
                   [](const UploadCase &c) { return c.shown; });
    std::vector<std::string> folders(package.roots.size());
    std::transform(package.roots.begin(), package.roots.end(), folders.begin(),
                   [&](const std::string &root) { return relative_path(out_full, root); });
    std::string here;
    (void)resolve_path(".", here);
    names.origin = upload_origin(folders, relative_path(out_full, here));
    names.text = format_upload_names(names.origin, numbered, kLineEnd);
    names.sources.assign(1, {});
    std::transform(numbered.begin(), numbered.end(), std::back_inserter(names.sources),
                   [&](const NamedCase &c) {
                       return std::array{path_from_out(names.origin.started, c.input, out_full),
                                         path_from_out(names.origin.started, c.answer, out_full)};
                   });
    return names;
}

namespace {

class FolderSink final : public UploadSink {
  public:
    FolderSink(const char *out, const RunOptions &options) : out_(out), options_(options) {}

    void claim(const Package &package, RunOutcome &outcome) override
    {
        if (const char *reason = options_.dry_run ? preview_make_folder(out_, existed_)
                                                  : make_folder(out_, existed_)) {
            outcome.refuse(std::string("cannot make ") + out_, reason);
            return;
        }
        out_full_ = full_path_of(out_, existed_);
        UploadNames names = upload_names(package, out_full_);
        origin_ = std::move(names.origin);
        sources_ = std::move(names.sources);
        names_ = std::move(names.text);
        count_ = static_cast<int>(package.cases.size());
        held_ = held_files({}, count_);
        if (existed_)
            claim_existing(outcome);
    }

    std::vector<PlannedFile> plan(const Package &package) override
    {
        const std::vector<CaseFile> files = case_files(package);
        std::vector<CopyState> states(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            const CaseFile &f = files[i];
            const auto n = static_cast<std::size_t>(f.of->shown.number);
            states[i].held = held_.has(f.of->shown.number, f.input);
            states[i].same_source =
                n < copied_from_.size() && copied_from_[n][f.input ? 0 : 1] == sources_[n][f.input ? 0 : 1];
        }
        look_at_both_sides(out_, files, states);
        std::vector<PlannedFile> planned;
        std::transform(files.begin(), files.end(), std::back_inserter(planned),
                       [](const CaseFile &f) { return PlannedFile{f, false}; });
        const std::vector<std::size_t> stale = copies_to_make(states);
        for (const std::size_t i : stale)
            planned[i].copy = true;
        changes_ = !stale.empty() || !held_.surplus.empty();
        return planned;
    }

    void begin(RunOutcome &outcome) override
    {
        // Written before the first change, so that a cut run is finished by the same command.
        if (kept_ != names_) {
            const std::string path = join_path(out_, kNamesFile);
            const char *reason =
                options_.dry_run
                    ? nullptr
                    : replace_file(path.c_str(), join_path(out_, kNamesTemp).c_str(), names_);
            if (reason != nullptr) {
                outcome.refuse("cannot write " + path, reason + std::string(": nothing copied"),
                               kExitFailed);
                return;
            }
            if (options_.dry_run || options_.verbose)
                outcome.list("write " + path + ": cases 1 to " + std::to_string(count_), options_);
        }
        // An OUT with .info is whole: it goes while the copies change, and comes back last.
        // The names file alone, where the same folders were typed otherwise, is no change of
        // theirs.
        if (changes_ && held_.info && !options_.dry_run) {
            const std::string info_path = join_path(out_, ".info");
            if (const char *reason = remove_file(info_path.c_str())) {
                outcome.refuse("cannot remove " + info_path,
                               reason + std::string(": nothing copied"), kExitFailed);
                return;
            }
            held_.info = false;
        }
    }

    void read_first(const std::vector<PlannedFile> &planned, RunOutcome &outcome) override
    {
        if (options_.dry_run) {
            (void)verify_planned(planned, outcome);
            return;
        }
        // A case's paths are held once for each: memory grows with the cases, a few hundred
        // bytes a file.
        std::vector<PendingCopy> copies;
        std::vector<const CaseFile *> files;
        made_first_.assign(planned.size(), false);
        for (const PlannedFile &p : planned)
            if (p.copy && p.file.files()->is_archive()) {
                copies.push_back(pending(p.file, false));
                files.push_back(&p.file);
            }
        const char *fault = nullptr;
        std::string failed;
        each_source(copies, [&](auto first, auto last, const std::vector<const char *> &why) {
            for (std::size_t i = 0; first != last; ++first, ++i) {
                if (why[i] == nullptr) {
                    made_first_[files[static_cast<std::size_t>(first - copies.begin())]->index()] = true;
                } else if (fault == nullptr) {
                    fault = why[i];
                    failed = files[static_cast<std::size_t>(first - copies.begin())]->shown();
                }
            }
        });
        if (fault == nullptr)
            return;
        // Nothing of OUT is left changed: the copies made go, and an OUT this run made.
        for (std::size_t i = 0; i < copies.size(); ++i)
            if (made_first_[files[i]->index()])
                (void)remove_file(copies[i].temp.c_str());
        made_first_.clear();
        if (!existed_)
            (void)remove_empty_folder(out_);
        outcome.refuse(failed, fault + std::string(": nothing written"));
    }

    void put(const PlannedFile &planned, RunOutcome &outcome) override
    {
        if (!planned.copy)
            return;
        PendingCopy p = pending(planned.file, true);
        p.made = planned.file.index() < made_first_.size() && made_first_[planned.file.index()];
        if (options_.dry_run) {
            if (report_step(p.shown, {Outcome::renames, nullptr}, options_))
                outcome.failed();
            return;
        }
        batch_.push_back(std::move(p));
        if (batch_.size() == kBatch)
            finish_batch(outcome);
    }

    void finish(int count, RunOutcome &outcome) override
    {
        finish_batch(outcome);
        for (const std::string &name : held_.surplus) {
            const std::string path = join_path(out_, name);
            const char *reason = options_.dry_run ? nullptr : remove_file(path.c_str());
            if (reason != nullptr)
                outcome.fail("cannot remove " + path, reason);
            else if (options_.dry_run || options_.verbose)
                outcome.list("remove " + path, options_);
        }
        // What a cut run left under a temporary name that no copy took this time.
        for (const std::string &name : held_.temps)
            if (!options_.dry_run && name.starts_with(kCopyPrefix))
                (void)remove_file(join_path(out_, name).c_str());
        write_info(count, outcome);
    }

  private:
    // OUT is there: it may hold only what a run of this same command left; where not, it is
    // refused.
    void claim_existing(RunOutcome &outcome)
    {
        std::vector<FolderEntry> entries;
        if (const char *reason = list_folder(entries, out_)) {
            outcome.refuse(std::string("cannot list ") + out_, reason);
            return;
        }
        held_ = held_files(entries, count_);
        bool found = false;
        const std::string names_path = join_path(out_, kNamesFile);
        // This command's names file holds a line of two paths of at most 4,096 bytes each for
        // every case, and a few lines more: one far larger is none this tool wrote, and is
        // never read whole.
        const std::uint64_t most = (static_cast<std::uint64_t>(count_) + 16) * 8400 + names_.size();
        const char *reason = read_own_file(names_path.c_str(), found, kept_, most);
        if (reason != nullptr && std::string_view(reason) == kLargerThanAsked)
            return outcome.refuse(std::string(out_) + " holds files that are not these cases",
                                  "nothing copied; -o takes an empty folder, or one it made");
        const bool readable = reason == nullptr && found;
        UploadOrigin kept_origin;
        // One case past this run's, for an upload of more cases to be told from this one.
        (void)parse_upload_names(kept_, count_ + 1, out_full_, kept_origin, copied_from_);
        // Without its names file, an OUT holds only what a run cut before writing it left.
        // With it, OUT is this command's where it was made from the same FOLDERs, or from the
        // very files this run copies, in the same order, however the FOLDERs were named.
        const bool named =
            readable && (kept_origin.folders == origin_.folders || copied_from_ == sources_);
        if (held_.ours && found && !named)
            outcome.refuse(std::string(out_) + " holds the cases of other folders",
                           std::string("nothing copied; remove ") + out_ + ", or name another OUT");
        else if (!held_.ours || (!named && !held_.temps_only))
            outcome.refuse(std::string(out_) + " holds files that are not these cases",
                           "nothing copied; -o takes an empty folder, or one it made");
    }

    // The copy of `file` to make, under its temporary name, then its dotted one; its line where
    // it is `listed`.
    PendingCopy pending(const CaseFile &file, bool listed) const
    {
        const std::string name = file.dotted();
        PendingCopy p{file.files(),
                      file.source(),
                      join_path(out_, std::string(kCopyPrefix).append(name)),
                      join_path(out_, name),
                      {},
                      held_.has(file.of->shown.number, file.input)};
        if (listed)
            p.shown = copy_line(file, p.target);
        return p;
    }

    // Makes the temporary files of `copies` not made yet, those of one source at a time, and
    // gives each run of them, with the reason each failed, to `done`.
    template <typename Done> static void each_source(std::vector<PendingCopy> &copies, const Done &done)
    {
        std::vector<std::string_view> from;
        std::vector<std::string> temps;
        std::vector<const char *> reasons;
        for (auto first = copies.begin(); first != copies.end();) {
            const auto last = std::find_if(first, copies.end(), [&](const PendingCopy &p) {
                return p.files != first->files || p.made != first->made;
            });
            from.clear();
            temps.clear();
            for (auto p = first; p != last; ++p) {
                from.emplace_back(p->source);
                temps.push_back(p->temp);
            }
            if (first->made)
                reasons.assign(from.size(), nullptr);
            else
                first->files->copy_to_temps(from, temps, reasons);
            done(first, last, reasons);
            first = last;
        }
    }

    // Makes the batch's copies under their temporary names; a copy that fails is told, and
    // leaves the batch.
    void copy_batch(RunOutcome &outcome)
    {
        std::vector<PendingCopy> made;
        each_source(batch_, [&](auto first, auto last, const std::vector<const char *> &reasons) {
            for (std::size_t i = 0; first != last; ++first, ++i) {
                if (reasons[i] == nullptr) {
                    made.push_back(std::move(*first));
                    continue;
                }
                outcome.fail(first->shown, reasons[i]);
                incomplete_ = true;
            }
        });
        batch_ = std::move(made);
    }

    // Makes the batch's copies, flushes them to the disk, then gives each its dotted name: in
    // place of an older copy at once, or never replacing anything.
    void finish_batch(RunOutcome &outcome)
    {
        copy_batch(outcome);
        if (batch_.empty())
            return;
        if (const char *reason = sync_folder(out_))
            outcome.fail(std::string("cannot flush the copies in ") + out_, reason);
        for (const PendingCopy &p : batch_) {
            RenameResult result{Outcome::renamed, nullptr};
            if (!p.replaces) {
                result = rename_noreplace(p.temp.c_str(), p.target.c_str());
            } else if (const char *reason = rename_replacing(p.temp.c_str(), p.target.c_str())) {
                result = {Outcome::failed, reason};
            }
            if (result.outcome != Outcome::renamed) {
                (void)remove_file(p.temp.c_str());
                incomplete_ = true;
            }
            if (report_step(p.shown, result, options_))
                outcome.failed();
        }
        batch_.clear();
    }

    // .info last, and only on a whole upload: a folder with it is whole. It holds what the
    // other runs write in theirs, and is written as the copies are, anew and renamed into
    // place: an .info there is never opened, for it may be another file's name too. A dry run
    // with no OUT yet has none to look at.
    void write_info(int count, RunOutcome &outcome)
    {
        if (incomplete_) {
            outcome.fail(std::string(out_) + " is not whole",
                         ".info not written; once the cause is gone, the same command makes it whole");
            return;
        }
        const std::string path = join_path(out_, ".info");
        if (!changes_ && held_.info && info_holds(path, count))
            return; // nothing changed: nothing to say
        const char *reason = nullptr;
        if (!options_.dry_run)
            reason = replace_file(path.c_str(), join_path(out_, std::string(kCopyPrefix) + ".info").c_str(),
                                  info_text(count, kLineEnd));
        else if (existed_ && (reason = enter_folder(out_)) == nullptr)
            reason = preview_replace_file();
        if (reason != nullptr)
            outcome.fail("cannot write " + path, reason);
        else if (options_.dry_run || options_.verbose)
            outcome.list(info_listed(".info", count), options_);
    }

    const char *out_;
    const RunOptions &options_;
    bool existed_ = false;
    bool changes_ = false;
    bool incomplete_ = false; ///< a copy failed: OUT lacks it, and gets no .info
    int count_ = 0;
    UploadOrigin origin_;
    std::string out_full_; ///< OUT's full path, or the one it will have once made
    std::string names_;    ///< the names file this run writes
    std::string kept_;  ///< the one OUT holds
    HeldFiles held_;
    std::vector<std::array<std::string, 2>> copied_from_;
    /// The files this run copies, by number (none at 0), as copied_from_ holds them.
    std::vector<std::array<std::string, 2>> sources_;
    std::vector<PendingCopy> batch_;
    std::vector<bool> made_first_; ///< by a file's place in the upload: read_first made its copy
};

} // namespace

std::unique_ptr<UploadSink> folder_sink(const char *out, const RunOptions &options)
{
    return std::make_unique<FolderSink>(out, options);
}
