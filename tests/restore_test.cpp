// --restore, run as a user would: a folder converted every way goes back file for file, and what
// stands in the way is told and left.
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void make_named(const fs::path &dir, const std::vector<std::string> &bases,
                const std::string &answer = ".ans")
{
    for (const std::string &base : bases) {
        write_file(dir / utf8_path(base + ".in"), "input " + base);
        write_file(dir / utf8_path(base + answer), "answer " + base);
    }
}

struct Conversion {
    std::vector<std::string> args;
    std::string input;
};

struct RestoredFolder {
    const char *name;
    std::function<void(const fs::path &dir)> make;
    std::vector<Conversion> conversions; // run in order before the restore
};

void PrintTo(const RestoredFolder &f, std::ostream *os)
{
    *os << f.name;
}

class RestoredFolders : public ::testing::TestWithParam<RestoredFolder> {};

// Converted, then restored: the folder is what it was, and the dry run foresaw every line.
TEST_P(RestoredFolders, AreAsBefore)
{
    const RestoredFolder &f = GetParam();
    TempDir dir;
    try {
        f.make(dir.path());
    } catch (const fs::filesystem_error &e) {
        if (cannot_hold(e))
            GTEST_SKIP() << "this file system cannot hold the folder: " << e.what();
        throw;
    }
    const Snapshot before = snapshot(dir.path());
    for (const Conversion &c : f.conversions)
        ASSERT_EQ(run_tool(dir.path(), c.input, c.args).status, 0);
    const Snapshot converted = snapshot(dir.path());
    ASSERT_NE(converted, before);

    const ToolRun dry = run_tool(dir.path(), "", {"--restore", "-n"});
    EXPECT_EQ(snapshot(dir.path()), converted) << "the dry run changed the folder";
    const ToolRun real = run_tool(dir.path(), "", {"--restore", "-v"});
    EXPECT_EQ(real.status, 0);
    EXPECT_EQ(real.err, "");
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_EQ(real.out, dry.out);
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.err, "");
}

const std::vector<RestoredFolder> kRestoredFolders = {
    {"ByCount", [](const fs::path &d) { make_cases(d, 12); }, {{{}, "12"}}},
    {"ByAll",
     [](const fs::path &d) {
         make_named(d, {"1", "2", "10", "001-max"});
         write_file(d / "problem.yaml", "name: x");
     },
     {{{"--all"}, ""}}},
    // --all after a run by count: the count's cases have no line in the names file.
    {"ByBoth",
     [](const fs::path &d) {
         make_cases(d, 3);
         make_named(d, {"sample-1", "sample-2"});
     },
     {{{}, "3"}, {{"--all"}, ""}}},
    {"OutAnswers", [](const fs::path &d) { make_named(d, {"a", "b"}, ".out"); },
     {{{"--all"}, ""}}},
    {"NamesInOtherScripts",
     [](const fs::path &d) {
         make_named(d, {"caf\xc3\xa9 1", "\xd1\x82\xd0\xb5\xd1\x81\xd1\x82 2",
                        "\xe6\xb5\x8b\xe8\xaf\x95 3"});
     },
     {{{"--all"}, ""}}},
    // A count below 1 renames nothing, but its .info is the tool's all the same.
    {"NegativeCount", [](const fs::path &d) { write_file(d / "notes.txt", "notes"); },
     {{{}, "-3"}}},
    // Converted by --all twice, with cases added in between.
    {"ByAllTwice", [](const fs::path &d) { make_named(d, {"t1", "t2"}); },
     {{{"--all"}, ""}, {{"--all"}, ""}}},
#ifndef _WIN32
    {"Links",
     [](const fs::path &d) {
         fs::create_directory(d / "samples");
         write_file(d / "samples" / "1.in", "sample");
         write_file(d / "samples" / "1.ans", "sample");
         fs::create_symlink("samples/1.in", d / "1.in");
         fs::create_symlink("samples/1.ans", d / "1.ans");
         make_named(d, {"2"});
     },
     {{{"--all"}, ""}}},
#endif
};

INSTANTIATE_TEST_SUITE_P(Kinds, RestoredFolders, ::testing::ValuesIn(kRestoredFolders),
                         [](const auto &row) { return std::string(row.param.name); });

const std::string kHeader = "# caseconv names: number, input, answer";
const std::string kNotOurs = "somebody's notes\n";

// What stands in the way of a restore, and what the folder is afterwards.
struct Obstacle {
    const char *name;
    std::function<void(const fs::path &dir)> make; // the folder as converted, and the obstacle
    int status;
    std::string message; // "<folder>" stands for the folder's full name; empty for none
    Snapshot after;
};

void PrintTo(const Obstacle &o, std::ostream *os)
{
    *os << o.name;
}

class RestoreObstacles : public ::testing::TestWithParam<Obstacle> {};

TEST_P(RestoreObstacles, AreToldAndLeft)
{
    const Obstacle &o = GetParam();
    TempDir dir;
    o.make(dir.path());
    std::string message = o.message;
    if (const std::size_t at = message.find("<folder>"); at != std::string::npos)
        message.replace(at, 8, utf8_name(fs::canonical(dir.path())));
    const ToolRun dry = run_tool(dir.path(), "", {"--restore", "-n"});
    const ToolRun real = run_tool(dir.path(), "", {"--restore"});
    EXPECT_EQ(real.status, o.status);
    EXPECT_EQ(real.err, message.empty() ? "" : line(message));
    EXPECT_EQ(snapshot(dir.path()), o.after);
    EXPECT_EQ(dry.status, real.status);
    EXPECT_EQ(dry.err, real.err);
}

