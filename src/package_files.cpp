/*
 * Reads a small file whole into memory, giving up once it passes the size limit.
 */
#include "package_files.h"

#include "package_markers.h"

const char *read_package_file(const PackageFiles &files, const std::string &path,
                              std::string &text)
{
    constexpr std::uint64_t most = kMostMarkerBytes;
    text.clear();
    bool reading = false;
    constexpr const char *kLarger = "larger than 1 MiB, which no such file is";
    // The announced size is checked first, then each piece against the room left; `text` never
    // exceeds `most`, so the subtraction cannot wrap. After a failure `text` may hold a part.
    const char *reason = files.read(
        path, [&](std::uint64_t size, std::int64_t) { return size > most ? kLarger : nullptr; },
        [&](std::string_view bytes) {
            // A file may grow as it is read.
            if (bytes.size() > most - text.size())
                return kLarger;
            text.append(bytes);
            return static_cast<const char *>(nullptr);
        },
        reading);
    return reason;
}
