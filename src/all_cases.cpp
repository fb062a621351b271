#include "all_cases.h"

#include "conversion.h"
#include "natural_order.h"
#include "process.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_set>

namespace {

bool ends_with(std::string_view name, std::string_view ending)
{
    return name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending;
}

std::string_view base_of(std::string_view name)
{
    return name.substr(0, name.rfind('.'));
}

bool fits_in_names_file(std::string_view name)
{
    return name.find_first_of("\t\r\n") == std::string_view::npos;
}

// A name as one line can show it.
std::string shown(std::string_view name)
{
    std::string s(name);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, '?');
    return s;
}

// Reads a positive number without leading zeros; 0 where `text` is none.
int read_number(std::string_view text)
{
    if (text.empty() || text.size() > 10 || text.front() == '0' ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    const long long n = std::stoll(std::string(text));
    return n > INT_MAX ? 0 : static_cast<int>(n);
}

// N of ".N.in" or ".N.out", in plain decimal as the run writes it; 0 for any other name.
int dotted_number(std::string_view name)
{
    if (name.size() < 2 || name.front() != '.')
        return 0;
    name.remove_prefix(1);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || (name.substr(dot) != ".in" && name.substr(dot) != ".out"))
        return 0;
    return read_number(name.substr(0, dot));
}

} // namespace

namespace {

// Sorted after their NAME, the files of one case come together, answer first.
enum class Ending { ans, in, out };

struct CaseFile {
    std::string_view base;
    Ending ending;
    const std::string *name;
};

bool ending_of(std::string_view name, Ending &ending)
{
    if (ends_with(name, ".in"))
        ending = Ending::in;
    else if (ends_with(name, ".ans"))
        ending = Ending::ans;
    else if (ends_with(name, ".out"))
        ending = Ending::out;
    else
        return false;
    return true;
}

// One NAME's files, at most one of each ending.
void take_group(const CaseFile *first, const CaseFile *last, FolderCases &found)
{
    const std::string *by_ending[3] = {};
    for (const CaseFile *f = first; f != last; ++f)
        by_ending[static_cast<int>(f->ending)] = f->name;
    const std::string *ans = by_ending[static_cast<int>(Ending::ans)];
    const std::string *in = by_ending[static_cast<int>(Ending::in)];
    const std::string *out = by_ending[static_cast<int>(Ending::out)];
    const std::string_view base = first->base;
    if (!fits_in_names_file(base)) {
        for (const std::string *name : {ans, in})
            if (name != nullptr)
                found.left.push_back({shown(*name), "name holds a tab or a line break"});
    } else if (in == nullptr) {
        if (ans != nullptr)
            found.left.push_back({*ans, "no input file " + std::string(base) + ".in"});
    } else if (ans != nullptr || out != nullptr) {
        found.cases.push_back({0, *in, ans != nullptr ? *ans : *out});
    } else {
        std::string why = "no answer file ";
        why.append(base).append(".ans or ").append(base).append(".out");
        found.left.push_back({*in, why});
    }
}

} // namespace

FolderCases find_cases(const std::vector<FolderEntry> &entries)
{
    FolderCases found;
    std::vector<CaseFile> files;
    files.reserve(entries.size());
    for (const FolderEntry &e : entries) {
        found.highest_dotted = std::max(found.highest_dotted, dotted_number(e.name));
        Ending ending{};
        if (e.name.front() != '.' && (e.kind == EntryKind::file || e.kind == EntryKind::link) &&
            ending_of(e.name, ending))
            files.push_back({base_of(e.name), ending, &e.name});
    }
    // Sorting pairs the files: cheaper than a lookup per name in a folder of many.
    std::sort(files.begin(), files.end(), [](const CaseFile &a, const CaseFile &b) {
        return a.base != b.base ? a.base < b.base : a.ending < b.ending;
    });
    found.cases.reserve(files.size() / 2);
    for (auto first = files.begin(); first != files.end();) {
        auto last = std::find_if(first, files.end(),
                                 [&](const CaseFile &f) { return f.base != first->base; });
        take_group(&*first, &*first + (last - first), found);
        first = last;
    }
    std::sort(found.cases.begin(), found.cases.end(), [](const NamedCase &a, const NamedCase &b) {
        return natural_less(base_of(a.input), base_of(b.input));
    });
    std::sort(found.left.begin(), found.left.end(),
              [](const LeftAlone &a, const LeftAlone &b) { return natural_less(a.name, b.name); });
    return found;
}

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

} // namespace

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
    return !name.empty() && name.front() != '.' && fits_in_names_file(name) &&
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
    c.number = read_number(line.substr(0, tab1));
    c.input = line.substr(tab1 + 1, tab2 - tab1 - 1);
    c.answer = line.substr(tab2 + 1);
    if (c.number == 0)
        return "a case number is not a number from 1 up";
    const std::string base(base_of(c.input));
    if (!is_listed_name(c.input, separators) || !is_listed_name(c.answer, separators) ||
        !ends_with(c.input, ".in") || (c.answer != base + ".ans" && c.answer != base + ".out"))
        return "a line names no case of this folder";
    return nullptr;
}

} // namespace

