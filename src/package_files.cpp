#include "package_files.h"

#include "every_core.h"
#include "package_markers.h"
#include "stdout_file.h"
#include "system_reason.h"
#include "zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unordered_map>

namespace {

class DiskFiles final : public PackageFiles {
public:
    bool is_zip() const override { return false; }

    void file_paths(std::vector<std::string> &paths) const override { paths.clear(); }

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
            uLong crc = crc32(0, nullptr, 0);
            if (read_through(std::string(paths[i]).c_str(), [&](std::string_view bytes) {
                    crc = crc32_z(crc, reinterpret_cast<const Bytef *>(bytes.data()), bytes.size());
                }))
                crcs[i] = static_cast<std::uint32_t>(crc);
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

// Links lead no further than this many others, as on Linux.
constexpr int kMostLinks = 40;

// A name of a zip's tree: a folder, or a file or link entry.
// What a zip's entries carry with them: a refresh looks at every case's size and time.
constexpr std::uint32_t kLarge = UINT32_MAX;
constexpr std::int64_t k1980 = 315532800; ///< 1980-01-01 in seconds since 1970: MS-DOS's first

struct Node {
    std::uint64_t name_at = 0;      ///< where its name lies among the tree's names
    std::uint64_t directory_at = 0; ///< a file's or a link's entry, as ZipReader::entry_at takes it
    std::uint32_t number = 0;
    std::uint32_t name_size = 0;
    std::uint32_t parent = 0;
    union {
        std::uint32_t folder; ///< a folder's place in the table of what folders hold
        std::uint32_t size;   ///< a file's, where it is under 4 GiB; kLarge otherwise
    };
    std::uint32_t modified = 0; ///< a file's time, in seconds since 1980: all MS-DOS holds
    EntryKind kind = EntryKind::folder;
};
// A million entries held in under 100 MB, as the README says.
static_assert(sizeof(Node) <= 40);

class ZipFiles final : public PackageFiles {
public:
    ZipFiles(std::string shown, std::FILE *file) : shown_(std::move(shown)), zip_(file) {}

    // Lists the zip and makes its tree, each name once, however deep: memory grows with the
    // names alone. Returns nothing, or why the zip is refused whole.
    std::optional<Refusal> open(LeftOut &left_out)
    {
        nodes_.emplace_back();
        children_.emplace_back();
        std::vector<std::pair<ZipEntry, std::uint32_t>> links;
        const char *fault = zip_.list([&](ZipEntry &e) {
            std::string key;
            if (!inner_path(e.name, key)) {
                left_out.emplace_back(shown_ + ": " + e.name,
                                      "its name leads outside the archive: left out");
                return true;
            }
            // No file system holds such a path: a walk down to it would take time that grows
            // with the square of its depth. A folder holds nothing to tell.
            constexpr std::size_t kLongestPath = 4096;
            if (key.size() > kLongestPath && !e.folder)
                left_out.emplace_back(shown_ + ": " + e.name,
                                      "its path is longer than 4,096 bytes: left out");
            if (key.empty() || key.size() > kLongestPath)
                return true;
            const std::uint32_t node = add(key, e);
            if (e.link)
                links.emplace_back(std::move(e), node);
            return true;
        });
        if (fault != nullptr)
            return Refusal{"cannot read " + shown_, fault};
        std::unordered_map<std::string, std::uint32_t>().swap(folders_);
        if (auto refused = sort_children())
            return refused;
        // Read once the listing is done, which a read would move away from.
        std::vector<bool> dropped(nodes_.size());
        for (auto &[entry, node] : links) {
            bool kept = true;
            if (auto refused = read_link(entry, node, kept, left_out))
                return refused;
            dropped[node] = !kept;
        }
        for (std::vector<std::uint32_t> &children : children_)
            std::erase_if(children, [&](std::uint32_t child) { return dropped[child]; });
        return std::nullopt;
    }

    bool is_zip() const override { return true; }

    void file_paths(std::vector<std::string> &paths) const override
    {
        paths.clear();
        (void)zip_.list([&](const ZipEntry &e) {
            std::string key;
            if (!e.folder && inner_path(e.name, key) && !key.empty())
                paths.push_back(std::move(key));
            return true;
        });
    }

