/*
 * Finds which format a folder holds by trying the rows of one constant table against the folder's
 * listing. format_of goes through the ranks of Known in turn, tests the rows with holds_format,
 * and hands the text of the marker that decided back in the FormatRoot. package_root asks it for
 * roots only; root_of_cases_folder goes from a cases folder to its parent through package_root,
 * and package_around repeats that up the path. The functions on names, such as named_cases_folder
 * and halves_of, use the table alone and read no files.
 */
#include "package_formats.h"

#include "disk_files.h"
#include "package_files.h"

#include <algorithm>
#include <deque>
#include <iterator>

// Each row is defined beside its reader, in a file of its own.
extern const PackageFormat kKattis;
// A const at namespace scope has internal linkage unless declared extern, so the file that defines
// a row needs an extern declaration too, or the link fails.
extern const PackageFormat kPolygon;
extern const PackageFormat kTps;
extern const PackageFormat kDmoj;
extern const PackageFormat kUoj;
extern const PackageFormat kJutge;
extern const PackageFormat kCms;
extern const PackageFormat kEjudge;
extern const PackageFormat kSyzoj;
extern const PackageFormat kHydro;
extern const PackageFormat kFps;
extern const PackageFormat kSio2;
extern const PackageFormat kSideBySide;
extern const PackageFormat kNumberedTests;
extern const PackageFormat kNumberedNames;
extern const PackageFormat kByName;

const std::vector<const PackageFormat *> &package_formats()
{
    // A row must stand here to be tried. The order decides where a function takes the first match,
    // as package_root does within a rank and with_validator_data over the whole table.
    static const std::vector<const PackageFormat *> formats = {
        &kKattis,      &kPolygon,       &kTps,           &kDmoj,  &kUoj,
        &kJutge,       &kCms,           &kEjudge,        &kSyzoj,         &kHydro,
        &kSio2,        &kFps,         &kSideBySide,    &kNumberedTests, &kNumberedNames, &kByName};
    return formats;
}

namespace {

bool holds(const std::vector<FolderEntry> &entries, std::string_view name, EntryKind kind)
{
    // The kind must match as well as the name: a folder named like a marker file does not count.
    return std::any_of(entries.begin(), entries.end(),
                       [&](const FolderEntry &e) { return e.kind == kind && e.name == name; });
}

// A marker's text, read once however many rows look at it.
struct Marker {
    std::string path;
    std::string text;
    const char *fault = nullptr;
};

// Whether `root` holds a marker of `format`, into `marker` where the row reads it.
bool marked(const PackageFormat &format, const PackageFiles &files, const FormatRoot &root,
            std::deque<Marker> &read, const Marker *&marker)
{
    marker = nullptr;
    return std::any_of(format.markers.begin(), format.markers.end(), [&](const char *name) {
        // An empty slot of `markers` is nullptr and must be passed over before it is compared. The
        // listing is asked first, so a marker that is not in it is never opened.
        if (name == nullptr || !holds(root.entries, name, EntryKind::file))
            return false;
        // Presence alone decides here: no file is read, and `marker` stays nullptr.
        if (format.shaped == nullptr && !format.reads_marker)
            return true;
        const std::string path = join_path(root.path, name);
        auto it = std::find_if(read.begin(), read.end(),
                               [&](const Marker &m) { return m.path == path; });
        if (it == read.end()) {
            Marker m{path, {}, nullptr};
            m.fault = read_package_file(files, path, m.text);
            read.push_back(std::move(m));
            // push_back invalidates a deque's iterators but not pointers to its elements: `it`
            // must be taken anew, while a `marker` given to an earlier row stays good.
            it = std::prev(read.end());
        }
        marker = &*it;
        // A row without `shaped` wanted the text only for its reader. `shaped` is called just on
        // text that was read, since a fault already counts as a match.
        return format.shaped == nullptr || it->fault != nullptr || format.shaped(it->text);
    });
}

bool holds_format(const PackageFormat &format, const PackageFiles &files, const FormatRoot &root,
                  std::deque<Marker> &read, const Marker *&marker)
{
    marker = nullptr;
    switch (format.known) {
    case Known::by_marker:
        // The cases folder is looked for in the listing first, so no marker is read for a row that
        // fails without it.
        return (format.cases_folder == nullptr ||
                holds(root.entries, format.cases_folder, EntryKind::folder)) &&
               marked(format, files, root, read, marker);
    case Known::by_folders:
        // Unused pairs have nullptr first. A pair with an input folder must name its answer folder
        // too, as pair[1] is not tested for null.
        return std::any_of(format.folder_pairs.begin(), format.folder_pairs.end(), [&](auto pair) {
            return pair[0] != nullptr && holds(root.entries, pair[0], EntryKind::folder) &&
                   holds(root.entries, pair[1], EntryKind::folder);
        });
    case Known::by_names:
        // A row of this rank must set `holds`, which is called untested.
        return format.holds(root.entries);
    case Known::always:
        break;
    // A listing never shows such a row; format_of chooses it through own_format.
    case Known::by_file:
        return false;
    }
    return true;
}

bool is_package_root(const PackageFormat &format)
{
    return format.known == Known::by_marker || format.known == Known::by_folders;
}

} // namespace

