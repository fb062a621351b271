// -o into a zip. The claim lists the zip there, which may hold an upload's entries alone. The
// plan asks the quick check of each entry against its source, and the CRC of those that pass:
// those are carried over as they are stored, the rest read and deflated. Every file of the
// upload is put in order, a carried entry and a deflated one alike waiting in one queue, so
// that the zip is written in order while the entries read are deflated on every core; memory
// stays bounded by how many, and how many bytes, wait.
#include "upload_zip.h"

#include "folder.h"
#include "info_file.h"
#include "process.h"
#include "upload_check.h"
#include "zip_archive.h"
#include "zip_deflater.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <limits>
#include <optional>

namespace {

// An entry is read whole and deflated beside others up to this size.
constexpr std::uint64_t kHeldWhole = 16 << 20;
// The most bytes read and waiting to be deflated or written.
constexpr std::uint64_t kMostWaitingBytes = 64 << 20;

bool is_upload_entry(const ZipEntry &entry)
{
    return dotted_number(entry.name) != 0 || entry.name == ".info";
}

// The CRC of the source of each of `files` that `wanted` says, nullopt for the rest.
std::vector<std::optional<std::uint32_t>> checksums_of(const std::vector<CaseFile> &files,
                                                      const std::vector<bool> &wanted)
{
    std::vector<std::optional<std::uint32_t>> crcs(files.size());
    std::vector<std::optional<std::uint32_t>> some;
    each_source_run(files, [&](std::size_t first, std::size_t last) {
        std::vector<std::string_view> paths;
        std::vector<std::size_t> at;
        for (std::size_t i = first; i < last; ++i)
            if (wanted[i]) {
                paths.push_back(files[i].source());
                at.push_back(i);
            }
        files[first].files()->checksums(paths, some);
        for (std::size_t k = 0; k < at.size(); ++k)
            crcs[at[k]] = some[k];
    });
    return crcs;
}

// An entry put and not yet written: carried over from the zip there, or given to the deflater.
struct Waiting {
    std::size_t at; ///< its place in the upload
    bool carried;
    std::int64_t modified;
};

class ZipSink final : public UploadSink {
  public:
    ZipSink(const char *out, const RunOptions &options)
        : out_(out), path_(tidy_path(out)), temp_(hidden_beside(path_, ".caseconv-temp")), options_(options)
    {
    }

    ~ZipSink() override
    {
        if (zip_)
            abandon();
    }

    ZipSink(const ZipSink &) = delete;
    ZipSink &operator=(const ZipSink &) = delete;

    // OUT: none yet, or a zip this tool made, of an upload's entries alone.
    void claim(const Package & /*package*/, RunOutcome &outcome) override
    {
        bool found = false;
        std::FILE *old = nullptr;
        FileStamp stamp;
        if (const char *reason = open_to_read(out_, found, old, stamp))
            return outcome.refuse(std::string("cannot replace ") + out_,
                                  reason + std::string(": nothing written"));
        if (found) {
            // Kept open: entries are carried over from it.
            old_zip_.emplace(old);
            if (const char *fault = old_zip_->list([&](ZipEntry &e) {
                    old_.push_back(std::move(e));
                    return true;
                }))
                return outcome.refuse(std::string("cannot replace ") + out_,
                                      fault + std::string(": nothing written"));
            if (!std::all_of(old_.begin(), old_.end(), is_upload_entry))
                return outcome.refuse(std::string(out_) + " holds files that are not an upload's",
                                      "nothing written; -o replaces only a zip it made");
        }
        std::FILE *file = nullptr;
        FolderId folder;
        // A dry run looks where the run would write, and says what the run would.
        const std::string beside = folder_of(path_);
        const char *reason = nullptr;
        if (!options_.dry_run)
            reason = create_to_write(temp_.c_str(), file);
        else if ((reason = folder_id(beside.c_str(), folder)) == nullptr)
            reason = preview_replace_file(beside.c_str());
        if (reason != nullptr)
            return outcome.refuse(std::string("cannot write ") + out_,
                                  reason + std::string(": nothing written"));
        if (!options_.dry_run) {
            zip_.emplace(file);
            // On one core the entries are deflated as they are read.
            const unsigned cores = usable_cores();
            deflater_.emplace(cores > 1 ? cores : 0);
            most_waiting_ = cores > 1 ? 2 * std::size_t{cores} : 0;
        }
    }

