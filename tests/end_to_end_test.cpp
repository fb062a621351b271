// Runs the built executable in a fresh folder, as a user would.
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class EndToEnd : public ::testing::Test {
  protected:
    const fs::path &dir() const { return dir_.path(); }

    void make_cases(int count) { ::make_cases(dir(), count); }

    TempDir dir_;
};

// What a user sees in each kind of folder, and that a dry run foresees it: the dry run changes
// nothing, reports the same lines with the same status, and lists exactly the renames the
// real run then makes, and the .info it writes; the real run, verbose, lists the same.
struct Folder {
    const char *name;
    std::function<void(const fs::path &dir)> make;
    int count;
    int status;
    std::vector<std::string> messages; // "<folder>" stands for the folder's full name
    std::function<Snapshot()> after;   // the folder after the real run
};

void PrintTo(const Folder &f, std::ostream *os)
{
    *os << f.name;
}

class EndToEndFolder : public EndToEnd, public ::testing::WithParamInterface<Folder> {};

// Every rename of a run of `count`, in order, that turned a name of `before` into one of
// `after`, as the dry run lists them; then the .info line, if the run wrote it.
std::string renames_made(int count, const Snapshot &before, const Snapshot &after)
{
    std::string listed;
    for (int i = 1; i <= count; ++i) {
        for (const auto &[from, to] : {std::pair{padded_name(i, ".in"), dotted_name(i, ".in")},
                                       {padded_name(i, ".ans"), dotted_name(i, ".out")}}) {
            if (before.count(from) != 0 && after.count(from) == 0 && after.count(to) != 0)
                listed += "ren " + from + " " + to + kEol;
        }
    }
    const auto info_after = after.find(".info");
    if (info_after != after.end() && info_after->second == info(std::to_string(count)))
        listed += "write .info: " + std::to_string(count) + ", 1000" + kEol;
    return listed;
}

TEST_P(EndToEndFolder, DryRunForeseesTheRun)
{
    const Folder &f = GetParam();
    try {
        f.make(dir());
    } catch (const fs::filesystem_error &e) {
        if (cannot_hold(e))
            GTEST_SKIP() << "this file system cannot hold the folder: " << e.what();
        throw;
    }
    std::string messages;
    for (const std::string &m : f.messages) {
        std::string text = m;
        if (const std::size_t at = text.find("<folder>"); at != std::string::npos)
            text.replace(at, 8, fs::canonical(dir()).string());
        messages += line(text);
    }
    const std::string count = std::to_string(f.count) + "\n";
    const Snapshot before = snapshot(dir());

    ToolRun dry = run_tool(dir(), count, {"--dry-run"});
    EXPECT_EQ(snapshot(dir()), before) << "the dry run changed the folder";
    ToolRun real = run_tool(dir(), count, {"-v"});
    const Snapshot after = snapshot(dir());

    EXPECT_EQ(real.status, f.status);
    EXPECT_EQ(real.err, messages);
    EXPECT_EQ(after, f.after());
    EXPECT_EQ(real.out, renames_made(f.count, before, after));
    EXPECT_EQ(dry.status, real.status);
    EXPECT_EQ(dry.err, real.err);
    EXPECT_EQ(dry.out, real.out);
}

Snapshot converted_but(int count, const Snapshot &changes)
{
    Snapshot s = converted(count, std::to_string(count));
    for (const auto &[name, contents] : changes) {
        if (contents.empty())
            s.erase(name);
        else
            s[name] = contents;
    }
    return s;
}

void make_converted(const fs::path &dir, int count, int from = 1)
{
    for (int i = from; i <= count; ++i) {
        write_file(dir / dotted_name(i, ".in"), input_of(i));
        write_file(dir / dotted_name(i, ".out"), answer_of(i));
    }
}

const std::string kOtherFile = "somebody's other file";
#ifdef _WIN32
const std::string kFolderSeparator = "\\";
#else
const std::string kFolderSeparator = "/";
#endif
const std::string kOtherInfo = "belongs to another tool\n";

