#pragma once

#include <unzip.h>
#include <zip.h>

#include <array>
#include <cstdint>
#include <cstdio>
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

/// minizip's functions to write a zip through `io`, its stream unbuffered: `io` keeps what it
/// wrote last, for minizip goes back to each entry's local header.
zlib_filefunc64_def functions_to_write(ZipIo &io);

/// minizip's functions to read a zip through `io`'s two buffers of its own.
zlib_filefunc64_def functions_to_read(ZipIo &io);

/// An MS-DOS date and time, as zip entries hold them, of `since_1970` seconds since 1970 in
/// UTC, so that the zip is the same in every time zone. Clamped to what they can hold: 1980 to
/// 2107.
uLong dos_time(std::int64_t since_1970);

/// The seconds since 1970 of an entry's MS-DOS time, taken as UTC as dos_time writes it; a
/// date that is none is 1980-01-01.
std::int64_t unix_time(const tm_unz &t);
