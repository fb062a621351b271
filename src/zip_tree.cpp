/*
 * Keeps the names of a zip as a tree and answers by path what it holds. inner_path cleans a name
 * into a key, and add makes its node and the folders missing above it. sort then orders each
 * folder's children for the binary search in find, so it must come after the last add and before
 * the first find. TreeFolder turns a walk's paths into keys and asks the tree. Links are kept as
 * keys, which resolve follows.
 */
#include "zip_tree.h"

#include <algorithm>

// Follows `name` from the folder `path`, by text alone: from "a/b", "../c" gives "a/c", and empty
// or "." parts vanish. It appends, so a caller with no folder to start from must pass an empty
// `path`; on false, `path` may be half changed.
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

ZipTree::ZipTree()
{
    nodes_.emplace_back();
    children_.emplace_back();
}

// Goes down `key`, which must not be empty, from the top: "data/1.in" makes the folder "data"
// unless it is there, then the file in it. A folder added again gives the node it has; a file
// added again gets a second node, which sort reports.
std::uint32_t ZipTree::add(std::string_view key, const ZipEntry &e)
{
    std::uint32_t parent = 0;
    for (;;) {
        const std::size_t cut = key.find('/');
        const std::string_view name = key.substr(0, cut);
        key.remove_prefix(cut == std::string_view::npos ? key.size() : cut + 1);
        if (cut == std::string_view::npos && !e.folder)
            return add_node(parent, name, e.link ? EntryKind::link : EntryKind::file, e);
        // The parent's number in a fixed count of bytes, then the name: no two pairs give the same
        // index, and it stays short however deep the folder.
        std::string index(reinterpret_cast<const char *>(&parent), sizeof parent);
        index.append(name);
        // The number stored is the one add_node gives next, so no node may be added between the
        // two.
        const auto [folder, added] =
            folders_.emplace(std::move(index), static_cast<std::uint32_t>(nodes_.size()));
        if (added)
            (void)add_node(parent, name, EntryKind::folder, e);
        parent = folder->second;
        if (cut == std::string_view::npos)
            return parent;
    }
}

std::uint32_t ZipTree::add_node(std::uint32_t parent, std::string_view name, EntryKind kind,
                                const ZipEntry &e)
{
    const auto added = static_cast<std::uint32_t>(nodes_.size());
    const auto folder = static_cast<std::uint32_t>(children_.size());
    nodes_.push_back(
        {names_.size(), e.directory_at, static_cast<std::uint32_t>(e.number),
         static_cast<std::uint32_t>(name.size()), parent, {folder},
         static_cast<std::uint32_t>(std::max<std::int64_t>(e.modified - ZipNode::k1980, 0)), kind});
    // A size of kLarge or more is kept as kLarge, a mark that the true one must be read from the
    // zip again.
    if (kind != EntryKind::folder)
        nodes_.back().size =
            e.size < ZipNode::kLarge ? static_cast<std::uint32_t>(e.size) : ZipNode::kLarge;
    names_.append(name);
    if (kind == EntryKind::folder)
        children_.emplace_back();
    children_[nodes_[parent].folder].push_back(added);
    return added;
}

std::optional<std::string> ZipTree::sort()
{
    std::unordered_map<std::string, std::uint32_t>().swap(folders_);
    const auto by_name = [&](std::uint32_t a, std::uint32_t b) { return name_of(a) < name_of(b); };
    for (std::vector<std::uint32_t> &held : children_) {
        std::sort(held.begin(), held.end(), by_name);
        // Equal names are neighbours once sorted. This also finds a file "a" beside the folder "a"
        // made for "a/b".
        const auto twice = std::adjacent_find(
            held.begin(), held.end(),
            [&](std::uint32_t a, std::uint32_t b) { return name_of(a) == name_of(b); });
        if (twice != held.end())
            return key_of(*twice);
    }
    return std::nullopt;
}

// Takes the nodes out of their folders' lists but leaves them in `nodes_`, so the numbers of the
// others hold; the order find relies on is kept. `dropped` needs a place for each node.
void ZipTree::drop(const std::vector<bool> &dropped)
{
    for (std::vector<std::uint32_t> &held : children_)
        std::erase_if(held, [&](std::uint32_t child) { return dropped[child]; });
}

std::string ZipTree::key_of(std::uint32_t at) const
{
    std::vector<std::uint32_t> way;
    for (; at != 0; at = nodes_[at].parent)
        way.push_back(at);
    std::string key;
    for (auto n = way.rbegin(); n != way.rend(); ++n)
        key.append(key.empty() ? "" : "/").append(name_of(*n));
    return key;
}