const std::vector<Folder> kFolders = {
    {"AllCasesHere",
     [](const fs::path &d) { make_cases(d, 12); },
     12,
     0,
     {},
     [] { return converted(12, "12"); }},
    {"OneCaseMissing",
     [](const fs::path &d) {
         make_cases(d, 12);
         fs::remove(d / "05.in");
     },
     12,
     1,
     {"ren 05.in .5.in: " + reason_missing()},
     [] {
         return converted_but(12, {{".5.in", ""}});
     }},
    {"NameTaken",
     [](const fs::path &d) {
         make_cases(d, 2);
         write_file(d / ".1.in", kOtherFile);
     },
     2,
     1,
     {"ren 01.in .1.in: " + reason_exists()},
     [] {
         return converted_but(2, {{".1.in", kOtherFile}, {"01.in", input_of(1)}});
     }},
#ifndef _WIN32
    // As a rename cut between its link and unlink leaves it where inode numbers do not tell.
    {"SameBytesUnderTheNewName",
     [](const fs::path &d) {
         make_cases(d, 2);
         write_file(d / ".1.in", input_of(1));
     },
     2,
     0,
     {},
     [] { return converted(2, "2"); }},
    {"NextCaseADanglingLink",
     [](const fs::path &d) {
         make_cases(d, 2);
         fs::create_symlink("nowhere", d / ".3.in");
     },
     2,
     0,
     {"count 2 may be short: .3.in is here too"},
     [] {
         return converted_but(2, {{".3.in", "<link to nowhere>"}});
     }},
#endif
    {"ConvertedBefore",
     [](const fs::path &d) { make_converted(d, 3); },
     3,
     0,
     {},
     [] { return converted(3, "3"); }},
    {"HalfConverted",
     [](const fs::path &d) {
         make_converted(d, 2);
         make_cases(d, 4);
         for (const char *name : {"01.in", "01.ans", "02.in", "02.ans"})
             fs::remove(d / name);
     },
     4,
     0,
     {},
     [] { return converted(4, "4"); }},
    {"NoCaseHere", [](const fs::path &d) { write_file(d / "notes.txt", kOtherFile); }, 2, 1,
     {"<folder> holds none of the 2 cases: .info not written"},
     [] {
         return Snapshot{{"notes.txt", kOtherFile}};
     }},
    {"NoCaseHereBesideAnotherInfo", [](const fs::path &d) { write_file(d / ".info", kOtherInfo); },
     1, 1, {"<folder> holds neither file of case 1: .info not written"},
     [] {
         return Snapshot{{".info", kOtherInfo}};
     }},
    // The problem's folder instead of its tests folder.
    {"CasesInASubfolder",
     [](const fs::path &d) {
         fs::create_directory(d / "tests");
         write_file(d / "tests" / "01.in", input_of(1));
         write_file(d / "tests" / "01.ans", answer_of(1));
     },
     2, 1, {"<folder> holds none of the 2 cases: .info not written; tests" + kFolderSeparator +
            "01.in is there: caseconv tests"},
     [] {
         return Snapshot{{"tests", "<dir>"}};
     }},
    // As many folders as the look takes: the cases are in the last.
    {"CasesInTheEighthSubfolder",
     [](const fs::path &d) {
         for (const char *empty : {"a", "b", "c", "d", "e", "f", "g"})
             fs::create_directory(d / empty);
         fs::create_directory(d / "h");
         write_file(d / "h" / "01.in", input_of(1));
         write_file(d / "h" / "01.ans", answer_of(1));
     },
     2, 1, {"<folder> holds none of the 2 cases: .info not written; h" + kFolderSeparator +
            "01.in is there: caseconv h"},
     [] {
         Snapshot s;
         for (const char *folder : {"a", "b", "c", "d", "e", "f", "g", "h"})
             s[folder] = "<dir>";
         return s;
     }},
    // Numbered, but not from 01: the run by count would refuse them.
    {"CasesFromTwoInASubfolder",
     [](const fs::path &d) {
         fs::create_directory(d / "tests");
         write_file(d / "tests" / "02.in", input_of(2));
         write_file(d / "tests" / "02.ans", answer_of(2));
     },
     2, 1, {"<folder> holds none of the 2 cases: .info not written; tests" + kFolderSeparator +
            "02.in is there: caseconv --all tests"},
     [] {
         return Snapshot{{"tests", "<dir>"}};
     }},
    // Cases two levels down and named otherwise, in a data/ that no problem.yaml file marks as
    // a package's: a folder of that name is no marker.
    {"PackageRoot",
     [](const fs::path &d) {
         fs::create_directories(d / "problem.yaml");
         fs::create_directories(d / "data" / "sample");
         write_file(d / "data" / "sample" / "1.in", input_of(1));
         write_file(d / "data" / "sample" / "1.ans", answer_of(1));
     },
     2, 1, {"<folder> holds none of the 2 cases: .info not written; data" + kFolderSeparator +
            "sample" + kFolderSeparator + "1.in is there: caseconv --all data" +
            kFolderSeparator + "sample"},
     [] {
         return Snapshot{{"data", "<dir>"}, {"problem.yaml", "<dir>"}};
     }},
    // A package's root, known by its problem.yaml beside data/: the upload is what it wants.
    {"KattisRoot",
     [](const fs::path &d) {
         write_file(d / "problem.yaml", "name: x");
         fs::create_directories(d / "data" / "secret");
         write_file(d / "data" / "secret" / "1.in", input_of(1));
         write_file(d / "data" / "secret" / "1.ans", answer_of(1));
     },
     2, 1, {"<folder> holds none of the 2 cases: .info not written; a problem package: caseconv -o "
            "upload makes its upload"},
     [] {
         return Snapshot{{"problem.yaml", "name: x"}, {"data", "<dir>"}};
     }},
    // Every layout -o reads is a package's root: folders of inputs and outputs side by side.
    {"InputAndOutputFolders",
     [](const fs::path &d) {
         fs::create_directories(d / "output");
         write_file(d / "output" / "output00.txt", answer_of(1));
         fs::create_directories(d / "input");
         write_file(d / "input" / "input00.txt", input_of(1));
     },
     2, 1, {"<folder> holds none of the 2 cases: .info not written; a problem package: caseconv -o "
            "upload makes its upload"},
     [] {
         return Snapshot{{"input", "<dir>"}, {"output", "<dir>"}};
     }},
    // Numbered from 00: a count would leave case 00 behind, and a later --all add it last.
    {"CasesFromZero",
     [](const fs::path &d) {
         for (int i = 0; i <= 2; ++i) {
             write_file(d / padded_name(i, ".in"), input_of(i));
             write_file(d / padded_name(i, ".ans"), answer_of(i));
         }
     },
     3, 2, {"<folder> holds 00.in: its cases are numbered from 00, and a count takes 01 first: "
            "nothing renamed; caseconv --all converts them"},
     [] {
         Snapshot s;
         for (int i = 0; i <= 2; ++i) {
             s[padded_name(i, ".in")] = input_of(i);
             s[padded_name(i, ".ans")] = answer_of(i);
         }
         return s;
     }},
    {"AnswerOfZeroAlone",
     [](const fs::path &d) {
         make_cases(d, 1);
         write_file(d / "00.ans", answer_of(0));
     },
     1, 2, {"<folder> holds 00.ans: its cases are numbered from 00, and a count takes 01 first: "
            "nothing renamed; caseconv --all converts them"},
     [] {
         return Snapshot{{"01.in", input_of(1)}, {"01.ans", answer_of(1)}, {"00.ans", answer_of(0)}};
     }},
    // Missing files before the first one found are still reported, in order.
    {"CaseOneInputMissing",
     [](const fs::path &d) {
         make_cases(d, 2);
         fs::remove(d / "01.in");
     },
     2, 1, {"ren 01.in .1.in: " + reason_missing()},
     [] {
         return converted_but(2, {{".1.in", ""}});
     }},
    {"NextCaseUnderItsOldName",
     [](const fs::path &d) { make_cases(d, 3); },
     2,
     0,
     {"count 2 may be short: 03.in is here too"},
     [] {
         return converted_but(2, {{"03.in", input_of(3)}, {"03.ans", answer_of(3)}});
     }},
    {"NextCaseUnderItsNewName",
     [](const fs::path &d) {
         make_cases(d, 2);
         make_converted(d, 3, 3);
     },
     2,
     0,
     {"count 2 may be short: .3.in is here too"},
     [] {
         return converted_but(2, {{".3.in", input_of(3)}, {".3.out", answer_of(3)}});
     }},
    {"CountZero",
     [](const fs::path &d) { make_cases(d, 1); },
     0,
     0,
     {"count 0 may be short: 01.in is here too"},
     [] {
         return Snapshot{{"01.in", input_of(1)}, {"01.ans", answer_of(1)}, {".info", info("0")}};
     }},
    {"CountNegativeBesideCaseOne",
     [](const fs::path &d) { make_cases(d, 1); },
     -3,
     0,
     {"count -3 may be short: 01.in is here too"},
     [] {
         return Snapshot{{"01.in", input_of(1)}, {"01.ans", answer_of(1)}, {".info", info("-3")}};
     }},
    {"CountNegative",
     [](const fs::path &) {},
     -3,
     0,
     {},
     [] {
         return Snapshot{{".info", info("-3")}};
     }},
    {"LongerInfoReplacedWhole",
     [](const fs::path &d) {
         make_cases(d, 3);
         write_file(d / ".info", "123456789\n1000\nleft over from an older tool\n");
     },
     3,
     0,
     {},
     [] { return converted(3, "3"); }},
    {"InfoIsAFolder",
     [](const fs::path &d) {
         make_cases(d, 2);
         fs::create_directory(d / ".info");
     },
     2,
     1,
     {"cannot write .info: " + reason_info_is_folder()},
     [] {
         return converted_but(2, {{".info", "<dir>"}});
     }},
};

