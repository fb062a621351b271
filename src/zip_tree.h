#pragma once

#include "folder.h"
#include "package_files.h"
#include "temp_copy.h"
#include "zip_archive.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The parts of `name` joined by "/" into `path`, the "." and empty ones left out, ".." taken
/// with the part before it. False where the name would lead above `path`'s start: from a root,
/// a drive, or by "..".
bool inner_path(std::string_view name, std::string &path);

/// A name of a zip's tree: a folder, or a file or link entry, with what a refresh looks at.
struct ZipNode {
    static constexpr std::uint32_t kLarge = UINT32_MAX;
    static constexpr std::int64_t k1980 = 315532800; ///< 1980-01-01, MS-DOS's first second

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
static_assert(sizeof(ZipNode) <= 40);

/// The tree of a zip's names, made from its central directory a name at a time, each name
/// held once: memory grows with the names alone, however deep. Node 0 is the zip's top.
class ZipTree {
  public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    ZipTree();

    /// Adds the entry `e` as `key` ("a/b/c", as inner_path gives it), its folders made where
    /// they are not yet. Returns its node.
    std::uint32_t add(std::string_view key, const ZipEntry &e);
    /// Puts each folder's names in order, to be found by halves, once every entry is added.
    /// Returns the key of the first name held twice, of which the author's cannot be known.
    std::optional<std::string> sort();
    /// Leaves out of their folders the nodes that `dropped` marks.
    void drop(const std::vector<bool> &dropped);
    /// Notes that the link `node` leads to `key`.
    void link(std::uint32_t node, std::string key) { links_.emplace(node, std::move(key)); }

    /// The node of `key`, found a name at a time from the folder found last, or the nearest
    /// folder above it that holds `key`, as a walk goes down and up: a path is read once,
    /// however deep. kNone where there is none. Not safe on two threads at once.
    std::uint32_t find(std::string_view key) const;
    const ZipNode &node(std::uint32_t n) const { return nodes_[n]; }
    std::size_t size() const { return nodes_.size(); }
    /// The nodes a folder node holds, by name once sorted.
    const std::vector<std::uint32_t> &children(std::uint32_t folder) const
    {
        return children_[nodes_[folder].folder];
    }
    std::string_view name_of(std::uint32_t node) const
    {
        return std::string_view(names_).substr(nodes_[node].name_at, nodes_[node].name_size);
    }
    /// The key of the node `at`, from the names on its way up.
    std::string key_of(std::uint32_t at) const;
    /// Where the link `node` leads, as a key.
    const std::string &link_of(std::uint32_t node) const { return links_.at(node); }

  private:
    std::uint32_t add_node(std::uint32_t parent, std::string_view name, EntryKind kind,
                           const ZipEntry &e);

    std::string names_; ///< every name of the tree, one after another
    std::deque<ZipNode> nodes_; ///< the zip's top first: a table that grows without a copy
    std::vector<std::vector<std::uint32_t>> children_; ///< each folder's, by name once made
    std::unordered_map<std::string, std::uint32_t> folders_; ///< while made: by parent and name
    std::unordered_map<std::uint32_t, std::string> links_;   ///< where each link leads, as a key
    mutable std::string last_folder_; ///< the key of the folder found last, and its node
    mutable std::uint32_t last_node_ = 0;
};

/// An archive's tree read as the folder a walk reads, a zip's or a tar's, its paths those the
/// walk makes from `shown`, the archive's name as given.
class TreeFolder {
  public:
    explicit TreeFolder(std::string shown) : shown_(std::move(shown)) {}

    ZipTree &tree() { return tree_; }
    const ZipTree &tree() const { return tree_; }
    const std::string &shown() const { return shown_; }
    /// Where the walk starts: the archive, or its single folder at the top.
    std::string root() const;
    /// As PackageFiles::list, is_folder and resolve, for the archive's tree.
    const char *list(std::vector<FolderEntry> &entries, const std::string &path) const;
    bool is_folder(const std::string &path) const;
    const char *resolve(const std::string &path, std::string &full) const;
    /// The node of the file `path`, a walk's; ZipTree::kNone where it is none.
    std::uint32_t file_node(const std::string &path) const;
    /// The path a walk gives `key`: "t.zip/data/1.in", with the platform's separator.
    std::string path_of(std::string key) const;
    /// No file system holds a longer path, nor a link to one.
    static constexpr std::size_t kLongestPath = 4096;
    static constexpr const char *kLongLink = "a link of more than 4,096 bytes: left out";

    /// The key ("a/b/c") of the entry `name`, as the archive holds it, a folder's where
    /// `folder`, into `key`. Returns false where it has no place in the tree: the top itself,
    /// or a name that leads outside the archive or a file's path longer than kLongestPath,
    /// each told into `left_out`.
    bool key_for(const std::string &name, bool folder, std::string &key, LeftOut &left_out) const;
    /// Notes where the link `node` leads, `target` as the archive holds it, from the folder
    /// `from` (a key). Returns false, leaving it unnoted and telling why into `left_out`,
    /// where the target is longer than kLongestPath or leads outside the archive.
    bool link(std::uint32_t node, std::string_view target, std::string from, LeftOut &left_out);

  private:
    std::string key_of(const std::string &path) const;

    std::string shown_;
    ZipTree tree_;
};

/// The files of an archive read as its tree, a zip's or a tar's: its folders listed and its
/// links resolved within it alone, never a folder of the disk.
class TreeFiles : public ArchiveFiles {
  public:
    explicit TreeFiles(const std::string &shown) : folder_(shown) {}

    /// Where the walk starts: the archive, or its single folder at the top.
    std::string root() const { return folder_.root(); }

    const char *list(std::vector<FolderEntry> &entries, const std::string &path) const override
    {
        return folder_.list(entries, path);
    }

    bool is_folder(const std::string &path) const override { return folder_.is_folder(path); }

    bool is_folder_of(const std::string & /*path*/, const FolderId & /*id*/) const override
    {
        return false;
    }

    const char *resolve(const std::string &path, const std::vector<std::string> & /*roots*/,
                        const std::string & /*out*/, std::string &full) const override
    {
        return folder_.resolve(path, full);
    }

  protected:
    TreeFolder &folder() { return folder_; }
    const TreeFolder &folder() const { return folder_; }

  private:
    TreeFolder folder_;
};
