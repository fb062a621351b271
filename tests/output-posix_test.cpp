// -o cut before any one of its system calls, then finished by the same command.
#include "cut_run-posix.h"
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(OutputPosix, CutAnywhereIsFinishedByTheSameCommand)
{
    if (std::getenv("QEMU_AARCH64") != nullptr)
        GTEST_SKIP() << "the user-mode emulator cannot be traced";
    const auto make = [](const fs::path &d) {
        for (const char *folder : {"sample", "secret/g1", "secret/g2"}) {
            fs::create_directories(d / folder);
            for (const char *base : {"1", "2"}) {
                write_file(d / folder / (std::string(base) + ".in"), std::string(folder) + base);
                write_file(d / folder / (std::string(base) + ".ans"), std::string(folder) + base);
            }
        }
    };
    const std::vector<std::string> args = {"-o", "up", "sample", "secret"};
    TempDir whole;
    make(whole.path());
    ASSERT_EQ(run_tool(whole.path(), "", args).status, 0);
    const Snapshot expected = snapshot(whole.path() / "up");

    int cut = 0;
    for (int step = 1; step < 300; ++step) {
        SCOPED_TRACE("cut before step " + std::to_string(step));
        TempDir dir;
        make(dir.path());
        ToolRun first;
        if (!run_cut_before(dir.path(), args, step, first)) {
            EXPECT_EQ(first.status, 0);
            break;
        }
        ++cut;
        // No dotted name holds half a copy, whenever the cut came.
        if (fs::exists(dir.path() / "up")) {
            for (const auto &[name, contents] : snapshot(dir.path() / "up")) {
                if (expected.count(name) != 0 && name != ".caseconv-names" && name != ".info") {
                    EXPECT_EQ(contents, expected.at(name)) << name;
                }
            }
        }
        const ToolRun second = run_tool(dir.path(), "", args);
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.err, "");
        ASSERT_EQ(snapshot(dir.path() / "up"), expected);
    }
    EXPECT_GT(cut, 20) << "the run was never cut among its copies";
}

} // namespace
