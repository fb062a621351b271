#include "zip_archive.h"

#include "folder.h"
#include "system_reason.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

// minizip reads and writes through these, on a stream opened by the platform layer, which
// knows names in any script and never follows a link where it must not.
struct ZipIo {
    std::FILE *file;
    const char *fault = nullptr; ///< the system's reason for the first failure of the stream
    bool closing_on_disk = false;
    /// A zip read keeps buffers of its own: minizip seeks before nearly every read, mostly
    /// within the bytes just read, and each seek of a C stream costs a system call. Reading an
    /// entry goes from its place in the central directory to its data and back: a buffer each.
    struct Buffer {
        std::vector<char> bytes;
        std::int64_t from = 0;  ///< where in the file they were read from
        std::size_t size = 0;   ///< how many of them hold the file's
        std::uint64_t used = 0; ///< when last read from, to refill the older
    };
    std::array<Buffer, 2> buffers{};
    /// A zip written keeps what it wrote last: minizip goes back to every entry's local header
    /// to put its CRC and sizes there, and each seek of a C stream writes out its buffer.
    std::vector<char> written;
    std::int64_t written_from = 0; ///< where in the file `written` goes
    std::uint64_t reads = 0;
    std::size_t last = 0;  ///< the buffer read from last
    std::int64_t at = 0;   ///< where the next read starts
    std::int64_t end = -1; ///< where the file is shown to end, if before its true end
};

namespace {

using Io = ZipIo;

Io &io_of(voidpf opaque)
{
    return *static_cast<Io *>(opaque);
}

void note_fault(Io &io)
{
    if (io.fault == nullptr)
        io.fault = system_reason(stream_error_code());
}

voidpf ZCALLBACK open_stream(voidpf opaque, const void * /*filename*/, int /*mode*/)
{
    return io_of(opaque).file;
}

uLong ZCALLBACK read_stream(voidpf opaque, voidpf /*stream*/, void *buf, uLong size)
{
    Io &io = io_of(opaque);
    const std::size_t n = std::fread(buf, 1, size, io.file);
    if (n < size && std::ferror(io.file) != 0)
        note_fault(io);
    return static_cast<uLong>(n);
}

uLong ZCALLBACK write_stream(voidpf opaque, voidpf /*stream*/, const void *buf, uLong size)
{
    Io &io = io_of(opaque);
    const std::size_t n = std::fwrite(buf, 1, size, io.file);
    if (n < size)
        note_fault(io);
    return static_cast<uLong>(n);
}

uLong ZCALLBACK read_buffered(voidpf opaque, voidpf /*stream*/, void *buf, uLong size)
{
    Io &io = io_of(opaque);
    auto *to = static_cast<char *>(buf);
    // minizip reads a header a field at a time, nearly always from the buffer read last.
    Io::Buffer &last = io.buffers[io.last];
    if (io.at >= last.from && io.at + static_cast<std::int64_t>(size) <=
                                  last.from + static_cast<std::int64_t>(last.size)) {
        std::copy_n(last.bytes.data() + (io.at - last.from), size, to);
        io.at += static_cast<std::int64_t>(size);
        last.used = ++io.reads;
        return size;
    }
    uLong done = 0;
    while (done < size) {
        const auto holds = [&](const Io::Buffer &b) {
            return io.at >= b.from && io.at < b.from + static_cast<std::int64_t>(b.size);
        };
        auto *b = std::find_if(io.buffers.begin(), io.buffers.end(), holds);
        if (b == io.buffers.end()) {
            b = std::min_element(
                io.buffers.begin(), io.buffers.end(),
                [](const Io::Buffer &x, const Io::Buffer &y) { return x.used < y.used; });
            // A zip made from a folder's listing may hold the cases last to first: where the
            // reads go back through the file, the buffer holds mostly what lies before, and a
            // little after for the entry read.
            constexpr std::int64_t kAhead = 4096;
            const auto whole = static_cast<std::int64_t>(b->bytes.size());
            const bool back = b->size > 0 && io.at < b->from;
            b->size = 0;
            b->from = back ? std::max<std::int64_t>(0, io.at + kAhead - whole) : io.at;
            if (fseeko64(io.file, static_cast<off64_t>(b->from), SEEK_SET) != 0) {
                note_fault(io);
                break;
            }
            b->size = std::fread(b->bytes.data(), 1, b->bytes.size(), io.file);
            if (!holds(*b)) {
                if (std::ferror(io.file) != 0)
                    note_fault(io);
                break;
            }
        }
        b->used = ++io.reads;
        io.last = static_cast<std::size_t>(b - io.buffers.begin());
        const auto from = static_cast<std::size_t>(io.at - b->from);
        const std::size_t n = std::min<std::size_t>(size - done, b->size - from);
        std::copy_n(b->bytes.data() + from, n, to + done);
        done += static_cast<uLong>(n);
        io.at += static_cast<std::int64_t>(n);
    }
    return done;
}

ZPOS64_T ZCALLBACK tell_buffered(voidpf opaque, voidpf /*stream*/)
{
    return static_cast<ZPOS64_T>(io_of(opaque).at);
}

long ZCALLBACK seek_buffered(voidpf opaque, voidpf /*stream*/, ZPOS64_T offset, int origin)
{
    Io &io = io_of(opaque);
    // minizip looks for the end of the central directory before the start of a short file,
    // and takes the refusal as "not a zip".
    const auto to = static_cast<std::int64_t>(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_SET) {
        if (to < 0)
            return -1;
        io.at = to;
    } else if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        if (io.at + to < 0)
            return -1;
        io.at += to;
    } else if (io.end >= 0) {
        io.at = io.end + to;
    } else {
        if (fseeko64(io.file, static_cast<off64_t>(offset), SEEK_END) != 0)
            return -1;
        io.at = ftello64(io.file);
    }
    return io.at < 0 ? -1 : 0;
}

