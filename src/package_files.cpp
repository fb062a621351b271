#include "package_files.h"

#include "stdout_file.h"
#include "system_reason.h"
#include "zip_archive.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace {

class DiskFiles final : public PackageFiles {
public:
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
                        std::string &target) const override
    {
        if (const char *reason = resolve_path(path.c_str(), target))
            return reason;
        const bool inside = std::any_of(roots.begin(), roots.end(), [&](const std::string &root) {
            return lies_inside(target, root);
        });
        return inside ? nullptr : "leads outside the folders given";
    }

    // Those of one folder, side by side in `paths` as a walk gives them, are looked at
    // together.
    void stamps(const std::vector<std::string_view> &paths,
                std::vector<std::optional<FileStamp>> &stamps) const override
    {
        stamps.clear();
        stamps.reserve(paths.size());
        std::vector<std::string_view> names;
        std::vector<std::optional<FileStamp>> some;
        for (std::size_t first = 0; first < paths.size();) {
            const std::size_t cut = paths[first].find_last_of(kPathSeparators);
            const std::string_view folder =
                cut == std::string_view::npos ? std::string_view() : paths[first].substr(0, cut + 1);
            names.clear();
            std::size_t last = first;
            for (; last < paths.size() && paths[last].size() > folder.size() &&
                   paths[last].substr(0, folder.size()) == folder &&
                   paths[last].find_first_of(kPathSeparators, folder.size()) == std::string_view::npos;
                 ++last)
                names.push_back(paths[last].substr(folder.size()));
            stamp_files(std::string(folder), names, some);
            stamps.insert(stamps.end(), some.begin(), some.end());
            first = last;
        }
    }

    const char *verify(const std::string & /*path*/) const override { return nullptr; }

    const char *copy_to_temp(const std::string &from, const char *temp) const override
    {
        return ::copy_to_temp(from.c_str(), temp);
    }

    const char *read(const std::string &from,
                     const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                     const std::function<const char *(std::string_view)> &take,
                     bool &reading) const override
    {
        reading = true;
        std::FILE *file = nullptr;
        bool found = false;
        FileStamp stamp;
        if (const char *reason = open_to_read(from.c_str(), found, file, stamp))
            return reason;
        if (!found)
            return "the file is gone";
        const std::unique_ptr<std::FILE, int (*)(std::FILE *)> closer(file, std::fclose);
        reading = false;
        if (const char *reason = start(stamp.size, unix_seconds(stamp)))
            return reason;
        static char buffer[1 << 20];
        for (;;) {
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
            if (n == 0 && std::ferror(file) != 0) {
                reading = true;
                return system_reason(stream_error_code());
            }
            if (n == 0)
                return nullptr;
            if (const char *reason = take(std::string_view(buffer, n)))
                return reason;
        }
    }
};

// The parts of `name` joined by "/" into `path`, the "." and empty ones left out, ".." taken
// with the part before it. False where the name would lead above `path`'s start: from a root,
// a drive, or by "..".
bool inner_path(std::string_view name, std::string &path)
{
    // A drive is a letter and a colon, with nothing before them: "1:2.in" is a name.
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (name.starts_with('/') || name.starts_with('\\') || drive)
        return false;
    while (!name.empty()) {
        const std::size_t cut = name.find_first_of("/\\");
        const std::string_view part = name.substr(0, cut);
        name.remove_prefix(cut == std::string_view::npos ? name.size() : cut + 1);
        if (part == "..") {
            if (path.empty())
                return false;
            const std::size_t last = path.rfind('/');
            path.erase(last == std::string::npos ? 0 : last);
        } else if (!part.empty() && part != ".") {
            path.append(path.empty() ? "" : "/").append(part);
        }
    }
    return true;
}

// "a/b/c" as "a/b" and "c".
std::pair<std::string, std::string> split_last(const std::string &key)
{
    const std::size_t cut = key.rfind('/');
    if (cut == std::string::npos)
        return {std::string(), key};
    return {key.substr(0, cut), key.substr(cut + 1)};
}

// Links lead no further than this many others, as on Linux.
constexpr int kMostLinks = 40;

class ZipFiles final : public PackageFiles {
public:
    ZipFiles(std::string shown, std::FILE *file) : shown_(std::move(shown)), zip_(file) {}

