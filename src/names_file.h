#pragma once

#include "case_listing.h"

#include <string>
#include <string_view>
#include <vector>

/// The file that keeps the names a run of --all renamed, in the cases folder.
constexpr const char *kNamesFile = ".caseconv-names";
/// Where it is written first, so that it is always whole.
constexpr const char *kNamesTemp = ".caseconv-names.tmp";
/// Its first line, which tells it apart from anyone else's file.
constexpr std::string_view kNamesHeader = "# caseconv names: number, input, answer";

/// The names file for the numbered cases `kept`, then `added`: the header, then one line per
/// case, the number, the input's name and the answer's, separated by tabs. `eol` ends every
/// line.
std::string format_names(const std::vector<NamedCase> &kept, const std::vector<NamedCase> &added,
                         std::string_view eol);

/// The cases that the current folder's names file lists, none where there is none. Returns
/// whether a run may go on; where not, it reported why (a file that is no regular one, or
/// that this tool cannot have written), and nothing may be touched.
bool read_names_file(std::vector<NamedCase> &listed);

/// Reads a names file back. Returns nullptr and fills `cases`, or why this tool cannot have
/// written `text`. A name that could leave the folder (holding one of `separators`, or ".."
/// as a whole) is refused.
const char *parse_names(std::string_view text, std::string_view separators,
                        std::vector<NamedCase> &cases);
