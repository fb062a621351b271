#include "listed_cases.h"

#include "run_common.h"

#include <algorithm>
#include <map>
#include <unordered_set>

bool split_inner_path(const std::string &root, std::string_view path, std::string &folder,
                      std::string &name)
{
    folder = root;
    for (;;) {
        const std::size_t cut = path.find('/');
        const std::string_view part = path.substr(0, cut);
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of("\\:") != std::string_view::npos)
            return false;
        if (cut == std::string_view::npos) {
            name = part;
            return true;
        }
        folder = join_path(folder, part);
        path.remove_prefix(cut + 1);
    }
}

bool read_marker(ReaderContext &context, const FormatRoot &root,
                 const std::function<const char *(std::string_view text)> &parse)
{
    const char *reason = root.marker_fault != nullptr ? root.marker_fault : parse(root.marker_text);
    if (reason != nullptr)
        context.refuse("cannot read " + root.marker, reason, kExitUsage);
    return reason == nullptr;
}

namespace {

// What a look for the files of listed cases found: the cases whose files are all there, and of
// those that are not, how many, and the first few names.
struct Looked {
    std::vector<ListedCase> present;
    std::uint64_t missing_inputs = 0;
    std::uint64_t missing_answers = 0;
    std::vector<std::string> first_inputs;
    std::vector<std::string> first_answers;
};

constexpr std::size_t kNamed = 5;

void note(std::vector<std::string> &names, const std::string &name)
{
    if (names.size() < kNamed)
        names.push_back(name);
}

// Looks for the files of `cases` (paths from `root`), each made as it is looked for, into
// `looked`, each folder listed once into `listed`. Returns false, refused, where a name leads
// outside `root`, or outside the FOLDERs through a link.
bool look_for(ReaderContext &context, const std::string &root, const std::string &listed_in,
              const ListedCases &cases, std::map<std::string, std::vector<FolderEntry>> &listed,
              Looked &looked)
{
    std::map<std::string, std::unordered_set<std::string_view>> names;
    bool inside = true;
    const auto there = [&](const std::string &path) {
        std::string within;
        std::string name;
        if (!split_inner_path(root, path, within, name)) {
            context.refuse(listed_in, "names " + path + ", which leads outside its folder",
                           kExitUsage);
            inside = false;
            return true;
        }
        auto [at, made] = listed.try_emplace(within);
        if (made && !context.within_folders(within)) {
            context.refuse(listed_in,
                           "names " + path + ", which leads outside the folders given",
                           kExitUsage);
            inside = false;
            return true;
        }
        if (made) {
            (void)context.files().list(at->second, within);
            std::unordered_set<std::string_view> &set = names[within];
            for (const FolderEntry &e : at->second)
                if (e.kind != EntryKind::folder)
                    set.insert(e.name);
        }
        return names[within].contains(name);
    };
    // No file system holds a longer path: a name past it is a file's own lie, read at once.
    constexpr std::size_t kLongestPath = 4096;
    ListedCase c;
    for (std::uint64_t i = 0; i < cases.count; ++i) {
        cases.make(i, c);
        if (c.input.size() > kLongestPath || c.answer.size() > kLongestPath) {
            context.refuse(listed_in, "names a path longer than 4,096 bytes, which no file has",
                           kExitUsage);
            return false;
        }
        const bool input = there(c.input);
        const bool answer = inside && there(c.answer);
        if (!inside)
            return false;
        if (!input) {
            ++looked.missing_inputs;
            note(looked.first_inputs, c.input);
        }
        if (!answer) {
            ++looked.missing_answers;
            note(looked.first_answers, c.answer);
        }
        if (input && answer && looked.missing_inputs + looked.missing_answers == 0)
            looked.present.push_back(c);
    }
    return true;
}

// "a, b, c, d, e and 17 more", of `first`, the first of `total` names.
std::string first_of(const std::vector<std::string> &first, std::uint64_t total)
{
    std::string text;
    for (std::size_t i = 0; i < first.size() && i < kNamed; ++i)
        text.append(i == 0 ? "" : ", ").append(first[i]);
    if (total > kNamed)
        text += " and " + std::to_string(total - kNamed) + " more";
    return text;
}

// Takes `cases` (paths from `root`), each of whose files is there, their folders listed in
// `listed` by look_for. Cases of the same two folders one after another are taken together.
void take_present(ReaderContext &context, const std::string &root,
                  const std::vector<ListedCase> &cases,
                  std::map<std::string, std::vector<FolderEntry>> &listed)
{
    struct Split {
        std::string input_folder;
        std::string input;
        std::string answer_folder;
        std::string answer;
    };
    std::vector<Split> split(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        (void)split_inner_path(root, cases[i].input, split[i].input_folder, split[i].input);
        (void)split_inner_path(root, cases[i].answer, split[i].answer_folder, split[i].answer);
    }
    for (std::size_t i = 0; i < split.size();) {
        const Split &first = split[i];
        FolderCases found;
        for (; i < split.size() && split[i].input_folder == first.input_folder &&
               split[i].answer_folder == first.answer_folder;
             ++i)
            found.cases.push_back({0, split[i].input, split[i].answer});
        context.take(found, first.input_folder, listed[first.input_folder], first.answer_folder,
                     listed[first.answer_folder]);
    }
}

} // namespace

