#pragma once

#include "folder.h"

#include <string>
#include <string_view>
#include <vector>

// The hints that point a user to a package's upload, or to cases further down.

/// The -o command that makes the upload of a package whose root the user can type as `root`
/// ("" where they are in it): "caseconv -o upload", "caseconv -o upload aplusb", or, from
/// inside it, "caseconv -o ../../upload ../..", OUT at its root.
std::string upload_command(std::string_view root);

/// The -o command that reads `folders` into `out`, each word as the shell takes it (typed_word,
/// typed_folder): "caseconv -o upload 'my task'".
std::string output_command(std::string_view out, const std::vector<std::string_view> &folders);

/// `folder` as the one FOLDER of a command a message offers: typed_word's, after "-- " where
/// it begins with a dash.
std::string typed_folder(std::string_view folder);

/// Where the current folder, listed as `entries`, is a problem package's root: "a problem
/// package: caseconv -o upload F... makes its upload", each F as the user can type it where
/// they typed the current folder as `typed` ("" where they are in it). Empty otherwise.
std::string package_hint(const std::vector<FolderEntry> &entries, std::string_view typed);

/// Where the current folder lies in a package's cases folder: "a problem package's folder:
/// caseconv -o ../../upload ../.. makes its upload", the package's root as the user can type it
/// where they typed the current folder as `typed`. Empty otherwise.
std::string inside_package_hint(std::string_view typed);

/// Where the current folder, listed as `entries`, holds no case but has some below it: the
/// package_hint where it is a package's root; the -o command of the package it lies in; else
/// the first folder, one or two levels down and in natural order, that is a package's root,
/// as "F is a problem package: caseconv -o upload F makes its upload", or that holds cases, as
/// "F/NAME.in is there: caseconv [--all] F", F as the user can type it where they typed the
/// current folder as `typed`. Empty where none is. Names beginning with a dot are passed over,
/// and a handful of folders are listed at most.
std::string where_cases_are(const std::vector<FolderEntry> &entries, std::string_view typed);

/// Where FOLDERs hold no case but the zips, tar archives and FPS files `zips`: the command that
/// reads each, as "a zip is here: caseconv -o OUT Z reads it" ("a tar archive is here", "an FPS
/// file is here"), or, where there are
/// several, each into an OUT of its own, numbered from `out` ("up-1.zip" from "up.zip"), three
/// named at most.
std::string zip_commands(std::string_view out, const std::vector<std::string> &zips);
