// ".info" that the user or a file server marked: Windows refuses to recreate a hidden or
// system file with normal attributes, so the tool must open it as it is. And what opening
// ".info" without following a link finds: only a plain file is written.
#include "stdout_file-win32.h"

#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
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

struct Opened {
    const char *what;
    DWORD attributes;
    DWORD file_type;
    bool written;
};

void PrintTo(const Opened &o, std::ostream *os)
{
    *os << o.what;
}

class InfoOpened : public ::testing::TestWithParam<Opened> {};

// Wine shows a Unix symbolic link to Windows programs as a plain file, so a reparse point is
// tested here, on what opening it without following it reports.
TEST_P(InfoOpened, OnlyAPlainFileIsWritten)
{
    EXPECT_EQ(is_plain_file(GetParam().attributes, GetParam().file_type), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InfoOpened,
    ::testing::Values(Opened{"plain file", FILE_ATTRIBUTE_ARCHIVE, FILE_TYPE_DISK, true},
                      Opened{"new file", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_DISK, true},
                      Opened{"hidden system read-only file",
                             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_READONLY,
                             FILE_TYPE_DISK, true},
                      Opened{"symbolic link", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_ARCHIVE,
                             FILE_TYPE_DISK, false},
                      Opened{"junction", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY,
                             FILE_TYPE_DISK, false},
                      Opened{"folder", FILE_ATTRIBUTE_DIRECTORY, FILE_TYPE_DISK, false},
                      Opened{"pipe", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_PIPE, false},
                      Opened{"device", FILE_ATTRIBUTE_NORMAL, FILE_TYPE_CHAR, false}));

} // namespace
