#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace fs = std::filesystem;

namespace {

using Times = std::tuple<long, long, long, long, long, long>;

// Each entry's access, modification and change times, to the nanosecond.
std::map<std::string, Times> all_times(const fs::path &dir)
{
    std::map<std::string, Times> times;
    for (const auto &e : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        if (lstat(e.path().c_str(), &st) != 0)
            ADD_FAILURE() << e.path();
        times[e.path().string()] = {st.st_atim.tv_sec, st.st_atim.tv_nsec, st.st_mtim.tv_sec,
                                    st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    }
    return times;
}

// Reading a file may move its access time on: the check reads every file of the package and
// of OUT, and leaves each time as it was, the access time among them.
TEST(CheckPosix, ChangesNoTimeOfAnyFile)
{
    TempDir dir;
    fs::create_directories(dir.path() / "p");
    for (const char *name : {"1.in", "1.ans", "2.in", "2.ans"})
        write_file(dir.path() / "p" / name, std::string(name) + "\n");
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up", "p"}).status, 0);
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up.zip", "p"}).status, 0);
    // Access times older than the modification times, which a read moves on under relatime.
    const timespec old[2] = {{1'000'000'000, 0}, {0, UTIME_OMIT}};
    for (const auto &e : fs::recursive_directory_iterator(dir.path()))
        ASSERT_EQ(utimensat(AT_FDCWD, e.path().c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    const auto before = all_times(dir.path());
    EXPECT_EQ(run_tool(dir.path(), "", {"--check", "-o", "up", "p"}).status, 0);
    EXPECT_EQ(run_tool(dir.path(), "", {"--check", "-o", "up.zip", "p"}).status, 0);
    EXPECT_EQ(all_times(dir.path()), before);
}

} // namespace
