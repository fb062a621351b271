#include "zip_archive.h"

#include "folder.h"
#include "system_reason.h"
#include "zip_io.h"

#include <libdeflate.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Io = ZipIo;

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
    close_entry();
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
    close_entry();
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

// Whether `entry` is inflated whole by libdeflate, several times as fast as zlib's stream: one
// of up to 16 MiB whose compressed data is no larger than deflate's stored blocks make it, so
// that what is held is bounded by the size, never by a length the zip claims. zlib streams the
// rest.
bool inflates_whole(const ZipEntry &entry)
{
    constexpr std::uint64_t kMostWhole = 16 << 20;
    return entry.method == Z_DEFLATED && entry.size <= kMostWhole &&
           entry.compressed <= entry.size + entry.size / 1024 + 1024;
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

const char *ZipReader::open_entry(const ZipEntry &entry)
{
    close_entry();
    if (const char *reason = unread_method(entry))
        return reason;
    if (zip_ == nullptr || go_to(entry.directory_at, entry.number) != UNZ_OK ||
        unzOpenCurrentFile(zip_) != UNZ_OK)
        return io_->fault != nullptr ? io_->fault : kNotAZip;
    opened_ = true;
    opened_size_ = entry.size;
    opened_read_ = 0;
    opened_start_ = unzGetCurrentFileZStreamPos64(zip_);
    if (overlaps(read_, opened_start_, entry)) {
        close_entry();
        return kOverlaps;
    }
    return nullptr;
}

const char *ZipReader::read_some(char *buffer, std::size_t size, std::size_t &got)
{
    got = 0;
    if (!opened_)
        return kNotAZip;
    const int n = unzReadCurrentFile(zip_, buffer,
                                     static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
    if (n < 0) {
        close_entry();
        return io_->fault != nullptr ? io_->fault : kNotAZip;
    }
    if (n > 0 || size == 0) {
        got = static_cast<std::size_t>(n);
        opened_read_ += got;
        return nullptr;
    }
    // The CRC is checked only where all the data was read: a short entry is damaged too.
    opened_ = false;
    const int closed = unzCloseCurrentFile(zip_);
    if (closed == UNZ_CRCERROR)
        return kWrongChecksum;
    return closed != UNZ_OK || opened_read_ != opened_size_ ? kNotAZip : nullptr;
}

void ZipReader::close_entry()
{
    if (opened_)
        (void)unzCloseCurrentFile(zip_);
    opened_ = false;
}

const char *ZipReader::read(const ZipEntry &entry,
                            const std::function<const char *(std::string_view)> &take)
{
    if (const char *reason = open_entry(entry))
        return reason;
    if (inflates_whole(entry)) {
        close_entry();
        return read_whole(entry, opened_start_, take);
    }
    static char buffer[1 << 20];
    for (;;) {
        std::size_t n = 0;
        if (const char *reason = read_some(buffer, sizeof buffer, n))
            return reason;
        if (n == 0)
            return nullptr;
        if (const char *reason = take(std::string_view(buffer, n))) {
            close_entry();
            return reason;
        }
    }
}

const char *ZipReader::read_whole(const ZipEntry &entry, std::uint64_t start,
                                  const std::function<const char *(std::string_view)> &take)
{
    // Kept for the thread's next entry: most are alike in size.
    thread_local std::string in;
    thread_local std::string out;
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor *)>
        inflater(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (inflater == nullptr)
        return "not enough memory";
    in.resize(entry.compressed);
    out.resize(entry.size);
    if (fseeko64(io_->file, static_cast<off64_t>(start), SEEK_SET) != 0)
        return system_reason(stream_error_code());
    if (std::fread(in.data(), 1, in.size(), io_->file) != in.size())
        return std::ferror(io_->file) != 0 ? system_reason(stream_error_code()) : kNotAZip;
    std::size_t made = 0;
    std::size_t used = 0;
    // Data that ends short of the size the zip gives, or runs past it, is damaged.
    if (libdeflate_deflate_decompress_ex(inflater.get(), in.data(), in.size(), out.data(),
                                        out.size(), &used, &made) != LIBDEFLATE_SUCCESS ||
        made != entry.size)
        return kNotAZip;
    if (libdeflate_crc32(0, out.data(), out.size()) != entry.crc)
        return kWrongChecksum;
    return take(out);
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