    // The entries of the zip there that are already their sources' are kept, carried over as
    // they are stored, never compressed again. With every entry kept and .info the same, the
    // zip is left as it is.
    std::vector<PlannedFile> plan(const Package &package) override
    {
        const std::vector<CaseFile> files = case_files(package);
        std::vector<bool> kept = entries_current(files);
        const std::size_t count = files.size() / 2;
        unchanged_ = old_.size() == files.size() + 1 &&
                     std::find(kept.begin(), kept.end(), false) == kept.end() &&
                     old_.back().name == ".info" &&
                     old_.back().size == info_text(static_cast<int>(count), "\r\n").size();
        // An entry is carried into a zip made anew only where its source's bytes are its own
        // too, as cases renumbered may meet files of the same size and time, and where its
        // data passes its CRC: the zip there may have been changed by hand.
        if (!unchanged_) {
            const std::vector<std::optional<std::uint32_t>> crcs = checksums_of(files, kept);
            for (std::size_t i = 0; i < files.size(); ++i)
                kept[i] = kept[i] && crcs[i] == old_[i].crc &&
                          old_zip_->read(old_[i], [](std::string_view) { return nullptr; }) ==
                              nullptr;
        }
        std::vector<PlannedFile> planned;
        for (std::size_t i = 0; i < files.size(); ++i)
            planned.push_back({files[i], !kept[i]});
        return planned;
    }

    void read_first(const std::vector<PlannedFile> &planned, RunOutcome &outcome) override
    {
        // A run reads each entry once, as it puts it in the new zip, which is renamed over OUT
        // only once all passed.
        if (options_.dry_run)
            (void)verify_planned(planned, outcome);
    }

    void put(const PlannedFile &planned, RunOutcome &outcome) override
    {
        if (unchanged_)
            return;
        const CaseFile &file = planned.file;
        if (!planned.copy) {
            if (options_.dry_run)
                return;
            waiting_.push_back({file.index(), true, old_[file.index()].modified});
            // Nothing deflated comes before it: it is written at once.
            if (deflater_->waiting() == 0)
                if (const char *why = write_before(std::numeric_limits<std::size_t>::max()))
                    give_up(std::string("cannot write ") + out_, why, outcome);
            return;
        }
        const std::string shown = copy_line(file, join_path(path_, file.dotted()));
        if (!options_.dry_run) {
            bool reading = false;
            const char *why = read_into_zip(file, reading);
            if (why == nullptr)
                why = write_while_many_wait();
            // A zip's entry is read here alone: one that fails refuses the run, as a damaged
            // zip is refused, and the zip there stays as it was.
            if (why != nullptr && reading && file.files()->is_archive()) {
                outcome.refuse(file.shown(), why + std::string(": nothing written"));
                return abandon();
            }
            if (why != nullptr)
                return give_up(reading ? shown : std::string("cannot write ") + out_, why, outcome);
        }
        if (listed())
            outcome.list(shown, options_);
    }

    // .info as a run on Windows writes it, wherever the zip is made: the same cases give the
    // same bytes. With nothing changed, the zip is left as it is, not written nor its time
    // changed; the temporary zip begun goes with the sink.
    void finish(int count, RunOutcome &outcome) override
    {
        if (unchanged_)
            return;
        if (!options_.dry_run) {
            const char *why = write_before(std::numeric_limits<std::size_t>::max());
            if (why == nullptr)
                why = zip_->add(".info", newest_, info_text(count, "\r\n"));
            if (why == nullptr)
                why = zip_->finish();
            zip_.reset();
            // Windows replaces no file that is open.
            old_zip_.reset();
            if (why == nullptr)
                why = rename_replacing(temp_.c_str(), out_);
            if (why != nullptr)
                return give_up(std::string("cannot write ") + out_, why, outcome);
        }
        if (listed())
            outcome.list(info_listed(join_path(path_, ".info"), count), options_);
    }

  private:
    bool listed() const { return options_.dry_run || options_.verbose; }

    // Which of `files` the zip there holds already by the quick check, each as the entry at
    // its place. Notes the newest time among their sources, .info's.
    std::vector<bool> entries_current(const std::vector<CaseFile> &files)
    {
        std::vector<bool> current(files.size());
        std::vector<std::optional<FileStamp>> stamps;
        each_source_run(files, [&](std::size_t first, std::size_t last) {
            std::vector<std::string_view> paths;
            for (std::size_t i = first; i < last; ++i)
                paths.push_back(files[i].source());
            files[first].files()->stamps(paths, stamps);
            for (std::size_t i = first; i < last; ++i) {
                const std::optional<FileStamp> &s = stamps[i - first];
                current[i] = copy_is_current(
                    entry_state(i < old_.size() ? &old_[i] : nullptr, files[i].dotted(), s));
                if (current[i])
                    newest_ = std::max(newest_, unix_seconds(*s));
            }
        });
        return current;
    }

