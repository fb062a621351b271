#include "upload_compare.h"

#include "every_core.h"
#include "text_kinds.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Pieces of OUT's file pulled to meet the source's as it gives them.
constexpr std::size_t kPiece = 256 << 10;

// OUT's side of a file's check: pulls as many bytes as the source gave, and tells where they
// first differ.
struct HeldSide {
    HeldReader &reader;
    FileCheck &check;
    std::vector<char> &buffer;
    bool open = false;

    // Reads up to `want` bytes; false at the end or on a fault, which it notes.
    bool pull(std::size_t want, std::size_t &got)
    {
        if (const char *reason = reader.read(buffer.data(), std::min(want, buffer.size()), got)) {
            check.found = FileCheck::Found::unreadable;
            check.reason = reason;
            open = false;
            return false;
        }
        check.held_crc = libdeflate_crc32(check.held_crc, buffer.data(), got);
        check.held_size += got;
        if (got == 0)
            open = false;
        return got > 0;
    }

    void meet(std::string_view bytes, std::uint64_t at)
    {
        for (std::size_t done = 0; open && done < bytes.size();) {
            std::size_t got = 0;
            if (!pull(bytes.size() - done, got))
                break;
            if (check.found == FileCheck::Found::same &&
                std::memcmp(buffer.data(), bytes.data() + done, got) != 0) {
                const auto mine =
                    std::mismatch(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(done))
                        .first;
                check.found = FileCheck::Found::differs;
                check.first_difference = at + done + static_cast<std::uint64_t>(mine - buffer.begin());
            }
            done += got;
        }
        // OUT's ended first.
        if (!open && check.found == FileCheck::Found::same && check.held_size < at + bytes.size()) {
            check.found = FileCheck::Found::differs;
            check.first_difference = check.held_size;
        }
    }

    // What OUT holds past the source's end: read for its CRC, and a difference.
    void drain(std::uint64_t size)
    {
        std::size_t got = 0;
        while (open && pull(buffer.size(), got)) {
        }
        if (check.found == FileCheck::Found::same && check.held_size > size) {
            check.found = FileCheck::Found::differs;
            check.first_difference = size;
        }
    }
};

} // namespace

FileCheck check_file(const CaseFile &file, HeldReader &reader, const std::string &held)
{
    thread_local std::vector<char> buffer(kPiece);
    FileCheck check;
    bool found = false;
    HeldSide side{reader, check, buffer};
    if (const char *reason = reader.open(held, found)) {
        check.found = FileCheck::Found::unreadable;
        check.reason = reason;
    } else if (!found) {
        check.found = FileCheck::Found::missing;
    } else {
        side.open = true;
    }
    TextScan scan;
    bool reading = false;
    const char *reason = file.files()->read(
        file.source(), [](std::uint64_t, std::int64_t) -> const char * { return nullptr; },
        [&](std::string_view bytes) -> const char * {
            scan.feed(bytes);
            check.crc = libdeflate_crc32(check.crc, bytes.data(), bytes.size());
            side.meet(bytes, check.size);
            check.size += bytes.size();
            return nullptr;
        },
        reading);
    if (reason != nullptr) {
        check.found = FileCheck::Found::unreadable;
        check.reason = reason;
        check.source_failed = true;
        return check;
    }
    side.drain(check.size);
    check.kinds = scan.kinds();
    return check;
}

std::vector<FileCheck> check_files(const std::vector<CaseFile> &files, const HeldUpload &out)
{
    std::vector<FileCheck> checks(files.size());
    constexpr std::size_t kPart = 64;
    // A process's opens and closes share one table of descriptors, whose lock more threads
    // than this only wait on: on tmpfs, 4 took 0.19 s where 15 took 0.27 s.
    constexpr std::size_t kMostThreads = 4;
    each_source_run(files, [&](std::size_t first, std::size_t last) {
        // A zip's entries are read by one reader of it alone.
        const bool zip = files[first].files()->is_archive();
        const std::size_t parts = (last - first + kPart - 1) / kPart;
        const std::size_t threads = std::min(parts, zip ? std::size_t{1} : kMostThreads);
        std::atomic<std::size_t> next = 0;
        // A reader for each thread, whatever its parts: a zip OUT's reader refuses an entry
        // whose data overlaps another's it read, so such a zip is read at most once a thread.
        on_every_core(
            threads,
            [&](std::size_t) {
                const std::unique_ptr<HeldReader> reader = out.reader();
                for (std::size_t part = next++; part < parts; part = next++) {
                    const std::size_t end = std::min(last, first + (part + 1) * kPart);
                    for (std::size_t i = first + part * kPart; i < end; ++i)
                        checks[i] = check_file(files[i], *reader, files[i].dotted());
                }
            },
            1, threads);
    });
    return checks;
}