const char *parse_names(std::string_view text, std::string_view separators,
                        std::vector<NamedCase> &cases)
{
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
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
        if (!cases.empty() && c.number <= cases.back().number)
            return "its case numbers do not go up";
        cases.push_back(std::move(c));
    }
    return header ? "it is empty" : nullptr;
}

const NamedCase *named_otherwise(const FolderCases &found, int count, bool case_one_absent)
{
    if (found.cases.empty())
        return nullptr;
    if (case_one_absent)
        return &found.cases.front();
    // The cases a run by count converts: NN.in with NN.ans, NN from 01 up to the count.
    const auto by_count = [count](const NamedCase &c) {
        const std::string_view base = base_of(c.input);
        const int i = read_number(base.substr(base.size() > 1 && base.front() == '0' ? 1 : 0));
        char padded[16];
        (void)std::snprintf(padded, sizeof padded, "%02d", i);
        return i >= 1 && i <= count && base == padded && ends_with(c.answer, ".ans");
    };
    const auto other = std::find_if_not(found.cases.begin(), found.cases.end(), by_count);
    return other == found.cases.end() ? nullptr : &*other;
}

namespace {

struct AllRun {
    const RunOptions &options;
    bool failed = false;

    void rename_case(const NamedCase &c)
    {
        char in_to[24];
        char ans_to[24];
        (void)std::snprintf(in_to, sizeof in_to, ".%d.in", c.number);
        (void)std::snprintf(ans_to, sizeof ans_to, ".%d.out", c.number);
        step(c.input, in_to);
        step(c.answer, ans_to);
    }

    void step(const std::string &from, const char *to)
    {
        const RenameResult result =
            options.dry_run ? preview_rename(from.c_str(), to) : rename_noreplace(from.c_str(), to);
        // The line is made only where there may be one to print.
        if (result.reason != nullptr || result.outcome == Outcome::renames ||
            (options.verbose && result.outcome == Outcome::renamed))
            failed = report_step("ren " + from + " " + to, result, options) || failed;
    }
};

// The cases an earlier run listed, none where there is no names file. Returns whether the
// run may go on, having reported why not.
bool read_kept_names(std::vector<NamedCase> &listed)
{
    bool found = false;
    std::string text;
    if (const char *reason = read_own_file(kNamesFile, found, text)) {
        report_error(std::string("cannot read ") + kNamesFile,
                     reason + std::string(": nothing renamed"));
        return false;
    }
    if (!found)
        return true;
    if (const char *why = parse_names(text, kPathSeparators, listed)) {
        report_error(std::string(kNamesFile) + " is not caseconv's",
                     why + std::string(": nothing renamed"));
        return false;
    }
    return true;
}

} // namespace

int run_all(const RunOptions &options)
{
    const bool dry_run = options.dry_run;
    std::vector<FolderEntry> entries;
    if (const char *reason = list_folder(entries)) {
        report_error(std::string("cannot list ") + current_folder(), reason);
        return kExitUsage;
    }
    std::vector<NamedCase> listed;
    if (!read_kept_names(listed))
        return kExitUsage;

    FolderCases here = find_cases(entries);
    std::unordered_set<std::string_view> kept;
    for (const NamedCase &c : listed) {
        kept.insert(c.input);
        kept.insert(c.answer);
    }
    // What an earlier run listed is finished from its list; the rest is new.
    std::erase_if(here.cases, [&](const NamedCase &c) {
        return kept.contains(c.input) || kept.contains(c.answer);
    });
    std::vector<NamedCase> &added = here.cases;
    int highest = std::max(here.highest_dotted, listed.empty() ? 0 : listed.back().number);
    if (added.size() > static_cast<std::size_t>(INT_MAX - highest)) {
        report_error("no case number is left after " + std::to_string(highest), "nothing renamed");
        return kExitUsage;
    }
    for (NamedCase &c : added)
        c.number = ++highest;

    AllRun run{options};
    for (const LeftAlone &file : here.left) {
        // Half a listed case is a rename still to finish, not a file without its pair.
        if (kept.contains(file.name))
            continue;
        report_error(file.name, file.why + ": left as it is");
        run.failed = true;
    }
    if (highest == 0) {
        report_error(std::string(current_folder()) + " holds no cases", ".info not written");
        (void)finish_listing(options);
        return kExitFailed;
    }
    for (const NamedCase &c : listed)
        run.rename_case(c);
    if (!added.empty()) {
        const char *reason =
            dry_run ? preview_replace_file()
                    : replace_file(kNamesFile, kNamesTemp, format_names(listed, added, kLineEnd));
        if (reason != nullptr) {
            report_error(std::string("cannot write ") + kNamesFile,
                         reason + std::string(": cases left as they are"));
            (void)finish_listing(options);
            return kExitFailed;
        }
        if (dry_run || options.verbose) {
            char line[80];
            (void)std::snprintf(line, sizeof line, "write %s: cases %d to %d", kNamesFile,
                                added.front().number, added.back().number);
            run.failed = list_line(line, options) || run.failed;
        }
        for (const NamedCase &c : added)
            run.rename_case(c);
    }
    run.failed = finish_with_info(highest, options) || run.failed;
    run.failed = finish_listing(options) || run.failed;
    return run.failed ? kExitFailed : kExitOk;
}