    // Reads `file` whole, to be deflated on the cores with those around it; one too large to
    // be held is deflated as it is read, once all before it are written.
    const char *read_into_zip(const CaseFile &file, bool &reading)
    {
        const std::size_t at = file.index();
        const std::string name = file.dotted();
        std::string held;
        std::uint64_t declared = 0;
        std::int64_t modified = 0;
        bool streaming = false;
        const auto stream = [&]() -> const char * {
            streaming = true;
            const char *why = write_before(at);
            if (why == nullptr)
                why = zip_->begin(name.c_str(), modified, declared);
            if (why == nullptr)
                why = zip_->write(held);
            std::string().swap(held);
            return why;
        };
        const char *why = file.files()->read(
            file.source(),
            [&](std::uint64_t size, std::int64_t time) {
                newest_ = std::max(newest_, time);
                modified = time;
                declared = size;
                return size > kHeldWhole ? stream() : nullptr;
            },
            [&](std::string_view bytes) -> const char * {
                if (streaming)
                    return zip_->write(bytes);
                // A source that grows as it is read, or a zip's entry that lies.
                if (held.size() + bytes.size() > kHeldWhole) {
                    if (const char *failed = stream())
                        return failed;
                    return zip_->write(bytes);
                }
                held.append(bytes);
                return nullptr;
            },
            reading);
        if (why != nullptr)
            return why;
        if (streaming)
            return zip_->end();
        deflater_->give(std::move(held));
        waiting_.push_back({at, false, modified});
        return nullptr;
    }

    // Writes the oldest entries while too many, or too many bytes, wait to be deflated or
    // written: memory stays bounded.
    const char *write_while_many_wait()
    {
        while (deflater_->waiting() > most_waiting_ ||
               deflater_->waiting_bytes() > kMostWaitingBytes)
            if (const char *why = write_next())
                return why;
        return nullptr;
    }

    // Writes the entries waiting whose place in the upload is before `end`, in order.
    const char *write_before(std::size_t end)
    {
        while (!waiting_.empty() && waiting_.front().at < end)
            if (const char *why = write_next())
                return why;
        return nullptr;
    }

    // Writes the first entry waiting: carried over from the zip there, or deflated.
    const char *write_next()
    {
        const Waiting next = waiting_.front();
        waiting_.pop_front();
        const std::string name = dotted_name(static_cast<int>(next.at / 2) + 1, next.at % 2 == 0);
        if (next.carried) {
            const ZipEntry &entry = old_[next.at];
            return zip_->add_deflated(
                name.c_str(), entry,
                [&](const std::function<const char *(std::string_view)> &write) {
                    return old_zip_->read_stored(entry, write);
                });
        }
        const Deflated deflated = deflater_->take();
        if (deflated.fault != nullptr)
            return deflated.fault;
        ZipEntry entry;
        entry.size = deflated.size;
        entry.crc = deflated.crc;
        entry.attributes = deflated.attributes;
        entry.modified = next.modified;
        return zip_->add_deflated(
            name.c_str(), entry,
            [&](const std::function<const char *(std::string_view)> &write) {
                return write(deflated.data);
            });
    }

    // Whatever fails, the zip that was there stays as it was.
    void abandon()
    {
        deflater_.reset();
        zip_.reset();
        old_zip_.reset();
        (void)remove_file(temp_.c_str());
    }

    void give_up(const std::string &what, const char *why, RunOutcome &outcome)
    {
        outcome.refuse(what, why + std::string(": nothing written"), kExitFailed);
        abandon();
    }

    const char *out_;
    std::string path_;
    std::string temp_; ///< ".upload.zip.caseconv-temp": the zip is made there, a cut run's removed
    const RunOptions &options_;
    std::optional<ZipWriter> zip_;
    std::int64_t newest_ = 0;
    std::vector<ZipEntry> old_; ///< the entries of the zip there
    std::optional<ZipReader> old_zip_;
    std::deque<Waiting> waiting_; ///< put, in order, and not yet written
    std::optional<ZipDeflater> deflater_;
    std::size_t most_waiting_ = 0;
    bool unchanged_ = false;
};

} // namespace

std::unique_ptr<UploadSink> zip_sink(const char *out, const RunOptions &options)
{
    return std::make_unique<ZipSink>(out, options);
}
