#pragma once

#include "folder.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// How a layout's files pair up into cases.
enum class Pairing {
    by_name,      ///< NAME.in with NAME.ans, .out or .sol, in a folder and the folders below it
    by_number,    ///< N, digits alone, with N.a, in the order of N; no folder below
    side_by_side, ///< each file of an input folder with its answer in the output folder
};

/// A problem package's layout, known by what its root holds: one of `markers`, a file, beside
/// the folder `cases_folder`; or, for a layout without markers, `cases_folder` beside
/// `answers_folder`. Unused places hold nullptr.
struct PackageLayout {
    std::array<const char *, 2> markers;
    const char *cases_folder;
    const char *answers_folder; ///< side_by_side: the answers, named after the inputs
    /// The folders below the root, in order, that -o takes the upload's cases from; those
    /// there are named. None: the root itself.
    std::array<const char *, 2> upload_folders;
    Pairing pairing;
};

/// The layout whose root holds `entries` (a folder's listing); nullptr for none.
const PackageLayout *package_root(const std::vector<FolderEntry> &entries);

/// The layout of the package whose cases folder is the full path `folder`, as resolve_path
/// gives it: a folder of that name whose parent is a package's root, known by a marker.
/// nullptr for none.
const PackageLayout *package_of_cases_folder(const std::string &folder);

/// Whether the full path `folder` lies in a by_name layout's cases folder (`.../data/...`), or
/// is one, where folders that hold no cases to judge may be met (see holds_no_cases).
bool in_cases_folder(const std::string &folder);

/// Whether the folder `name`, inside a cases folder, holds data for testing the package's
/// validators, never cases to judge: `invalid_input` and the like.
bool holds_no_cases(std::string_view name);

/// Whether `name` is a cases folder's name, below which holds_no_cases applies.
bool is_cases_folder_name(std::string_view name);

/// The -o command that makes the upload of the package rooted at the current folder, which the
/// user typed as `root` ("" where they are in it): "caseconv -o upload data/sample
/// data/secret", or "caseconv -o upload ." for a layout read at its root; empty where no
/// folder of its upload is there.
std::string upload_command(const PackageLayout &layout, std::string_view root);