const PackageFormat *format_of(const PackageFiles &files, FormatRoot &root,
                               const PackageFormat *&first, const PackageFormat *&second,
                               bool roots_only)
{
    first = second = nullptr;
    // Files that name their own format settle it: the listing, the ranks and `roots_only` play no
    // part, and no marker is read. A name that no row has gives nullptr.
    if (const char *own = files.own_format()) {
        const auto &formats = package_formats();
        const auto row = std::find_if(formats.begin(), formats.end(),
                                      [&](const PackageFormat *f) { return std::string_view(f->name) == own; });
        first = row != formats.end() ? *row : nullptr;
        return first;
    }
    std::deque<Marker> read; // whose places stay as more are read
    const Marker *chosen = nullptr;
    // A whole rank is tried before the next, so that a tie is seen. Two by_marker rows that match
    // give nullptr with both named; one by_marker row and one by_folders row give the by_marker
    // row, as the second rank is not reached.
    for (const Known rank : {Known::by_marker, Known::by_folders, Known::by_names, Known::always}) {
        for (const PackageFormat *format : package_formats()) {
            const Marker *marker = nullptr;
            // holds_format comes last because it may read a file.
            if (format->known != rank || (roots_only && !is_package_root(*format)) ||
                !holds_format(*format, files, root, read, marker))
                continue;
            if (first != nullptr) {
                second = format;
                return nullptr;
            }
            first = format;
            chosen = marker;
        }
        if (first == nullptr)
            continue;
        // `chosen` points into `read`, which ends with this call, so its contents are copied out.
        // It is nullptr where the row was chosen without reading a marker.
        if (chosen != nullptr) {
            root.marker = chosen->path;
            root.marker_text = chosen->text;
            root.marker_fault = chosen->fault;
        }
        return first;
    }
    // With `roots_only` the two later ranks match no row, so a folder that is no root ends here.
    return nullptr;
}

const PackageFormat *package_root(const std::vector<FolderEntry> &entries,
                                  const PackageFiles &files, const std::string &path)
{
    FormatRoot root{.path = path, .entries = entries};
    const PackageFormat *first = nullptr;
    const PackageFormat *second = nullptr;
    const PackageFormat *found = format_of(files, root, first, second, true);
    // In a tie format_of returns nullptr but leaves `first` set; with no match both are nullptr.
    return found != nullptr ? found : first;
}

std::string layouts_read()
{
    std::string text;
    for (const PackageFormat *f : package_formats()) {
        std::vector<std::string> pieces;
        if (f->reads != nullptr)
            pieces.emplace_back(f->reads);
        for (const auto &pair : f->folder_pairs)
            if (pair[0] != nullptr)
                pieces.push_back(std::string(pair[0]) + "/ with " + pair[1] + "/");
        std::string own;
        // A piece already in `text` is skipped, so folders shared by two rows are listed once. A
        // row with nothing new adds no separator either.
        for (const std::string &piece : pieces)
            if (text.find(piece) == std::string::npos)
                own.append(own.empty() ? "" : ", ").append(piece);
        if (!own.empty())
            text.append(text.empty() ? "" : "; ").append(own);
    }
    return text;
}

