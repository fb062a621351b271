#include "tar_files.h"

#include "every_core.h"
#include "tar_archive.h"
#include "temp_copy.h"
#include "zip_tree.h"

#include <libdeflate.h>

#include <algorithm>

namespace {

constexpr const char *kNoSuchFile = "no such file in the archive";

// A file of the archive: where it lies among the entries, and what it held as it was opened.
struct TarFile {
    std::uint64_t entry = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint32_t crc = 0;
    std::string data; // while the archive is held
};

// A link of the archive, to be noted once the tree is made.
struct TarLink {
    std::uint32_t node;
    std::string to;
    bool hard;
};

class TarFiles final : public TreeFiles {
  public:
    TarFiles(const std::string &shown, std::FILE *file, std::uint64_t most_held)
        : TreeFiles(shown), file_(file), tar_(file), most_held_(most_held)
    {
    }
    TarFiles(const TarFiles &) = delete;
    TarFiles &operator=(const TarFiles &) = delete;
    ~TarFiles() override { (void)std::fclose(file_); }

    std::optional<Refusal> open(LeftOut &left_out);

    void each_file_path(const std::function<void(std::string_view)> &each) const override
    {
        const ZipTree &tree = folder().tree();
        for (std::uint32_t node = 1; node < tree.size(); ++node)
            if (tree.node(node).kind == EntryKind::file)
                each(tree.key_of(node));
    }

    void stamps(const std::vector<std::string_view> &paths,
                std::vector<std::optional<FileStamp>> &stamps) const override
    {
        stamps.assign(paths.size(), std::nullopt);
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (const TarFile *f = find(paths[i]))
                stamps[i] = stamp_at(f->size, f->modified);
    }

    void checksums(const std::vector<std::string_view> &paths,
                   std::vector<std::optional<std::uint32_t>> &crcs) const override
    {
        crcs.assign(paths.size(), std::nullopt);
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (const TarFile *f = find(paths[i]))
                crcs[i] = f->crc;
    }

    // Every file was read through, its gzip checked, as the archive was opened.
    const char *verify(const std::string &path) const override
    {
        return find(path) != nullptr ? nullptr : kNoSuchFile;
    }

    void copy_to_temps(const std::vector<std::string_view> &from,
                       const std::vector<std::string> &temps,
                       std::vector<const char *> &reasons) const override;

    const char *read(const std::string &from,
                     const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                     const std::function<const char *(std::string_view)> &take,
                     bool &reading) const override
    {
        reading = true;
        const TarFile *f = find(from);
        if (f == nullptr)
            return kNoSuchFile;
        reading = false;
        if (const char *reason = start(f->size, f->modified))
            return reason;
        if (held_)
            return take(f->data);
        if (const char *fault = seek(f->entry)) {
            reading = true;
            return fault;
        }
        return read_entry(*f, take, reading);
    }

  private:
    const TarFile *find(std::string_view path) const
    {
        const std::uint32_t node = folder().file_node(std::string(path));
        return node == ZipTree::kNone ? nullptr : &files_[folder().tree().node(node).number];
    }

    // Holds `bytes` of `f` in memory, unless the files' data would come to more than
    // most_held_: then none is held, and each is read again as it is asked for.
    void hold(TarFile &f, std::string_view bytes)
    {
        if (!held_)
            return;
        held_bytes_ += bytes.size();
        if (held_bytes_ <= most_held_) {
            f.data.append(bytes);
            return;
        }
        held_ = false;
        for (TarFile &each : files_)
            std::string().swap(each.data);
    }

    std::optional<Refusal> add(const TarEntry &e, std::uint64_t entry, LeftOut &left_out,
                               std::vector<TarLink> &links);
    std::optional<Refusal> note_links(const std::vector<TarLink> &links, LeftOut &left_out);

    // Reads the archive on to the entry `entry`, from where it is where that lies ahead, else
    // again from its start: files asked for in the archive's order are read in one pass.
    // Returns nullptr, or the fault.
    const char *seek(std::uint64_t entry) const
    {
        if (next_ == kNowhere || entry < next_) {
            next_ = kNowhere;
            if (const char *fault = tar_.rewind())
                return fault;
            next_ = 0;
        }
        TarEntry e;
        for (; next_ <= entry; ++next_) {
            bool end = false;
            const char *fault = tar_.next(e, end);
            if (fault != nullptr || end) {
                next_ = kNowhere;
                return fault != nullptr ? fault : kChanged;
            }
        }
        return nullptr;
    }

    // Reads the entry the archive is at, which was `f` as it was opened, to `take`, checked
    // against what it held then.
    const char *read_entry(const TarFile &f, const std::function<const char *(std::string_view)> &take,
                           bool &reading) const
    {
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        const char *reason = tar_.read(
            [&](std::string_view bytes) {
                size += bytes.size();
                crc = libdeflate_crc32(crc, bytes.data(), bytes.size());
                return take(bytes);
            },
            reading);
        if (reason == nullptr && (size != f.size || crc != f.crc)) {
            reading = true;
            return kChanged;
        }
        return reason;
    }

    static constexpr const char *kChanged = "the archive changed as it was read";
    static constexpr std::uint64_t kNowhere = UINT64_MAX;

