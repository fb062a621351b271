#include "upload_zip.h"

#include "folder.h"
#include "info_file.h"
#include "zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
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
        if (!options_.dry_run)
            zip_.emplace(file);
        return true;
    }

    // The entries whose data is new: those of the zip there that are already their sources'
    // are carried over as they are stored, never compressed again.
    std::vector<CaseFile> plan(const Package &package) override
    {
        files_ = case_files(package);
        carried_ = entries_held(files_);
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
        for (std::size_t i = 0; i < files_.size(); ++i) {
            carried_[i] = carried_[i] && holds_bytes_of(files_[i], old_[i]) &&
                          old_zip_->read(old_[i], [](std::string_view) { return nullptr; }) == nullptr;
            if (!carried_[i])
                needed.push_back(files_[i]);
        }
        return needed;
    }

    Step begin() override { return Step::ok; }

    Step put(const CaseFile &file) override
    {
        if (const Step carried = carry_up_to(&file); carried != Step::ok)
            return carried;
        const std::string name = file.dotted();
        const std::string shown = copy_line(file, join_path(path_, name));
        if (!options_.dry_run) {
            bool reading = false;
            const char *why = file.of->files->read(
                file.source(),
                [&](std::uint64_t size, std::int64_t modified) {
                    newest_ = std::max(newest_, modified);
                    return zip_->begin(name.c_str(), modified, size);
                },
                [&](std::string_view bytes) { return zip_->write(bytes); }, reading);
            if (why == nullptr)
                why = zip_->end();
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
        if (const Step carried = carry_up_to(nullptr); carried != Step::ok)
            return carried;
        if (!options_.dry_run) {
            const char *why = zip_->add(".info", newest_, info_text(count, "\r\n"));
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

    // Which of `files` the zip there holds already, each as the entry of its name, deflated,
    // whose size and time (to the zip's two seconds) are its source's: the quick check a
    // folder OUT makes. Notes the newest time among them, .info's.
    std::vector<bool> entries_held(const std::vector<CaseFile> &files)
    {
        std::vector<bool> held(files.size());
        std::vector<std::optional<FileStamp>> stamps;
        for (std::size_t first = 0; first < files.size();) {
            // Those of one source are looked at together.
            std::size_t last = first;
            std::vector<std::string_view> paths;
            for (; last < files.size() && files[last].of->files == files[first].of->files; ++last)
                paths.push_back(files[last].source());
            files[first].of->files->stamps(paths, stamps);
            for (std::size_t i = first; i < last; ++i) {
                const std::optional<FileStamp> &s = stamps[i - first];
                held[i] = s && i < old_.size() && old_[i].name == files[i].dotted() &&
                          old_[i].method == 8 && old_[i].size == s->size &&
                          old_[i].modified == zip_time(unix_seconds(*s));
                if (held[i])
                    newest_ = std::max(newest_, unix_seconds(*s));
            }
            first = last;
        }
        return held;
    }

    // Whether the CRC of `file`'s source is `entry`'s: the source read through.
    static bool holds_bytes_of(const CaseFile &file, const ZipEntry &entry)
    {
        uLong crc = crc32(0, nullptr, 0);
        bool reading = false;
        const char *why = file.of->files->read(
            file.source(), [](std::uint64_t, std::int64_t) { return nullptr; },
            [&](std::string_view bytes) {
                crc = crc32_z(crc, reinterpret_cast<const Bytef *>(bytes.data()), bytes.size());
                return nullptr;
            },
            reading);
        return why == nullptr && crc == entry.crc;
    }

    // Writes the entries carried over that come before `file` in the upload, or all that are
    // left where it is nullptr.
    Step carry_up_to(const CaseFile *file)
    {
        for (; next_ < files_.size(); ++next_) {
            const CaseFile &f = files_[next_];
            if (file != nullptr && f.of == file->of && f.input == file->input) {
                ++next_;
                break;
            }
            if (!carried_[next_] || options_.dry_run)
                continue;
            const ZipEntry &entry = old_[next_];
            const char *why = zip_->add_deflated(
                f.dotted().c_str(), entry,
                [&](const std::function<const char *(std::string_view)> &write) {
                    return old_zip_->read_stored(entry, write);
                });
            if (why != nullptr)
                return give_up(std::string("cannot write ") + out_, why);
        }
        return Step::ok;
    }

    // Whatever fails, the zip that was there stays as it was.
    void abandon()
    {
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
    std::size_t next_ = 0;        ///< the first of files_ not yet written
    bool unchanged_ = false;
};

} // namespace

std::unique_ptr<UploadSink> zip_sink(const char *out, const RunOptions &options)
{
    return std::make_unique<ZipSink>(out, options);
}
