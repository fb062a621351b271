// A SIO2 task package: a folder named for the task (abc) holding config.yml, in/ and out/,
// each test in/abcGROUPletters.in with out/abcGROUPletters.out, run in the natural order of
// their names, as SIO2 sorts them. A .in that names no test of the task refuses the package,
// as SIO2 refuses it.
#include "case_listing.h"
#include "package_format.h"
#include "run_common.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The task's short name, the last part of the folder the package is: "abc".
std::string task_of(const FormatRoot &root)
{
    const std::string &path = root.full.empty() ? root.path : root.full;
    const std::size_t end = path.find_last_not_of("/\\");
    if (end == std::string::npos)
        return {};
    const std::size_t start = path.find_last_of("/\\", end);
    return path.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Whether `test`, a name without its .in, is one of the task `task`'s: the task, a group's
// number, then lower-case letters and digits, as SIO2 matches its tests.
bool is_test_of(std::string_view test, std::string_view task)
{
    if (!test.starts_with(task) || test.size() == task.size())
        return false;
    test.remove_prefix(task.size());
    if (test.front() < '0' || test.front() > '9')
        return false;
    return std::all_of(test.begin(), test.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

bool list_into(ReaderContext &context, const std::string &folder, std::vector<FolderEntry> &entries)
{
    if (const char *reason = context.files().list(entries, folder)) {
        context.cannot_list(reason);
        return false;
    }
    return true;
}

void read_sio2(ReaderContext &context, FormatRoot &root)
{
    const std::string task = task_of(root);
    const std::string inputs = join_path(root.path, "in");
    const std::string answers = join_path(root.path, "out");
    std::vector<FolderEntry> input_entries;
    std::vector<FolderEntry> answer_entries;
    if (!list_into(context, inputs, input_entries) ||
        !list_into(context, answers, answer_entries))
        return;
    context.note_first_file(inputs, input_entries);
    const std::unordered_set<std::string_view> answered = case_file_names(answer_entries);
    FolderCases found;
    for (const FolderEntry &e : input_entries) {
        if (!is_case_file(e) || !e.name.ends_with(".in"))
            continue;
        const std::string test = e.name.substr(0, e.name.size() - 3);
        if (!is_test_of(test, task)) {
            std::string why = "is no test of the task ";
            why.append(task).append(", whose tests SIO2 names ").append(task);
            why.append("1a.in: a group's number, then letters");
            return context.refuse(join_path(inputs, e.name), std::move(why), kExitUsage);
        }
        std::string answer = test + ".out";
        if (!answered.contains(answer))
            return context.refuse(join_path(inputs, e.name),
                                  "has no answer out/" + answer +
                                      ", which SIO2 makes by running the model solution, and "
                                      "caseconv cannot",
                                  kExitUsage);
        found.cases.push_back({0, e.name, std::move(answer)});
    }
    std::sort(found.cases.begin(), found.cases.end(), [&](const NamedCase &a, const NamedCase &b) {
        return name_less(context.order(), a.input, b.input);
    });
    context.take(found, inputs, input_entries, answers, answer_entries);
}

} // namespace

extern const PackageFormat kSio2;
const PackageFormat kSio2 = {
    .name = "SIO2",
    .known = Known::by_marker,
    .markers = {"config.yml", nullptr},
    .cases_folder = "in",
    .reads = "in/abc1a.in with out/abc1a.out, of the task abc",
    .read = read_sio2,
};