int ZCALLBACK close_stream(voidpf opaque, voidpf /*stream*/)
{
    Io &io = io_of(opaque);
    const char *fault = nullptr;
    if (io.closing_on_disk)
        fault = close_on_disk(io.file);
    else if (std::fclose(io.file) != 0)
        fault = "";
    io.file = nullptr;
    if (fault != nullptr && io.fault == nullptr)
        io.fault = *fault != '\0' ? fault : system_reason(stream_error_code());
    return fault == nullptr ? 0 : -1;
}

int ZCALLBACK stream_error(voidpf opaque, voidpf /*stream*/)
{
    const Io &io = io_of(opaque);
    return io.fault != nullptr || (io.file != nullptr && std::ferror(io.file) != 0) ? 1 : 0;
}

// Writes out what the zip's buffer holds. Returns whether it could.
bool write_out(Io &io)
{
    if (io.written.empty())
        return true;
    if (fseeko64(io.file, static_cast<off64_t>(io.written_from), SEEK_SET) != 0 ||
        std::fwrite(io.written.data(), 1, io.written.size(), io.file) != io.written.size()) {
        note_fault(io);
        return false;
    }
    io.written.clear();
    return true;
}

uLong ZCALLBACK write_buffered(voidpf opaque, voidpf /*stream*/, const void *buf, uLong size)
{
    Io &io = io_of(opaque);
    const auto end = io.written_from + static_cast<std::int64_t>(io.written.size());
    if ((io.at < io.written_from || io.at > end) && !write_out(io))
        return 0;
    if (io.written.empty())
        io.written_from = io.at;
    const auto from = static_cast<std::size_t>(io.at - io.written_from);
    if (from + size > io.written.size())
        io.written.resize(from + size);
    std::copy_n(static_cast<const char *>(buf), size, io.written.data() + from);
    io.at += static_cast<std::int64_t>(size);
    // Most of an entry's data goes out before the header is mended: the buffer stays small.
    constexpr std::size_t kMostWritten = 1 << 20;
    if (io.written.size() >= kMostWritten && !write_out(io))
        return 0;
    return size;
}

long ZCALLBACK seek_written(voidpf opaque, voidpf /*stream*/, ZPOS64_T offset, int origin)
{
    Io &io = io_of(opaque);
    const auto to = static_cast<std::int64_t>(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_SET)
        io.at = to;
    else if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        io.at += to;
    else if (!write_out(io) || fseeko64(io.file, static_cast<off64_t>(offset), SEEK_END) != 0)
        return -1;
    else
        io.at = ftello64(io.file);
    return io.at < 0 ? -1 : 0;
}

int ZCALLBACK close_written(voidpf opaque, voidpf stream)
{
    Io &io = io_of(opaque);
    const bool written = write_out(io);
    return close_stream(opaque, stream) == 0 && written ? 0 : -1;
}

