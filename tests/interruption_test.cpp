// Each rename is atomic, so a run stopped anywhere leaves every file under one of its two
// names, and running again with the same count finishes the job.
#include "interruption.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

ToolRun interrupt_then_finish(int cases, int at_case, const std::function<void(ToolHandle)> &stop)
{
    TempDir dir;
    make_cases(dir.path(), cases);

    const fs::path mark = dir.path() / dotted_name(at_case, ".in");
    ToolRun first = run_tool(dir.path(), std::to_string(cases), [&](ToolHandle tool) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(mark) && std::chrono::steady_clock::now() < deadline) {
        }
        stop(tool);
    });
    EXPECT_FALSE(fs::exists(dir.path() / ".info"));

    ToolRun second = run_tool(dir.path(), std::to_string(cases));
    EXPECT_EQ(second.status, 0);
    // What the first run did is done, not a failure.
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(snapshot(dir.path()), converted(cases, std::to_string(cases)));
    return first;
}

namespace {

#ifdef _WIN32
// Every file operation costs milliseconds under Wine; a smaller folder is still killed mid-run.
constexpr int kCases = 300;
#else
constexpr int kCases = 20000;
#endif

// The parameter is how far through the cases the kill comes, in percent.
class Killed : public ::testing::TestWithParam<int> {};

TEST_P(Killed, RunAgainFinishesWithNothingLost)
{
    const int at_case = kCases * GetParam() / 100;
    EXPECT_TRUE(was_killed(interrupt_then_finish(kCases, at_case, kill_tool)))
        << "the run ended before it could be killed";
}

INSTANTIATE_TEST_SUITE_P(PercentThrough, Killed, ::testing::Values(1, 40, 90));

} // namespace
