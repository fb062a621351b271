// What every message and listed line shows of a name that comes from a package.
#include "run_common.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ShownSafely, KeepsEachLineOneLineAndItsReason)
{
    const std::string head(600, 'a');
    const std::string tail(600, 'z');
    struct Row {
        std::string text;
        std::string shown;
    };
    const std::vector<Row> rows = {
        {"t/1.in", "t/1.in"},
        {"caf\xc3\xa9/\xe6\xb5\x8b.in", "caf\xc3\xa9/\xe6\xb5\x8b.in"},
        {"x\ny\r\tz", "x?y??z"},
        {"\x1b[2K\r1.in", "?[2K?1.in"},
        {std::string("a\0b", 3) + "\x7f", "a?b?"},
        {"a\xc2\x9b[2Jb.in", "a?[2Jb.in"},
        {"\xc2\x85x\xc2\xa0", "?x\xc2\xa0"},
        {"\xc2\x80\xc2\x9f", "??"},
        {"\xce\x1b[2J\xe2\x80", "\xce?[2J\xe2?"}, // no sequence swallows a control
        {"x\x9by\x80z", "x?y?z"},
        {"\xe2\x80\xaegnp.exe \xe2\x81\xa6" "a\xe2\x81\xa9\xe2\x80\x8f", "?gnp.exe ?a??"},
        {"\xe2\x80\x94 \xe2\x81\xaa", "\xe2\x80\x94 \xe2\x81\xaa"},
        {"\xce\xc5\xd4 \xa3", "\xce\xc5\xd4 \xa3"}, // KOI8-R, another set's bytes
        {std::string(1024, 'n'), std::string(1024, 'n')},
        {head + tail, std::string(510, 'a') + "..." + std::string(510, 'z')},
        {head + "\n" + tail, std::string(510, 'a') + "..." + std::string(510, 'z')},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.shown.substr(0, 40));
        EXPECT_EQ(shown_safely(row.text), row.shown);
    }
}

// The longest message, a long name in both its parts, reaches standard error whole.
TEST(ReportError, TellsTheLongestLineWhole)
{
    const std::string what = "cannot read " + std::string(1500, 'w');
    const std::string reason = "lists 1 file not there: " + std::string(1500, 'r') + "/1.in";
    testing::internal::CaptureStderr();
    report_error(what, reason);
    std::string told = testing::internal::GetCapturedStderr();
    // The capture is read back as text: its line end is the reader's.
    while (!told.empty() && (told.back() == '\n' || told.back() == '\r'))
        told.pop_back();
    EXPECT_EQ(told, "caseconv: " + shown_safely(what) + ": " + shown_safely(reason));
}

// The first refusal is the one told, and its status the run's: nothing after it says more.
TEST(RunOutcome, TellsTheFirstRefusalAlone)
{
    RunOutcome outcome;
    testing::internal::CaptureStderr();
    outcome.refuse("cannot enter t", "No such file or directory");
    outcome.refuse("no case to copy", "nothing written", kExitFailed);
    outcome.failed();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.status(), kExitUsage);
    EXPECT_EQ(told.find("no case to copy"), std::string::npos) << told;
    EXPECT_NE(told.find("cannot enter t"), std::string::npos) << told;
    RunOutcome failing;
    failing.failed();
    EXPECT_FALSE(failing.refused());
    EXPECT_EQ(failing.status(), kExitFailed);
}

} // namespace
