/*
 * Serves a package's files from a map in memory, so code written against the package interfaces
 * can run without a disk. A source reports the full form of a path and hands out a files object,
 * and both hold the same constant tree through a shared pointer, so the files outlive the source
 * that opened them. Folders are not stored: they are worked out from the prefixes of file paths at
 * each listing. Paths are first reduced to the tree's own key form, so full, relative and
 * backslashed spellings meet at one entry. Failures come back as text, with a null pointer for
 * success.
 */
#include "memory_package.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

const char *const kMemoryRoot = "/memory";

namespace {

// `path`, as the walk joins it or as a full path, as the tree holds it: "/" between its
// parts, from the tree's own folder.
std::string key_of(std::string_view path)
{
    std::string key(path);
    for (char &c : key)
        if (c == '\\')
            c = '/';
    const std::string root = kMemoryRoot;
    if (key == root)
        return {};
    if (key.starts_with(root + "/"))
        key.erase(0, root.size() + 1);
    // Runs after the root is cut off, so "/memory/./a\b" becomes "./a/b" and then "a/b".
    while (key.starts_with("./"))
        key.erase(0, 2);
    if (key == ".")
        key.clear();
    return key;
}

class MemoryFiles final : public PackageFiles {
  public:
    MemoryFiles(std::shared_ptr<const MemoryTree> tree, std::size_t piece)
        : tree_(std::move(tree)), piece_(piece)
    {
    }

    bool is_archive() const override { return false; }
    void each_file_path(const std::function<void(std::string_view)> & /*each*/) const override {}

    const char *list(std::vector<FolderEntry> &entries, const std::string &path) const override
    {
        entries.clear();
        const std::string key = key_of(path);
        // The added slash keeps folder "a" from matching "ab/x", and makes a file's own path list
        // as missing.
        const std::string prefix = key.empty() ? key : key + "/";
        std::set<std::string> folders;
        // The root exists even when the tree is empty; another folder exists only if some file
        // lies below it.
        bool there = key.empty();
        for (const auto &[file, bytes] : *tree_) {
            if (!file.starts_with(prefix))
                continue;
            there = true;
            const std::string rest = file.substr(prefix.size());
            // For folder "a", the file "a/b/1.in" leaves "b/1.in", which gives folder "b" once
            // however many files it holds; "a/c" leaves "c", a file.
            const std::size_t cut = rest.find('/');
            if (cut == std::string::npos)
                entries.push_back({rest, EntryKind::file});
            else if (folders.insert(rest.substr(0, cut)).second)
                entries.push_back({rest.substr(0, cut), EntryKind::folder});
        }
        return there ? nullptr : "No such file or directory";
    }

    bool is_folder(const std::string &path) const override
    {
        std::vector<FolderEntry> entries;
        // The root answers false here, although list accepts it.
        return !key_of(path).empty() && tree_->count(key_of(path)) == 0 &&
               list(entries, path) == nullptr;
    }

    bool is_folder_of(const std::string & /*path*/, const FolderId & /*id*/) const override
    {
        return false;
    }

    const char *resolve(const std::string & /*path*/, const std::vector<std::string> & /*roots*/,
                        const std::string & /*out*/, std::string & /*target*/) const override
    {
        return "no link here";
    }

    void stamps(const std::vector<std::string_view> &paths,
                std::vector<std::optional<FileStamp>> &stamps) const override
    {
        // One empty entry per path, so results still line up with the paths by index.
        stamps.assign(paths.size(), std::nullopt);
    }

    void checksums(const std::vector<std::string_view> &paths,
                   std::vector<std::optional<std::uint32_t>> &crcs) const override
    {
        crcs.assign(paths.size(), std::nullopt);
    }

    const char *verify(const std::string & /*path*/) const override { return nullptr; }

    void copy_to_temps(const std::vector<std::string_view> &from,
                       const std::vector<std::string> & /*temps*/,
                       std::vector<const char *> &reasons) const override
    {
        reasons.assign(from.size(), "not on the disk");
    }

    const char *read(const std::string &from,
                     const std::function<const char *(std::uint64_t, std::int64_t)> &start,
                     const std::function<const char *(std::string_view)> &take,
                     bool &reading) const override
    {
        const auto found = tree_->find(key_of(from));
        // True only when the file is absent; a refusal by start or take returns with it false, so
        // the caller can tell which side failed.
        reading = found == tree_->end();
        if (reading)
            return "No such file or directory";
        if (const char *why = start(found->second.size(), 0))
            return why;
        // With a piece of 4, ten bytes arrive as 4, 4 and 2; an empty file gets start but no take.
        // The piece must be at least 1, or the rest would never shrink.
        for (std::string_view left = found->second; !left.empty();) {
            if (const char *why = take(left.substr(0, piece_)))
                return why;
            // The min matters because remove_prefix past the end is undefined, and the piece may
            // be SIZE_MAX.
            left.remove_prefix(std::min(piece_, left.size()));
        }
        return nullptr;
    }

  private:
    std::shared_ptr<const MemoryTree> tree_;
    std::size_t piece_;
};

class MemorySource final : public PackageSource {
  public:
    explicit MemorySource(std::shared_ptr<const MemoryTree> tree) : tree_(std::move(tree)) {}

    const char *resolve(const std::string &path, std::string &full) const override
    {
        const std::string key = key_of(path);
        // Set before the listing, so the full path is filled in even when the folder is missing.
        full = key.empty() ? kMemoryRoot : std::string(kMemoryRoot) + "/" + key;
        std::vector<FolderEntry> entries;
        return MemoryFiles(tree_, SIZE_MAX).list(entries, path);
    }

    std::optional<Refusal> open(const std::string &given, const std::string & /*full*/,
                                std::unique_ptr<PackageFiles> &files, std::string &root,
                                LeftOut & /*left_out*/) const override
    {
        files = memory_files(tree_, SIZE_MAX);
        // The path is kept as given, since key_of accepts it in either form on later calls.
        root = given;
        return std::nullopt;
    }

    bool out_folder(const char * /*out*/, FolderId & /*id*/, std::string &full) const override
    {
        // The path is filled in although the answer is false.
        full = std::string(kMemoryRoot) + "/upload";
        return false;
    }

  private:
    std::shared_ptr<const MemoryTree> tree_;
};

} // namespace

std::unique_ptr<PackageSource> memory_source(std::shared_ptr<const MemoryTree> tree)
{
    return std::make_unique<MemorySource>(std::move(tree));
}

std::unique_ptr<PackageFiles> memory_files(std::shared_ptr<const MemoryTree> tree,
                                           std::size_t piece)
{
    return std::make_unique<MemoryFiles>(std::move(tree), piece);
}
