/*
 * Words the hints that offer a user a caseconv command to type. output_command builds the command
 * and upload_command fills it in for a package's root; package_hint, inside_package_hint and
 * where_cases_are look at the disk and put a sentence round it, while zip_commands works from file
 * names alone. In the functions that look at the disk an empty string means no hint, which lets
 * where_cases_are try one after another and return the first that has text.
 */
#include "package_hints.h"

#include "case_listing.h"
#include "natural_order.h"
#include "disk_files.h"
#include "package_files.h"
#include "package_formats.h"
#include "process.h"

#include <algorithm>
#include <array>
#include <climits>

std::string upload_command(std::string_view root)
{
    const std::string folder = root.empty() ? std::string() : lexical_path(root);
    if (folder.empty() || folder == ".")
        return output_command("upload", {});
    // From inside the package, OUT goes beside its own files at its root.
    const bool inside = folder == ".." || folder.starts_with(std::string("..") + kFolderSeparator);
    // A root of "../.." gives "../../upload". The test for `inside` includes the separator, so a
    // folder named "..x" is not taken for a way up.
    const std::string out = inside ? join_path(folder, "upload") : "upload";
    return output_command(out, {folder});
}

std::string output_command(std::string_view out, const std::vector<std::string_view> &folders)
{
    // With no folders the command ends after OUT, the form upload_command uses for the current
    // folder.
    std::string command = "caseconv -o " + typed_word(out);
    for (const std::string_view folder : folders)
        command.append(" ").append(typed_folder(folder));
    return command;
}

std::string typed_folder(std::string_view folder)
{
    // The "--" ends the options, so that "-x" is typed as "-- -x" and read as a folder.
    return (folder.starts_with('-') ? "-- " : "") + typed_word(folder);
}

namespace {

// Folders looked into for where_cases_are: enough for a package's root, where the cases sit
// in data/sample and data/secret, and few enough to stay quick in a home folder.
constexpr int kMaxLooks = 8;

std::vector<std::string> subfolders(const std::vector<FolderEntry> &entries)
{
    std::vector<std::string> names;
    for (const FolderEntry &e : entries)
        if (e.kind == EntryKind::folder && e.name.front() != '.')
            names.push_back(e.name);
    // where_cases_are stops at the first folder with a hint and looks into a limited number, so
    // the order must not depend on how the disk lists them.
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return natural_less(a, b); });
    return names;
}

// `folder`, below the current one, as the user can type it where they typed `typed`.
std::string hint_for(const std::string &folder, const FolderCases &found, std::string_view typed)
{
    // `found` must hold at least one case; the caller tests for that.
    const NamedCase &first = found.cases.front();
    // The command goes without --all only where the first input is "01.in" and named_otherwise
    // finds nothing; a first input of "a.in" gets --all.
    const bool by_count = first.input == "01.in" && named_otherwise(found, INT_MAX, false) == nullptr;
    const std::string path = join_path(typed, folder);
    return join_path(path, first.input) + " is there: caseconv " + (by_count ? "" : "--all ") +
           typed_folder(path);
}

} // namespace

std::string package_hint(const std::vector<FolderEntry> &entries, std::string_view typed)
{
    if (package_root(entries, disk_files(), ".") == nullptr)
        return {};
    return "a problem package: " + upload_command(typed) + " makes its upload";
}

std::string inside_package_hint(std::string_view typed)
{
    std::string here;
    std::string root;
    // resolve_path must run first, as it fills `here`: package_around climbs by the names in a
    // full path, and "." has none. A non-null result is a failure, and gives no hint.
    if (resolve_path(".", here) != nullptr || package_around(disk_files(), here, root) == nullptr)
        return {};
    // The way from `here` up to `root` is joined to what the user typed, so the command works from
    // where they stand.
    return "a problem package's folder: " +
           upload_command(join_path(typed, relative_path(here, root))) + " makes its upload";
}