    // Where the walk starts: the zip, or its single folder at the top.
    std::string root() const
    {
        const std::vector<std::uint32_t> &top = children_.front();
        if (top.size() == 1 && nodes_[top.front()].kind == EntryKind::folder)
            return join_path(shown_, name_of(top.front()));
        return shown_;
    }

    const char *list(std::vector<FolderEntry> &entries, const std::string &path) const override
    {
        const std::uint32_t found = find(key_of(path));
        if (found == kNone || nodes_[found].kind != EntryKind::folder)
            return "no such folder in the archive";
        const std::vector<std::uint32_t> &children = children_[nodes_[found].folder];
        entries.resize(children.size());
        std::transform(children.begin(), children.end(), entries.begin(), [&](std::uint32_t child) {
            return FolderEntry{std::string(name_of(child)), nodes_[child].kind};
        });
        return nullptr;
    }

    bool is_folder(const std::string &path) const override
    {
        const std::uint32_t found = find(key_of(path));
        return found != kNone && nodes_[found].kind == EntryKind::folder;
    }

    bool is_folder_of(const std::string & /*path*/, const FolderId & /*id*/) const override
    {
        return false;
    }

    const char *resolve(const std::string &path, const std::vector<std::string> & /*roots*/,
                        const std::string & /*out*/, std::string &full) const override
    {
        std::string key = key_of(path);
        for (int hops = 0; hops <= kMostLinks; ++hops) {
            const std::uint32_t node = find(key);
            if (node == kNone)
                return "leads to no file of the archive";
            if (nodes_[node].kind == EntryKind::folder)
                return "leads to a folder of the archive";
            if (nodes_[node].kind == EntryKind::file) {
                full = path_of(key);
                return nullptr;
            }
            key = links_.at(node);
        }
        return "leads through too many links";
    }

    // An entry's size and time, which its copy is given, as a file's stamp.
    void stamps(const std::vector<std::string_view> &paths,
                std::vector<std::optional<FileStamp>> &stamps) const override
    {
        stamps.assign(paths.size(), std::nullopt);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::uint32_t found = find(key_of(std::string(paths[i])));
            if (found == kNone || nodes_[found].kind != EntryKind::file)
                continue;
            const Node &node = nodes_[found];
            ZipEntry entry;
            if (node.size != kLarge)
                stamps[i] = stamp_at(node.size, node.modified + k1980);
            else if (zip_.entry_at(node.directory_at, node.number, entry) == nullptr)
                stamps[i] = stamp_at(entry.size, entry.modified);
        }
    }

    void checksums(const std::vector<std::string_view> &paths,
                   std::vector<std::optional<std::uint32_t>> &crcs) const override
    {
        crcs.assign(paths.size(), std::nullopt);
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (ZipEntry entry; file_entry(std::string(paths[i]), entry) == nullptr)
                crcs[i] = entry.crc;
    }

    const char *verify(const std::string &path) const override
    {
        bool reading = false;
        return read(
            path, [](std::uint64_t, std::int64_t) { return nullptr; },
            [](std::string_view) { return nullptr; }, reading);
    }

    void copy_to_temps(const std::vector<std::string_view> &from,
                       const std::vector<std::string> &temps,
                       std::vector<const char *> &reasons) const override
    {
        reasons.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            reasons[i] = copy_to_temp(std::string(from[i]), temps[i].c_str());
    }