namespace {

// The format whose cases folder is the full path `folder`, as package_of_cases_folder, read
// through `files`, its root's full path into `root`.
const PackageFormat *root_of_cases_folder(const PackageFiles &files, const std::string &folder,
                                          std::string &root)
{
    const std::size_t cut = folder.find_last_of(kPathSeparators);
    if (cut == std::string::npos)
        return nullptr;
    const std::string name = folder.substr(cut + 1);
    const auto &formats = package_formats();
    // The name is tested before the parent is listed: package_around comes here for each folder on
    // its way up, and only names that some row uses are worth a listing.
    const bool named = std::any_of(formats.begin(), formats.end(), [&](const PackageFormat *f) {
        return f->known == Known::by_marker && f->cases_folder != nullptr && name == f->cases_folder;
    });
    // The parent of "/data" is "/", and of "C:\data" "C:\", not the drive's current folder.
    std::string parent = folder.substr(0, cut);
    if (parent.empty() || parent.back() == ':')
        parent = folder.substr(0, cut + 1);
    std::vector<FolderEntry> entries;
    if (!named || files.list(entries, parent) != nullptr)
        return nullptr;
    const PackageFormat *format = package_root(entries, files, parent);
    // `named` held for some row, perhaps not the one found, so the name is compared again with
    // that row's own folder. `root` is written only on success.
    if (format == nullptr || format->known != Known::by_marker ||
        format->cases_folder == nullptr || name != format->cases_folder)
        return nullptr;
    root = parent;
    return format;
}

} // namespace

const PackageFormat *package_of_cases_folder(const std::string &folder)
{
    std::string root;
    return root_of_cases_folder(disk_files(), folder, root);
}

const PackageFormat *package_around(const PackageFiles &files, const std::string &folder,
                                    std::string &root)
{
    std::string at = folder;
    for (;;) {
        if (const PackageFormat *format = root_of_cases_folder(files, at, root))
            return format;
        const std::size_t cut = at.find_last_of(kPathSeparators);
        // The climb ends at the top: "/w/p/data" is tried, then "/w/p", then "/w", whose cut is 0.
        // "C:\p" ends at the colon, and a path that ends in a separator has no last name to drop.
        if (cut == std::string::npos || cut == 0 || cut + 1 == at.size() || at[cut - 1] == ':')
            return nullptr;
        at.resize(cut);
    }
}

namespace {

// The format whose cases folder is named `name` and holds validators' data.
const PackageFormat *with_validator_data(std::string_view name)
{
    const auto &formats = package_formats();
    const auto found = std::find_if(formats.begin(), formats.end(), [&](const PackageFormat *f) {
        // Only the first slot is tested, so a row must fill `no_cases` from the front.
        return f->no_cases[0] != nullptr && f->cases_folder != nullptr && name == f->cases_folder;
    });
    return found == formats.end() ? nullptr : *found;
}

} // namespace

bool is_cases_folder_name(std::string_view name)
{
    return with_validator_data(name) != nullptr;
}

const PackageFormat *named_cases_folder(const std::string &folder)
{
    // Names are tried from the left and the first match wins: "a/data/secret" is tried as "a",
    // then "data". Whether the parent really is a package is not asked.
    std::string_view rest = folder;
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of(kPathSeparators);
        if (const PackageFormat *format = with_validator_data(rest.substr(0, cut)))
            return format;
        // Each round drops at least one character, so the loop ends.
        rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
    }
    return nullptr;
}

bool in_cases_folder(const std::string &folder)
{
    return named_cases_folder(folder) != nullptr;
}

bool holds_no_cases(std::string_view name)
{
    const auto &formats = package_formats();
    // Every row is asked, whichever format the package at hand has.
    return std::any_of(formats.begin(), formats.end(), [&](const PackageFormat *f) {
        return std::any_of(f->no_cases.begin(), f->no_cases.end(),
                           [&](const char *n) { return n != nullptr && name == n; });
    });
}

std::optional<std::string> halves_of(std::string_view a, std::string_view b)
{
    const std::string folder = folder_of(a);
    if (folder != folder_of(b))
        return std::nullopt;
    // The name is what follows the folder, whose text must therefore end in its separator: "p/"
    // taken off "p/input" leaves "input". A folder of "." is not part of the path, so nothing is
    // cut.
    const std::string_view name_a = a.substr(folder == "." ? 0 : folder.size());
    const std::string_view name_b = b.substr(folder == "." ? 0 : folder.size());
    for (const PackageFormat *f : package_formats())
        for (const auto &[input, answer] : f->folder_pairs)
            if (input != nullptr && ((name_a == input && name_b == answer) ||
                                     (name_a == answer && name_b == input)))
                return tidy_path(folder);
    return std::nullopt;
}