// Cases the count would not convert whole: nothing is renamed, and --all is named.
Snapshot cases_named(const std::vector<std::pair<std::string, std::string>> &names)
{
    Snapshot s;
    int i = 0;
    for (const auto &[in, ans] : names) {
        ++i;
        s[in] = input_of(i);
        s[ans] = answer_of(i);
    }
    return s;
}

struct NamedOtherwise {
    const char *name;
    std::vector<std::pair<std::string, std::string>> names;
};

const std::vector<NamedOtherwise> kNamedOtherwise = {
    {"Unpadded", {{"1.in", "1.ans"}, {"2.in", "2.ans"}, {"10.in", "10.ans"}}},
    {"ThreeDigits", {{"001.in", "001.ans"}, {"002.in", "002.ans"}, {"003.in", "003.ans"}}},
    {"OutAnswers", {{"01.in", "01.out"}, {"02.in", "02.out"}, {"03.in", "03.out"}}},
    {"StartingAtTwo", {{"02.in", "02.ans"}, {"03.in", "03.ans"}, {"04.in", "04.ans"}}},
    {"NumberThenWords", {{"001-max.in", "001-max.ans"}, {"002-min.in", "002-min.ans"},
                         {"003-rand.in", "003-rand.ans"}}},
    {"OneCaseStartingAtTwo", {{"02.in", "02.ans"}}},
};