zlib_filefunc64_def functions_to_write(Io &io)
{
    // The buffer above is the stream's.
    (void)std::setvbuf(io.file, nullptr, _IONBF, 0);
    return {open_stream,  read_stream,   write_buffered, tell_buffered,
            seek_written, close_written, stream_error,   &io};
}

zlib_filefunc64_def functions_to_read(Io &io)
{
    constexpr std::size_t kBuffer = 64 << 10;
    for (Io::Buffer &b : io.buffers)
        b.bytes.resize(kBuffer);
    // The buffers above are the stream's.
    (void)std::setvbuf(io.file, nullptr, _IONBF, 0);
    return {open_stream,   read_buffered, write_stream, tell_buffered,
            seek_buffered, close_stream,  stream_error, &io};
}

// An MS-DOS date and time, as zip entries hold them, of `since_1970` seconds since 1970 in UTC, so
// that the zip is the same in every time zone. Clamped to what they can hold: 1980 to 2107.
uLong dos_time(std::int64_t since_1970)
{
    using namespace std::chrono;
    const sys_seconds lowest = sys_days(year(1980) / January / 1);
    const sys_seconds highest =
        sys_days(year(2107) / December / 31) + hours(23) + minutes(59) + seconds(58);
    const sys_seconds t =
        std::clamp(sys_seconds(std::chrono::seconds(since_1970)), lowest, highest);
    const sys_days day = floor<days>(t);
    const year_month_day date(day);
    const hh_mm_ss<std::chrono::seconds> time(t - day);
    const auto date_bits = (static_cast<unsigned>(static_cast<int>(date.year()) - 1980) << 9) |
                           (static_cast<unsigned>(date.month()) << 5) |
                           static_cast<unsigned>(date.day());
    const auto time_bits = (static_cast<unsigned>(time.hours().count()) << 11) |
                           (static_cast<unsigned>(time.minutes().count()) << 5) |
                           static_cast<unsigned>(time.seconds().count() / 2);
    return (static_cast<uLong>(date_bits) << 16) | time_bits;
}

// The seconds since 1970 of an entry's MS-DOS time, taken as UTC as dos_time writes it; a
// date that is none is 1980-01-01.
std::int64_t unix_time(const tm_unz &t)
{
    using namespace std::chrono;
    year_month_day date(year(static_cast<int>(t.tm_year)),
                        month(static_cast<unsigned>(t.tm_mon + 1)),
                        day(static_cast<unsigned>(t.tm_mday)));
    if (!date.ok())
        date = year(1980) / January / 1;
    const sys_seconds at =
        sys_days(date) + hours(t.tm_hour) + minutes(t.tm_min) + seconds(t.tm_sec);
    return at.time_since_epoch().count();
}

// zip.c's answers are codes; the stream's own reason says more where it failed.
const char *reason_of(int code, const Io &io)
{
    if (io.fault != nullptr)
        return io.fault;
    return code == ZIP_PARAMERROR || code == ZIP_INTERNALERROR ? "cannot make the zip"
                                                               : system_reason(stream_error_code());
}

} // namespace

ZipWriter::ZipWriter(std::FILE *file) : io_(new Io{file, nullptr, false, {}, {}, 0, 0, 0, 0})
{
    zlib_filefunc64_def functions = functions_to_write(*io_);
    zip_ = zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &functions);
}

ZipWriter::~ZipWriter()
{
    if (zip_ != nullptr)
        (void)zipClose(zip_, nullptr);
    else if (io_->file != nullptr)
        (void)std::fclose(io_->file);
    delete io_;
}

namespace {

// Starts the entry `name` of `zip`, deflated, its data given deflated already where `raw`:
// the same headers either way, the entry's internal attributes `attributes` (what deflating
// found, which raw data cannot tell). Returns minizip's code.
int open_entry(zipFile zip, const char *name, std::int64_t modified, std::uint64_t size,
               unsigned attributes, bool raw)
{
    zip_fileinfo info{};
    info.dosDate = dos_time(modified);
    info.internal_fa = attributes;
    // Zip64 only where the entry may need it: a zip of small files opens anywhere.
    const int zip64 = size >= 0xFFFF0000 ? 1 : 0;
    return zipOpenNewFileInZip4_64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0, zip64);
}

} // namespace

const char *ZipWriter::begin(const char *name, std::int64_t modified, std::uint64_t size)
{
    if (zip_ == nullptr)
        return reason_of(ZIP_INTERNALERROR, *io_);
    const int code = open_entry(zip_, name, modified, size, 0, false);
    return code == ZIP_OK ? nullptr : reason_of(code, *io_);
}

