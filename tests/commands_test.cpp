/*
 * Checks the text and order of the rename commands issued for a range of case numbers, without
 * running any of them. Each row gives the range and the full list expected; the test gathers what
 * the callback receives and compares the two lists whole, so an extra, missing or misplaced
 * command fails.
 */
#include "conversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct CommandsCase {
    int first;
    // The last case number, not how many cases: 9 with 10 gives cases 9 and 10, so four commands.
    // Below first, it gives none.
    int count;
    std::vector<std::string> commands;
};

void PrintTo(const CommandsCase &c, std::ostream *os)
{
    *os << "cases " << c.first << " to " << c.count;
}

class Commands : public ::testing::TestWithParam<CommandsCase> {};

TEST_P(Commands, AreComposedInCaseOrderInputFirst)
{
    const CommandsCase &c = GetParam();
    std::vector<std::string> issued;
    // Copies the text into a string at once, so the comparison needs no pointer after the callback
    // returns.
    for_each_command(c.first, c.count, [&](const char *command) { issued.emplace_back(command); });
    EXPECT_EQ(issued, c.commands);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Commands,
    ::testing::Values(
        CommandsCase{1, 0, {}}, CommandsCase{1, -3, {}}, CommandsCase{1, INT_MIN, {}},
        CommandsCase{1, 1, {"ren 01.in .1.in", "ren 01.ans .1.out"}},
        CommandsCase{
            1, 2, {"ren 01.in .1.in", "ren 01.ans .1.out", "ren 02.in .2.in", "ren 02.ans .2.out"}},
        CommandsCase{
            9,
            10,
            {"ren 09.in .9.in", "ren 09.ans .9.out", "ren 10.in .10.in", "ren 10.ans .10.out"}},
        CommandsCase{100, 100, {"ren 100.in .100.in", "ren 100.ans .100.out"}},
        // Ends at the largest count instead of wrapping round to issue billions more.
        CommandsCase{INT_MAX - 1,
                     INT_MAX,
                     {"ren 2147483646.in .2147483646.in", "ren 2147483646.ans .2147483646.out",
                      "ren 2147483647.in .2147483647.in", "ren 2147483647.ans .2147483647.out"}}));

} // namespace