// Starts at the folder found last, which saves going down again for its neighbours. After
// "data/x", the key "data/y/1.in" climbs to "data" and goes down by "y" and "1.in"; "data/xy"
// climbs too, since no slash follows "data/x". Links on the way are not followed: they give kNone.
std::uint32_t ZipTree::find(std::string_view key) const
{
    const std::string_view whole = key;
    std::string_view last = last_folder_;
    std::uint32_t at = last_node_;
    while (!last.empty() &&
           !(key.starts_with(last) && (key.size() == last.size() || key[last.size()] == '/'))) {
        const std::size_t cut = last.rfind('/');
        last = last.substr(0, cut == std::string_view::npos ? 0 : cut);
        at = nodes_[at].parent;
    }
    key.remove_prefix(std::min(key.size(), last.empty() ? 0 : last.size() + 1));
    while (!key.empty()) {
        const std::size_t cut = key.find('/');
        const std::string_view name = key.substr(0, cut);
        key.remove_prefix(cut == std::string_view::npos ? key.size() : cut + 1);
        if (nodes_[at].kind != EntryKind::folder)
            return kNone;
        const std::vector<std::uint32_t> &held = children_[nodes_[at].folder];
        const auto found = std::lower_bound(
            held.begin(), held.end(), name,
            [&](std::uint32_t child, std::string_view n) { return name_of(child) < n; });
        if (found == held.end() || name_of(*found) != name)
            return kNone;
        at = *found;
    }
    if (nodes_[at].kind == EntryKind::folder) {
        // These two must name the same folder, for the climb above takes off one name and one
        // parent at a time.
        last_folder_ = whole;
        last_node_ = at;
    }
    return at;
}

namespace {

// Links lead no further than this many others, as on Linux.
constexpr int kMostLinks = 40;

} // namespace

// Steps into a folder that is alone at the top: where "a.zip" holds just "p" and what is in it,
// the root is "p" inside "a.zip". A lone file does not count.
std::string TreeFolder::root() const
{
    const std::vector<std::uint32_t> &top = tree_.children(0);
    if (top.size() == 1 && tree_.node(top.front()).kind == EntryKind::folder)
        return join_path(shown_, tree_.name_of(top.front()));
    return shown_;
}

const char *TreeFolder::list(std::vector<FolderEntry> &entries, const std::string &path) const
{
    const std::uint32_t found = tree_.find(key_of(path));
    if (found == ZipTree::kNone || tree_.node(found).kind != EntryKind::folder)
        return "no such folder in the archive";
    const std::vector<std::uint32_t> &children = tree_.children(found);
    entries.resize(children.size());
    std::transform(children.begin(), children.end(), entries.begin(), [&](std::uint32_t child) {
        return FolderEntry{std::string(tree_.name_of(child)), tree_.node(child).kind};
    });
    return nullptr;
}

bool TreeFolder::is_folder(const std::string &path) const
{
    const std::uint32_t found = tree_.find(key_of(path));
    return found != ZipTree::kNone && tree_.node(found).kind == EntryKind::folder;
}

// Goes from link to link by their keys. After 40 of them the next node must be a file, so links in
// a circle end with a reason. `full` is set on success only.
const char *TreeFolder::resolve(const std::string &path, std::string &full) const
{
    std::string key = key_of(path);
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        const std::uint32_t node = tree_.find(key);
        if (node == ZipTree::kNone)
            return "leads to no file of the archive";
        if (tree_.node(node).kind == EntryKind::folder)
            return "leads to a folder of the archive";
        if (tree_.node(node).kind == EntryKind::file) {
            full = path_of(key);
            return nullptr;
        }
        key = tree_.link_of(node);
    }
    return "leads through too many links";
}

std::uint32_t TreeFolder::file_node(const std::string &path) const
{
    const std::uint32_t found = tree_.find(key_of(path));
    return found != ZipTree::kNone && tree_.node(found).kind == EntryKind::file ? found
                                                                                 : ZipTree::kNone;
}

bool TreeFolder::key_for(const std::string &name, bool folder, std::string &key,
                         LeftOut &left_out) const
{
    key.clear();
    if (!inner_path(name, key)) {
        left_out.emplace_back(shown_ + ": " + name, "its name leads outside the archive: left out");
        return false;
    }
    // A walk down to such a path would take time that grows with the square of its depth. A
    // folder holds nothing to tell.
    if (key.size() > kLongestPath && !folder)
        left_out.emplace_back(shown_ + ": " + name, "its path is longer than 4,096 bytes: left out");
    return !key.empty() && key.size() <= kLongestPath;
}

// `from` is the key of the folder holding the link, where its target starts. Whether anything is
// there is left for resolve to find out.
bool TreeFolder::link(std::uint32_t node, std::string_view target, std::string from,
                      LeftOut &left_out)
{
    if (target.size() > kLongestPath) {
        left_out.emplace_back(path_of(tree_.key_of(node)), kLongLink);
        return false;
    }
    if (!inner_path(target, from)) {
        left_out.emplace_back(path_of(tree_.key_of(node)),
                              "a link that leads outside the archive: left out");
        return false;
    }
    tree_.link(node, std::move(from));
    return true;
}

// The path inside the archive of `path`, a walk's from shown_: "data/sample/1.in". A walk
// joins with a slash or a backslash, which no name of the tree holds; a colon, which Windows
// takes for a drive's, is a name's own.
std::string TreeFolder::key_of(const std::string &path) const
{
    constexpr std::string_view kJoins = "/\\";
    // With `shown_` as "a.zip", "a.zip/data/1.in" is cut to "/data/1.in", then to "data/1.in";
    // `shown_` itself gives an empty key, the top folder. That `path` starts with `shown_` is
    // taken for granted.
    std::string key = path.substr(std::min(path.size(), shown_.size()));
    const std::size_t first = key.find_first_not_of(kJoins);
    key.erase(0, first == std::string::npos ? key.size() : first);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

std::string TreeFolder::path_of(std::string key) const
{
    std::replace(key.begin(), key.end(), '/', *kFolderSeparator);
    return join_path(shown_, key);
}