    // Lists the zip and makes its tree. Returns nothing, or why the zip is refused whole.
    std::optional<Refusal> open(LeftOut &left_out)
    {
        if (const char *fault = zip_.list(entries_))
            return Refusal{"cannot read " + shown_, fault};
        files_.reserve(entries_.size());
        folders_[""];
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const ZipEntry &e = entries_[i];
            std::string key;
            if (!inner_path(e.name, key)) {
                left_out.emplace_back(shown_ + ": " + e.name,
                                      "its name leads outside the archive: left out");
                continue;
            }
            if (key.empty() && !e.folder)
                continue;
            // Which of two entries of one name the author meant cannot be known.
            const bool taken =
                files_.contains(key) || links_.contains(key) || (!e.folder && folders_.contains(key));
            const std::string file = taken ? key : add_folder(e.folder ? key : split_last(key).first);
            if (!file.empty())
                return Refusal{shown_ + ": " + file, "the archive holds this name twice"};
            if (!e.folder)
                if (auto refused = add_file(key, i, left_out))
                    return refused;
        }
        return std::nullopt;
    }

    // Where the walk starts: the zip, or its single folder at the top.
    std::string root() const
    {
        const std::vector<FolderEntry> &top = folders_.at("");
        if (top.size() == 1 && top.front().kind == EntryKind::folder)
            return join_path(shown_, top.front().name);
        return shown_;
    }

    const char *list(std::vector<FolderEntry> &entries, const std::string &path) const override
    {
        const auto found = folders_.find(key_of(path));
        if (found == folders_.end())
            return "no such folder in the archive";
        entries = found->second;
        return nullptr;
    }

    bool is_folder(const std::string &path) const override
    {
        return folders_.contains(key_of(path));
    }

    bool is_folder_of(const std::string & /*path*/, const FolderId & /*id*/) const override
    {
        return false;
    }

    const char *resolve(const std::string &path, const std::vector<std::string> & /*roots*/,
                        std::string &full) const override
    {
        std::string key = key_of(path);
        for (int hops = 0; hops <= kMostLinks; ++hops) {
            const auto link = links_.find(key);
            if (link == links_.end()) {
                if (files_.contains(key)) {
                    full = path_of(key);
                    return nullptr;
                }
                return folders_.contains(key) ? "leads to a folder of the archive"
                                              : "leads to no file of the archive";
            }
            key = link->second;
        }
        return "leads through too many links";
    }

    // An entry has no file stamp to compare with the copy's.
    void stamps(const std::vector<std::string_view> &paths,
                std::vector<std::optional<FileStamp>> &stamps) const override
    {
        stamps.assign(paths.size(), std::nullopt);
    }

    const char *verify(const std::string &path) const override
    {
        bool reading = false;
        return read(
            path, [](std::uint64_t, std::int64_t) { return nullptr; },
            [](std::string_view) { return nullptr; }, reading);
    }

    const char *copy_to_temp(const std::string &from, const char *temp) const override
    {
        std::FILE *file = nullptr;
        if (const char *reason = create_to_write(temp, file))
            return reason;
        // Written in the pieces read, each whole: a buffer would only copy them once more.
        (void)std::setvbuf(file, nullptr, _IONBF, 0);
        bool reading = false;
        const char *reason = read(
            from, [](std::uint64_t, std::int64_t) { return nullptr; },
            [&](std::string_view bytes) {
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()
                           ? nullptr
                           : system_reason(stream_error_code());
            },
            reading);
        const char *closed = close_copy(file);
        if (reason == nullptr)
            reason = closed;
        if (reason != nullptr)
            (void)remove_file(temp);
        return reason;
    }

    const char *read(const std::string &from,
                     const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                     const std::function<const char *(std::string_view)> &take,
                     bool &reading) const override
    {
        reading = true;
        const auto found = files_.find(key_of(from));
        if (found == files_.end())
            return "no such file in the archive";
        const ZipEntry &entry = entries_[found->second];
        reading = false;
        if (const char *reason = start(entry.size, entry.modified))
            return reason;
        bool taken = true;
        const char *reason = zip_.read(entry, [&](std::string_view bytes) {
            const char *why = take(bytes);
            taken = why == nullptr;
            return why;
        });
        reading = taken && reason != nullptr;
        return reason;
    }

