#pragma once

#include "folder.h"
#include "natural_order.h"

#include <string>
#include <string_view>
#include <unordered_set>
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
    std::vector<NamedCase> cases; ///< unnumbered, in order of NAME
    std::vector<LeftAlone> left;  ///< in order of the name
    int highest_dotted = 0;       ///< the highest N of a `.N.in` or `.N.out` here; 0 for none
};

/// How find_cases reads a folder.
struct CaseReading {
    NameOrder order = NameOrder::natural;
    bool sol_answers = false; ///< NAME.sol answers NAME.in where there is no .ans nor .out
};

/// Finds the cases among `entries`: NAME.in with NAME.ans beside it, or NAME.out where there
/// is no NAME.ans, each a file or a symbolic link. A name beginning with a dot is never a case.
/// An .in without its answer, an .ans without its input, and a case file whose name holds a
/// tab or a line break (which the names file cannot hold) are left alone. Any other file,
/// a lone .out among them, is no concern of the run. Cases and files left are in
/// `reading.order` of their names.
FolderCases find_cases(const std::vector<FolderEntry> &entries, const CaseReading &reading = {});

/// Whether `e` may be a case's file: a file or a symbolic link, its name beginning with no dot.
bool is_case_file(const FolderEntry &e);

/// The names of `entries` that is_case_file takes.
std::unordered_set<std::string_view> case_file_names(const std::vector<FolderEntry> &entries);

/// Finds tests numbered as in a folder of Polygon tests among `entries`: N, digits alone, with
/// its answer N.a, each a file or a symbolic link, in the order of N. An N without its N.a is
/// left alone; any other file is no concern.
FolderCases find_numbered_tests(const std::vector<FolderEntry> &entries);

/// Whether `entries` hold a test numbered as find_numbered_tests takes it, with its answer.
bool holds_numbered_tests(const std::vector<FolderEntry> &entries);

/// Whether `entries` hold a test's input as find_numbered_tests names it, with or without its
/// answer.
bool holds_test_inputs(const std::vector<FolderEntry> &entries);

/// Finds cases named as in a Baltic olympiad's data among `entries`: NAME.in.N, N digits
/// alone, with its answer NAME.out.N, else NAME.ans.N, each a file or a symbolic link, in the
/// order of N (as a number), then of NAME. An input without its answer is left alone; any
/// other file is no concern.
FolderCases find_numbered_names(const std::vector<FolderEntry> &entries);

/// Whether `entries` hold a case that find_numbered_names takes, with its answer.
bool holds_numbered_names(const std::vector<FolderEntry> &entries);

/// Whether `entries` hold an answer named as a numbered test's, N.a.
bool holds_numbered_answers(const std::vector<FolderEntry> &entries);

/// Finds the cases of an input folder listed as `inputs` whose answers are in an output folder
/// listed as `answers`, shown as `answers_shown`: each file or link of the input folder, with
/// the answer of the same name, else of that name with its first `input` made `output`
/// (input07.txt, output07.txt), else of its NAME (all before the last dot) with .out or .ans.
/// An input without its answer is left alone; a name beginning with a dot is never a case.
/// `input` of each case is the name in the input folder, `answer` in the output folder.
FolderCases find_side_by_side(const std::vector<FolderEntry> &inputs,
                              const std::vector<FolderEntry> &answers,
                              std::string_view answers_shown, NameOrder order);

/// Where the current folder's cases are not numbered from 01.in and 01.ans up to `count`
/// but named otherwise, so that a run by count would not convert them whole: the first case
/// found, after one listing of `entries`. Otherwise nullptr.
const NamedCase *named_otherwise(const FolderCases &found, int count, bool case_one_absent);

/// The dotted name of case `number`'s input or answer: ".1.in", ".1.out".
std::string dotted_name(int number, bool input);

/// N of ".N.in" or ".N.out", in plain decimal as the runs write it; 0 for any other name.
int dotted_number(std::string_view name);

/// Whether `input` and `answer` are the two names of one case: NAME.in, and NAME.ans or
/// NAME.out.
bool is_case_pair(std::string_view input, std::string_view answer);

/// Whether `name` holds no tab or line break, so that a line of tab-separated names can hold it.
bool fits_on_a_line(std::string_view name);

/// Whether `name` holds no control character at all (nor DEL): what -o's names file takes.
bool is_plain_text(std::string_view name);

/// A positive number in plain decimal, without leading zeros, as the runs write case numbers;
/// 0 where `text` is none, or is past INT_MAX.
int read_case_number(std::string_view text);
