#include "tar_archive.h"

#include "folder.h"
#include "system_reason.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kPiece = std::size_t{256} * 1024;

// The one warning a header may give that leaves the archive whole: a name kept as its bytes,
// as a zip's is, where the C locale cannot hold the UTF-8 a pax header gives it.
bool kept_as_bytes(const char *warning)
{
    return warning != nullptr && std::strstr(warning, "can't be converted from") != nullptr;
}

} // namespace

struct TarReader::State {
    std::FILE *file;
    archive *tar = nullptr;
    z_stream gunzip{};
    bool inflating = false;
    bool gzipped = false;
    bool member_ended = false;
    bool file_ended = false;
    const char *fault = nullptr; // ours, where the bytes under the tar failed
    std::string error;           // libarchive's, kept past its next call
    std::vector<unsigned char> in = std::vector<unsigned char>(kPiece);
    std::vector<unsigned char> out = std::vector<unsigned char>(kPiece);
    std::vector<char> data = std::vector<char>(kPiece); // an entry's, as read gives it

    explicit State(std::FILE *f) : file(f) {}
    ~State()
    {
        if (tar != nullptr)
            (void)archive_read_free(tar);
        if (inflating)
            (void)inflateEnd(&gunzip);
    }
    State(const State &) = delete;
    State &operator=(const State &) = delete;

    // Reads the file's next bytes into `in`. Returns nullptr, or the reason.
    const char *read_in()
    {
        const std::size_t got = std::fread(in.data(), 1, in.size(), file);
        if (got == 0 && std::ferror(file) != 0)
            return system_reason(stream_error_code());
        file_ended = got == 0;
        gunzip.next_in = in.data();
        gunzip.avail_in = static_cast<uInt>(got);
        return nullptr;
    }

    // Gives up to out.size() bytes of the tar into `out`, as `got`; none at its end.
    const char *fill(std::size_t &got)
    {
        got = 0;
        if (!gzipped) {
            got = std::fread(out.data(), 1, out.size(), file);
            return got == 0 && std::ferror(file) != 0 ? system_reason(stream_error_code()) : nullptr;
        }
        gunzip.next_out = out.data();
        gunzip.avail_out = static_cast<uInt>(out.size());
        while (gunzip.avail_out > 0) {
            if (gunzip.avail_in == 0 && !file_ended)
                if (const char *reason = read_in())
                    return reason;
            if (member_ended) {
                // Another member, or the end; bytes after the last that are no gzip are damage,
                // which gzip itself reports as an error.
                if (gunzip.avail_in == 0 && file_ended)
                    break;
                member_ended = false;
                if (inflateReset(&gunzip) != Z_OK)
                    return "damaged: its gzip data cannot be read";
            }
            // The bytes before a cut are given first, as a reader of the stream would have them.
            if (gunzip.avail_in == 0 && file_ended && gunzip.avail_out < out.size())
                break;
            if (gunzip.avail_in == 0 && file_ended)
                return "damaged: its gzip data ends early";
            const int done = inflate(&gunzip, Z_NO_FLUSH);
            if (done == Z_STREAM_END)
                member_ended = true;
            else if (done == Z_MEM_ERROR)
                return "out of memory";
            else if (done != Z_OK && done != Z_BUF_ERROR)
                return "damaged: its gzip data is corrupt";
        }
        got = out.size() - gunzip.avail_out;
        return nullptr;
    }

    static la_ssize_t feed(archive *tar, void *data, const void **buffer)
    {
        auto &state = *static_cast<State *>(data);
        std::size_t got = 0;
        state.fault = state.fill(got);
        if (state.fault != nullptr) {
            archive_set_error(tar, EIO, "%s", state.fault);
            return -1;
        }
        *buffer = state.out.data();
        return static_cast<la_ssize_t>(got);
    }

    const char *tar_fault()
    {
        if (fault != nullptr)
            return fault;
        const char *said = archive_error_string(tar);
        error = said == nullptr ? "damaged" : said;
        if (error == "Unrecognized archive format")
            return "not a tar archive";
        // Told as this tool's own lines are: "Truncated tar archive" as "truncated tar archive".
        if (!error.empty() && error[0] >= 'A' && error[0] <= 'Z')
            error[0] = static_cast<char>(error[0] - 'A' + 'a');
        return error.c_str();
    }