const char *ZipWriter::write(std::string_view bytes)
{
    const int code = zipWriteInFileInZip(zip_, bytes.data(), static_cast<unsigned>(bytes.size()));
    return code == ZIP_OK ? nullptr : reason_of(code, *io_);
}

const char *ZipWriter::end()
{
    const int code = zipCloseFileInZip(zip_);
    return code == ZIP_OK ? nullptr : reason_of(code, *io_);
}

const char *ZipWriter::add(const char *name, std::int64_t modified, std::string_view bytes)
{
    const char *reason = begin(name, modified, bytes.size());
    if (reason == nullptr)
        reason = write(bytes);
    return reason != nullptr ? reason : end();
}

const char *ZipWriter::add_deflated(
    const char *name, const ZipEntry &entry,
    const std::function<const char *(const std::function<const char *(std::string_view)> &)> &fill)
{
    if (zip_ == nullptr)
        return reason_of(ZIP_INTERNALERROR, *io_);
    int code = open_entry(zip_, name, entry.modified, entry.size, entry.attributes, true);
    if (code != ZIP_OK)
        return reason_of(code, *io_);
    if (const char *reason = fill([this](std::string_view bytes) { return write(bytes); }))
        return reason;
    code = zipCloseFileInZipRaw64(zip_, entry.size, entry.crc);
    return code == ZIP_OK ? nullptr : reason_of(code, *io_);
}

const char *ZipWriter::finish()
{
    if (zip_ == nullptr)
        return reason_of(ZIP_INTERNALERROR, *io_);
    io_->closing_on_disk = true;
    const int code = zipClose(zip_, nullptr);
    zip_ = nullptr;
    return code == ZIP_OK && io_->fault == nullptr ? nullptr : reason_of(code, *io_);
}

namespace {

// Where the end record ends, in a zip whose comment is so long that the record lies beyond the
// 65,535 bytes from the end that minizip searches; -1 in any other file.
std::int64_t end_beyond_search(std::FILE *file)
{
    constexpr std::int64_t kRecord = 22;
    constexpr std::int64_t kSearched = 0xFFFF;
    std::array<unsigned char, kRecord + kSearched> tail{};
    if (fseeko64(file, 0, SEEK_END) != 0)
        return -1;
    const std::int64_t size = ftello64(file);
    const std::int64_t from = size - static_cast<std::int64_t>(tail.size());
    if (from < 0 || fseeko64(file, static_cast<off64_t>(from), SEEK_SET) != 0 ||
        std::fread(tail.data(), 1, tail.size(), file) != tail.size())
        return -1;
    // Only a record in the first bytes of the tail is out of reach.
    for (std::size_t at = 0; at < kRecord; ++at) {
        const unsigned char *record = tail.data() + at;
        const unsigned comment = record[20] | (record[21] << 8U);
        if (std::memcmp(record, "PK\x05\x06", 4) == 0 &&
            from + static_cast<std::int64_t>(at) + kRecord + comment == size)
            return from + static_cast<std::int64_t>(at) + kRecord;
    }
    return -1;
}

} // namespace

ZipReader::ZipReader(std::FILE *file) : io_(new Io{file, nullptr, false, {}, {}, 0, 0, 0, 0})
{
    zlib_filefunc64_def functions = functions_to_read(*io_);
    // The longest comments are shown to minizip as cut off, their record where it looks.
    io_->end = end_beyond_search(file);
    zip_ = unzOpen2_64(nullptr, &functions);
}

ZipReader::~ZipReader()
{
    if (zip_ != nullptr)
        (void)unzClose(zip_);
    else if (io_->file != nullptr)
        (void)std::fclose(io_->file);
    delete io_;
}

namespace {

// Whether the zip's end record, with the comment it says it has, ends the file: minizip finds
// the record in a zip cut by its last byte or two, and would list what is left.
bool ends_whole(std::FILE *file, unzFile zip)
{
    constexpr off64_t kEndRecord = 22;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || fseeko64(file, 0, SEEK_END) != 0)
        return false;
    const off64_t at = ftello64(file) - kEndRecord - static_cast<off64_t>(global.size_comment);
    char signature[4] = {};
    return at >= 0 && fseeko64(file, at, SEEK_SET) == 0 &&
           std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
           std::memcmp(signature, "PK\x05\x06", sizeof signature) == 0;
}

} // namespace

