#pragma once

#include "package_format.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Every format -o reads, one row each (package_format.h), in the order --help lists them.
const std::vector<const PackageFormat *> &package_formats();

/// The format that reads the folder `root` of `files`, its path and listing filled in: the
/// row of the first rank (Known) that holds it, its marker's text read into `root` once. Where
/// two rows of that rank hold it, nullptr, with both named in `first` and `second`.
/// `roots_only` asks only for a package's root, known by a marker or its folders; nullptr
/// then for none.
const PackageFormat *format_of(const PackageFiles &files, FormatRoot &root,
                               const PackageFormat *&first, const PackageFormat *&second,
                               bool roots_only = false);

/// The format of a package whose root `path` of `files` holds `entries`: a package's root,
/// known by a marker or its folders; nullptr for none. A marker that cannot be read is taken
/// as the row's, for its reader to tell why; of two rows, the first.
const PackageFormat *package_root(const std::vector<FolderEntry> &entries,
                                  const PackageFiles &files, const std::string &path);

/// The format of the package whose cases folder holds the folder of full path `folder`, or is
/// it, read through `files` (the disk), its root's full path into `root`; nullptr for none.
const PackageFormat *package_around(const PackageFiles &files, const std::string &folder,
                                    std::string &root);

/// The format of the package on the disk whose cases folder is the full path `folder`, as
/// resolve_path gives it: a folder of that name whose parent is a package's root, known by a
/// marker. nullptr for none.
const PackageFormat *package_of_cases_folder(const std::string &folder);

/// Whether the full path `folder` lies in a cases folder whose format has validators' data
/// (`.../data/...`), or is one, where folders that hold no cases to judge may be met.
bool in_cases_folder(const std::string &folder);

/// The format whose cases folder `folder` lies in by its name alone (see in_cases_folder), as
/// a zip tells it; nullptr for none.
const PackageFormat *named_cases_folder(const std::string &folder);

/// Whether the folder `name`, inside a cases folder, holds data for testing the package's
/// validators, never cases to judge: `invalid_input` and the like.
bool holds_no_cases(std::string_view name);

/// Whether `name` is a cases folder's name, below which holds_no_cases applies.
bool is_cases_folder_name(std::string_view name);

/// What -o reads, from the table: "NAME.in with NAME.ans, .out or .sol; N with N.a; input/
/// with output/, in/ with out/, test_in/ with test_out/; ...".
std::string layouts_read();

/// The folder of which `a` and `b`, tidy paths, are the two halves, as a row's folder_pairs
/// name them ("input" and "output", in either order), as a tidy path: "" for the current
/// folder. nullopt where they are no such pair.
std::optional<std::string> halves_of(std::string_view a, std::string_view b);
