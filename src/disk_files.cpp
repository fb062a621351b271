#include "disk_files.h"

#include "every_core.h"
#include "file_copy.h"
#include "stdout_file.h"
#include "system_reason.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class DiskFiles final : public PackageFiles {
public:
    bool is_archive() const override { return false; }

    void each_file_path(const std::function<void(std::string_view)> & /*each*/) const override {}

    const char *list(std::vector<FolderEntry> &entries, const std::string &path) const override
    {
        return list_folder(entries, path.empty() ? "." : path.c_str());
    }

    bool is_folder(const std::string &path) const override
    {
        FolderId id;
        return folder_id(path.c_str(), id) == nullptr;
    }

    bool is_folder_of(const std::string &path, const FolderId &id) const override
    {
        FolderId its;
        return folder_id(path.c_str(), its) == nullptr && its == id;
    }

    const char *resolve(const std::string &path, const std::vector<std::string> &roots,
                        const std::string &out, std::string &target) const override
    {
        // Told the same before OUT holds what the link names as after: the next run would
        // copy OUT's own copy as a case. A link that leads nowhere yet is read by its letters.
        const auto into_out = [&](const std::string &full) {
            return !out.empty() && (full == out || lies_inside(full, out));
        };
        if (const char *reason = resolve_path(path.c_str(), target)) {
            std::string named;
            return link_destination(path.c_str(), named) == nullptr && into_out(named)
                       ? "leads into OUT"
                       : reason;
        }
        if (into_out(target))
            return "leads into OUT";
        const bool inside = std::any_of(roots.begin(), roots.end(), [&](const std::string &root) {
            return lies_inside(target, root);
        });
        return inside ? nullptr : "leads outside the folders given";
    }

    // Those of one folder, side by side in `paths` as a walk gives them, are looked at
    // together, a few thousand at a time on each of a few cores.
    void stamps(const std::vector<std::string_view> &paths,
                std::vector<std::optional<FileStamp>> &stamps) const override
    {
        stamps.assign(paths.size(), std::nullopt);
        look_in_parts(paths.size(), [&](std::size_t first, std::size_t end) {
            stamp_part(paths, first, end, stamps);
        });
    }

    // Opening the files is most of the time, and the system opens them on many cores at once.
    void checksums(const std::vector<std::string_view> &paths,
                   std::vector<std::optional<std::uint32_t>> &crcs) const override
    {
        crcs.assign(paths.size(), std::nullopt);
        on_every_core(paths.size(), [&](std::size_t i) {
            std::uint32_t crc = 0;
            if (read_through(std::string(paths[i]).c_str(), [&](std::string_view bytes) {
                    crc = libdeflate_crc32(crc, bytes.data(), bytes.size());
                }))
                crcs[i] = crc;
        });
    }

    const char *verify(const std::string & /*path*/) const override { return nullptr; }

    void copy_to_temps(const std::vector<std::string_view> &from,
                       const std::vector<std::string> &temps,
                       std::vector<const char *> &reasons) const override
    {
        reasons.assign(from.size(), nullptr);
        // The copies are made in one folder, whose lock takes one at a time: more threads than
        // this only wait for it (20 s of the system's time for 200,000 files on 16).
        constexpr std::size_t kMostThreads = 4;
        on_every_core(
            from.size(),
            [&](std::size_t i) {
                reasons[i] = ::copy_to_temp(std::string(from[i]).c_str(), temps[i].c_str());
            },
            64, kMostThreads);
    }

    const char *read(const std::string &from,
                     const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                     const std::function<const char *(std::string_view)> &take,
                     bool &reading) const override
    {
        reading = true;
        FileReader file;
        bool found = false;
        FileStamp stamp;
        if (const char *reason = file.open(from.c_str(), found, stamp))
            return reason;
        if (!found)
            return "the file is gone";
        reading = false;
        if (const char *reason = start(stamp.size, unix_seconds(stamp)))
            return reason;
        // The thread's own, for reads on many threads at once, and no larger than the files
        // it has read need: one more byte than the size finds the end in one read.
        thread_local std::vector<char> buffer;
        constexpr std::uint64_t kMostBuffer = 1 << 20;
        const auto wanted = static_cast<std::size_t>(std::min(stamp.size + 1, kMostBuffer));
        if (buffer.size() < wanted)
            buffer.resize(wanted);
        for (;;) {
            std::size_t n = 0;
            if (const char *reason = file.read(buffer.data(), buffer.size(), n)) {
                reading = true;
                return reason;
            }
            if (n == 0)
                return nullptr;
            if (const char *reason = take(std::string_view(buffer.data(), n)))
                return reason;
        }
    }

private:
    // Stamps paths[first] up to paths[end] into the same places of `stamps`, a folder's at a
    // time.
    static void stamp_part(const std::vector<std::string_view> &paths, std::size_t first,
                           std::size_t end, std::vector<std::optional<FileStamp>> &stamps)
    {
        std::vector<std::string_view> names;
        std::vector<std::optional<FileStamp>> some;
        while (first < end) {
            const std::size_t cut = paths[first].find_last_of(kPathSeparators);
            const std::string_view folder =
                cut == std::string_view::npos ? std::string_view() : paths[first].substr(0, cut + 1);
            names.clear();
            std::size_t last = first;
            for (; last < end && paths[last].size() > folder.size() &&
                   paths[last].substr(0, folder.size()) == folder &&
                   paths[last].find_first_of(kPathSeparators, folder.size()) == std::string_view::npos;
                 ++last)
                names.push_back(paths[last].substr(folder.size()));
            stamp_files(std::string(folder), names, some);
            std::copy(some.begin(), some.end(), stamps.begin() + static_cast<std::ptrdiff_t>(first));
            first = last;
        }
    }
};

} // namespace

const PackageFiles &disk_files()
{
    static const DiskFiles disk;
    return disk;
}

std::unique_ptr<PackageFiles> open_disk_files()
{
    return std::make_unique<DiskFiles>();
}