// The files of a converted case `i` of --all, from `base`.
Snapshot dotted(int i, const std::string &base)
{
    return {{dotted_name(i, ".in"), "input " + base}, {dotted_name(i, ".out"), "answer " + base}};
}

Snapshot joined(std::initializer_list<Snapshot> parts)
{
    Snapshot s;
    for (const Snapshot &p : parts)
        s.insert(p.begin(), p.end());
    return s;
}

const std::string kNames = kHeader + kEol + "1\ta.in\ta.ans" + kEol + "2\tb.in\tb.ans" + kEol;

void make_converted_ab(const fs::path &d)
{
    for (const auto &[name, contents] : joined({dotted(1, "a"), dotted(2, "b")}))
        write_file(d / name, contents);
    write_file(d / ".caseconv-names", kNames);
    write_file(d / ".info", info("2"));
}

const std::vector<Obstacle> kObstacles = {
    // The input regenerated under its old name: it stays, and so does the way back.
    {"OldNameTaken",
     [](const fs::path &d) {
         make_converted_ab(d);
         write_file(d / "a.in", "regenerated");
     },
     1,
     "ren .1.in a.in: a.in is taken: .1.in left as it is",
     joined({{{"a.in", "regenerated"},
              {dotted_name(1, ".in"), "input a"},
              {"a.ans", "answer a"},
              {"b.in", "input b"},
              {"b.ans", "answer b"},
              {".caseconv-names", kNames},
              {".info", info("2")}}})},
    {"NamesFileNotOurs",
     [](const fs::path &d) {
         make_converted_ab(d);
         write_file(d / ".caseconv-names", kNotOurs);
     },
     2,
     ".caseconv-names is not caseconv's: its first line is not caseconv's: nothing renamed",
     joined({dotted(1, "a"), dotted(2, "b"), {{".caseconv-names", kNotOurs}, {".info", info("2")}}})},
    {"NothingToRestore",
     [](const fs::path &d) {
         make_cases(d, 1);
         write_file(d / ".info", kNotOurs);
     },
     1,
     "<folder> holds no converted case: nothing restored",
     {{"01.in", input_of(1)}, {"01.ans", answer_of(1)}, {".info", kNotOurs}}},
    {"InfoNotOurs",
     [](const fs::path &d) {
         write_file(d / ".1.in", input_of(1));
         write_file(d / ".1.out", answer_of(1));
         write_file(d / ".info", "2" + kEol + "1000" + kEol + "more" + kEol);
     },
     0,
     "",
     {{"01.in", input_of(1)},
      {"01.ans", answer_of(1)},
      {".info", "2" + kEol + "1000" + kEol + "more" + kEol}}},
    // The .info of the Windows program, carried to this system.
    {"InfoInCrLf",
     [](const fs::path &d) {
         write_file(d / ".1.in", input_of(1));
         write_file(d / ".1.out", answer_of(1));
         write_file(d / ".info", "1\r\n1000\r\n");
     },
     0,
     "",
     {{"01.in", input_of(1)}, {"01.ans", answer_of(1)}}},
    {"InfoNotANumber",
     [](const fs::path &d) {
         write_file(d / ".1.in", input_of(1));
         write_file(d / ".1.out", answer_of(1));
         write_file(d / ".info", "v2" + kEol + "1000" + kEol);
     },
     0,
     "",
     {{"01.in", input_of(1)}, {"01.ans", answer_of(1)}, {".info", "v2" + kEol + "1000" + kEol}}},
    // A restore cut after its renames is finished: only the names file was left to go.
    {"OnlyTheNamesFileLeft",
     [](const fs::path &d) {
         make_named(d, {"a"});
         write_file(d / ".caseconv-names", kHeader + kEol + "1\ta.in\ta.ans" + kEol);
     },
     0,
     "",
     {{"a.in", "input a"}, {"a.ans", "answer a"}}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RestoreObstacles, ::testing::ValuesIn(kObstacles),
                         [](const auto &row) { return std::string(row.param.name); });

// One case replaced, as the README tells: restore, change it, convert again.
TEST(RestoreThenConvert, ReplacesOneCase)
{
    TempDir dir;
    make_named(dir.path(), {"a", "b"});
    ASSERT_EQ(run_tool(dir.path(), "", {"--all"}).status, 0);
    ASSERT_EQ(run_tool(dir.path(), "", {"--restore"}).status, 0);
    write_file(dir.path() / "a.in", "regenerated");
    ASSERT_EQ(run_tool(dir.path(), "", {"--all"}).status, 0);
    Snapshot expected = joined({dotted(1, "a"), dotted(2, "b")});
    expected[dotted_name(1, ".in")] = "regenerated";
    expected[".caseconv-names"] = kNames;
    expected[".info"] = info("2");
    EXPECT_EQ(snapshot(dir.path()), expected);
}

} // namespace