void take_listed(ReaderContext &context, const std::string &root, const std::string &listed_in,
                 const ListedCases &cases)
{
    std::map<std::string, std::vector<FolderEntry>> listed;
    Looked looked;
    if (!look_for(context, root, listed_in, cases, listed, looked))
        return;
    const std::uint64_t missing = looked.missing_inputs + looked.missing_answers;
    if (missing != 0) {
        // The inputs first, then the answers.
        std::vector<std::string> first = looked.first_inputs;
        first.insert(first.end(), looked.first_answers.begin(), looked.first_answers.end());
        context.refuse(listed_in,
                       "lists " + count_text(missing, "file", "files") + " not there: " +
                           first_of(first, missing),
                       kExitFailed);
        return;
    }
    take_present(context, root, looked.present, listed);
}

void take_counted(ReaderContext &context, const std::string &root, const std::string &listed_in,
                  const ListedCases &cases, const std::string &tests)
{
    std::map<std::string, std::vector<FolderEntry>> listed;
    Looked looked;
    if (!look_for(context, root, listed_in, cases, listed, looked))
        return;
    if (looked.missing_inputs == 0 && looked.missing_answers != 0 &&
        looked.missing_answers == cases.count) {
        context.no_answers(tests);
        return;
    }
    if (looked.missing_inputs != 0 || looked.missing_answers != 0) {
        const bool answer = looked.missing_inputs == 0;
        const std::uint64_t missing = answer ? looked.missing_answers : looked.missing_inputs;
        context.refuse(listed_in,
                       "lists " + count_text(cases.count, "test", "tests") + ", " +
                           std::to_string(missing) +
                           (answer ? " without their answers: " : " without their inputs: ") +
                           first_of(answer ? looked.first_answers : looked.first_inputs, missing) +
                           (answer ? "" : "; " + tests_remedy(context.files(), tests)),
                       kExitFailed);
        return;
    }
    take_present(context, root, looked.present, listed);
}

std::string tests_remedy(const PackageFiles &files, const std::string &tests)
{
    std::vector<FolderEntry> entries;
    const bool doall =
        files.list(entries, folder_of(tests)) == nullptr &&
        std::any_of(entries.begin(), entries.end(),
                    [](const FolderEntry &e) { return e.kind == EntryKind::file && e.name == "doall.sh"; });
    return doall ? "run its doall.sh, or download the full package" : "download the full package";
}

void take_numbered_tests(ReaderContext &context, const std::string &tests,
                         const std::vector<FolderEntry> &entries)
{
    context.note_first_file(tests, entries);
    const FolderCases found = find_numbered_tests(entries);
    if (!found.left.empty() && !holds_numbered_answers(entries)) {
        context.no_answers(tests);
        return;
    }
    // A test left out would give every later one the number before its own, and be judged
    // against another's answer: the folder is refused whole, as its package's root is.
    if (!found.left.empty()) {
        std::vector<std::string> answers;
        for (const LeftAlone &test : found.left)
            if (answers.size() < kNamed)
                answers.push_back(join_path(tests, test.name + ".a"));
        context.refuse(tests,
                       "holds " + count_text(found.cases.size() + found.left.size(), "test", "tests") +
                           ", " + std::to_string(found.left.size()) +
                           " without their answers: " + first_of(answers, found.left.size()),
                       kExitFailed);
        return;
    }
    context.take(found, tests, entries, tests, entries);
}
