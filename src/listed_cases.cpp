#include "listed_cases.h"

#include "run_common.h"

#include <algorithm>
#include <cstdint>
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

// Where listed files are looked for: a root in one source, its folders listed once each.
struct Place {
    const PackageFiles *files;
    std::string root;
    std::map<std::string, std::vector<FolderEntry>> listed = {};
    std::map<std::string, std::unordered_set<std::string_view>> names = {};
};

// A listed case whose files are there, and the place each was found in.
struct Present {
    ListedCase files;
    std::uint8_t input_at;
    std::uint8_t answer_at;
};

// What a look for the files of listed cases found: the cases whose files are all there, and of
// those that are not, how many, and the first few names.
struct Looked {
    std::vector<Present> present;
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

// Looks for the files of `cases` (paths from each place's root), each in the first of `places`
// that holds it, each case made as it is looked for, into `looked`. Returns false, refused,
// where a name leads outside a root, or outside the FOLDERs through a link.
bool look_for(ReaderContext &context, std::vector<Place> &places, const std::string &listed_in,
              const ListedCases &cases, Looked &looked)
{
    bool inside = true;
    // The place that holds `path`, or places.size() for none.
    const auto there = [&](const std::string &path) {
        for (std::size_t at = 0; at < places.size(); ++at) {
            Place &place = places[at];
            std::string within;
            std::string name;
            if (!split_inner_path(place.root, path, within, name)) {
                context.refuse(listed_in, "names " + path + ", which leads outside its folder",
                               kExitUsage);
                inside = false;
                break;
            }
            auto [listing, made] = place.listed.try_emplace(within);
            if (made && !context.within_folders(within)) {
                context.refuse(listed_in,
                               "names " + path + ", which leads outside the folders given",
                               kExitUsage);
                inside = false;
                break;
            }
            std::unordered_set<std::string_view> &set = place.names[within];
            if (made) {
                (void)place.files->list(listing->second, within);
                for (const FolderEntry &e : listing->second)
                    if (e.kind != EntryKind::folder)
                        set.insert(e.name);
            }
            if (set.contains(name))
                return static_cast<std::uint8_t>(at);
        }
        return static_cast<std::uint8_t>(places.size());
    };
    // No file system holds a longer path: a name past it is a file's own lie, read at once.
    constexpr std::size_t kLongestPath = 4096;
    Present c{};
    for (std::uint64_t i = 0; i < cases.count; ++i) {
        cases.make(i, c.files);
        if (c.files.input.size() > kLongestPath || c.files.answer.size() > kLongestPath) {
            context.refuse(listed_in, "names a path longer than 4,096 bytes, which no file has",
                           kExitUsage);
            return false;
        }
        c.input_at = there(c.files.input);
        c.answer_at = inside ? there(c.files.answer) : 0;
        if (!inside)
            return false;
        const bool input = c.input_at < places.size();
        const bool answer = c.answer_at < places.size();
        if (!input) {
            ++looked.missing_inputs;
            note(looked.first_inputs, c.files.input);
        }
        if (!answer) {
            ++looked.missing_answers;
            note(looked.first_answers, c.files.answer);
        }
        if (input && answer && looked.missing_inputs + looked.missing_answers == 0)
            looked.present.push_back(c);
    }
    return true;
}

// "a, b, c, d, e and 17 more", of `first`, the first of `total` names.
std::string first_of(const std::vector<std::string> &first, std::uint64_t total)
{
    return first_and_more(first, total, kNamed);
}

// Takes `cases`, each of whose files is there, from the places look_for found them in, which
// listed their folders. Cases of the same two folders one after another are taken together.
void take_present(ReaderContext &context, const std::vector<Place> &places,
                  const std::vector<Present> &cases)
{
    struct Split {
        std::string input_folder;
        std::string input;
        std::string answer_folder;
        std::string answer;
    };
    std::vector<Split> split(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Present &c = cases[i];
        (void)split_inner_path(places[c.input_at].root, c.files.input, split[i].input_folder,
                               split[i].input);
        (void)split_inner_path(places[c.answer_at].root, c.files.answer, split[i].answer_folder,
                               split[i].answer);
    }
    for (std::size_t i = 0; i < split.size();) {
        const std::size_t first = i;
        const Split &one = split[first];
        // A place's folders are its own: one beside init.yml is never one in the archive.
        FolderCases found;
        for (; i < split.size() && split[i].input_folder == one.input_folder &&
               split[i].answer_folder == one.answer_folder;
             ++i)
            found.cases.push_back({0, split[i].input, split[i].answer});
        const Place &inputs = places[cases[first].input_at];
        const Place &answers = places[cases[first].answer_at];
        context.take_from(found, one.input_folder, inputs.listed.at(one.input_folder),
                          *inputs.files, one.answer_folder, answers.listed.at(one.answer_folder),
                          *answers.files);
    }
}

} // namespace

void take_listed(ReaderContext &context, const std::string &root, const std::string &listed_in,
                 const ListedCases &cases, const std::string *beside)
{
    std::vector<Place> places;
    if (context.beside() != nullptr && beside != nullptr)
        places.push_back({context.beside(), *beside});
    places.push_back({&context.files(), root});
    Looked looked;
    if (!look_for(context, places, listed_in, cases, looked))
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
    take_present(context, places, looked.present);
}

void take_counted(ReaderContext &context, const std::string &root, const std::string &listed_in,
                  const ListedCases &cases, const std::string &tests)
{
    std::vector<Place> places{{&context.files(), root}};
    Looked looked;
    if (!look_for(context, places, listed_in, cases, looked))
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
    take_present(context, places, looked.present);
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

bool name_between(std::string_view name, std::string_view before, std::string_view after,
                  std::string_view &middle)
{
    if (name.size() <= before.size() + after.size() || !name.starts_with(before) ||
        !name.ends_with(after))
        return false;
    middle = name.substr(before.size(), name.size() - before.size() - after.size());
    return true;
}

void leave_out_unread(ReaderContext &context, const std::string &folder,
                      const std::vector<std::string_view> &names, const std::string &why)
{
    if (names.empty())
        return;
    const std::string_view first = *std::min_element(names.begin(), names.end(), natural_less);
    context.leave_out(first_and_more({join_path(folder, first)}, names.size(), 1), why);
}
