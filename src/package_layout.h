#pragma once

#include "folder.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// A problem package's layout, known by what its root holds: one of `markers`, a file, beside
/// the folder `cases_folder`, below which its cases are. Unused places hold nullptr.
struct PackageLayout {
    std::array<const char *, 2> markers;
    const char *cases_folder;
    /// The folders below the root, in order, that -o takes the upload's cases from; those
    /// there are named.
    std::array<const char *, 2> upload_folders;
};

/// The layout whose root holds `entries` (a folder's listing); nullptr for none.
const PackageLayout *package_root(const std::vector<FolderEntry> &entries);

/// The layout of the package whose cases folder is the full path `folder`, as resolve_path
/// gives it: a folder of that name whose parent is a package's root. nullptr for none.
const PackageLayout *package_of_cases_folder(const std::string &folder);

/// The -o command that makes the upload of the package rooted at the current folder, which the
/// user typed as `root` ("" where they are in it): "caseconv -o upload data/sample
/// data/secret"; empty where no folder of its upload is there.
std::string upload_command(const PackageLayout &layout, std::string_view root);