    // A header libarchive reads on past, which leaves the archive unlike what its maker meant:
    // "Ignoring malformed pax extended attribute" as "damaged: malformed pax extended attribute".
    const char *warned()
    {
        std::string said = tar_fault();
        constexpr std::string_view kIgnoring = "ignoring ";
        if (said.starts_with(kIgnoring))
            said.erase(0, kIgnoring.size());
        error = "damaged: " + said;
        return error.c_str();
    }

    const char *start()
    {
        if (tar != nullptr)
            (void)archive_read_free(tar);
        tar = archive_read_new();
        if (tar == nullptr || archive_read_support_format_tar(tar) != ARCHIVE_OK)
            return "out of memory";
        fault = nullptr;
        member_ended = false;
        file_ended = false;
        gunzip.avail_in = 0;
        std::rewind(file);
        std::array<unsigned char, 2> magic{};
        const std::size_t got = std::fread(magic.data(), 1, magic.size(), file);
        if (got < magic.size() && std::ferror(file) != 0)
            return system_reason(stream_error_code());
        gzipped = got == magic.size() && magic[0] == 0x1f && magic[1] == 0x8b;
        std::rewind(file);
        if (gzipped && !inflating) {
            if (inflateInit2(&gunzip, 15 + 16) != Z_OK)
                return "out of memory";
            inflating = true;
        } else if (gzipped && inflateReset(&gunzip) != Z_OK) {
            return "out of memory";
        }
        if (archive_read_open(tar, this, nullptr, feed, nullptr) != ARCHIVE_OK)
            return tar_fault();
        return nullptr;
    }
};

TarReader::TarReader(std::FILE *file) : state_(std::make_unique<State>(file)) {}

TarReader::~TarReader() = default;

const char *TarReader::rewind() { return state_->start(); }

const char *TarReader::next(TarEntry &entry, bool &end)
{
    State &s = *state_;
    end = false;
    archive_entry *header = nullptr;
    const int got = archive_read_next_header(s.tar, &header);
    if (got == ARCHIVE_EOF) {
        // What follows the tar's end is read through, for its gzip to be checked whole.
        for (std::size_t piece = 1; piece != 0;)
            if (const char *reason = s.fill(piece))
                return reason;
        end = true;
        return nullptr;
    }
    if (got == ARCHIVE_WARN && !kept_as_bytes(archive_error_string(s.tar)))
        return s.warned();
    if (got != ARCHIVE_OK && got != ARCHIVE_WARN)
        return s.tar_fault();
    const char *name = archive_entry_pathname_utf8(header);
    if (name == nullptr)
        name = archive_entry_pathname(header);
    if (name == nullptr)
        return "damaged: an entry without a name";
    entry.name = name;
    entry.modified = archive_entry_mtime(header);
    entry.link.clear();
    entry.hard = false;
    const char *to = nullptr;
    if (archive_entry_hardlink(header) != nullptr) {
        entry.kind = EntryKind::link;
        entry.hard = true;
        to = archive_entry_hardlink_utf8(header);
        if (to == nullptr)
            to = archive_entry_hardlink(header);
    } else {
        switch (archive_entry_filetype(header)) {
        case AE_IFREG:
            entry.kind = EntryKind::file;
            break;
        case AE_IFDIR:
            entry.kind = EntryKind::folder;
            break;
        case AE_IFLNK:
            entry.kind = EntryKind::link;
            to = archive_entry_symlink_utf8(header);
            if (to == nullptr)
                to = archive_entry_symlink(header);
            break;
        default:
            entry.kind = EntryKind::other;
        }
    }
    if (entry.kind == EntryKind::link && to == nullptr)
        return "damaged: a link that leads nowhere";
    if (to != nullptr)
        entry.link = to;
    return nullptr;
}

const char *TarReader::read(const std::function<const char *(std::string_view)> &take,
                            bool &reading)
{
    State &s = *state_;
    for (;;) {
        const la_ssize_t got = archive_read_data(s.tar, s.data.data(), s.data.size());
        reading = got < 0;
        if (got < 0)
            return s.tar_fault();
        if (got == 0)
            return nullptr;
        if (const char *why = take(std::string_view(s.data.data(), static_cast<std::size_t>(got))))
            return why;
    }
}