    const char *read(const std::string &from,
                     const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                     const std::function<const char *(std::string_view)> &take,
                     bool &reading) const override
    {
        reading = true;
        ZipEntry entry;
        if (const char *fault = file_entry(from, entry))
            return fault;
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
    // The entry of the file `path`, a walk's, into `entry`. Returns nullptr, or why there is
    // none.
    const char *file_entry(const std::string &path, ZipEntry &entry) const
    {
        const std::uint32_t found = find(key_of(path));
        if (found == kNone || nodes_[found].kind != EntryKind::file)
            return "no such file in the archive";
        return zip_.entry_at(nodes_[found].directory_at, nodes_[found].number, entry);
    }

    const char *copy_to_temp(const std::string &from, const char *temp) const
    {
        std::FILE *file = nullptr;
        if (const char *reason = create_to_write(temp, file))
            return reason;
        // Written in the pieces read, each whole: a buffer would only copy them once more.
        (void)std::setvbuf(file, nullptr, _IONBF, 0);
        bool reading = false;
        std::int64_t modified = 0;
        const char *reason = read(
            from,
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
        // The entry's time on the copy: a refresh takes a copy with it as up to date.
        if (reason == nullptr)
            reason = set_modified(file, modified);
        const char *closed = close_copy(file);
        if (reason == nullptr)
            reason = closed;
        if (reason != nullptr)
            (void)remove_file(temp);
        return reason;
    }

    static constexpr std::uint32_t kNone = UINT32_MAX;

    // The path inside the zip of `path`, a walk's from shown_: "data/sample/1.in". A walk
    // joins with a slash or a backslash, which no name of the tree holds; a colon, which
    // Windows takes for a drive's, is a name's own.
    std::string key_of(const std::string &path) const
    {
        constexpr std::string_view kJoins = "/\\";
        std::string key = path.substr(std::min(path.size(), shown_.size()));
        const std::size_t first = key.find_first_not_of(kJoins);
        key.erase(0, first == std::string::npos ? key.size() : first);
        std::replace(key.begin(), key.end(), '\\', '/');
        return key;
    }

    // The path a walk gives `key`: "t.zip/data/1.in", with the platform's separator.
    std::string path_of(std::string key) const
    {
        std::replace(key.begin(), key.end(), '/', *kFolderSeparator);
        return join_path(shown_, key);
    }

    std::string_view name_of(std::uint32_t node) const
    {
        return std::string_view(names_).substr(nodes_[node].name_at, nodes_[node].name_size);
    }

    // The key of the node `node`, from the names on its way up.
    std::string key_of_node(std::uint32_t node) const
    {
        std::vector<std::uint32_t> way;
        for (; node != 0; node = nodes_[node].parent)
            way.push_back(node);
        std::string key;
        for (auto n = way.rbegin(); n != way.rend(); ++n)
            key.append(key.empty() ? "" : "/").append(name_of(*n));
        return key;
    }

    // The node of `key`, "a/b/c", found a name at a time from the folder found last, or the
    // nearest folder above it that holds `key`, as a walk goes down and up: a path is read
    // once, however deep. kNone where there is none.
    std::uint32_t find(std::string_view key) const
    {
        const std::string_view whole = key;
        std::string_view last = last_folder_;
        std::uint32_t node = last_node_;
        while (!last.empty() && !(key.starts_with(last) && (key.size() == last.size() ||
                                                            key[last.size()] == '/'))) {
            const std::size_t cut = last.rfind('/');
            last = last.substr(0, cut == std::string_view::npos ? 0 : cut);
            node = nodes_[node].parent;
        }
        key.remove_prefix(std::min(key.size(), last.empty() ? 0 : last.size() + 1));
        while (!key.empty()) {
            const std::size_t cut = key.find('/');
            const std::string_view name = key.substr(0, cut);
            key.remove_prefix(cut == std::string_view::npos ? key.size() : cut + 1);
            if (nodes_[node].kind != EntryKind::folder)
                return kNone;
            const std::vector<std::uint32_t> &children = children_[nodes_[node].folder];
            const auto at = std::lower_bound(
                children.begin(), children.end(), name,
                [&](std::uint32_t child, std::string_view n) { return name_of(child) < n; });
            if (at == children.end() || name_of(*at) != name)
                return kNone;
            node = *at;
        }
        if (nodes_[node].kind == EntryKind::folder) {
            last_folder_ = whole;
            last_node_ = node;
        }
        return node;
    }

    // Adds the entry `e` as `key`, its folders made where they are not yet. Returns its node.
    std::uint32_t add(std::string_view key, const ZipEntry &e)
    {
        std::uint32_t parent = 0;
        for (;;) {
            const std::size_t cut = key.find('/');
            const std::string_view name = key.substr(0, cut);
            key.remove_prefix(cut == std::string_view::npos ? key.size() : cut + 1);
            if (cut == std::string_view::npos && !e.folder)
                return add_node(parent, name, e.link ? EntryKind::link : EntryKind::file, e);
            std::string index(reinterpret_cast<const char *>(&parent), sizeof parent);
            index.append(name);
            const auto [folder, added] =
                folders_.emplace(std::move(index), static_cast<std::uint32_t>(nodes_.size()));
            if (added)
                (void)add_node(parent, name, EntryKind::folder, e);
            parent = folder->second;
            if (cut == std::string_view::npos)
                return parent;
        }
    }

    std::uint32_t add_node(std::uint32_t parent, std::string_view name, EntryKind kind,
                           const ZipEntry &e)
    {
        const auto node = static_cast<std::uint32_t>(nodes_.size());
        const auto folder = static_cast<std::uint32_t>(children_.size());
        nodes_.push_back({names_.size(), e.directory_at, static_cast<std::uint32_t>(e.number),
                          static_cast<std::uint32_t>(name.size()), parent, {folder},
                          static_cast<std::uint32_t>(std::max<std::int64_t>(e.modified - k1980, 0)),
                          kind});
        if (kind != EntryKind::folder)
            nodes_.back().size = e.size < kLarge ? static_cast<std::uint32_t>(e.size) : kLarge;
        names_.append(name);
        if (kind == EntryKind::folder)
            children_.emplace_back();
        children_[nodes_[parent].folder].push_back(node);
        return node;
    }

    // Puts each folder's names in order, to be found by halves. Returns nothing, or the first
    // name held twice: which of the two the author meant cannot be known.
    std::optional<Refusal> sort_children()
    {
        const auto by_name = [&](std::uint32_t a, std::uint32_t b) {
            return name_of(a) < name_of(b);
        };
        for (std::vector<std::uint32_t> &children : children_) {
            std::sort(children.begin(), children.end(), by_name);
            const auto twice = std::adjacent_find(
                children.begin(), children.end(),
                [&](std::uint32_t a, std::uint32_t b) { return name_of(a) == name_of(b); });
            if (twice != children.end())
                return Refusal{shown_ + ": " + key_of_node(*twice),
                               "the archive holds this name twice"};
        }
        return std::nullopt;
    }

    // Reads where the link `e`, the node `node`, leads; where it is left out, `kept` becomes
    // false. Returns nothing, or why the zip is refused whole: its data is damaged.
    std::optional<Refusal> read_link(const ZipEntry &e, std::uint32_t node, bool &kept,
                                     LeftOut &left_out)
    {
        const std::string key = key_of_node(node);
        constexpr std::uint64_t kLongestLink = 4096;
        kept = false;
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
        std::string to = key_of_node(nodes_[node].parent);
        if (!inner_path(target, to)) {
            left_out.emplace_back(path_of(key), "a link that leads outside the archive: left out");
            return std::nullopt;
        }
        links_.emplace(node, to);
        kept = true;
        return std::nullopt;
    }

    std::string shown_;
    mutable ZipReader zip_;
    std::string names_; ///< every name of the tree, one after another
    std::deque<Node> nodes_; ///< the zip's top first: a table that grows without a copy
    std::vector<std::vector<std::uint32_t>> children_; ///< each folder's, by name once made
    std::unordered_map<std::string, std::uint32_t> folders_; ///< while made: by parent and name
    std::unordered_map<std::uint32_t, std::string> links_;   ///< where each link leads, as a key
    mutable std::string last_folder_; ///< the key of the folder found last, and its node
    mutable std::uint32_t last_node_ = 0;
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

const PackageFiles &disk_files()
{
    static const DiskFiles disk;
    return disk;
}

namespace {

class DiskSource final : public PackageSource {
public:
    const char *resolve(const std::string &path, std::string &full) const override
    {
        return resolve_path(path.empty() ? "." : path.c_str(), full);
    }

    std::optional<Refusal> open(const std::string &given, const std::string &full,
                                std::unique_ptr<PackageFiles> &files, std::string &root,
                                LeftOut &left_out) const override
    {
        return open_package(given, full, files, root, left_out);
    }

    bool out_folder(const char *out, FolderId &id, std::string &full) const override
    {
        full = full_path_of(out, false);
        return folder_id(out, id) == nullptr;
    }
};

} // namespace

const PackageSource &disk_source()
{
    static const DiskSource disk;
    return disk;
}

const char *read_package_file(const PackageFiles &files, const std::string &path,
                              std::string &text)
{
    constexpr std::uint64_t most = kMostMarkerBytes;
    text.clear();
    bool reading = false;
    constexpr const char *kLarger = "larger than 1 MiB, which no such file is";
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
