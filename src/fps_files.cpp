/*
 * Presents the tests of one FPS file as a single flat folder whose path is the file's own shown
 * name. Opening indexes the file into a table of names, byte ranges, sizes and CRCs, and listing,
 * lookup, stamps and checksums are answered from that table. Reading a test seeks back to its
 * range and parses that text again, handing it on in pieces. These reads share one stream and its
 * position, so one read has to finish before the next begins.
 */
#include "fps_files.h"

#include "fps_xml.h"
#include "system_reason.h"
#include "temp_copy.h"

#include <libdeflate.h>

#include <algorithm>

namespace {

class FpsFiles final : public ArchiveFiles {
  public:
    FpsFiles(std::string shown, std::FILE *file, const FileStamp &stamp)
        : shown_(std::move(shown)), file_(file), stamp_(stamp)
    {
    }
    // The destructor closes file_, so a copy would close the same stream twice.
    FpsFiles(const FpsFiles &) = delete;
    FpsFiles &operator=(const FpsFiles &) = delete;
    ~FpsFiles() override { (void)std::fclose(file_); }

    // Has to succeed before the other methods are of use: it fills and sorts the table they
    // search. It reads from where the stream stands, without a rewind.
    std::optional<Refusal> open()
    {
        std::string why = index_fps([&](char *buffer, std::size_t size,
                                        std::size_t &got) { return read_at(buffer, size, got); },
                                    files_);
        if (!why.empty())
            return Refusal{"cannot read " + shown_, why};
        // find() searches by halves, which needs this byte order.
        std::sort(files_.begin(), files_.end(),
                  [](const FpsFile &a, const FpsFile &b) { return a.name < b.name; });
        return std::nullopt;
    }

    const char *own_format() const override { return kFpsFormat; }
    void each_file_path(const std::function<void(std::string_view)> & /*each*/) const override {}

    const char *list(std::vector<FolderEntry> &entries, const std::string &path) const override
    {
        // The match is exact: with shown_ "a.xml", the path "a.xml/" is no folder.
        if (path != shown_)
            return "no such folder in the FPS file";
        entries.resize(files_.size());
        std::transform(files_.begin(), files_.end(), entries.begin(), [](const FpsFile &f) {
            return FolderEntry{f.name, EntryKind::file};
        });
        return nullptr;
    }

    bool is_folder(const std::string &path) const override { return path == shown_; }

    bool is_folder_of(const std::string & /*path*/, const FolderId & /*id*/) const override
    {
        return false;
    }

    // A path found in the table is its own full path; on failure `full` is left as it was.
    const char *resolve(const std::string &path, const std::vector<std::string> & /*roots*/,
                        const std::string & /*out*/, std::string &full) const override
    {
        if (find(path) == nullptr)
            return "leads to no file of the FPS file";
        full = path;
        return nullptr;
    }

    // A test's size and the FPS file's time, which its copy is given, as a file's stamp.
    void stamps(const std::vector<std::string_view> &paths,
                std::vector<std::optional<FileStamp>> &stamps) const override
    {
        // Results keep the places of `paths`; one that names no test stays nullopt.
        stamps.assign(paths.size(), std::nullopt);
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (const FpsFile *f = find(std::string(paths[i])))
                stamps[i] = stamp_at(f->size, unix_seconds(stamp_));
    }

    void checksums(const std::vector<std::string_view> &paths,
                   std::vector<std::optional<std::uint32_t>> &crcs) const override
    {
        crcs.assign(paths.size(), std::nullopt);
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (const FpsFile *f = find(std::string(paths[i])))
                crcs[i] = f->crc;
    }

