// --all on folders named every way real problem packages name them, run as a user would: the
// whole folder afterwards, what is said and the status, and a dry run that foresees it, line
// for line with what the verbose run then lists.
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::pair<std::string, std::string>>;

const std::string kHeader = "# caseconv names: number, input, answer";
// The names file a run writes for these cases, numbered from `first`.
std::string names_file(const Names &names, int first = 1)
{
    std::string text = kHeader + kEol;
    for (const auto &[in, ans] : names)
        text += std::to_string(first++) + "\t" + in + "\t" + ans + kEol;
    return text;
}

void make_named(const fs::path &dir, const Names &names)
{
    for (const auto &[in, ans] : names) {
        write_file(dir / utf8_path(in), "input " + in);
        write_file(dir / utf8_path(ans), "answer " + ans);
    }
}

// `names` converted, numbered from `first`: the dotted files, the names file and .info.
Snapshot converted_from(const Names &names, int first = 1)
{
    Snapshot s;
    int i = first;
    for (const auto &[in, ans] : names) {
        s[dotted_name(i, ".in")] = "input " + in;
        s[dotted_name(i, ".out")] = "answer " + ans;
        ++i;
    }
    s[".caseconv-names"] = names_file(names, first);
    s[".info"] = info(std::to_string(i - 1));
    return s;
}

Snapshot plus(Snapshot s, const Snapshot &more)
{
    for (const auto &[name, contents] : more)
        s[name] = contents;
    return s;
}

Names numbered(const std::string &prefix, std::initializer_list<int> numbers,
               const std::string &answer = ".ans")
{
    Names names;
    for (int i : numbers)
        names.emplace_back(prefix + std::to_string(i) + ".in", prefix + std::to_string(i) + answer);
    return names;
}

// Cases 1..count, already dotted.
void make_converted(const fs::path &dir, int count)
{
    for (int i = 1; i <= count; ++i) {
        write_file(dir / dotted_name(i, ".in"), input_of(i));
        write_file(dir / dotted_name(i, ".out"), answer_of(i));
    }
}

Snapshot dotted(int count)
{
    Snapshot s;
    for (int i = 1; i <= count; ++i) {
        s[dotted_name(i, ".in")] = input_of(i);
        s[dotted_name(i, ".out")] = answer_of(i);
    }
    return s;
}

struct AllFolder {
    const char *name;
    std::function<void(const fs::path &dir)> make;
    int status;
    std::vector<std::string> messages; // "<folder>" stands for the folder's full name
    std::function<Snapshot()> after;
    std::vector<std::string> options = {}; // after --all
};

void PrintTo(const AllFolder &f, std::ostream *os)
{
    *os << f.name;
}

// A folder of two cases beside a names file this tool cannot have written: nothing is touched.
AllFolder refused(const char *name, const std::string &names, const std::string &why)
{
    const Snapshot s = {{"a.in", "input a"}, {"a.ans", "answer a"}, {"b.in", "input b"},
                        {"b.ans", "answer b"}, {".caseconv-names", names}};
    return {name,
            [s](const fs::path &d) {
                for (const auto &[file, contents] : s)
                    write_file(d / file, contents);
            },
            2,
            {".caseconv-names is not caseconv's: " + why + ": nothing renamed"},
            [s] { return s; }};
}

class AllFolders : public ::testing::TestWithParam<AllFolder> {
  protected:
    TempDir dir_;
};

// Each rename the dry run lists turned a name of `before` into one of `after` with the same
// contents, and every name that went is listed.
void expect_listed_renames(const std::string &listing, const Snapshot &before,
                           const Snapshot &after)
{
    std::vector<std::string> gone;
    for (const auto &[name, contents] : before)
        if (after.count(name) == 0)
            gone.push_back(name);
    std::vector<std::string> listed;
    for (const std::string &l : lines_of(listing)) {
        const std::string text = l.substr(0, l.size() - (kEol.size() - 1));
        if (text.rfind("ren ", 0) != 0)
            continue;
        const std::string rest = text.substr(4);
        const std::size_t space = rest.rfind(' ');
        const std::string from = rest.substr(0, space);
        const std::string to = rest.substr(space + 1);
        listed.push_back(from);
        EXPECT_EQ(after.count(from), 0U) << text;
        EXPECT_EQ(after.count(to) == 0 ? "" : after.at(to), before.count(from) ? before.at(from) : "")
            << text;
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, gone);
}