private:
    // The path inside the zip of `path`, a walk's from shown_: "data/sample/1.in". A walk
    // joins with a slash or a backslash, which no name of the tree holds; a colon, which
    // Windows takes for a drive's, is a name's own.
    std::string key_of(const std::string &path) const
    {
        constexpr std::string_view kJoins = "/\\";
        std::string key = path.substr(std::min(path.size(), shown_.size()));
        const std::size_t first = key.find_first_not_of(kJoins);
        key.erase(0, first == std::string::npos ? key.size() : first);
        std::replace_if(
            key.begin(), key.end(), [&](char c) { return kJoins.find(c) != std::string_view::npos; },
            '/');
        return key;
    }

    // The path a walk gives `key`: "t.zip/data/1.in", with the platform's separator.
    std::string path_of(std::string key) const
    {
        std::replace(key.begin(), key.end(), '/', *kFolderSeparator);
        return join_path(shown_, key);
    }

    // Makes the folder `key` and those above it, each listed in its parent once, from the
    // deepest up, with no frame per folder. Returns "", or the first of them that is a file's
    // name too.
    std::string add_folder(std::string key)
    {
        while (!folders_.contains(key)) {
            if (files_.contains(key) || links_.contains(key))
                return key;
            folders_[key];
            auto [parent, leaf] = split_last(key);
            folders_[parent].push_back({std::move(leaf), EntryKind::folder});
            key = std::move(parent);
        }
        return {};
    }

    // Adds the file or link entry `i` as `key`, its folder made. Returns nothing, or why the
    // zip is refused whole: a link's data that is damaged.
    std::optional<Refusal> add_file(const std::string &key, std::size_t i, LeftOut &left_out)
    {
        const ZipEntry &e = entries_[i];
        const auto [parent, leaf] = split_last(key);
        if (!e.link) {
            files_.emplace(key, i);
            folders_[parent].push_back({leaf, EntryKind::file});
            return std::nullopt;
        }
        constexpr std::uint64_t kLongestLink = 4096;
        if (e.size > kLongestLink) {
            left_out.emplace_back(path_of(key), "a link of more than 4,096 bytes: left out");
            return std::nullopt;
        }
        std::string target;
        if (const char *fault = zip_.read(e, [&](std::string_view b) {
                target.append(b);
                return nullptr;
            }))
            return Refusal{path_of(key), fault};
        std::string to = parent;
        if (!inner_path(target, to)) {
            left_out.emplace_back(path_of(key), "a link that leads outside the archive: left out");
            return std::nullopt;
        }
        links_.emplace(key, to);
        folders_[parent].push_back({leaf, EntryKind::link});
        return std::nullopt;
    }

    std::string shown_;
    mutable ZipReader zip_;
    std::vector<ZipEntry> entries_;
    std::unordered_map<std::string, std::vector<FolderEntry>> folders_;
    std::unordered_map<std::string, std::size_t> files_;
    std::unordered_map<std::string, std::string> links_;
};

} // namespace

std::optional<Refusal> open_package(const std::string &given, const std::string &full,
                                    std::unique_ptr<PackageFiles> &files, std::string &root,
                                    LeftOut &left_out)
{
    // A folder named like a zip is walked as a folder.
    std::FILE *file = nullptr;
    bool found = false;
    FileStamp stamp;
    const char *reason = is_zip_name(given) ? open_to_read(full.c_str(), found, file, stamp)
                                            : kNotRegularFile;
    if (reason != nullptr && std::string_view(reason) == kNotRegularFile) {
        files = std::make_unique<DiskFiles>();
        root = given;
        return std::nullopt;
    }
    if (reason != nullptr || !found)
        return Refusal{"cannot read " + given, reason != nullptr ? reason : kNotAZip};
    return open_zip_stream(given, file, files, root, left_out);
}

std::optional<Refusal> open_zip_stream(const std::string &zip, std::FILE *file,
                                       std::unique_ptr<PackageFiles> &files, std::string &root,
                                       LeftOut &left_out)
{
    auto opened = std::make_unique<ZipFiles>(zip, file);
    if (auto refused = opened->open(left_out))
        return refused;
    root = opened->root();
    files = std::move(opened);
    return std::nullopt;
}
