/*
 * Lets minizip read or write a zip on an open C stream through two tables of callbacks, which
 * share the Io passed as `opaque`. Most seeks just move `at`; the reads and writes that follow
 * work on buffers in Io, and the stream itself moves when a buffer is filled or written out. The
 * first failure noted stays in `fault`, where stream_error finds it. Closing a written zip flushes
 * the buffer before the stream goes. The last two functions turn times into MS-DOS form and back.
 */
#include "zip_io.h"

#include "folder.h"
#include "system_reason.h"

#include <algorithm>
#include <chrono>
#include <cstring>

using Io = ZipIo;

namespace {

Io &io_of(voidpf opaque)
{
    return *static_cast<Io *>(opaque);
}

// Keeps the first reason alone, since later failures may only follow from it. Call it right after
// what failed, while the error code is still that one's.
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
    // The whole request must lie in the buffer: one from 1000 holding 500 serves 4 bytes at 1496,
    // which end at 1500, but at 1497 the loop below takes over.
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
            // Emptied before the seek: should that fail, the old bytes must not pass for those at
            // the new place.
            b->size = 0;
            // Going back to 200000 with a buffer of 65536, it starts at 200000 + 4096 - 65536 =
            // 138560 and ends at 204096, so reads a little further back find their bytes in it.
            // Near the file's start it begins at 0.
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
        // A step back comes as a large unsigned number, which the cast makes negative: 22 back
        // from 10 gives -12, refused with `at` unchanged.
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
    // The stream is gone even if closing it failed, so nothing may use it again; stream_error
    // checks for the null.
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

// Puts the bytes into the buffer at `at`, over old ones or after them. With 500 bytes kept from
// 1000, a write at 1014 mends them in place and one at 1500 appends; one at 900 or 1501 first
// writes the buffer out, as it holds a single run without gaps.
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

// Only a seek from the end writes the buffer out, as the file's length counts just what has
// reached it. For the others write_buffered decides, once it knows whether the new place lies in
// the buffer.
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
    // The close stands first in the condition so that it happens even when the buffer could not be
    // written.
    return close_stream(opaque, stream) == 0 && written ? 0 : -1;
}

} // namespace

// `io.file` must be open and not yet used, as setvbuf has to come before other operations on a
// stream. The table keeps a pointer to `io`, which must stay in place while minizip uses it.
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

// The date goes into the upper 16 bits, the time into the lower, with seconds in twos. 2024-03-05
// 12:34:57 gives 44 << 9 | 3 << 5 | 5 = 22629 above and 12 << 11 | 34 << 5 | 28 = 25692 below; the
// odd second is lost.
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

std::int64_t unix_time(const tm_unz &t)
{
    using namespace std::chrono;
    year_month_day date(year(static_cast<int>(t.tm_year)),
                        month(static_cast<unsigned>(t.tm_mon + 1)),
                        day(static_cast<unsigned>(t.tm_mday)));
    // A day of 0 or a 30 February is no day to count from. Only the date is replaced: the time of
    // day is still added.
    if (!date.ok())
        date = year(1980) / January / 1;
    const sys_seconds at =
        sys_days(date) + hours(t.tm_hour) + minutes(t.tm_min) + seconds(t.tm_sec);
    return at.time_since_epoch().count();
}
