#include "listed_cases.h"

#include "run_common.h"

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

std::string first_of(const std::vector<std::string> &names)
{
    constexpr std::size_t kNamed = 5;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i)
        text.append(i == 0 ? "" : ", ").append(names[i]);
    if (names.size() > kNamed)
        text += " and " + std::to_string(names.size() - kNamed) + " more";
    return text;
}

bool marker_text(ReaderContext &context, const FormatRoot &root, std::string_view &text)
{
    if (root.marker_fault != nullptr) {
        context.refuse("cannot read " + root.marker, root.marker_fault, kExitUsage);
        return false;
    }
    text = root.marker_text;
    return true;
}

namespace {

// The files of `cases` (paths from `root`) that are not there, into `inputs` and `answers`,
// each folder listed once into `listed`. Returns false, refused, where a name would lead
// outside `root`.
bool missing_files(ReaderContext &context, const std::string &root, const std::string &listed_in,
                   const std::vector<ListedCase> &cases,
                   std::map<std::string, std::vector<FolderEntry>> &listed,
                   std::vector<std::string> &inputs, std::vector<std::string> &answers)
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
    for (const ListedCase &c : cases) {
        if (!there(c.input))
            inputs.push_back(c.input);
        if (!there(c.answer))
            answers.push_back(c.answer);
        if (!inside)
            return false;
    }
    return true;
}

// Takes `cases` (paths from `root`), each of whose files is there, their folders listed in
// `listed` by missing_files. Cases of the same two folders one after another are taken
// together.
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
                 const std::vector<ListedCase> &cases)
{
    std::map<std::string, std::vector<FolderEntry>> listed;
    std::vector<std::string> inputs;
    std::vector<std::string> answers;
    if (!missing_files(context, root, listed_in, cases, listed, inputs, answers))
        return;
    inputs.insert(inputs.end(), answers.begin(), answers.end());
    if (!inputs.empty()) {
        context.refuse(listed_in,
                       "lists " + count_text(inputs.size(), "file", "files") + " not there: " +
                           first_of(inputs),
                       kExitFailed);
        return;
    }
    take_present(context, root, cases, listed);
}

void take_counted(ReaderContext &context, const std::string &root, const std::string &listed_in,
                  const std::vector<ListedCase> &cases, const std::string &tests)
{
    std::map<std::string, std::vector<FolderEntry>> listed;
    std::vector<std::string> inputs;
    std::vector<std::string> answers;
    if (!missing_files(context, root, listed_in, cases, listed, inputs, answers))
        return;
    if (inputs.empty() && !answers.empty() && answers.size() == cases.size()) {
        context.no_answers(tests);
        return;
    }
    if (!inputs.empty() || !answers.empty()) {
        const bool answer = inputs.empty();
        context.refuse(listed_in,
                       "lists " + count_text(cases.size(), "test", "tests") + ", " +
                           std::to_string((answer ? answers : inputs).size()) +
                           (answer ? " without their answers: " : " without their inputs: ") +
                           first_of(answer ? answers : inputs),
                       kExitFailed);
        return;
    }
    take_present(context, root, cases, listed);
}

void take_numbered_tests(ReaderContext &context, const std::string &tests,
                         const std::vector<FolderEntry> &entries)
{
    context.note_first_file(tests, entries);
    const FolderCases found = find_numbered_tests(entries);
    if (!found.left.empty() && !holds_numbered_answers(entries))
        context.no_answers(tests);
    else
        context.take(found, tests, entries, tests, entries);
}
