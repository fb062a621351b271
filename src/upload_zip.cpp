#include "upload_zip.h"

#include "folder.h"
#include "info_file.h"
#include "process.h"
#include "zip_archive.h"
#include "zip_deflater.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// ".upload.zip.caseconv-temp" beside "upload.zip": the zip is made there, and a cut run's is
// removed by the next.
std::string temp_beside(const std::string &out)
{
    const std::size_t cut = out.find_last_of(kPathSeparators);
    const std::size_t name = cut == std::string::npos ? 0 : cut + 1;
    return out.substr(0, name) + "." + out.substr(name) + ".caseconv-temp";
}

// An entry is read whole and deflated beside others up to this size.
constexpr std::uint64_t kHeldWhole = 16 << 20;
// The most bytes read and waiting to be deflated or written.
constexpr std::uint64_t kMostWaitingBytes = 64 << 20;

bool is_upload_entry(const ZipEntry &entry)
{
    return dotted_number(entry.name) != 0 || entry.name == ".info";
}

class ZipSink final : public UploadSink {
  public:
    ZipSink(const char *out, const RunOptions &options)
        : out_(out), path_(tidy_path(out)), temp_(temp_beside(path_)), options_(options)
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
    bool claim(const Package & /*package*/) override
    {
        bool found = false;
        std::FILE *old = nullptr;
        FileStamp stamp;
        const auto refuse = [](const std::string &what, const std::string &why) {
            report_error(what, why);
            return false;
        };
        if (const char *reason = open_to_read(out_, found, old, stamp))
            return refuse(std::string("cannot replace ") + out_,
                          reason + std::string(": nothing written"));
        if (found) {
            // Kept open: entries are carried over from it.
            old_zip_.emplace(old);
            if (const char *fault = old_zip_->list([&](ZipEntry &e) {
                    old_.push_back(std::move(e));
                    return true;
                }))
                return refuse(std::string("cannot replace ") + out_,
                              fault + std::string(": nothing written"));
            if (!std::all_of(old_.begin(), old_.end(), is_upload_entry))
                return refuse(std::string(out_) + " holds files that are not an upload's",
                              "nothing written; -o replaces only a zip it made");
        }
        std::FILE *file = nullptr;
        FolderId folder;
        const char *reason = options_.dry_run ? folder_id(folder_of(path_).c_str(), folder)
                                              : create_to_write(temp_.c_str(), file);
        if (reason != nullptr)
            return refuse(std::string("cannot write ") + out_,
                          reason + std::string(": nothing written"));
        if (!options_.dry_run) {
            zip_.emplace(file);
            // On one core the entries are deflated as they are read.
            const unsigned cores = usable_cores();
            deflater_.emplace(cores > 1 ? cores : 0);
            most_waiting_ = cores > 1 ? 2 * std::size_t{cores} : 0;
        }
        return true;
    }

    // The entries whose data is new: those of the zip there that are already their sources'
    // are carried over as they are stored, never compressed again.
    std::vector<CaseFile> plan(const Package &package) override
    {
        files_ = case_files(package);
        modified_.assign(files_.size(), 0);
        carried_ = entries_held();
        const int count = static_cast<int>(files_.size() / 2);
        unchanged_ = old_.size() == files_.size() + 1 &&
                     std::find(carried_.begin(), carried_.end(), false) == carried_.end() &&
                     old_.back().name == ".info" &&
                     old_.back().size == info_text(count, "\r\n").size();
        std::vector<CaseFile> needed;
        if (unchanged_)
            return needed;
        // An entry is carried into a zip made anew only where its source's bytes are its own
        // too, as cases renumbered may meet files of the same size and time, and where its
        // data passes its CRC: the zip there may have been changed by hand.
        const std::vector<std::optional<std::uint32_t>> crcs = checksums_of_held();
        for (std::size_t i = 0; i < files_.size(); ++i) {
            carried_[i] = carried_[i] && crcs[i] == old_[i].crc &&
                          old_zip_->read(old_[i], [](std::string_view) { return nullptr; }) == nullptr;
            if (!carried_[i])
                needed.push_back(files_[i]);
        }
        return needed;
    }

    Step begin() override { return Step::ok; }

    Step put(const CaseFile &file) override
    {
        const std::size_t at = queue_up_to(file);
        const std::string shown = copy_line(file, join_path(path_, file.dotted()));
        if (!options_.dry_run) {
            bool reading = false;
            const char *why = read_into_zip(file, at, reading);
            if (why == nullptr)
                why = write_while_many_wait();
            if (why != nullptr)
                return give_up(reading ? shown : std::string("cannot write ") + out_, why);
        }
        return listed() && list_line(shown, options_) ? Step::failed : Step::ok;
    }

    // .info as a run on Windows writes it, wherever the zip is made: the same cases give the
    // same bytes.
    // With nothing changed, the zip is left as it is, not written nor its time changed; the
    // temporary zip begun goes with the sink.
    Step finish(int count) override
    {
        if (unchanged_)
            return Step::ok;
        next_ = files_.size();
        if (!options_.dry_run) {
            const char *why = write_before(files_.size());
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
                return give_up(std::string("cannot write ") + out_, why);
        }
        return listed() && list_line(info_listed(join_path(path_, ".info"), count), options_)
                   ? Step::failed
                   : Step::ok;
    }

