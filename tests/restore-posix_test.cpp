// --restore cut before any one of its system calls, then finished by the same command.
#include "cut_run-posix.h"
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh folder is built for each value of step, so the restore is cut one step later each time,
// until a run gets through uncut and ends the loop. The untouched folder's snapshot is what both
// that run and each finished one must match.
TEST(RestorePosix, CutAnywhereIsFinishedByTheSameCommand)
{
    if (std::getenv("QEMU_AARCH64") != nullptr)
        GTEST_SKIP() << "the user-mode emulator cannot be traced";
    // Converted by count, then by --all: both kinds of old name come back.
    const auto make = [](const fs::path &d) {
        make_cases(d, 2);
        for (const char *name : {"b-2", "b-10", "a"}) {
            write_file(d / (std::string(name) + ".in"), std::string("in ") + name);
            write_file(d / (std::string(name) + ".ans"), std::string("ans ") + name);
        }
    };
    TempDir original;
    make(original.path());
    const Snapshot expected = snapshot(original.path());

    int cut = 0;
    for (int step = 1; step < 200; ++step) {
        SCOPED_TRACE("cut before step " + std::to_string(step));
        TempDir dir;
        make(dir.path());
        // These conversions must succeed before the cut: a restore with nothing to undo would make
        // the comparison below meaningless.
        ASSERT_EQ(run_tool(dir.path(), "2").status, 0);
        ASSERT_EQ(run_tool(dir.path(), "", {"--all"}).status, 0);
        ToolRun first;
        if (!run_cut_before(dir.path(), {"--restore"}, step, first)) {
            EXPECT_EQ(first.status, 0);
            EXPECT_EQ(snapshot(dir.path()), expected);
            break;
        }
        ++cut;
        // The repeated command must end with status 0 and no message, whatever state the cut left.
        const ToolRun second = run_tool(dir.path(), "", {"--restore"});
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.err, "");
        ASSERT_EQ(snapshot(dir.path()), expected);
    }
    // Guards against a pass in which hardly a cut took place.
    EXPECT_GT(cut, 10) << "the restore was never cut among its renames";
}

} // namespace
