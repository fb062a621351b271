/*
 * Writes and reads back the text that records case numbers with their input and answer names, in a
 * plain form and an upload form. The plain form lists names inside one folder and is parsed
 * strictly: one line that does not fit refuses the whole text. The upload form adds a folders line
 * and a started line, and its parser skips case lines it cannot use. Case paths there are relative
 * to where the run started, so reading them back turns them into paths from OUT.
 */
#include "names_file.h"

#include "folder.h"
#include "run_common.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

void append_line(std::string &text, const NamedCase &c, std::string_view eol)
{
    text += std::to_string(c.number);
    text += '\t';
    text += c.input;
    text += '\t';
    text += c.answer;
    text += eol;
}

constexpr std::string_view kFoldersLine = "# folders, from OUT:";
constexpr std::string_view kStartedLine = "# run in, from OUT:\t";

// `path`, where a line can hold it.
std::string on_a_line(const std::string &path)
{
    return fits_on_a_line(path) ? path : "?";
}

// Each line of `text` in turn, without its line end, to `take`.
template <typename Take> void each_line(std::string_view text, Take take)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a line end, `end` is npos and `end + 1` would wrap to 0, removing nothing and
        // looping forever. A last line that is cut short still reaches `take`, unlike in
        // parse_names.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        take(line);
    }
}

} // namespace

UploadOrigin upload_origin(const std::vector<std::string> &folders, const std::string &started)
{
    UploadOrigin origin{{}, on_a_line(started)};
    std::transform(folders.begin(), folders.end(), std::back_inserter(origin.folders), on_a_line);
    return origin;
}

std::string format_upload_names(const UploadOrigin &origin, const std::vector<NamedCase> &cases,
                                std::string_view eol)
{
    std::string text(kNamesHeader);
    // A tab goes before each folder, not between them: for folders a and b the line ends in
    // "\ta\tb", which is how parse_upload_names takes them off.
    text.append(eol).append(kFoldersLine);
    for (const std::string &folder : origin.folders)
        text.append("\t").append(folder);
    // Written ahead of the cases, since parse_upload_names passes over a case line until it has
    // read this one.
    text.append(eol).append(kStartedLine).append(origin.started).append(eol);
    for (const NamedCase &c : cases)
        append_line(text, c, eol);
    return text;
}

namespace {

// `path`, from the folder `out`, without a climb out of `out` and back down its own path:
// "../../p/t/1.in" from "/d/p/upload" is "../t/1.in", as a run from inside the package sees it.
std::string through_out(std::string_view out, const std::string &path)
{
    const auto parts_of = [](std::string_view p) {
        std::vector<std::string_view> parts;
        // After the last part `at` becomes one past the size, which ends the loop. Empty parts are
        // dropped, so a leading or doubled separator does not shift the counting below.
        for (std::size_t at = 0; at <= p.size();) {
            const std::size_t end = std::min(p.find_first_of(kPathSeparators, at), p.size());
            if (end > at)
                parts.push_back(p.substr(at, end - at));
            at = end + 1;
        }
        return parts;
    };
    const std::vector<std::string_view> outs = parts_of(out);
    const std::vector<std::string_view> parts = parts_of(path);
    std::size_t up = 0;
    while (up < parts.size() && parts[up] == "..")
        ++up;
    // With no climb there is nothing to shorten, and a climb of more folders than `out` has cannot
    // be matched against its parts.
    if (up == 0 || up > outs.size())
        return path;
    // Below the folder climbed to, OUT's own parts, and the path's.
    std::size_t same = 0;
    // Climbing `up` folders leaves the last `up` parts of `out` below that point. For out
    // "/d/p/upload" and "../../p/t/1.in", up is 2, so outs[1] "p" equals parts[2] and same becomes
    // 1; then "upload" differs from "t". One ".." is left, followed by the parts from index 3 on.
    while (same < up && up + same < parts.size() && outs[outs.size() - up + same] == parts[up + same])
        ++same;
    if (same == 0)
        return path;
    std::string shorter;
    for (std::size_t i = 0; i < up - same; ++i)
        shorter = join_path(shorter, "..");
    for (std::size_t i = up + same; i < parts.size(); ++i)
        shorter = join_path(shorter, parts[i]);
    return shorter;
}

} // namespace

std::string path_from_out(std::string_view started, std::string_view shown, std::string_view out)
{
    // A full path as typed, its drive and all: lexical_path takes a drive's colon for a
    // separator on Windows.
    if (is_full_path(shown))
        return relative_path(out, shown);
    // through_out counts only the ".." parts at the front, so the joined path goes through
    // lexical_path first.
    return through_out(out, lexical_path(join_path(started, shown)));
}