TEST_P(AllFolders, AreConvertedWholeAndForeseen)
{
    const AllFolder &f = GetParam();
    f.make(dir_.path());
    std::string messages;
    for (const std::string &m : f.messages) {
        std::string text = m;
        if (const std::size_t at = text.find("<folder>"); at != std::string::npos)
            text.replace(at, 8, utf8_name(fs::canonical(dir_.path())));
        messages += line(text);
    }
    const Snapshot before = snapshot(dir_.path());

    std::vector<std::string> all = {"--all"};
    all.insert(all.end(), f.options.begin(), f.options.end());
    const auto with = [&all](const char *option) {
        std::vector<std::string> args = all;
        args.emplace_back(option);
        return args;
    };
    const ToolRun dry = run_tool(dir_.path(), "", with("-n"));
    EXPECT_EQ(snapshot(dir_.path()), before) << "the dry run changed the folder";
    const ToolRun real = run_tool(dir_.path(), "", with("--verbose"));
    const Snapshot after = snapshot(dir_.path());

    EXPECT_EQ(real.status, f.status);
    EXPECT_EQ(real.err, messages);
    EXPECT_EQ(real.out, dry.out) << "the verbose run lists what the dry run foresaw";
    EXPECT_EQ(after, f.after());
    EXPECT_EQ(dry.status, real.status);
    EXPECT_EQ(dry.err, real.err);
    expect_listed_renames(dry.out, before, after);
    const bool wrote_info = after.count(".info") != 0 && before.count(".info") == 0;
    EXPECT_EQ(dry.out.find("write .info: ") != std::string::npos, wrote_info) << dry.out;
    const bool wrote_names = after.count(".caseconv-names") != 0 &&
                             (before.count(".caseconv-names") == 0 ||
                              before.at(".caseconv-names") != after.at(".caseconv-names"));
    EXPECT_EQ(dry.out.find("write .caseconv-names: ") != std::string::npos, wrote_names)
        << dry.out;

    // A second run finds everything done and says nothing new.
    const ToolRun again = run_tool(dir_.path(), "", all);
    if (f.status != 2) {
        EXPECT_EQ(snapshot(dir_.path()), after);
        EXPECT_EQ(again.err, real.err);
        EXPECT_EQ(again.out, "");
        EXPECT_EQ(again.status, real.status);
    }
}

