/*
 * Pairs inputs with their answers by name alone, from folder listings that the caller has already
 * read; no file is opened here. The finders turn a listing into FolderCases: pairs go to `cases`
 * with number 0, inputs without an answer go to `left` with a reason, and both lists are sorted at
 * the end. find_cases does this by sorting the files so that one NAME's files are neighbours,
 * while the other finders look up the answer's expected name in a set from case_file_names. The
 * holds_ functions ask the same naming questions without building a result. Many helpers return or
 * store views into the caller's strings, so the entries must outlive them and stay unchanged
 * meanwhile.
 */
#include "case_listing.h"

#include "natural_order.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <unordered_set>

namespace {

// The name must be longer than the ending, so a bare ".in" does not match and the NAME before a
// matched ending is never empty.
bool ends_with(std::string_view name, std::string_view ending)
{
    return name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending;
}

// The view points into the caller's string. Without a dot, rfind gives npos and the whole name
// comes back.
std::string_view base_of(std::string_view name)
{
    return name.substr(0, name.rfind('.'));
}

// A name as one line can show it.
std::string shown(std::string_view name)
{
    std::string s(name);
    // One '?' for one character keeps the length, but two different names can be shown alike, so
    // the result is for messages and not for finding the file.
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, '?');
    return s;
}

} // namespace

std::string dotted_name(int number, bool input)
{
    // Room for the longest int: ".-2147483648.out" takes 17 characters with its terminator.
    char name[24];
    (void)std::snprintf(name, sizeof name, input ? ".%d.in" : ".%d.out", number);
    return name;
}

int dotted_number(std::string_view name)
{
    if (name.size() < 2 || name.front() != '.')
        return 0;
    name.remove_prefix(1);
    // The first dot after the leading one must begin the ending: ".12.in" gives "12" and 12, while
    // ".1.2.in" leaves ".2.in", which is no ending, and gives 0.
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos || (name.substr(dot) != ".in" && name.substr(dot) != ".out"))
        return 0;
    return read_case_number(name.substr(0, dot));
}

bool fits_on_a_line(std::string_view name)
{
    return name.find_first_of("\t\r\n") == std::string_view::npos;
}

