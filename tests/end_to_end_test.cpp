// Runs the built executable in a fresh folder, as a user would.
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class EndToEnd : public ::testing::Test {
  protected:
    const fs::path &dir() const { return dir_.path(); }

    void make_cases(int count) { ::make_cases(dir(), count); }

    TempDir dir_;
};

TEST_F(EndToEnd, ConvertsEveryCaseKeepingContents)
{
    make_cases(12);
    ToolRun run = run_tool(dir(), "12\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(snapshot(dir()), converted(12, "12"));
}

TEST_F(EndToEnd, MissingFileFailsOnlyItsOwnRename)
{
    make_cases(12);
    fs::remove(dir() / "05.in");
    ToolRun run = run_tool(dir(), "12");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, line("ren 05.in .5.in: " + reason_missing()));
    Snapshot expected = converted(12, "12");
    expected.erase(".5.in");
    EXPECT_EQ(snapshot(dir()), expected);
}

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
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, missing);
        EXPECT_EQ(snapshot(dir()), expected);
    }
}

TEST_F(EndToEnd, LongerInfoIsReplacedWhole)
{
    make_cases(3);
    write_file(dir() / ".info", "123456789\n1000\nleft over from an older tool\n");
    EXPECT_EQ(run_tool(dir(), "3").status, 0);
    EXPECT_EQ(snapshot(dir()), converted(3, "3"));
}

TEST_F(EndToEnd, CountBelowOneRenamesNothing)
{
    make_cases(2);
    for (const std::string count : {"0", "-3"}) {
        SCOPED_TRACE(count);
        ToolRun run = run_tool(dir(), count);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(read_file(dir() / ".info"), info(count));
        EXPECT_TRUE(fs::exists(dir() / "01.in"));
        EXPECT_TRUE(fs::exists(dir() / "02.ans"));
    }
}

TEST_F(EndToEnd, ExistingTargetIsNeverReplaced)
{
    make_cases(1);
    write_file(dir() / ".1.in", "somebody's other file");
    ToolRun run = run_tool(dir(), "1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, line("ren 01.in .1.in: " + reason_exists()));
    EXPECT_EQ(snapshot(dir()), (Snapshot{{"01.in", input_of(1)},
                                         {".1.in", "somebody's other file"},
                                         {".1.out", answer_of(1)},
                                         {".info", info("1")}}));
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

TEST_F(EndToEnd, InfoThatIsAFolderFailsAfterTheRenames)
{
    make_cases(2);
    fs::create_directory(dir() / ".info");
    ToolRun run = run_tool(dir(), "2");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .info: " + reason_info_is_folder()));
    Snapshot expected = converted(2, "2");
    expected[".info"] = "<dir>";
    EXPECT_EQ(snapshot(dir()), expected);
}

struct CommandLine {
    std::vector<std::string> args;
    std::string input;
    std::string out_starts; // what standard output begins with, where the run does not convert
    bool converts;
};

void PrintTo(const CommandLine &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.args) << " with " << ::testing::PrintToString(c.input);
}

class EndToEndCommandLine : public EndToEnd, public ::testing::WithParamInterface<CommandLine> {};

// Help and version answer without reading standard input or touching the folder; every other
// argument is ignored and the run converts.
TEST_P(EndToEndCommandLine, AnswersHelpAndVersionAndIgnoresTheRest)
{
    const CommandLine &c = GetParam();
    make_cases(2);
    const Snapshot before = snapshot(dir());
    ToolRun run = run_tool(dir(), c.input, c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    if (c.converts) {
        EXPECT_EQ(run.out, "") << "a run writes to .info alone";
    } else {
        EXPECT_EQ(run.out.rfind(c.out_starts, 0), 0U) << run.out;
    }
    EXPECT_EQ(snapshot(dir()), c.converts ? converted(2, "2") : before);
}

const std::string kUsage = "Usage: echo COUNT | caseconv" + kEol;

const std::vector<CommandLine> kCommandLines = {
    {{"--help"}, "", kUsage, false},
    {{"-h"}, "", kUsage, false},
    {{"--help"}, "2\n", kUsage, false},
    {{"7", "--version", "--help"}, "2\n", "caseconv " CASECONV_VERSION + kEol, false},
#ifdef _WIN32
    {{"/?"}, "2\n", kUsage, false},
#endif
    {{"7"}, "2\n", "", true},
    {{"--verbose", "-x"}, "2\n", "", true},
};

INSTANTIATE_TEST_SUITE_P(Arguments, EndToEndCommandLine, ::testing::ValuesIn(kCommandLines));

} // namespace
