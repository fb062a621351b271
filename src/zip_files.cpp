#include "zip_files.h"

#include "stdout_file.h"
#include "zip_archive.h"
#include "zip_tree.h"

#include <algorithm>
#include <cstdio>

namespace {

class ZipFiles final : public TreeFiles {
public:
    ZipFiles(const std::string &shown, std::FILE *file) : TreeFiles(shown), zip_(file) {}

    // Lists the zip and makes its tree, each name once, however deep: memory grows with the
    // names alone. Returns nothing, or why the zip is refused whole.
    std::optional<Refusal> open(LeftOut &left_out)
    {
        std::vector<std::pair<ZipEntry, std::uint32_t>> links;
        const char *fault = zip_.list([&](ZipEntry &e) {
            std::string key;
            if (!folder().key_for(e.name, e.folder, key, left_out))
                return true;
            const std::uint32_t node = tree().add(key, e);
            if (e.link)
                links.emplace_back(std::move(e), node);
            return true;
        });
        if (fault != nullptr)
            return Refusal{"cannot read " + folder().shown(), fault};
        if (const auto twice = tree().sort())
            return Refusal{folder().shown() + ": " + *twice, "the archive holds this name twice"};
        // Read once the listing is done, which a read would move away from.
        std::vector<bool> dropped(tree().size());
        for (auto &[entry, node] : links) {
            bool kept = true;
            if (auto refused = read_link(entry, node, kept, left_out))
                return refused;
            dropped[node] = !kept;
        }
        tree().drop(dropped);
        return std::nullopt;
    }


    void each_file_path(const std::function<void(std::string_view)> &each) const override
    {
        std::string key;
        (void)zip_.list([&](const ZipEntry &e) {
            key.clear();
            if (!e.folder && inner_path(e.name, key) && !key.empty())
                each(key);
            return true;
        });
    }

    // An entry's size and time, which its copy is given, as a file's stamp.
    void stamps(const std::vector<std::string_view> &paths,
                std::vector<std::optional<FileStamp>> &stamps) const override
    {
        stamps.assign(paths.size(), std::nullopt);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::uint32_t found = folder().file_node(std::string(paths[i]));
            if (found == ZipTree::kNone)
                continue;
            const ZipNode &node = tree().node(found);
            ZipEntry entry;
            if (node.size != ZipNode::kLarge)
                stamps[i] = stamp_at(node.size, node.modified + ZipNode::k1980);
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
        const std::uint32_t found = folder().file_node(path);
        if (found == ZipTree::kNone)
            return "no such file in the archive";
        return zip_.entry_at(tree().node(found).directory_at, tree().node(found).number, entry);
    }

    // Reads where the link `e`, the node `node`, leads; where it is left out, `kept` becomes
    // false. Returns nothing, or why the zip is refused whole: its data is damaged.
    std::optional<Refusal> read_link(const ZipEntry &e, std::uint32_t node, bool &kept,
                                     LeftOut &left_out)
    {
        const std::string key = tree().key_of(node);
        kept = false;
        // Bounded before it is read: its size is what the zip claims.
        if (e.size > TreeFolder::kLongestPath) {
            left_out.emplace_back(path_of(key), TreeFolder::kLongLink);
            return std::nullopt;
        }
        std::string target;
        if (const char *fault = zip_.read(e, [&](std::string_view b) {
                target.append(b);
                return nullptr;
            }))
            return Refusal{path_of(key), fault};
        kept = folder().link(node, target, tree().key_of(tree().node(node).parent), left_out);
        return std::nullopt;
    }

    ZipTree &tree() { return folder().tree(); }
    const ZipTree &tree() const { return folder().tree(); }
    std::string path_of(std::string key) const { return folder().path_of(std::move(key)); }

    mutable ZipReader zip_;
};

} // namespace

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