bool is_plain_text(std::string_view name)
{
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for
        // control characters without the cast.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

int read_case_number(std::string_view text)
{
    // Ten digits are as many as INT_MAX has, and any ten digits fit a long long, so stoll below
    // can neither throw nor overflow. "0" and "007" are refused for their leading zero.
    if (text.empty() || text.size() > 10 || text.front() == '0' ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    const long long n = std::stoll(std::string(text));
    // Ten digits can still be too many: 2147483647 is returned, 2147483648 becomes 0.
    return n > INT_MAX ? 0 : static_cast<int>(n);
}

bool is_case_pair(std::string_view input, std::string_view answer)
{
    if (!ends_with(input, ".in"))
        return false;
    // A copy, since the two answer names are built by appending to it.
    const std::string base(base_of(input));
    return answer == base + ".ans" || answer == base + ".out";
}

namespace {

// Sorted after their NAME, the files of one case come together, answer first.
enum class Ending { ans, in, out, sol };

// One file on its way from find_cases to take_group. `base` and `name` both refer to the name
// inside the caller's entries, so sorting moves small records and copies no strings.
struct CaseFile {
    std::string_view base;
    Ending ending;
    const std::string *name;
};

// `ending` is set only when the result is true.
bool ending_of(std::string_view name, Ending &ending)
{
    if (ends_with(name, ".in"))
        ending = Ending::in;
    else if (ends_with(name, ".ans"))
        ending = Ending::ans;
    else if (ends_with(name, ".out"))
        ending = Ending::out;
    else if (ends_with(name, ".sol"))
        ending = Ending::sol;
    else
        return false;
    return true;
}

// One NAME's files, at most one of each ending.
void take_group(const CaseFile *first, const CaseFile *last, bool sol_answers, FolderCases &found)
{
    // Indexed by the value of Ending, so the array's size must follow the enum. An ending the
    // group lacks stays nullptr.
    const std::string *by_ending[4] = {};
    for (const CaseFile *f = first; f != last; ++f)
        by_ending[static_cast<int>(f->ending)] = f->name;
    const std::string *ans = by_ending[static_cast<int>(Ending::ans)];
    const std::string *in = by_ending[static_cast<int>(Ending::in)];
    const std::string *out = by_ending[static_cast<int>(Ending::out)];
    const std::string *sol = sol_answers ? by_ending[static_cast<int>(Ending::sol)] : nullptr;
    // An .ans wins over an .out, and an .out over a .sol. The files passed over are not reported.
    const std::string *answer = ans != nullptr ? ans : out != nullptr ? out : sol;
    const std::string_view base = first->base;
    // The group shares one base, so testing it once covers all its names; the endings hold no such
    // characters.
    if (!fits_on_a_line(base)) {
        for (const std::string *name : {ans, in})
            if (name != nullptr)
                found.left.push_back({shown(*name), "name holds a tab or a line break"});
    } else if (in == nullptr) {
        // Without an input, an .out or .sol alone is dropped silently, as it may have nothing to
        // do with cases.
        if (ans != nullptr)
            found.left.push_back({*ans, "no input file " + std::string(base) + ".in"});
    } else if (answer != nullptr) {
        found.cases.push_back({0, *in, *answer});
    } else {
        // For "a.in" this reads "no answer file a.ans or a.out", or with sol_answers "no answer
        // file a.ans, a.out or a.sol".
        std::string why = "no answer file ";
        why.append(base).append(".ans").append(sol_answers ? ", " : " or ");
        why.append(base).append(".out");
        if (sol_answers)
            why.append(" or ").append(base).append(".sol");
        found.left.push_back({*in, why});
    }
}

} // namespace

FolderCases find_cases(const std::vector<FolderEntry> &entries, const CaseReading &reading)
{
    FolderCases found;
    std::vector<CaseFile> files;
    files.reserve(entries.size());
    for (const FolderEntry &e : entries) {
        // Taken before the filter below, which drops names with a leading dot. The entry's kind is
        // not looked at, so a folder named ".7.in" raises the highest number too.
        found.highest_dotted = std::max(found.highest_dotted, dotted_number(e.name));
        Ending ending{};
        if (e.name.front() != '.' && (e.kind == EntryKind::file || e.kind == EntryKind::link) &&
            ending_of(e.name, ending))
            files.push_back({base_of(e.name), ending, &e.name});
    }
    // Sorting pairs the files: cheaper than a lookup per name in a folder of many.
    std::sort(files.begin(), files.end(), [](const CaseFile &a, const CaseFile &b) {
        // Plain byte order is enough here: it has only to bring equal bases together. The order
        // that callers see is made by the sorts below.
        return a.base != b.base ? a.base < b.base : a.ending < b.ending;
    });
    // A case uses at least two files, so half their count is room enough.
    found.cases.reserve(files.size() / 2);
    for (auto first = files.begin(); first != files.end();) {
        // The first file matches its own base, so `last` lies at least one past `first` and the
        // loop moves on.
        auto last = std::find_if(first, files.end(),
                                 [&](const CaseFile &f) { return f.base != first->base; });
        // The end is reckoned from `first` because `last` may be files.end(), which must not be
        // dereferenced.
        take_group(&*first, &*first + (last - first), reading.sol_answers, found);
        first = last;
    }
    const NameOrder order = reading.order;
    std::sort(found.cases.begin(), found.cases.end(), [&](const NamedCase &a, const NamedCase &b) {
        // Compared without the ending, so that ".in" has no part in the order of the NAMEs.
        return name_less(order, base_of(a.input), base_of(b.input));
    });
    std::sort(found.left.begin(), found.left.end(), [&](const LeftAlone &a, const LeftAlone &b) {
        return name_less(order, a.name, b.name);
    });
    return found;
}

bool is_case_file(const FolderEntry &e)
{
    // front() needs a name that is not empty.
    return e.name.front() != '.' && (e.kind == EntryKind::file || e.kind == EntryKind::link);
}

std::unordered_set<std::string_view> case_file_names(const std::vector<FolderEntry> &entries)
{
    // The views point into `entries`, so the set must not outlive them.
    std::unordered_set<std::string_view> names;
    for (const FolderEntry &e : entries)
        if (is_case_file(e))
            names.insert(e.name);
    return names;
}

namespace {

bool is_test_number(std::string_view name)
{
    // Looser than read_case_number: leading zeros and any length pass, so "0" and "007" are test
    // numbers.
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

// Sorts the cases of `found` by their inputs' names, and the files left, by `less`.
template <typename Less> void sort_by_input(FolderCases &found, const Less &less)
{
    std::sort(found.cases.begin(), found.cases.end(),
              [&](const NamedCase &a, const NamedCase &b) { return less(a.input, b.input); });
    std::sort(found.left.begin(), found.left.end(),
              [&](const LeftAlone &a, const LeftAlone &b) { return less(a.name, b.name); });
}

} // namespace

FolderCases find_numbered_tests(const std::vector<FolderEntry> &entries)
{
    FolderCases found;
    const std::unordered_set<std::string_view> names = case_file_names(entries);
    for (const FolderEntry &e : entries) {
        if (!is_case_file(e) || !is_test_number(e.name))
            continue;
        // The answer keeps the digits as written: "007" needs "007.a", and "7.a" does not serve.
        std::string answer = e.name + ".a";
        if (names.contains(answer))
            found.cases.push_back({0, e.name, std::move(answer)});
        else
            found.left.push_back({e.name, "no answer file " + answer});
    }
    sort_by_input(found, [](std::string_view a, std::string_view b) { return natural_less(a, b); });
    return found;
}

bool holds_numbered_tests(const std::vector<FolderEntry> &entries)
{
    // Most folders hold no name of digits alone: those need no set of their names.
    if (std::none_of(entries.begin(), entries.end(),
                     [](const FolderEntry &e) { return is_test_number(e.name); }))
        return false;
    const std::unordered_set<std::string_view> names = case_file_names(entries);
    return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry &e) {
        // The input must itself be a file or a link; a folder "1" beside a file "1.a" is no test.
        return is_case_file(e) && is_test_number(e.name) && names.contains(e.name + ".a");
    });
}

bool holds_test_inputs(const std::vector<FolderEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const FolderEntry &e) { return is_case_file(e) && is_test_number(e.name); });
}

