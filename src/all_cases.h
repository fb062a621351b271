#pragma once

#include "conversion.h"
#include "folder.h"

#include <string>
#include <string_view>
#include <vector>

/// The file that keeps the names a run of --all renamed, in the cases folder.
constexpr const char *kNamesFile = ".caseconv-names";
/// Where it is written first, so that it is always whole.
constexpr const char *kNamesTemp = ".caseconv-names.tmp";
/// Its first line, which tells it apart from anyone else's file.
constexpr std::string_view kNamesHeader = "# caseconv names: number, input, answer";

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
    std::vector<NamedCase> cases;  ///< unnumbered, in natural order of NAME
    std::vector<LeftAlone> left;   ///< in natural order of the name
    int highest_dotted = 0;        ///< the highest N of a `.N.in` or `.N.out` here; 0 for none
};

/// Finds the cases among `entries`: NAME.in with NAME.ans beside it, or NAME.out where there
/// is no NAME.ans, each a file or a symbolic link. A name beginning with a dot is never a case.
/// An .in without its answer, an .ans without its input, and a case file whose name holds a
/// tab or a line break (which the names file cannot hold) are left alone. Any other file,
/// a lone .out among them, is no concern of the run.
FolderCases find_cases(const std::vector<FolderEntry> &entries);

/// The names file for the numbered cases `kept`, then `added`: the header, then one line per
/// case, the number, the input's name and the answer's, separated by tabs. `eol` ends every
/// line.
std::string format_names(const std::vector<NamedCase> &kept, const std::vector<NamedCase> &added,
                         std::string_view eol);

/// Reads a names file back. Returns nullptr and fills `cases`, or why this tool cannot have
/// written `text`. A name that could leave the folder (holding one of `separators`, or ".."
/// as a whole) is refused.
const char *parse_names(std::string_view text, std::string_view separators,
                        std::vector<NamedCase> &cases);

/// The whole run of --all in the current folder: finishes what a names file lists, numbers
/// and keeps the names of the cases found since, renames them, and writes ".info" with the
/// highest number. A dry run changes nothing and lists what the run would do; a verbose one
/// lists what it does. Returns the exit status.
int run_all(const RunOptions &options);

/// Where the current folder's cases are not numbered from 01.in and 01.ans up to `count`
/// but named otherwise, so that a run by count would not convert them whole: the first case
/// found, after one listing of `entries`. Otherwise nullptr.
const NamedCase *named_otherwise(const FolderCases &found, int count, bool case_one_absent);