    // A test's bytes, checked against the size and CRC the file gave as it was opened.
    const char *read(const std::string &from,
                     const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                     const std::function<const char *(std::string_view)> &take,
                     bool &reading) const override
    {
        // `reading` tells the caller whose failure a returned reason is: true for this file's
        // side, false where start or take gave it.
        reading = true;
        const FpsFile *f = find(from);
        if (f == nullptr)
            return "no such file in the FPS file";
        reading = false;
        if (const char *reason = start(f->size, unix_seconds(stamp_)))
            return reason;
        // Indexing or an earlier read left the stream elsewhere.
        if (fseeko64(file_, static_cast<off64_t>(f->begin), SEEK_SET) != 0) {
            reading = true;
            return system_reason(stream_error_code());
        }
        // Counts raw bytes still to read from the file, while `size` counts the bytes the parser
        // gives out.
        std::uint64_t left = f->end - f->begin;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        bool taken = true;
        // The parser gives a line at a time: taken in pieces of kPiece, a copy writes each
        // whole rather than make a call of the system for each line.
        constexpr std::size_t kPiece = std::size_t{256} * 1024;
        std::string piece;
        // An empty piece never reaches take, so an empty test calls start alone.
        const auto pass = [&] {
            const char *why = piece.empty() ? nullptr : take(piece);
            piece.clear();
            taken = why == nullptr;
            return why;
        };
        const char *reason = read_fps_text(
            [&](char *buffer, std::size_t most, std::size_t &got) {
                got = 0;
                // Capping at `left` ends the parser's input at the test's end: with 10 bytes left
                // and 4096 wanted it gets 10, then 0.
                const auto asked = static_cast<std::size_t>(std::min<std::uint64_t>(most, left));
                const char *why = asked == 0 ? nullptr : read_at(buffer, asked, got);
                left -= got;
                return why;
            },
            [&](std::string_view bytes) {
                size += bytes.size();
                // Chained over the parser's bytes before they are gathered, so piece boundaries
                // don't affect it.
                crc = libdeflate_crc32(crc, bytes.data(), bytes.size());
                piece.append(bytes);
                // A piece can exceed kPiece: 262,100 bytes held and a line of 100 go out as
                // 262,200.
                return piece.size() < kPiece ? nullptr : pass();
            });
        // Hands on the last piece, shorter than kPiece.
        if (reason == nullptr)
            reason = pass();
        // By now take has had every byte, so a reason here can follow a copy written in full.
        if (reason == nullptr && (size != f->size || crc != f->crc))
            reason = "the FPS file changed as it was read";
        reading = taken && reason != nullptr;
        return reason;
    }

  private:
    // Reads the next piece of the file as it stands. Returns nullptr, or the reason.
    const char *read_at(char *buffer, std::size_t size, std::size_t &got) const
    {
        // An error after some bytes is not reported by that call; got of 0 without an error is the
        // end of the file.
        got = std::fread(buffer, 1, size, file_);
        return got == 0 && std::ferror(file_) != 0 ? system_reason(stream_error_code()) : nullptr;
    }

    // The test a walk's path `path` names, or nullptr.
    const FpsFile *find(const std::string &path) const
    {
        // The size test comes first, so that the separator's index exists and the name is not
        // empty: "a.xml/1.in" gives "1.in".
        if (path.size() <= shown_.size() + 1 || path.compare(0, shown_.size(), shown_) != 0 ||
            std::string_view("/\\").find(path[shown_.size()]) == std::string_view::npos)
            return nullptr;
        const std::string_view name = std::string_view(path).substr(shown_.size() + 1);
        const auto at =
            std::lower_bound(files_.begin(), files_.end(), name,
                             [](const FpsFile &f, std::string_view n) { return f.name < n; });
        // Points into files_, which must not change while the pointer is in use.
        return at != files_.end() && at->name == name ? &*at : nullptr;
    }

    std::string shown_;
    std::FILE *file_;
    FileStamp stamp_;
    std::vector<FpsFile> files_;
};

} // namespace

std::optional<Refusal> open_fps_stream(const std::string &fps, std::FILE *file,
                                       const FileStamp &stamp, std::unique_ptr<PackageFiles> &files,
                                       std::string &root)
{
    // Owns `file` from here, so a refusal below closes it; `files` and `root` are set only on
    // success.
    auto opened = std::make_unique<FpsFiles>(fps, file, stamp);
    if (auto refused = opened->open())
        return refused;
    root = fps;
    files = std::move(opened);
    return std::nullopt;
}