namespace {

// The NAME and N of "NAME.in.N", N digits alone; false for any other name.
bool split_numbered_input(std::string_view name, std::string_view &stem, std::string_view &number)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || !is_test_number(name.substr(dot + 1)))
        return false;
    const std::string_view head = name.substr(0, dot);
    // Refuses ".in.3", whose stem would be empty; front() below relies on that.
    if (head.size() <= 3 || !head.ends_with(".in"))
        return false;
    stem = head.substr(0, head.size() - 3);
    number = name.substr(dot + 1);
    // By now `stem` and `number` are set even if the result is false, so a caller must go by the
    // result.
    return stem.front() != '.';
}

// N of "NAME.in.N", its leading zeros gone.
std::string_view numbered_input_number(std::string_view name)
{
    std::string_view stem;
    std::string_view number;
    (void)split_numbered_input(name, stem, number);
    // "007" becomes "7". For "000" the search gives npos, which min cuts to the length, leaving an
    // empty number that sorts before all others.
    number.remove_prefix(std::min(number.find_first_not_of('0'), number.size()));
    return number;
}

} // namespace

FolderCases find_numbered_names(const std::vector<FolderEntry> &entries)
{
    FolderCases found;
    const std::unordered_set<std::string_view> names = case_file_names(entries);
    for (const FolderEntry &e : entries) {
        std::string_view stem;
        std::string_view number;
        if (!is_case_file(e) || !split_numbered_input(e.name, stem, number))
            continue;
        // N is kept as written: "sum.in.02" looks for "sum.out.02", then "sum.ans.02".
        std::string out = std::string(stem) + ".out." + std::string(number);
        std::string ans = std::string(stem) + ".ans." + std::string(number);
        if (names.contains(out))
            found.cases.push_back({0, e.name, std::move(out)});
        else if (names.contains(ans))
            found.cases.push_back({0, e.name, std::move(ans)});
        else
            found.left.push_back({e.name, std::string("no answer file ").append(out).append(" or ").append(ans)});
    }
    // By N as a number (2 before 10, 02 beside 2), then by the whole name.
    const auto less = [](std::string_view a, std::string_view b) {
        const std::string_view a_number = numbered_input_number(a);
        const std::string_view b_number = numbered_input_number(b);
        // With leading zeros gone, the longer number is the greater, and equal lengths compare
        // digit by digit as text. Nothing is converted, so no length of N can overflow. 02 and 2
        // tie, and the whole name decides.
        if (a_number.size() != b_number.size())
            return a_number.size() < b_number.size();
        return a_number != b_number ? a_number < b_number : a < b;
    };
    sort_by_input(found, less);
    return found;
}

