#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct ZipIo;
struct ZipEntry;

/// Writes a zip file an entry at a time, each compressed, in the order added. The bytes depend
/// on the names, times and contents alone: two zips of the same entries are the same file.
/// More than 65,535 entries, or 4 GiB, take Zip64.
class ZipWriter {
public:
    /// Starts the zip in `file`, new and open to write, which the writer takes over.
    explicit ZipWriter(std::FILE *file);
    /// Closes a zip that was not finished, as it is.
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    /// Starts the entry `name`, modified at `modified` (seconds since 1970, UTC), of `size`
    /// bytes, which `write` then gives it. Returns nullptr, or the reason.
    const char *begin(const char *name, std::int64_t modified, std::uint64_t size);
    /// Adds `bytes` to the entry begun. Returns nullptr, or the reason.
    const char *write(std::string_view bytes);
    /// Ends the entry begun. Returns nullptr, or the reason.
    const char *end();
    /// Adds the entry `name`, modified at `modified`, holding `bytes`.
    const char *add(const char *name, std::int64_t modified, std::string_view bytes);
    /// Adds an entry of another zip of this writer's as it is stored: named `name`, as `entry`
    /// otherwise, its data deflated already, which `fill` gives to `write` in pieces. Returns
    /// nullptr, or the reason.
    const char *add_deflated(const char *name, const ZipEntry &entry,
                             const std::function<const char *(
                                 const std::function<const char *(std::string_view)> &write)> &fill);
    /// Writes the central directory, makes sure the zip is on the disk, and closes it. Returns
    /// nullptr, or the reason.
    const char *finish();

private:
    ZipIo *io_;
    void *zip_;
};

/// An entry of a zip, as its central directory tells it.
struct ZipEntry {
    std::string name;             ///< as the zip holds it, "/" between its folders
    std::uint64_t size = 0;       ///< its data's, uncompressed
    std::uint64_t compressed = 0; ///< its data's, as the zip holds it
    std::int64_t modified = 0;    ///< seconds since 1970, its MS-DOS time taken as UTC
    bool folder = false;
    bool link =
        false; ///< a symbolic link, as a zip made on Unix marks one: its data is where it leads
    std::uint64_t directory_at = 0; ///< where the central directory holds it
    std::uint64_t number = 0;       ///< its place in the central directory
    unsigned method = 0;            ///< how its data is compressed: 0 stored, 8 deflated
    bool encrypted = false;
    std::uint32_t crc = 0;  ///< its data's, uncompressed, as the zip says
    unsigned attributes = 0; ///< its internal attributes: 1 where its compressor found text
};

/// Reads a zip's entries, any of them at any time, holding nothing but the entry read.
class ZipReader {
public:
    /// Reads the zip open to read in `file`, which the reader takes over.
    explicit ZipReader(std::FILE *file);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    /// Gives each entry to `each`, in the order of the central directory, until it returns
    /// false; `each` reads no entry. Returns nullptr, or the fault: the system's reason, or
    /// kNotAZip.
    const char *list(const std::function<bool(ZipEntry &)> &each);
    /// The entry, but its name, that list gave with `directory_at` and `number`, into `entry`.
    /// Returns nullptr, or the fault.
    const char *entry_at(std::uint64_t directory_at, std::uint64_t number, ZipEntry &entry);
    /// Reads `entry`, one of list's, whole: each piece of its data to `take` in order, then
    /// checks it against its size and CRC. Returns nullptr, or the first reason: `take`'s, the
    /// system's, kNotAZip, kWrongChecksum, or kOverlaps where its data lies in that of another
    /// entry read before.
    const char *read(const ZipEntry &entry,
                     const std::function<const char *(std::string_view)> &take);

    /// Opens `entry`, one of list's, for read_some to give its data in pieces, the entry
    /// opened before given up. Returns nullptr, or the reason, as read's.
    const char *open_entry(const ZipEntry &entry);
    /// Reads up to `size` bytes of the entry opened into `buffer`, `got` of them: none at its
    /// end, where it is checked against its size and CRC and given up. Returns nullptr, or
    /// the reason, as read's; the entry is given up then too.
    const char *read_some(char *buffer, std::size_t size, std::size_t &got);
    /// Gives up the entry opened, where one is, read to its end or not.
    void close_entry();

    /// Reads `entry`'s data as the zip stores it, compressed, each piece to `take` in order.
    /// Returns nullptr, or the first reason: `take`'s, the system's, or kNotAZip.
    const char *read_stored(const ZipEntry &entry,
                            const std::function<const char *(std::string_view)> &take);

private:
    ZipIo *io_;
    void *zip_;
    /// The data of each entry read, by where it starts: where it ends, and the entry's number.
    std::map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> read_;
    /// The entry minizip is at, as entry_at gave it last: reading an entry after asking for it
    /// goes there once.
    ZipEntry at_;
    bool at_known_ = false;
    /// The entry open_entry opened: whether one is, its size, what was read of it, and where
    /// its data starts.
    bool opened_ = false;
    std::uint64_t opened_size_ = 0;
    std::uint64_t opened_read_ = 0;
    std::uint64_t opened_start_ = 0;
    /// Reads `entry`, whose data starts at `start`, inflated whole, as read does.
    const char *read_whole(const ZipEntry &entry, std::uint64_t start,
                           const std::function<const char *(std::string_view)> &take);
    /// Whether minizip is at the entry at `directory_at`, `number`, as at_ tells it.
    bool is_at(std::uint64_t directory_at, std::uint64_t number) const;
    /// Goes to the entry at `directory_at`, `number`. Returns minizip's code.
    int go_to(std::uint64_t directory_at, std::uint64_t number);
};

/// The time an entry written as modified at `since_1970` (seconds, UTC) is read back as: to
/// the two seconds, and within the years, that a zip's MS-DOS times hold.
std::int64_t zip_time(std::int64_t since_1970);

/// What ZipReader says of a file that is no zip, or a damaged one.
constexpr const char *kNotAZip = "not a zip file, or a damaged one";
/// What ZipReader::read says of an entry whose data is not what its CRC says it was.
constexpr const char *kWrongChecksum = "damaged: its data fails its CRC check";
/// What ZipReader::read says of an entry whose data is another's too: a zip that would give
/// the same bytes many times over.
constexpr const char *kOverlaps = "damaged: its data overlaps another entry's";