const Names kUnpadded = numbered("", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
const Names kNumberThenWords = {{"001-maximal.in", "001-maximal.ans"},
                                {"002-stairs-1.in", "002-stairs-1.ans"},
                                {"002-stairs-2.in", "002-stairs-2.ans"},
                                {"111-minimal.in", "111-minimal.ans"}};
const Names kWordsThenNumber = numbered("golf_1_", {1, 2, 10, 130});
const Names kGaps = {{"01.in", "01.ans"}, {"02.in", "02.ans"}, {"04.in", "04.ans"},
                     {"99.in", "99.ans"}};
const Names kOutAnswers = numbered("bank-", {1, 2, 3}, ".out");
const Names kScripts = {{"caf\xc3\xa9 1.in", "caf\xc3\xa9 1.ans"},
                        {"\xd1\x82\xd0\xb5\xd1\x81\xd1\x82 2.in",
                         "\xd1\x82\xd0\xb5\xd1\x81\xd1\x82 2.ans"},
                        {"\xe6\xb5\x8b\xe8\xaf\x95 3.in", "\xe6\xb5\x8b\xe8\xaf\x95 3.ans"}};
const std::string kNotOurs = "somebody's notes\n";

const std::vector<AllFolder> kAllFolders = {
    {"Unpadded", [](const fs::path &d) { make_named(d, kUnpadded); }, 0, {},
     [] { return converted_from(kUnpadded); }},
    {"NumberThenWords",
     [](const fs::path &d) {
         make_named(d, kNumberThenWords);
         write_file(d / "001-maximal.png", "picture");
         write_file(d / "problem.yaml", "name: x");
     },
     0, {},
     [] {
         return plus(converted_from(kNumberThenWords),
                     {{"001-maximal.png", "picture"}, {"problem.yaml", "name: x"}});
     }},
    {"WordsThenNumber", [](const fs::path &d) { make_named(d, kWordsThenNumber); }, 0, {},
     [] { return converted_from(kWordsThenNumber); }},
    {"Gaps", [](const fs::path &d) { make_named(d, kGaps); }, 0, {},
     [] { return converted_from(kGaps); }},
    // a.out, a program built beside the cases, is no answer without its a.in.
    {"OutAnswers",
     [](const fs::path &d) {
         make_named(d, kOutAnswers);
         write_file(d / "a.out", "program");
     },
     0, {},
     [] { return plus(converted_from(kOutAnswers), {{"a.out", "program"}}); }},
    {"AnsBeforeOut",
     [](const fs::path &d) {
         make_named(d, {{"x.in", "x.ans"}});
         write_file(d / "x.out", "a solution's output");
     },
     0, {},
     [] {
         return plus(converted_from({{"x.in", "x.ans"}}), {{"x.out", "a solution's output"}});
     }},
    {"Unpaired",
     [](const fs::path &d) {
         make_named(d, {{"2.in", "2.ans"}});
         write_file(d / "1.in", "lonely input");
         write_file(d / "10.in", "lonely input");
         write_file(d / "3.ans", "lonely answer");
         fs::create_directory(d / "4.in");
         write_file(d / "4.ans", "answer beside a folder");
     },
     1,
     // In natural order: 10.in last, where bytes would put it second.
     {"1.in: no answer file 1.ans or 1.out: left as it is",
      "3.ans: no input file 3.in: left as it is", "4.ans: no input file 4.in: left as it is",
      "10.in: no answer file 10.ans or 10.out: left as it is"},
     [] {
         return plus(converted_from({{"2.in", "2.ans"}}),
                     {{"1.in", "lonely input"},
                      {"10.in", "lonely input"},
                      {"3.ans", "lonely answer"},
                      {"4.in", "<dir>"},
                      {"4.ans", "answer beside a folder"}});
     }},
    {"SpacesAndScripts", [](const fs::path &d) { make_named(d, kScripts); }, 0, {},
     [] { return converted_from(kScripts); }},
    // As a judge that sorts names as text runs them: 10 before 2.
    {"OrderText", [](const fs::path &d) { make_named(d, kUnpadded); }, 0, {},
     [] {
         return converted_from(numbered("", {1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}));
     },
     {"--order", "text"}},
    {"OrderNatural", [](const fs::path &d) { make_named(d, kUnpadded); }, 0, {},
     [] { return converted_from(kUnpadded); }, {"--order=natural"}},
    // After a run by count: the new cases come after the dotted ones.
    {"AfterACountRun",
     [](const fs::path &d) {
         make_cases(d, 2);
         write_file(d / ".1.in", input_of(1));
         write_file(d / ".1.out", answer_of(1));
         write_file(d / ".2.in", input_of(2));
         write_file(d / ".2.out", answer_of(2));
         fs::remove(d / "01.in");
         fs::remove(d / "01.ans");
         fs::remove(d / "02.in");
         fs::remove(d / "02.ans");
         make_named(d, {{"extra.in", "extra.ans"}});
     },
     0, {},
     [] {
         return plus(converted_from({{"extra.in", "extra.ans"}}, 3),
                     {{".1.in", input_of(1)},
                      {".1.out", answer_of(1)},
                      {".2.in", input_of(2)},
                      {".2.out", answer_of(2)}});
     }},
    // A stray answer counts as much as a whole case: the next number is past it.
    {"StrayDottedAnswer",
     [](const fs::path &d) {
         make_converted(d, 2);
         write_file(d / ".3.out", "stray");
         make_named(d, {{"x.in", "x.ans"}});
     },
     0, {},
     [] {
         return plus(converted_from({{"x.in", "x.ans"}}, 4),
                     plus(dotted(2), {{".3.out", "stray"}}));
     }},
    // --all, then a run by count, then --all again: the count's cases are above the list's.
    {"CountRunBetweenTwoAllRuns",
     [](const fs::path &d) {
         make_converted(d, 2);
         write_file(d / ".caseconv-names", names_file({{"a.in", "a.ans"}}));
         make_named(d, {{"x.in", "x.ans"}});
     },
     0, {},
     [] {
         Snapshot s = plus(converted_from({{"x.in", "x.ans"}}, 3), dotted(2));
         s[".caseconv-names"] = kHeader + kEol + "1\ta.in\ta.ans" + kEol + "3\tx.in\tx.ans" + kEol;
         return s;
     }},
    // Written on Windows, read anywhere; rewritten in this platform's line ends.
    {"NamesFileInCrLf",
     [](const fs::path &d) {
         make_named(d, {{"a.in", "a.ans"}, {"b.in", "b.ans"}});
         write_file(d / ".caseconv-names", kHeader + "\r\n1\ta.in\ta.ans\r\n");
     },
     0, {},
     [] { return converted_from({{"a.in", "a.ans"}, {"b.in", "b.ans"}}); }},
    // An input regenerated under its listed name: the converted case stays, and is not
    // replaced behind the user's back.
    {"OldNameBack",
     [](const fs::path &d) {
         make_named(d, {{"a.in", "a.ans"}});
         fs::rename(d / "a.in", d / ".1.in");
         fs::rename(d / "a.ans", d / ".1.out");
         write_file(d / ".caseconv-names", names_file({{"a.in", "a.ans"}}));
         write_file(d / "a.in", "regenerated");
     },
     1,
     {"ren a.in .1.in: case 1 already holds a.in: left as it is; caseconv --restore first, "
      "then --all, replaces it"},
     [] { return plus(converted_from({{"a.in", "a.ans"}}), {{"a.in", "regenerated"}}); }},
    {"AnswerBack",
     [](const fs::path &d) {
         make_named(d, {{"a.in", "a.ans"}});
         fs::rename(d / "a.in", d / ".1.in");
         fs::rename(d / "a.ans", d / ".1.out");
         write_file(d / ".caseconv-names", names_file({{"a.in", "a.ans"}}));
         write_file(d / "a.ans", "made again");
     },
     1,
     {"ren a.ans .1.out: case 1 already holds a.ans: left as it is; caseconv --restore first, "
      "then --all, replaces it"},
     [] { return plus(converted_from({{"a.in", "a.ans"}}), {{"a.ans", "made again"}}); }},
    // A .sol answers an input for -o alone: --all leaves the input as it is.
    {"SolIsNoAnswerHere",
     [](const fs::path &d) {
         make_named(d, {{"2.in", "2.ans"}});
         write_file(d / "1.in", "input 1.in");
         write_file(d / "1.sol", "answer 1.sol");
     },
     1, {"1.in: no answer file 1.ans or 1.out: left as it is"},
     [] {
         return plus(converted_from({{"2.in", "2.ans"}}),
                     {{"1.in", "input 1.in"}, {"1.sol", "answer 1.sol"}});
     }},
    // A package's root: its cases are below.
    {"PackageRoot",
     [](const fs::path &d) {
         write_file(d / "problem.yaml", "name: x");
         fs::create_directories(d / "data" / "sample");
         fs::create_directories(d / "data" / "secret");
         make_named(d / "data" / "sample", {{"1.in", "1.ans"}});
         make_named(d / "data" / "secret", {{"01.in", "01.ans"}});
     },
     1,
     {"<folder> holds no cases: .info not written; a problem package: caseconv -o upload makes "
      "its upload"},
     [] {
         return Snapshot{{"problem.yaml", "name: x"}, {"data", "<dir>"}};
     }},
    refused("NamesFileEmpty", "", "it is empty"),
    refused("NamesFileNumberTwice", kHeader + "\n1\ta.in\ta.ans\n1\tb.in\tb.ans\n",
            "its case numbers do not go up"),
    // Someone else's list could otherwise move a file from outside the folder into the cases.
    refused("NamesFileNameLeavesTheFolder",
            kHeader + "\n1\tsub/../../victim.in\tsub/../../victim.ans\n",
            "a line names no case of this folder"),
    {"NamesFileNotOurs",
     [](const fs::path &d) {
         make_named(d, kGaps);
         write_file(d / ".caseconv-names", kNotOurs);
     },
     2, {".caseconv-names is not caseconv's: its first line is not caseconv's: nothing renamed"},
     [] {
         Snapshot s{{".caseconv-names", kNotOurs}};
         for (const auto &[in, ans] : kGaps) {
             s[in] = "input " + in;
             s[ans] = "answer " + ans;
         }
         return s;
     }},
    {"NamesFileIsAFolder",
     [](const fs::path &d) {
         make_named(d, {{"x.in", "x.ans"}});
         fs::create_directory(d / ".caseconv-names");
     },
     2, {"cannot read .caseconv-names: not a regular file: nothing renamed"},
     [] {
         return Snapshot{
             {".caseconv-names", "<dir>"}, {"x.in", "input x.in"}, {"x.ans", "answer x.ans"}};
     }},
    {"Empty", [](const fs::path &) {}, 1, {"<folder> holds no cases: .info not written"},
     [] { return Snapshot{}; }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, AllFolders, ::testing::ValuesIn(kAllFolders),
                         [](const auto &row) { return std::string(row.param.name); });

// Cases added after a run get the next numbers, and the names file keeps both.
TEST(AllFoldersLater, CasesAddedAreAppended)
{
    TempDir dir;
    make_named(dir.path(), numbered("t", {1, 2}));
    ASSERT_EQ(run_tool(dir.path(), "", {"--all"}).status, 0);
    make_named(dir.path(), numbered("t", {3}));
    // The listing names only the cases this run adds to the list.
    const std::string listed = "write .caseconv-names: cases 3 to 3" + kEol +
                               "ren t3.in .3.in" + kEol + "ren t3.ans .3.out" + kEol +
                               "write .info: 3, 1000" + kEol;
    EXPECT_EQ(run_tool(dir.path(), "", {"--all", "-n"}).out, listed);
    const ToolRun second = run_tool(dir.path(), "", {"--all", "-v"});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.out, listed);
    make_named(dir.path(), numbered("t", {10}));
    EXPECT_EQ(run_tool(dir.path(), "", {"--all"}).status, 0);
    EXPECT_EQ(snapshot(dir.path()), converted_from(numbered("t", {1, 2, 3, 10})));
}

} // namespace