bool holds_numbered_names(const std::vector<FolderEntry> &entries)
{
    std::string_view stem;
    std::string_view number;
    // Most folders hold no such name: those need no set of their names.
    if (std::none_of(entries.begin(), entries.end(), [&](const FolderEntry &e) {
            // A cheap first pass over names alone; kinds are checked below, once the set is built.
            return split_numbered_input(e.name, stem, number);
        }))
        return false;
    const std::unordered_set<std::string_view> names = case_file_names(entries);
    return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry &e) {
        if (!is_case_file(e) || !split_numbered_input(e.name, stem, number))
            return false;
        const std::string suffix = "." + std::string(number);
        return names.contains(std::string(stem) + ".out" + suffix) ||
               names.contains(std::string(stem) + ".ans" + suffix);
    });
}

bool holds_numbered_answers(const std::vector<FolderEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const FolderEntry &e) {
        // The answer alone is enough: "12.a" counts whether or not "12" is there.
        return is_case_file(e) && ends_with(e.name, ".a") &&
               is_test_number(std::string_view(e.name).substr(0, e.name.size() - 2));
    });
}

FolderCases find_side_by_side(const std::vector<FolderEntry> &inputs,
                              const std::vector<FolderEntry> &answers,
                              std::string_view answers_shown, NameOrder order)
{
    FolderCases found;
    const std::unordered_set<std::string_view> names = case_file_names(answers);
    for (const FolderEntry &e : inputs) {
        if (!is_case_file(e))
            continue;
        if (!fits_on_a_line(e.name)) {
            found.left.push_back({shown(e.name), "name holds a tab or a line break"});
            continue;
        }
        std::string renamed = e.name;
        // Without "input" in the name, `renamed` stays equal to it and the second candidate merely
        // repeats the first.
        if (const std::size_t at = renamed.find("input"); at != std::string::npos)
            renamed.replace(at, 5, "output");
        const std::string base(base_of(e.name));
        bool paired = false;
        // The order is the preference, and the first name found ends the search. An answer is not
        // used up: "a.in" and "a.txt" can both be paired with "a.out".
        for (const std::string &candidate : {e.name, renamed, base + ".out", base + ".ans"}) {
            paired = names.contains(candidate) && fits_on_a_line(candidate);
            if (paired) {
                found.cases.push_back({0, e.name, candidate});
                break;
            }
        }
        if (!paired)
            found.left.push_back({e.name, "no answer file in " + std::string(answers_shown)});
    }
    sort_by_input(found, [&](std::string_view a, std::string_view b) { return name_less(order, a, b); });
    return found;
}

const NamedCase *named_otherwise(const FolderCases &found, int count, bool case_one_absent)
{
    if (found.cases.empty())
        return nullptr;
    // With the first numbered case absent, a run by count has nothing to start from, so any case
    // found is named otherwise.
    if (case_one_absent)
        return &found.cases.front();
    // The cases a run by count converts: NN.in with NN.ans, NN from 01 up to the count.
    const auto by_count = [count](const NamedCase &c) {
        const std::string_view base = base_of(c.input);
        // One leading zero is dropped before reading, as read_case_number refuses it: "01" gives
        // 1, "10" stays 10, and "001" leaves "01", which gives 0.
        const int i = read_case_number(base.substr(base.size() > 1 && base.front() == '0' ? 1 : 0));
        char padded[16];
        (void)std::snprintf(padded, sizeof padded, "%02d", i);
        // Comparing with the padded form rejects a bare "1", which reads as 1 but should be "01";
        // "100" needs no padding and passes. A case answered by an .out is named otherwise even if
        // its number fits.
        return i >= 1 && i <= count && base == padded && ends_with(c.answer, ".ans");
    };
    const auto other = std::find_if_not(found.cases.begin(), found.cases.end(), by_count);
    // The pointer leads into `found` and holds only while its cases are neither changed nor
    // destroyed.
    return other == found.cases.end() ? nullptr : &*other;
}