std::vector<Folder> with_named_otherwise(std::vector<Folder> folders)
{
    for (const NamedOtherwise &n : kNamedOtherwise) {
        const Snapshot s = cases_named(n.names);
        folders.push_back({n.name,
                           [s](const fs::path &d) {
                               for (const auto &[name, contents] : s)
                                   write_file(d / name, contents);
                           },
                           // The line counts the cases found, not the count typed.
                           12,
                           2,
                           {"<folder> holds " +
                            (n.names.size() == 1 ? std::string("1 case")
                                                 : std::to_string(n.names.size()) + " cases") +
                            " named from " + n.names[0].first + " and " +
                            n.names[0].second +
                            ", not 01.in and 01.ans: nothing renamed; caseconv --all "
                            "converts them"},
                           [s] { return s; }});
    }
    return folders;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndToEndFolder, ::testing::ValuesIn(with_named_otherwise(kFolders)),
                         [](const auto &row) { return std::string(row.param.name); });

// What an earlier run renamed is done, not a failure: only a case really missing is reported,
// on every run.
TEST_F(EndToEnd, SecondRunReportsOnlyWhatIsReallyMissing)
{
    make_cases(3);
    fs::remove(dir() / "02.in");
    const std::string missing = line("ren 02.in .2.in: " + reason_missing());
    Snapshot expected = converted(3, "3");
    expected.erase(".2.in");
    for (const char *which : {"first run", "second run"}) {
        SCOPED_TRACE(which);
        ToolRun run = run_tool(dir(), "3");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, missing);
        EXPECT_EQ(snapshot(dir()), expected);
    }
}

struct BadCount {
    std::string input;
    std::string message;
};

void PrintTo(const BadCount &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.input);
}

class EndToEndBadCount : public EndToEnd, public ::testing::WithParamInterface<BadCount> {};

TEST_P(EndToEndBadCount, ChangesNothing)
{
    make_cases(2);
    write_file(dir() / ".info", "an older summary\n");
    const Snapshot before = snapshot(dir());
    ToolRun run = run_tool(dir(), GetParam().input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, line(GetParam().message));
    EXPECT_EQ(snapshot(dir()), before);
}

