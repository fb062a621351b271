#include "upload_zip.h"

#include "folder.h"
#include "info_file.h"
#include "zip_archive.h"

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

// The folder that holds `out`, as folder_id takes it.
std::string folder_of(const std::string &out)
{
    const std::size_t cut = out.find_last_of(kPathSeparators);
    return cut == std::string::npos ? "." : out.substr(0, cut + 1);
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
            if (const char *fault = list_zip(old, old_))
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

    std::vector<CaseFile> plan(const Package &package) override
    {
        std::vector<CaseFile> files = case_files(package);
        unchanged_ = holds_already(files);
        if (unchanged_)
            files.clear();
        return files;
    }

    Step begin() override { return Step::ok; }

    Step put(const CaseFile &file) override
    {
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
        if (!options_.dry_run) {
            const char *why = zip_->add(".info", newest_, info_text(count, "\r\n"));
            if (why == nullptr)
                why = zip_->finish();
            zip_.reset();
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

    // Whether the zip there holds `files` already, each entry by its name, its size and its
    // time (to the zip's two seconds) as its source's, then .info of their count: as rsync
    // takes a copy.
    bool holds_already(const std::vector<CaseFile> &files) const
    {
        if (old_.size() != files.size() + 1)
            return false;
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
                const ZipEntry &entry = old_[i];
                if (!s || entry.name != files[i].dotted() || entry.size != s->size ||
                    entry.modified != zip_time(unix_seconds(*s)))
                    return false;
            }
            first = last;
        }
        const ZipEntry &info = old_.back();
        const int count = static_cast<int>(files.size() / 2);
        return info.name == ".info" && info.size == info_text(count, "\r\n").size();
    }

    // Whatever fails, the zip that was there stays as it was.
    void abandon()
    {
        zip_.reset();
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
    bool unchanged_ = false;
};

} // namespace

std::unique_ptr<UploadSink> zip_sink(const char *out, const RunOptions &options)
{
    return std::make_unique<ZipSink>(out, options);
}