std::string where_cases_are(const std::vector<FolderEntry> &entries, std::string_view typed)
{
    if (std::string hint = package_hint(entries, typed); !hint.empty())
        return hint;
    if (std::string hint = inside_package_hint(typed); !hint.empty())
        return hint;
    // Lists `path` into `inside`; the hint where it is a package's root or holds cases.
    const auto look = [typed](const std::string &path, std::vector<FolderEntry> &inside) {
        // A folder that cannot be listed gives no hint of its own, and the search goes on.
        if (list_folder(inside, path.c_str()) != nullptr)
            return std::string();
        const std::string shown = join_path(typed, path);
        // Asked before find_cases, so a package's root is offered as an upload even where cases
        // lie directly in it.
        if (package_root(inside, disk_files(), path) != nullptr)
            return shown + " is a problem package: " + upload_command(shown) + " makes its upload";
        const FolderCases found = find_cases(inside);
        return found.cases.empty() ? std::string() : hint_for(path, found, typed);
    };
    // One count for both levels. Each child is followed by its own subfolders before the next
    // child, so a first child with seven subfolders uses up all eight looks, and the ninth ends
    // the search without a hint.
    int looks = 0;
    for (const std::string &child : subfolders(entries)) {
        // Filled by `look` and used again for the inner loop, so the child is listed once.
        std::vector<FolderEntry> inside;
        if (++looks > kMaxLooks)
            return {};
        if (std::string hint = look(child, inside); !hint.empty())
            return hint;
        for (const std::string &grandchild : subfolders(inside)) {
            std::vector<FolderEntry> deeper;
            if (++looks > kMaxLooks)
                return {};
            std::string path = child;
            path.append(kFolderSeparator).append(grandchild);
            if (std::string hint = look(path, deeper); !hint.empty())
                return hint;
        }
    }
    return {};
}

std::string zip_commands(std::string_view out, const std::vector<std::string> &zips)
{
    const auto command = [](std::string_view into, std::string_view zip) {
        return output_command(into, {zip});
    };
    // Each is a zip, a tar archive or an FPS file, told by its name as the walk noted it.
    const auto kind_of = [](const std::string &z) { return is_zip_name(z) ? 0 : is_tar_name(z) ? 1 : 2; };
    // Indexed by kind_of, as kOne is below: 0 for a zip, 1 for a tar archive, 2 for whatever is
    // neither.
    std::array<bool, 3> held{};
    for (const std::string &z : zips)
        held[static_cast<std::size_t>(kind_of(z))] = true;
    if (zips.size() == 1) {
        constexpr std::array<const char *, 3> kOne = {"a zip is here: ", "a tar archive is here: ",
                                                      "an FPS file is here: "};
        return kOne[static_cast<std::size_t>(kind_of(zips.front()))] + command(out, zips.front()) +
               " reads it";
    }
    // Two packages in one upload would be one problem's cases: each zip gets an OUT.
    constexpr std::size_t kNamed = 3;
    // Trailing separators go, or "up/" would give "up/-1" instead of "up-1". The last character is
    // kept, so "/" does not become empty.
    std::string bare(out);
    while (bare.size() > 1 && (bare.back() == '/' || bare.back() == kFolderSeparator[0]))
        bare.pop_back();
    const bool zip = is_zip_name(bare);
    // Takes off the four characters of ".zip", which the loop puts back after the number.
    if (zip)
        bare.resize(bare.size() - 4);
    // This wording stands for zips with FPS files and no tar archive; the branches below replace
    // it for a single kind, or for a mix with tar archives.
    const char *kinds = " zips and FPS files are here, a package each: ";
    if (std::count(held.begin(), held.end(), true) == 1)
        kinds = held[0]   ? " zips are here, a package each: "
                : held[1] ? " tar archives are here, a package each: "
                          : " FPS files are here, a problem each: ";
    else if (held[1])
        kinds = held[2] ? " archives and FPS files are here, a package each: "
                        : " zips and tar archives are here, a package each: ";
    std::string text = std::to_string(zips.size()) + kinds;
    for (std::size_t i = 0; i < zips.size() && i < kNamed; ++i) {
        // " and " goes before the last name only where every zip is named: three read "A, B and
        // C", five read "A, B, C and 2 more".
        if (i > 0)
            text += i + 1 == zips.size() ? " and " : ", ";
        text += command(bare + "-" + std::to_string(i + 1) + (zip ? ".zip" : ""), zips[i]);
    }
    if (zips.size() > kNamed)
        text += " and " + std::to_string(zips.size() - kNamed) + " more";
    return text + " read them";
}