  private:
    bool listed() const { return options_.dry_run || options_.verbose; }

    // Calls `each` with the bounds, first and past the last, of each run of files_ read from
    // one source: those are looked at together.
    void each_source_run(const std::function<void(std::size_t, std::size_t)> &each) const
    {
        for (std::size_t first = 0; first < files_.size();) {
            std::size_t last = first + 1;
            while (last < files_.size() && files_[last].of->files == files_[first].of->files)
                ++last;
            each(first, last);
            first = last;
        }
    }

    // Which of files_ the zip there holds already, each as the entry of its name, deflated,
    // whose size and time (to the zip's two seconds) are its source's: the quick check a
    // folder OUT makes. Notes the newest time among them, .info's.
    std::vector<bool> entries_held()
    {
        std::vector<bool> held(files_.size());
        std::vector<std::optional<FileStamp>> stamps;
        each_source_run([&](std::size_t first, std::size_t last) {
            std::vector<std::string_view> paths;
            for (std::size_t i = first; i < last; ++i)
                paths.push_back(files_[i].source());
            files_[first].of->files->stamps(paths, stamps);
            for (std::size_t i = first; i < last; ++i) {
                const std::optional<FileStamp> &s = stamps[i - first];
                held[i] = s && i < old_.size() && old_[i].name == files_[i].dotted() &&
                          old_[i].method == 8 && old_[i].size == s->size &&
                          old_[i].modified == zip_time(unix_seconds(*s));
                if (held[i])
                    newest_ = std::max(newest_, unix_seconds(*s));
            }
        });
        return held;
    }

    // The CRC of the source of each of files_ that passed the quick check, nullopt for the
    // rest.
    std::vector<std::optional<std::uint32_t>> checksums_of_held() const
    {
        std::vector<std::optional<std::uint32_t>> crcs(files_.size());
        std::vector<std::optional<std::uint32_t>> some;
        each_source_run([&](std::size_t first, std::size_t last) {
            std::vector<std::string_view> paths;
            std::vector<std::size_t> at;
            for (std::size_t i = first; i < last; ++i)
                if (carried_[i]) {
                    paths.push_back(files_[i].source());
                    at.push_back(i);
                }
            files_[first].of->files->checksums(paths, some);
            for (std::size_t k = 0; k < at.size(); ++k)
                crcs[at[k]] = some[k];
        });
        return crcs;
    }

    // The place of `file` in the upload; those before it not yet put are carried over.
    std::size_t queue_up_to(const CaseFile &file)
    {
        while (next_ < files_.size() &&
               !(files_[next_].of == file.of && files_[next_].input == file.input))
            ++next_;
        return next_++;
    }

    // Reads `file`, the upload's `at`, whole, to be deflated on the cores with those around
    // it; one too large to be held is deflated as it is read, once all before it are written.
    const char *read_into_zip(const CaseFile &file, std::size_t at, bool &reading)
    {
        const std::string name = file.dotted();
        std::string held;
        std::uint64_t declared = 0;
        bool streaming = false;
        const auto stream = [&]() -> const char * {
            streaming = true;
            const char *why = write_before(at);
            if (why == nullptr)
                why = zip_->begin(name.c_str(), modified_[at], declared);
            if (why == nullptr)
                why = zip_->write(held);
            std::string().swap(held);
            return why;
        };
        const char *why = file.of->files->read(
            file.source(),
            [&](std::uint64_t size, std::int64_t modified) {
                newest_ = std::max(newest_, modified);
                modified_[at] = modified;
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
        if (streaming) {
            written_ = at + 1;
            return zip_->end();
        }
        deflater_->give(std::move(held));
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

    // Writes the entries of the upload before its `end`, in order.
    const char *write_before(std::size_t end)
    {
        while (written_ < end)
            if (const char *why = write_next())
                return why;
        return nullptr;
    }

    // Writes the first entry not yet written: carried over from the zip there, or deflated.
    const char *write_next()
    {
        const std::size_t at = written_++;
        const std::string name = files_[at].dotted();
        if (carried_[at]) {
            const ZipEntry &entry = old_[at];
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
        entry.modified = modified_[at];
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

    Step give_up(const std::string &what, const char *why)
    {
        report_error(what, why + std::string(": nothing written"));
        abandon();
        return Step::given_up;
    }

    const char *out_;
    std::string path_;
    std::string temp_;
    const RunOptions &options_;
    std::optional<ZipWriter> zip_;
    std::int64_t newest_ = 0;
    std::vector<ZipEntry> old_; ///< the entries of the zip there
    std::optional<ZipReader> old_zip_;
    std::vector<CaseFile> files_; ///< every file of the upload, in its order
    std::vector<bool> carried_;   ///< which of files_ the zip there holds already
    std::vector<std::int64_t> modified_; ///< the time of each of files_ read
    std::size_t next_ = 0;               ///< the first of files_ not yet put
    std::size_t written_ = 0;            ///< the first of files_ not yet in the zip
    std::optional<ZipDeflater> deflater_;
    std::size_t most_waiting_ = 0;
    bool unchanged_ = false;
};

} // namespace

std::unique_ptr<UploadSink> zip_sink(const char *out, const RunOptions &options)
{
    return std::make_unique<ZipSink>(out, options);
}
