/*
 * Turns a file that can only be read through into a temporary file on disk, or merely reads it to
 * prove it readable. The archive class's batch copy goes file by file through the single-file
 * copy, which wraps the archive's read for the general routine. There the start callback supplies
 * the time and the take callback writes each piece.
 */
#include "temp_copy.h"

#include "folder.h"
#include "system_reason.h"

#include <cstdio>

const char *copy_whole_to_temp(const ReadWhole &read, const char *temp)
{
    std::FILE *file = nullptr;
    if (const char *reason = create_to_write(temp, file))
        return reason;
    // Written in the pieces read, each whole: a buffer would only copy them once more.
    (void)std::setvbuf(file, nullptr, _IONBF, 0);
    bool reading = false;
    std::int64_t modified = 0;
    const char *reason = read(
        [&](std::uint64_t, std::int64_t time) {
            modified = time;
            return nullptr;
        },
        [&](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()
                       ? nullptr
                       : system_reason(stream_error_code());
        },
        reading);
    // The time is set after the last write, since a later write would change it again.
    if (reason == nullptr)
        reason = set_modified(file, modified);
    // Closed even after a failure, but a reason found earlier is the one returned.
    const char *closed = close_copy(file);
    if (reason == nullptr)
        reason = closed;
    if (reason != nullptr)
        (void)remove_file(temp);
    return reason;
}

const char *copy_read_to_temp(const PackageFiles &files, const std::string &from, const char *temp)
{
    return copy_whole_to_temp(
        [&](const auto &start, const auto &take, bool &reading) {
            return files.read(from, start, take, reading);
        },
        temp);
}

const char *ArchiveFiles::verify(const std::string &path) const
{
    // Callbacks that accept everything leave only read's own reasons to come back.
    bool reading = false;
    return read(
        path, [](std::uint64_t, std::int64_t) { return nullptr; },
        [](std::string_view) { return nullptr; }, reading);
}

void ArchiveFiles::copy_to_temps(const std::vector<std::string_view> &from,
                                 const std::vector<std::string> &temps,
                                 std::vector<const char *> &reasons) const
{
    // One failure does not stop the rest; temps must be at least as long as from.
    reasons.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        reasons[i] = copy_read_to_temp(*this, std::string(from[i]), temps[i].c_str());
}
