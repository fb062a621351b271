// ".info" that the user or a file server marked: Windows refuses to recreate a hidden or
// system file with normal attributes, so the tool must open it as it is.
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

class InfoAttributes : public ::testing::Test {
  protected:
    void SetUp() override
    {
        make_cases(dir_.path(), 2);
        write_file(info_, "123456789\n1000\nleft over from an older tool\n");
    }
    void TearDown() override { SetFileAttributesW(info_.c_str(), FILE_ATTRIBUTE_NORMAL); }

    TempDir dir_;
    fs::path info_ = dir_.path() / ".info";
};

TEST_F(InfoAttributes, HiddenOrSystemInfoIsReplacedWholeAndKeepsThem)
{
    const DWORD marked = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesW(info_.c_str(), marked));
    ASSERT_EQ(GetFileAttributesW(info_.c_str()) & marked, marked);

    ToolRun run = run_tool(dir_.path(), "2");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(snapshot(dir_.path()), converted(2, "2"));
    EXPECT_EQ(GetFileAttributesW(info_.c_str()) & marked, marked);
}

TEST_F(InfoAttributes, ReadOnlyInfoFailsWithTheSystemsReason)
{
    ASSERT_TRUE(SetFileAttributesW(info_.c_str(), FILE_ATTRIBUTE_READONLY));
    HANDLE probe = CreateFileW(info_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        GTEST_SKIP() << "read-only files can be written here (Wine running as root)";
    }

    ToolRun run = run_tool(dir_.path(), "2");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .info: " + system_message(ERROR_ACCESS_DENIED)));
    Snapshot expected = converted(2, "2");
    expected[".info"] = "123456789\n1000\nleft over from an older tool\n";
    EXPECT_EQ(snapshot(dir_.path()), expected);
}

} // namespace