bool parse_upload_names(std::string_view text, int most, std::string_view out,
                        UploadOrigin &origin, std::vector<std::array<std::string, 2>> &copied_from)
{
    int line_number = 0;
    bool started = false;
    each_line(text, [&](std::string_view line) {
        ++line_number;
        // Only the second line can name the folders. The first is not looked at here: the return
        // below checks the header against the whole text.
        if (line_number == 2 && line.starts_with(kFoldersLine)) {
            for (line.remove_prefix(kFoldersLine.size()); line.starts_with('\t');) {
                line.remove_prefix(1);
                const std::size_t tab = line.find('\t');
                origin.folders.emplace_back(line.substr(0, tab));
                // Stops at the next tab rather than past it, since the loop goes on only while the
                // rest starts with one.
                line.remove_prefix(tab == std::string_view::npos ? line.size() : tab);
            }
            return;
        }
        if (line.starts_with(kStartedLine)) {
            origin.started = line.substr(kStartedLine.size());
            started = true;
            return;
        }
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab == std::string_view::npos ? tab : tab + 1);
        const int n = tab == std::string_view::npos ? 0 : read_case_number(line.substr(0, tab));
        // A case before the started line has no folder to be rebased from. With `most` at 0 every
        // case is passed over, and the limit keeps a huge number in the text from sizing the
        // vector below.
        if (!started || n == 0 || n > most || tab2 == std::string_view::npos)
            return;
        // The case number is the index, so slot 0 stays unused: a first case numbered 3 makes four
        // slots, with 0 to 2 left empty. A number that comes twice keeps its later line.
        if (copied_from.size() <= static_cast<std::size_t>(n))
            copied_from.resize(static_cast<std::size_t>(n) + 1);
        copied_from[static_cast<std::size_t>(n)] = {
            path_from_out(origin.started, line.substr(tab + 1, tab2 - tab - 1), out),
            path_from_out(origin.started, line.substr(tab2 + 1), out)};
    });
    // `origin` and `copied_from` may already be partly filled where this is false, so a caller
    // must check the result before using them.
    return text.starts_with(kNamesHeader) && !origin.folders.empty() && started;
}

// Numbers are written in the order given and not sorted. parse_names wants them strictly rising,
// so each number in `added` must be above those in `kept` for the text to read back.
std::string format_names(const std::vector<NamedCase> &kept, const std::vector<NamedCase> &added,
                         std::string_view eol)
{
    std::string text(kNamesHeader);
    text += eol;
    for (const NamedCase &c : kept)
        append_line(text, c, eol);
    for (const NamedCase &c : added)
        append_line(text, c, eol);
    return text;
}

namespace {

bool is_listed_name(std::string_view name, std::string_view separators)
{
    // Refusing a leading dot covers "." and ".." as well as hidden names. A NUL would end the name
    // early wherever it is used as a C string.
    return !name.empty() && name.front() != '.' && fits_on_a_line(name) &&
           name.find('\0') == std::string_view::npos &&
           name.find_first_of(separators) == std::string_view::npos;
}

// One line of the names file, without its line end.
const char *parse_line(std::string_view line, std::string_view separators, NamedCase &c)
{
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos)
        return "a line is not number, input, answer";
    c.number = read_case_number(line.substr(0, tab1));
    c.input = line.substr(tab1 + 1, tab2 - tab1 - 1);
    c.answer = line.substr(tab2 + 1);
    if (c.number == 0)
        return "a case number is not a number from 1 up";
    if (!is_listed_name(c.input, separators) || !is_listed_name(c.answer, separators) ||
        !is_case_pair(c.input, c.answer))
        return "a line names no case of this folder";
    return nullptr;
}

} // namespace

// Cases read before a bad line stay in `cases`, so its contents count only when nullptr is
// returned.
const char *parse_names(std::string_view text, std::string_view separators,
                        std::vector<NamedCase> &cases)
{
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Each line must end in a line feed, so a text broken off midway is refused even where its
        // last line looks complete.
        if (end == std::string_view::npos)
            return "its last line is cut short";
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (header) {
            if (line != kNamesHeader)
                return "its first line is not caseconv's";
            header = false;
            continue;
        }
        NamedCase c;
        if (const char *why = parse_line(line, separators, c))
            return why;
        // Equal numbers are refused too: 1, 2, 2 fails at the third case.
        if (!cases.empty() && c.number <= cases.back().number)
            return "its case numbers do not go up";
        cases.push_back(std::move(c));
    }
    // `header` is still true only for an empty text, as the first line either clears it or
    // returns.
    return header ? "it is empty" : nullptr;
}


bool read_names_file(std::vector<NamedCase> &listed)
{
    bool found = false;
    std::string text;
    if (const char *reason = read_own_file(kNamesFile, found, text)) {
        report_error(std::string("cannot read ") + kNamesFile,
                     reason + std::string(": nothing renamed"));
        return false;
    }
    // Having no names file is the normal first run, not a failure, and `listed` is left as it
    // came.
    if (!found)
        return true;
    UploadOrigin origin;
    std::vector<std::array<std::string, 2>> copied_from;
    // Asked before parse_names, which would refuse an upload's folders line with a reason that
    // tells the user less. The limit of 0 skips the case lines, as only the kind of file matters
    // here.
    if (parse_upload_names(text, 0, "", origin, copied_from)) {
        report_error(kNamesFile, "an upload made by -o, not a folder converted in place: nothing "
                                 "renamed");
        return false;
    }
    if (const char *why = parse_names(text, kPathSeparators, listed)) {
        report_error(std::string(kNamesFile) + " is not caseconv's",
                     why + std::string(": nothing renamed"));
        return false;
    }
    return true;
}