    std::FILE *file_;
    mutable TarReader tar_;
    std::uint64_t most_held_;
    std::uint64_t held_bytes_ = 0;
    mutable std::uint64_t next_ = kNowhere; ///< the entry the reader gives next, where it is known
    std::vector<TarFile> files_;
    bool held_ = true;
};

std::optional<Refusal> TarFiles::open(LeftOut &left_out)
{
    if (const char *fault = tar_.rewind())
        return Refusal{"cannot read " + folder().shown(), fault};
    std::vector<TarLink> links;
    TarEntry e;
    for (std::uint64_t entry = 0;; ++entry) {
        bool end = false;
        if (const char *fault = tar_.next(e, end))
            return Refusal{"cannot read " + folder().shown(), fault};
        if (end)
            break;
        if (auto refused = add(e, entry, left_out, links))
            return refused;
    }
    if (const auto twice = folder().tree().sort())
        return Refusal{folder().shown() + ": " + *twice, "the archive holds this name twice"};
    return note_links(links, left_out);
}

// Adds the entry `e`, the archive's `entry`th, to the tree, a file's data read through.
std::optional<Refusal> TarFiles::add(const TarEntry &e, std::uint64_t entry, LeftOut &left_out,
                                     std::vector<TarLink> &links)
{
    std::string key;
    if (!folder().key_for(e.name, e.kind == EntryKind::folder, key, left_out))
        return std::nullopt;
    if (e.kind == EntryKind::other) {
        left_out.emplace_back(folder().shown() + ": " + e.name,
                              "not a file, a folder or a link: left out");
        return std::nullopt;
    }
    ZipEntry z;
    z.folder = e.kind == EntryKind::folder;
    z.link = e.kind == EntryKind::link;
    z.number = files_.size();
    const std::uint32_t node = folder().tree().add(key, z);
    if (e.kind == EntryKind::link)
        links.push_back({node, e.link, e.hard});
    if (e.kind != EntryKind::file)
        return std::nullopt;
    TarFile &f = files_.emplace_back();
    f.entry = entry;
    f.modified = e.modified;
    bool reading = false;
    if (const char *fault = tar_.read(
            [&](std::string_view bytes) {
                f.size += bytes.size();
                f.crc = libdeflate_crc32(f.crc, bytes.data(), bytes.size());
                hold(f, bytes);
                return nullptr;
            },
            reading))
        return Refusal{folder().path_of(key), fault};
    return std::nullopt;
}

// Notes where each link leads: a symbolic one from its folder, a hard one from the top.
std::optional<Refusal> TarFiles::note_links(const std::vector<TarLink> &links, LeftOut &left_out)
{
    ZipTree &tree = folder().tree();
    std::vector<bool> dropped(tree.size());
    for (const TarLink &link : links)
        dropped[link.node] = !folder().link(
            link.node, link.to, link.hard ? "" : tree.key_of(tree.node(link.node).parent), left_out);
    tree.drop(dropped);
    return std::nullopt;
}

void TarFiles::copy_to_temps(const std::vector<std::string_view> &from,
                             const std::vector<std::string> &temps,
                             std::vector<const char *> &reasons) const
{
    reasons.assign(from.size(), nullptr);
    std::vector<const TarFile *> found(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        if ((found[i] = find(from[i])) == nullptr)
            reasons[i] = kNoSuchFile;
    const auto copy = [&](std::size_t i, const auto &read) {
        reasons[i] = copy_whole_to_temp(
            [&](const auto &start, const auto &take, bool &reading) {
                reading = false;
                if (const char *reason = start(found[i]->size, found[i]->modified))
                    return reason;
                return read(*found[i], take, reading);
            },
            temps[i].c_str());
    };
    if (held_) {
        // Held in memory, the copies are writes alone, made on every core as the disk's are.
        constexpr std::size_t kMostThreads = 4;
        on_every_core(
            from.size(),
            [&](std::size_t i) {
                if (found[i] != nullptr)
                    copy(i, [](const TarFile &f, const auto &take, bool &) { return take(f.data); });
            },
            64, kMostThreads);
        return;
    }
    // In the archive's order, in one pass; a file asked for twice is read again from the start.
    std::vector<std::size_t> order(from.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::erase_if(order, [&](std::size_t i) { return found[i] == nullptr; });
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return found[a]->entry < found[b]->entry; });
    const char *fault = nullptr;
    for (const std::size_t i : order) {
        if (fault == nullptr)
            fault = seek(found[i]->entry);
        if (fault != nullptr) {
            reasons[i] = fault;
            continue;
        }
        copy(i, [&](const TarFile &f, const auto &take, bool &reading) {
            return read_entry(f, take, reading);
        });
    }
}

} // namespace

std::optional<Refusal> open_tar_stream(const std::string &tar, std::FILE *file,
                                       std::unique_ptr<PackageFiles> &files, std::string &root,
                                       LeftOut &left_out, std::uint64_t most_held)
{
    auto opened = std::make_unique<TarFiles>(tar, file, most_held);
    if (auto refused = opened->open(left_out))
        return refused;
    root = opened->root();
    files = std::move(opened);
    return std::nullopt;
}
