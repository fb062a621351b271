#pragma once

#include "folder.h"

#include <string>
#include <string_view>
#include <vector>

/// One case of a folder named otherwise: `input` is NAME.in, `answer` NAME.ans or NAME.out.
struct NamedCase {
    int number = 0; ///< 0 until the case is given its dotted number
    std::string input;
    std::string answer;
    bool operator==(const NamedCase &) const = default;
};

/// A file left as it is, and why: one line each.
struct LeftAlone {
    std::string name;
    std::string why;
    bool operator==(const LeftAlone &) const = default;
};

/// What a folder's entries hold.
struct FolderCases {
    std::vector<NamedCase> cases; ///< unnumbered, in natural order of NAME
    std::vector<LeftAlone> left;  ///< in natural order of the name
    int highest_dotted = 0;       ///< the highest N of a `.N.in` or `.N.out` here; 0 for none
};

/// Finds the cases among `entries`: NAME.in with NAME.ans beside it, or NAME.out where there
/// is no NAME.ans, each a file or a symbolic link. A name beginning with a dot is never a case.
/// An .in without its answer, an .ans without its input, and a case file whose name holds a
/// tab or a line break (which the names file cannot hold) are left alone. Any other file,
/// a lone .out among them, is no concern of the run.
FolderCases find_cases(const std::vector<FolderEntry> &entries);

/// Where the current folder's cases are not numbered from 01.in and 01.ans up to `count`
/// but named otherwise, so that a run by count would not convert them whole: the first case
/// found, after one listing of `entries`. Otherwise nullptr.
const NamedCase *named_otherwise(const FolderCases &found, int count, bool case_one_absent);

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

/// N of ".N.in" or ".N.out", in plain decimal as the runs write it; 0 for any other name.
int dotted_number(std::string_view name);

/// Whether `input` and `answer` are the two names of one case: NAME.in, and NAME.ans or
/// NAME.out.
bool is_case_pair(std::string_view input, std::string_view answer);

/// Whether `name` holds no tab or line break, so that a line of tab-separated names can hold it.
bool fits_on_a_line(std::string_view name);

/// A positive number in plain decimal, without leading zeros, as the runs write case numbers;
/// 0 where `text` is none, or is past INT_MAX.
int read_case_number(std::string_view text);