const std::string kNoCount = "expected the number of cases on standard input";

INSTANTIATE_TEST_SUITE_P(
    Inputs, EndToEndBadCount,
    ::testing::Values(BadCount{"", kNoCount}, BadCount{" \n\t\n", kNoCount},
                      BadCount{"-\n", kNoCount}, BadCount{"twelve\n", kNoCount},
                      BadCount{"99999999999\n", "case count out of range: 99999999999"},
                      BadCount{"2147483648", "case count out of range: 2147483648"},
                      BadCount{"-2147483649", "case count out of range: -2147483649"}));

// The folder to work in is "cases", inside the folder the tool starts in.
class EndToEndArguments : public ::testing::Test {
  protected:
    void SetUp() override
    {
        fs::create_directory(cases_);
        make_cases(cases_, 2);
    }

    TempDir top_;
    fs::path cases_ = top_.path() / "cases";
};

TEST_F(EndToEndArguments, FolderGivenByItsFullPath)
{
    ToolRun run = run_tool(top_.path(), "2", {fs::absolute(cases_).string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(snapshot(cases_), converted(2, "2"));
}

enum class Afterwards { untouched, converted };

struct CommandLine {
    std::vector<std::string> args;
    bool in_cases; // started inside "cases", not above it
    int status;
    std::string out; // exactly, or how it begins for help and version
    std::string err;
    Afterwards folder;
    std::string folder_name = {}; // what the cases folder is called; "cases" if empty
};

void PrintTo(const CommandLine &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.args) << (c.in_cases ? " in the cases" : " above them");
}

class EndToEndCommandLine : public EndToEndArguments,
                            public ::testing::WithParamInterface<CommandLine> {};

TEST_P(EndToEndCommandLine, DoesWhatTheWordsSay)
{
    const CommandLine &c = GetParam();
    if (!c.folder_name.empty()) {
        const fs::path renamed = top_.path() / c.folder_name;
        fs::rename(cases_, renamed);
        cases_ = renamed;
    }
    const Snapshot before = snapshot(cases_);
    ToolRun run = run_tool(c.in_cases ? cases_ : top_.path(), "2\n", c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err.empty() ? "" : line(c.err));
    if (c.out.rfind("Usage:", 0) == 0 || c.out.rfind("caseconv ", 0) == 0) {
        EXPECT_EQ(run.out.rfind(c.out, 0), 0U) << run.out;
    } else {
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(snapshot(cases_), c.folder == Afterwards::converted ? converted(2, "2") : before);
    EXPECT_EQ(snapshot(top_.path()).size(), 1U) << "something was written above the cases";
}

const std::string kUsage = "Usage: echo COUNT | caseconv [-n | -v] [FOLDER]" + kEol;
const std::string kVersion = "caseconv " CASECONV_VERSION + kEol;
const std::string kListed = "ren 01.in .1.in" + kEol + "ren 01.ans .1.out" + kEol +
                            "ren 02.in .2.in" + kEol + "ren 02.ans .2.out" + kEol +
                            "write .info: 2, 1000" + kEol;
const std::string kUnknown = ": see caseconv --help";

const std::vector<CommandLine> kCommandLines = {
    {{}, true, 0, "", "", Afterwards::converted},
    {{"cases"}, false, 0, "", "", Afterwards::converted},
    {{"--", "cases"}, false, 0, "", "", Afterwards::converted},
    {{"nowhere"},
     false,
     2,
     "",
     "cannot enter nowhere: " + reason_no_folder(),
     Afterwards::untouched},
    {{"12"},
     false,
     2,
     "",
     "cannot enter 12: " + reason_no_folder() +
         " (the count is read from standard input: echo 12 | caseconv)",
     Afterwards::untouched},
    {{"cases", "other"},
     false,
     2,
     "",
     "second folder other: one folder at most",
     Afterwards::untouched},
    {{"cases", "12"},
     false,
     2,
     "",
     "second folder 12: one folder at most (the count is read from standard input: echo 12 | "
     "caseconv)",
     Afterwards::untouched},
    // No count is read with --all or --restore: a word of digits is no count there.
    {{"--all", "cases", "12"}, false, 2, "", "second folder 12: one folder at most",
     Afterwards::untouched},
    {{"--restore", "12"}, false, 2, "", "cannot enter 12: " + reason_no_folder(),
     Afterwards::untouched},
    {{"--all", "--restore"}, true, 2, "", "--all and --restore: one at a time",
     Afterwards::untouched},
    {{"-o", "up", "--restore"}, false, 2, "", "-o and --restore: one at a time",
     Afterwards::untouched},
    {{"cases", "-o"}, false, 2, "", "-o needs a folder: caseconv -o OUT [FOLDER...]",
     Afterwards::untouched},
    // --check changes nothing, alone: no dry run of it, no other mode beside it.
    {{"--check", "-n", "-o", "up"}, false, 2, "", "--check and -n: one at a time",
     Afterwards::untouched},
    {{"--check", "--restore", "-o", "up"}, false, 2, "", "--check and --restore: one at a time",
     Afterwards::untouched},
    {{"--all", "--check", "-o", "up"}, false, 2, "", "--check and --all: one at a time",
     Afterwards::untouched},
    {{"--check", "cases"}, false, 2, "", "--check needs -o OUT: caseconv --check -o OUT [FOLDER...]",
     Afterwards::untouched},
    // --order goes with --all and -o, and knows two words.
    {{"--order", "text"},
     true,
     2,
     "",
     "--order with a run by count: only --all and -o take an order; a run by count goes by the "
     "count",
     Afterwards::untouched},
    {{"--restore", "--order=natural"},
     true,
     2,
     "",
     "--order with --restore: only --all and -o take an order; --restore puts back the names it "
     "kept",
     Afterwards::untouched},
    {{"--all", "--order", "bytes"},
     true,
     2,
     "",
     "unknown order bytes: --order natural or --order text",
     Afterwards::untouched},
    {{"--all", "--order"}, true, 2, "", "--order needs an order: --order natural or --order text",
     Afterwards::untouched},
    {{"-a", "--order=text", "-n"},
     true,
     0,
     "write .caseconv-names: cases 1 to 2" + kEol + kListed,
     "",
     Afterwards::untouched},
    // With -o, several folders; one that cannot be entered stops it before anything is written.
    {{"-o", "up", "cases", "12"}, false, 2, "", "cannot enter 12: " + reason_no_folder(),
     Afterwards::untouched},
    {{"cases", "other", "third"},
     false,
     2,
     "",
     "second folder other: one folder at most",
     Afterwards::untouched},
    // The count hint is for a word of digits only.
    {{"t1"}, false, 2, "", "cannot enter t1: " + reason_no_folder(), Afterwards::untouched},
#ifndef _WIN32
    // An empty word survives only a POSIX command line.
    {{""}, false, 2, "", "cannot enter : " + reason_no_folder(), Afterwards::untouched},
#endif
    // -- ends the options once: a folder after it may be called -- or -n.
    {{"--", "--"}, false, 0, "", "", Afterwards::converted, "--"},
    {{"--", "-n"}, false, 0, "", "", Afterwards::converted, "-n"},
    {{"-n"}, true, 0, kListed, "", Afterwards::untouched},
    {{"--dry-run", "cases"}, false, 0, kListed, "", Afterwards::untouched},
    {{"-a", "-n"},
     true,
     0,
     "write .caseconv-names: cases 1 to 2" + kEol + kListed,
     "",
     Afterwards::untouched},
    {{"--ver"}, true, 2, "", "unknown option --ver" + kUnknown, Afterwards::untouched},
    {{"--HELP"}, true, 2, "", "unknown option --HELP" + kUnknown, Afterwards::untouched},
    {{"-x", "--help"}, true, 2, "", "unknown option -x" + kUnknown, Afterwards::untouched},
    {{"--", "--help"},
     false,
     2,
     "",
     "cannot enter --help: " + reason_no_folder(),
     Afterwards::untouched},
    {{"--help"}, true, 0, kUsage, "", Afterwards::untouched},
    {{"-h"}, true, 0, kUsage, "", Afterwards::untouched},
    {{"cases", "other", "--help"}, false, 0, kUsage, "", Afterwards::untouched},
    {{"--version", "--help"}, true, 0, kVersion, "", Afterwards::untouched},
#ifdef _WIN32
    {{"/?"}, true, 0, kUsage, "", Afterwards::untouched},
#endif
};

INSTANTIATE_TEST_SUITE_P(Arguments, EndToEndCommandLine, ::testing::ValuesIn(kCommandLines));

} // namespace