namespace {

// The entry minizip is at, into `entry`, its name into `name` (of `room` bytes, nullptr for
// none). Returns minizip's code.
int current_entry(unzFile zip, ZipEntry &entry, char *name, std::size_t room)
{
    unz_file_info64 info{};
    unz64_file_pos at{};
    int code = unzGetCurrentFileInfo64(zip, &info, name, static_cast<uLong>(room), nullptr, 0,
                                       nullptr, 0);
    if (code == UNZ_OK)
        code = unzGetFilePos64(zip, &at);
    if (code != UNZ_OK)
        return code;
    if (name != nullptr)
        entry.name.assign(name, std::min<std::size_t>(info.size_filename, room - 1));
    entry.size = info.uncompressed_size;
    entry.compressed = info.compressed_size;
    entry.modified = unix_time(info.tmu_date);
    // The Unix mode is kept only by zips made on Unix; MS-DOS marks a folder too.
    constexpr uLong kUnix = 3;
    const uLong mode = (info.version >> 8) == kUnix ? info.external_fa >> 16 : 0;
    entry.link = (mode & 0170000) == 0120000;
    entry.folder = entry.name.ends_with('/') || (mode & 0170000) == 0040000 ||
                   (mode == 0 && (info.external_fa & 0x10) != 0);
    entry.directory_at = at.pos_in_zip_directory;
    entry.number = at.num_of_file;
    entry.method = static_cast<unsigned>(info.compression_method);
    entry.encrypted = (info.flag & 1U) != 0;
    entry.crc = static_cast<std::uint32_t>(info.crc);
    entry.attributes = static_cast<unsigned>(info.internal_fa);
    return UNZ_OK;
}

} // namespace

const char *ZipReader::list(const std::function<bool(ZipEntry &)> &each)
{
    if (zip_ == nullptr)
        return io_->fault != nullptr ? io_->fault : kNotAZip;
    if (!ends_whole(io_->file, zip_))
        return io_->fault != nullptr ? io_->fault : kNotAZip;
    unz_global_info64 global{};
    at_known_ = false;
    int code = unzGetGlobalInfo64(zip_, &global);
    if (code == UNZ_OK)
        code = unzGoToFirstFile(zip_);
    static char name[65536];
    std::uint64_t listed = 0;
    ZipEntry entry;
    while (code == UNZ_OK) {
        code = current_entry(zip_, entry, name, sizeof name);
        if (code != UNZ_OK)
            break;
        ++listed;
        if (!each(entry))
            return nullptr;
        code = unzGoToNextFile(zip_);
    }
    // minizip takes a count of 65,535 for one that overflowed, and reads on past the last
    // entry: where the zip holds just the entries it says, the record after them is no entry.
    constexpr std::uint64_t kMostShort = 0xFFFF;
    if (code == UNZ_END_OF_LIST_OF_FILE ||
        (listed == kMostShort && global.number_entry == kMostShort))
        return nullptr;
    return io_->fault != nullptr ? io_->fault : kNotAZip;
}

bool ZipReader::is_at(std::uint64_t directory_at, std::uint64_t number) const
{
    return at_known_ && at_.directory_at == directory_at && at_.number == number;
}

int ZipReader::go_to(std::uint64_t directory_at, std::uint64_t number)
{
    if (is_at(directory_at, number))
        return UNZ_OK;
    at_known_ = false;
    const unz64_file_pos at{directory_at, number};
    return unzGoToFilePos64(zip_, &at);
}

const char *ZipReader::entry_at(std::uint64_t directory_at, std::uint64_t number, ZipEntry &entry)
{
    if (zip_ == nullptr)
        return io_->fault != nullptr ? io_->fault : kNotAZip;
    if (is_at(directory_at, number)) {
        entry = at_;
        return nullptr;
    }
    if (go_to(directory_at, number) != UNZ_OK || current_entry(zip_, entry, nullptr, 0) != UNZ_OK)
        return io_->fault != nullptr ? io_->fault : kNotAZip;
    at_ = entry;
    at_known_ = true;
    return nullptr;
}

