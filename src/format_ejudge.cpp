// An ejudge problem: problem.cfg beside tests/, the tests by its test_pat (by default
// %03d.dat) with their answers by its corr_pat (%03d.ans), counted from 1 up to the first
// number without a test, as ejudge counts them. A test past that gap is never judged: it is
// left out, told in one line.
#include "listed_cases.h"
#include "package_format.h"
#include "package_markers.h"

#include <unordered_set>

namespace {

constexpr const char *kTests = "tests";

// What comes before the one %d or %0Nd of `pattern`, and what after it, where it holds no
// other % (a %% would stand for one % in a name); false otherwise.
bool split_pattern(std::string_view pattern, std::string_view &before, std::string_view &after)
{
    const std::size_t conversion = pattern.find('%');
    const std::size_t d = pattern.find('d', conversion);
    if (conversion == std::string_view::npos || d == std::string_view::npos ||
        pattern.find('%', conversion + 1) != std::string_view::npos)
        return false;
    before = pattern.substr(0, conversion);
    after = pattern.substr(d + 1);
    return true;
}

// The number of the test `name`, `before` and digits and `after`, or 0 where it is none such.
std::uint64_t number_of(std::string_view name, std::string_view before, std::string_view after)
{
    std::string_view digits;
    if (!name_between(name, before, after, digits))
        return 0;
    std::uint64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || n > kMostListed)
            return 0;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

void read_ejudge(ReaderContext &context, FormatRoot &root)
{
    ProblemCfg cfg;
    if (!read_marker(context, root, [&](std::string_view text) { return read_problem_cfg(text, cfg); }))
        return;
    const std::string tests = join_path(root.path, kTests);
    std::vector<FolderEntry> entries;
    if (const char *reason = context.files().list(entries, tests))
        return context.cannot_list(reason);
    std::unordered_set<std::string_view> names;
    for (const FolderEntry &e : entries)
        names.insert(e.name);
    std::uint64_t count = 0;
    for (std::string path; count < kMostListed && test_path(cfg.test_pattern, count + 1, path) &&
                           names.contains(path);)
        ++count;
    take_listed(context, root.path, root.marker,
                {count, [cfg](std::uint64_t i, ListedCase &c) {
                     std::string input;
                     std::string answer;
                     (void)test_path(cfg.test_pattern, i + 1, input);
                     (void)test_path(cfg.answer_pattern, i + 1, answer);
                     c.input = std::string(kTests) + "/" + input;
                     c.answer = std::string(kTests) + "/" + answer;
                 }});
    std::vector<std::string_view> past;
    std::string_view before;
    std::string_view after;
    if (split_pattern(cfg.test_pattern, before, after))
        for (const FolderEntry &e : entries)
            if (number_of(e.name, before, after) > count + 1)
                past.push_back(e.name);
    std::string gap;
    (void)test_path(cfg.test_pattern, count + 1, gap);
    leave_out_unread(context, tests, past,
                     "past " + gap + ", the first test not there, where ejudge stops counting");
}

} // namespace

extern const PackageFormat kEjudge;
const PackageFormat kEjudge = {
    .name = "ejudge",
    .known = Known::by_marker,
    .markers = {"problem.cfg", nullptr},
    .shaped = is_problem_cfg,
    .cases_folder = kTests,
    .reads = "the tests problem.cfg's test_pat and corr_pat name",
    .read = read_ejudge,
};
