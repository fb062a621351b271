#pragma once

#include "folder.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// How a layout's files pair up into cases: which reader of package_walk.cpp reads it.
enum class Pairing {
    by_name,      ///< NAME.in with NAME.ans, .out or .sol, in a folder and the folders below it
    by_number,    ///< N, digits alone, with N.a, in the order of N; no folder below
    side_by_side, ///< each file of an input folder with its answer in the output folder
};

/// How a folder is known to hold a layout.
enum class Known {
    by_marker,       ///< one of `markers`, a file, beside the folder `cases_folder`
    by_folders,      ///< `cases_folder` beside `answers_folder`
    by_tests,        ///< tests named by digits alone, with their answers N.a
    always,          ///< anything else: the last row
};

/// A layout that -o reads, one row of the table in package_layout.cpp. Unused places hold
/// nullptr.
struct PackageLayout {
    std::array<const char *, 2> markers;
    const char *cases_folder;   ///< below the root; nullptr for the root itself
    const char *answers_folder; ///< side_by_side: the answers, named after the inputs
    /// The folders below the root, in order, that -o takes the upload's cases from; those
    /// there are named. None: `cases_folder`, or the root itself.
    std::array<const char *, 2> upload_folders;
    /// What the row reads, as --help and "no case to copy" list it; nullptr where its folders
    /// say it ("input/ with output/").
    const char *reads;
    Known known;
    Pairing pairing;
};

/// The layout whose root holds `entries` (a folder's listing): a problem package's, known by
/// a marker or its folders; nullptr for none.
const PackageLayout *package_root(const std::vector<FolderEntry> &entries);

/// The row that reads a folder given to -o that holds `entries`: a package's root, tests
/// named by digits alone, or, for anything else, cases by their names.
const PackageLayout &layout_of(const std::vector<FolderEntry> &entries);

/// What -o reads, from the table: "NAME.in with NAME.ans, .out or .sol; N with N.a; input/
/// with output/, in/ with out/, test_in/ with test_out/".
std::string layouts_read();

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

/// Where the current folder, listed as `entries`, is a problem package's root: "a problem
/// package: caseconv -o upload F... makes its upload", each F as the user can type it where
/// they typed the current folder as `typed` ("" where they are in it). Empty otherwise.
std::string package_hint(const std::vector<FolderEntry> &entries, std::string_view typed);

/// Where the current folder, listed as `entries`, holds no case but has some below it: the
/// package_hint where it is a package's root; otherwise the first folder, one or two levels
/// down and in natural order, that holds cases, as "F/NAME.in is there: caseconv [--all] F",
/// F as the user can type it where they typed the current folder as `typed`. Empty where none
/// is. Names beginning with a dot are passed over, and a handful of folders are listed at most.
std::string where_cases_are(const std::vector<FolderEntry> &entries, std::string_view typed);