namespace {

// Why an entry of `method` cannot be read, where it is not one this reader reads; nullptr
// otherwise. A reason of damage would send the user after damage that is not there.
const char *unread_method(const ZipEntry &entry)
{
    static constexpr std::pair<unsigned, const char *> kNamed[] = {
        {12, "compressed with bzip2, which caseconv does not read"},
        {14, "compressed with LZMA, which caseconv does not read"},
        {93, "compressed with Zstandard, which caseconv does not read"},
        {95, "compressed with XZ, which caseconv does not read"},
        {98, "compressed with PPMd, which caseconv does not read"},
    };
    if (entry.method == 99)
        return "encrypted with AES, which caseconv does not read";
    if (entry.encrypted)
        return "encrypted, which caseconv does not read";
    if (entry.method == 0 || entry.method == Z_DEFLATED)
        return nullptr;
    const auto *named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                     [&](const auto &m) { return m.first == entry.method; });
    return named != std::end(kNamed) ? named->second
                                     : "compressed by a method caseconv does not read";
}

// Whether the data of `entry`, from `start`, overlaps that of another entry in `read`, where
// it is noted once it does not.
bool overlaps(std::map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> &read,
              std::uint64_t start, const ZipEntry &entry)
{
    const std::uint64_t end = start + entry.compressed;
    auto after = read.lower_bound(start);
    if (after != read.end() && after->first == start && after->second.second == entry.number)
        return false;
    if (after != read.end() && after->first < end)
        return true;
    if (after != read.begin() && std::prev(after)->second.first > start)
        return true;
    read.emplace_hint(after, start, std::pair(end, entry.number));
    return false;
}

} // namespace

const char *ZipReader::read(const ZipEntry &entry,
                            const std::function<const char *(std::string_view)> &take)
{
    if (const char *reason = unread_method(entry))
        return reason;
    if (zip_ == nullptr || go_to(entry.directory_at, entry.number) != UNZ_OK ||
        unzOpenCurrentFile(zip_) != UNZ_OK)
        return io_->fault != nullptr ? io_->fault : kNotAZip;
    if (overlaps(read_, unzGetCurrentFileZStreamPos64(zip_), entry)) {
        (void)unzCloseCurrentFile(zip_);
        return kOverlaps;
    }
    static char buffer[1 << 20];
    std::uint64_t total = 0;
    const char *reason = nullptr;
    for (;;) {
        const int n = unzReadCurrentFile(zip_, buffer, sizeof buffer);
        if (n < 0)
            reason = io_->fault != nullptr ? io_->fault : kNotAZip;
        if (n <= 0 || reason != nullptr)
            break;
        total += static_cast<unsigned>(n);
        reason = take(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    // The CRC is checked only where all the data was read: a short entry is damaged too.
    const int closed = unzCloseCurrentFile(zip_);
    if (reason != nullptr)
        return reason;
    if (closed == UNZ_CRCERROR)
        return kWrongChecksum;
    return closed != UNZ_OK || total != entry.size ? kNotAZip : nullptr;
}

const char *ZipReader::read_stored(const ZipEntry &entry,
                                   const std::function<const char *(std::string_view)> &take)
{
    int method = 0;
    int level = 0;
    if (zip_ == nullptr || go_to(entry.directory_at, entry.number) != UNZ_OK ||
        unzOpenCurrentFile2(zip_, &method, &level, 1) != UNZ_OK)
        return io_->fault != nullptr ? io_->fault : kNotAZip;
    const ZPOS64_T start = unzGetCurrentFileZStreamPos64(zip_);
    (void)unzCloseCurrentFile(zip_);
    // Straight from the file: minizip's raw reads stop at the uncompressed size.
    static char buffer[1 << 20];
    if (fseeko64(io_->file, static_cast<off64_t>(start), SEEK_SET) != 0)
        return system_reason(stream_error_code());
    for (std::uint64_t left = entry.compressed; left > 0;) {
        const std::size_t n = std::fread(buffer, 1, std::min<std::uint64_t>(left, sizeof buffer), io_->file);
        if (n == 0)
            return std::ferror(io_->file) != 0 ? system_reason(stream_error_code()) : kNotAZip;
        left -= n;
        if (const char *reason = take(std::string_view(buffer, n)))
            return reason;
    }
    return nullptr;
}

std::int64_t zip_time(std::int64_t since_1970)
{
    const uLong dos = dos_time(since_1970);
    const auto bits = [dos](unsigned from, unsigned long mask) {
        return static_cast<int>((dos >> from) & mask);
    };
    tm_unz t{};
    t.tm_sec = bits(0, 31) * 2;
    t.tm_min = bits(5, 63);
    t.tm_hour = bits(11, 31);
    t.tm_mday = bits(16, 31);
    t.tm_mon = bits(21, 15) - 1;
    t.tm_year = bits(25, 127) + 1980;
    return unix_time(t);
}
