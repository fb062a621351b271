// Runs the built executable in a fresh folder, as a user would.
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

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

TEST_F(EndToEnd, SecondRunRenamesNothingAndRewritesInfo)
{
    make_cases(3);
    ASSERT_EQ(run_tool(dir(), "3").status, 0);
    ToolRun again = run_tool(dir(), "3");
    EXPECT_EQ(again.status, 0);
    const std::string missing = ": " + reason_missing();
    std::string expected_err;
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        expected_err += line("ren 0" + n + ".in ." + n + ".in" + missing);
        expected_err += line("ren 0" + n + ".ans ." + n + ".out" + missing);
    }
    EXPECT_EQ(again.err, expected_err);
    EXPECT_EQ(snapshot(dir()), converted(3, "3"));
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

TEST_F(EndToEnd, InfoOnAFullDiskFails)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs /dev/full and a symbolic link";
#endif
    make_cases(1);
    fs::create_symlink("/dev/full", dir() / ".info");
    ToolRun run = run_tool(dir(), "1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .info: " + std::string(std::strerror(ENOSPC))));
    EXPECT_TRUE(fs::exists(dir() / ".1.in"));
    EXPECT_TRUE(fs::exists(dir() / ".1.out"));
}

} // namespace