namespace {

// A folder named in any script is entered as typed, in both modes: never a best fit of it
// in the system's code page (café as cafe), never question marks.
TEST(AllFoldersNamed, InAnyScript)
{
    for (const std::string name :
         {"caf\xc3\xa9", "\xd1\x82\xd0\xb5\xd1\x81\xd1\x82\xd1\x8b", "\xe6\xb5\x8b\xe8\xaf\x95"}) {
        SCOPED_TRACE(name);
        TempDir top;
        const fs::path cases = top.path() / utf8_path(name);
        fs::create_directory(cases);
        make_cases(cases, 2);
        const ToolRun by_count = run_tool(top.path(), "1", {name});
        EXPECT_EQ(by_count.status, 0);
        EXPECT_EQ(by_count.err, line("count 1 may be short: 02.in is here too"));
        const ToolRun all = run_tool(top.path(), "", {"--all", name});
        EXPECT_EQ(all.status, 0);
        EXPECT_EQ(all.err, "");
        Snapshot expected = converted(2, "2");
        expected[".caseconv-names"] = names_file({{"02.in", "02.ans"}}, 2);
        EXPECT_EQ(snapshot(cases), expected);
    }
}


// A name's control characters are shown as question marks in what -v lists.
TEST(AllFoldersNamed, ControlCharactersShownSafely)
{
    TempDir dir;
    std::error_code refused;
    std::filesystem::create_directory(dir.path() / "a\x1b[2Jb.in", refused);
    if (refused)
        GTEST_SKIP() << "this file system takes no control character in a name";
    std::filesystem::remove(dir.path() / "a\x1b[2Jb.in");
    write_file(dir.path() / "a\x1b[2Jb.in", "in");
    write_file(dir.path() / "a\x1b[2Jb.ans", "ans");
    const ToolRun run = run_tool(dir.path(), "", {"--all", "-v"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("ren a?[2Jb.in .1.in" + kEol), std::string::npos) << run.out;
}

} // namespace

namespace {

// A hint's paths are typed from where the user typed the FOLDER, in both runs: two levels
// down, with a separator at its end, or a package's root given by its name. A folder whose
// name could be taken for an option is typed after "--".
TEST(Hints, PathsFromWhereTheUserTyped)
{
    const std::string s = kSep;
    struct Row {
        std::vector<std::string> args;
        std::string input;
        std::string run_in; // where the run starts, from the top
        std::string folder; // the folder the message names, from the top
        std::string hint;
    };
    const std::vector<Row> rows = {
        // Inside a package, the hint is its upload, never a run that renames its cases.
        {{"--all", "data" + s + "secret"}, "", "pkg", "pkg/data/secret",
         "holds no cases: .info not written; a problem package's folder: caseconv -o upload "
         "makes its upload"},
        {{"data" + s + "secret" + s}, "2", "pkg", "pkg/data/secret",
         "holds none of the 2 cases: .info not written; a problem package's folder: caseconv -o "
         "upload makes its upload"},
        {{"--all"}, "", "pkg/data/secret", "pkg/data/secret",
         "holds no cases: .info not written; a problem package's folder: caseconv -o .." + s +
             ".." + s + "upload .." + s + ".. makes its upload"},
        {{"--all", "." + s + "pkg" + s}, "", "", "pkg",
         "holds no cases: .info not written; a problem package: caseconv -o upload pkg makes "
         "its upload"},
        // Above a package, its upload.
        {{"--all"}, "", "", ".",
         "holds no cases: .info not written; cms is a problem package: caseconv -o upload cms "
         "makes its upload"},
        {{"--all"}, "", "more", "more",
         "holds no cases: .info not written; -t" + s + "1.in is there: caseconv --all -- -t"},
        {{"--all", "cms"}, "", "", "cms",
         "holds no cases: .info not written; a problem package: caseconv -o upload cms makes "
         "its upload"},
        // Above a TPS task, whose tests/ a walk would otherwise find first.
        {{"--all"}, "", "contest", "contest",
         "holds no cases: .info not written; aplusb is a problem package: caseconv -o upload "
         "aplusb makes its upload"},
        // A Jutge problem, from above and from its root.
        {{"--all"}, "", "judge", "judge",
         "holds no cases: .info not written; x.pbm is a problem package: caseconv -o upload "
         "x.pbm makes its upload"},
        {{"--all"}, "", "judge/x.pbm", "judge/x.pbm",
         "holds no cases: .info not written; a problem package: caseconv -o upload makes its "
         "upload"},
        // A CMS task, from above and from its root.
        {{"--all"}, "", "italy", "italy",
         "holds no cases: .info not written; t is a problem package: caseconv -o upload t "
         "makes its upload"},
        {{"--all"}, "", "italy/t", "italy/t",
         "holds no cases: .info not written; a problem package: caseconv -o upload makes its "
         "upload"},
        // An ejudge problem, from above.
        {{"--all"}, "", "ej", "ej",
         "holds no cases: .info not written; a is a problem package: caseconv -o upload a "
         "makes its upload"},
        // A SYZOJ problem, from its root.
        {{"--all"}, "", "syzoj", "syzoj",
         "holds no cases: .info not written; a problem package: caseconv -o upload makes its "
         "upload"},
        // A Hydro problem's test data, from above.
        {{"--all"}, "", "hydro", "hydro",
         "holds no cases: .info not written; testdata is a problem package: caseconv -o upload "
         "testdata makes its upload"},
        // A Hydro problem's test data that lists no case, from its root.
        {{"--all"}, "", "hydro-by-name", "hydro-by-name",
         "holds no cases: .info not written; a problem package: caseconv -o upload makes its "
         "upload"},
        // A command as the shell must be given it.
        {{"--all"}, "", "spaced", "spaced",
#ifdef _WIN32
         "holds no cases: .info not written; my task is a problem package: caseconv -o upload "
         "\"my task\" makes its upload"},
#else
         "holds no cases: .info not written; my task is a problem package: caseconv -o upload "
         "'my task' makes its upload"},
#endif
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.hint);
        TempDir top;
        const fs::path pkg = top.path() / "pkg";
        fs::create_directories(pkg / "data" / "sample");
        write_file(pkg / "problem.yaml", "name: x");
        fs::create_directories(pkg / "data" / "secret" / "group1");
        make_named(pkg / "data" / "secret" / "group1", {{"1.in", "1.ans"}});
        fs::create_directories(top.path() / "more" / "-t");
        make_named(top.path() / "more" / "-t", {{"1.in", "1.ans"}});
        const fs::path task = top.path() / "contest" / "aplusb";
        write_file((fs::create_directories(task / "tests"), task / "problem.json"),
                   R"({"name": "aplusb"})");
        make_named(task / "tests", {{"0-01.in", "0-01.out"}});
        fs::create_directories(top.path() / "judge" / "x.pbm");
        write_file(top.path() / "judge" / "x.pbm" / "handler.yml", "handler: std\n");
        write_file(top.path() / "judge" / "x.pbm" / "sample.inp", "1");
        write_file(top.path() / "judge" / "x.pbm" / "sample.cor", "1");
        fs::create_directories(top.path() / "spaced" / "my task" / "data" / "secret");
        write_file(top.path() / "spaced" / "my task" / "problem.yaml", "name: x");
        make_named(top.path() / "spaced" / "my task" / "data" / "secret", {{"1.in", "1.ans"}});
        fs::create_directories(top.path() / "hydro" / "testdata");
        write_file(top.path() / "hydro" / "testdata" / "config.yaml",
                   "cases: [{input: 1.in, output: 1.out}]\n");
        fs::create_directories(top.path() / "hydro-by-name");
        write_file(top.path() / "hydro-by-name" / "config.yaml", "time: 1s\nmemory: 256m\n");
        fs::create_directories(top.path() / "syzoj");
        write_file(top.path() / "syzoj" / "data.yml", "subtasks: []\ninputFile: a#\noutputFile: b#\n");
        fs::create_directories(top.path() / "ej" / "a" / "tests");
        write_file(top.path() / "ej" / "a" / "problem.cfg", "[problem]\n");
        for (const char *side : {"input", "output"})
            fs::create_directories(top.path() / "italy" / "t" / side);
        write_file(top.path() / "italy" / "t" / "task.yaml", "name: t\nn_input: 0\n");
        for (const char *side : {"input", "output"}) {
            fs::create_directories(top.path() / "cms" / side);
            write_file(top.path() / "cms" / side / (std::string(side) + "0.txt"), side);
        }
        const ToolRun run = run_tool(top.path() / row.run_in, row.input, row.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  line(utf8_name(fs::canonical(top.path() / utf8_path(row.folder))) + " " + row.hint));
    }
}

} // namespace
