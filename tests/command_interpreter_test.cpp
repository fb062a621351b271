/*
 * Checks renaming at two levels: parsing a line into two names, which touches no files, and
 * running a line against real files in a temporary folder. Each parsing row holds either the names
 * expected or the exact reason for refusal. The running tests compare snapshots of the whole
 * folder, so a stray or altered file fails them as surely as a missing rename.
 */
#include "command_interpreter.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace std::string_literals;

struct ParseCase {
    std::string line;
    const char *reason; // nullptr when the line parses
    std::string from;
    std::string to;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.line);
}

class ParseCommand : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommand, AcceptsOnlyRenamesWithinTheFolder)
{
    const ParseCase &c = GetParam();
    RenameCommand cmd;
    const char *reason = parse_command(c.line, cmd);
    if (c.reason == nullptr) {
        // A refused line ends the test here, before the names are compared.
        ASSERT_EQ(reason, nullptr) << reason;
        EXPECT_EQ(cmd.from, c.from);
        EXPECT_EQ(cmd.to, c.to);
    } else {
        ASSERT_NE(reason, nullptr);
        // Compares the text, where EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(reason, c.reason);
    }
}

// The s suffix on the last row keeps the bytes after the NUL; a plain literal would end at "ren a"
// and be refused for want of a second name instead.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCommand,
    ::testing::Values(ParseCase{"ren 01.in .1.in", nullptr, "01.in", ".1.in"},
                      ParseCase{" \tREN  100.ans\t.100.out ", nullptr, "100.ans", ".100.out"},
                      ParseCase{"", "not a rename command", "", ""},
                      ParseCase{"del 01.in", "not a rename command", "", ""},
                      ParseCase{"rename a b", "not a rename command", "", ""},
                      ParseCase{"ren", "expected two file names", "", ""},
                      ParseCase{"ren a", "expected two file names", "", ""},
                      ParseCase{"ren a b c", "expected two file names", "", ""},
                      ParseCase{"ren a sub/b", "file name holds a path separator", "", ""},
                      ParseCase{"ren a sub\\b", "file name holds a path separator", "", ""},
                      ParseCase{"ren ../a b", "file name holds a path separator", "", ""},
                      ParseCase{"ren a c:b", "file name holds a path separator", "", ""},
                      ParseCase{"ren a\0b c"s, "command holds a NUL byte", "", ""}));

class RunCommand : public ::testing::Test {
    InTempDir dir_;
};

TEST_F(RunCommand, RenamesAndKeepsContents)
{
    write_file("07.in", "seven");
    EXPECT_EQ(run_command("ren 07.in .7.in").reason, nullptr);
    EXPECT_EQ(snapshot("."), (Snapshot{{".7.in", "seven"}}));
}

TEST_F(RunCommand, FailsWithoutTouchingAnything)
{
    write_file("01.in", "source");
    write_file(".1.in", "existing target");
    // With 02.in present, neither the sub/.2.in line nor the copy line can fail merely for lack of
    // a source; 05.in is left out so that one line does.
    write_file("02.in", "two");
    const Snapshot before = snapshot(".");

    for (const char *line :
         {"ren 01.in .1.in", "ren 05.in .5.in", "ren 02.in sub/.2.in", "copy 02.in .2.in"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(run_command(line).reason, nullptr);
        EXPECT_EQ(snapshot("."), before);
    }
}

} // namespace
