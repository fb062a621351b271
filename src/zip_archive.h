#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct ZipIo;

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

    /// Adds the entry `name`, modified at `modified` (seconds since 1970, UTC), of `size` bytes
    /// read from `from` at its start. Returns nullptr, or the reason; `reading` tells whether
    /// it was reading `from` that failed, not writing the zip.
    const char *add(const char *name, std::int64_t modified, std::FILE *from, std::uint64_t size,
                    bool &reading);
    /// Adds the entry `name`, modified at `modified`, holding `bytes`.
    const char *add(const char *name, std::int64_t modified, std::string_view bytes);
    /// Writes the central directory, makes sure the zip is on the disk, and closes it. Returns
    /// nullptr, or the reason.
    const char *finish();

private:
    ZipIo *io_;
    void *zip_;
};

/// The names of the entries of the zip open to read in `file`, which is taken over and
/// closed, in the order of its central directory. Returns nullptr, or the fault: the system's
/// reason, or kNotAZip.
const char *list_zip(std::FILE *file, std::vector<std::string> &names);

/// What list_zip says of a file that is no zip, or a damaged one.
constexpr const char *kNotAZip = "not a zip file, or a damaged one";
