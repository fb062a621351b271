#pragma once

#include "case_listing.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// The file that keeps the names a run of --all renamed, in the cases folder; and the names a
/// run of -o copied, in its upload folder.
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

/// Where an upload of -o was made from, as its names file keeps it: each FOLDER, and the folder
/// the run was started in, as paths from OUT ("?" for a path that a line cannot hold), so that
/// the same FOLDERs are known however they are typed, and from wherever.
struct UploadOrigin {
    std::vector<std::string> folders;
    std::string started;
    bool operator==(const UploadOrigin &) const = default;
};

/// The origin of an upload made from `folders`, started in `started`, each a path from OUT,
/// as its names file can hold them.
UploadOrigin upload_origin(const std::vector<std::string> &folders, const std::string &started);

/// The names file of an upload: the header, the FOLDERs' line, the line of where the run was
/// started, then one line per case as format_names writes it, its paths from where the run was
/// started. `eol` ends every line.
std::string format_upload_names(const UploadOrigin &origin, const std::vector<NamedCase> &cases,
                                std::string_view eol);

/// The path from OUT, whose full path is `out`, of a case file shown as `shown` by a run
/// started in `started` (a path from OUT), however it was typed: "../data/1.in" for
/// "data/1.in" and for "/home/ann/p/data/1.in" alike.
std::string path_from_out(std::string_view started, std::string_view shown, std::string_view out);

/// Reads an upload's names file back: where it was made from, and the files of each case up to
/// `most`, by number (the input, then the answer), as paths from OUT (path_from_out, OUT's full
/// path `out`); empty where the file does not say. A number past `most` is passed over: no
/// number read sizes anything. Returns false where `text` is no upload's names file.
bool parse_upload_names(std::string_view text, int most, std::string_view out,
                        UploadOrigin &origin, std::vector<std::array<std::string, 2>> &copied_from);
