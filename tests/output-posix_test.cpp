// -o where only POSIX can put it: cut before any one of its system calls, under a umask and a
// file-size limit, across two file systems.
#include "cut_run-posix.h"
#include "small_tmpfs-posix.h"
#include "test_support.h"
#include "tool_process.h"
#include "zip_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the tool with `args` in a fresh folder that `make` fills, cut before its first system
// call that changes a file, then before its second, and so on until a run is never cut; after
// each cut `at_the_cut` looks at the folder, then the same command runs whole and `after` looks
// again. Stops at a fatal failure. Returns how many runs were cut.
int cut_at_each_step(const std::vector<std::string> &args,
                     const std::function<void(const fs::path &)> &make,
                     const std::function<void(const fs::path &)> &at_the_cut,
                     const std::function<void(const fs::path &)> &after)
{
    int cut = 0;
    for (int step = 1; step < 300 && !::testing::Test::HasFatalFailure(); ++step) {
        SCOPED_TRACE("cut before step " + std::to_string(step));
        TempDir dir;
        make(dir.path());
        ToolRun first;
        if (!run_cut_before(dir.path(), args, step, first)) {
            EXPECT_EQ(first.status, 0);
            break;
        }
        ++cut;
        at_the_cut(dir.path());
        const ToolRun second = run_tool(dir.path(), "", args);
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.err, "");
        after(dir.path());
    }
    return cut;
}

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

    const int cut = cut_at_each_step(
        args, make,
        [&](const fs::path &d) {
            // No dotted name holds half a copy, whenever the cut came.
            if (!fs::exists(d / "up"))
                return;
            for (const auto &[name, contents] : snapshot(d / "up")) {
                if (expected.count(name) != 0 && name != ".caseconv-names" && name != ".info") {
                    EXPECT_EQ(contents, expected.at(name)) << name;
                }
            }
        },
        [&](const fs::path &d) { ASSERT_EQ(snapshot(d / "up"), expected); });
    EXPECT_GT(cut, 20) << "the run was never cut among its copies";
}

// A zip OUT cut before any one of its system calls is the zip that was there, or the new one
// whole, never part of one; the same command then makes the new one, the bytes of a fresh run
// in the same folder, and leaves no temporary file. Zips of two folders are compared by what
// they hold: their bytes hold their files' times, which each folder made here has of its own.
TEST(OutputPosix, ZipCutAnywhereIsFinishedByTheSameCommand)
{
    if (std::getenv("QEMU_AARCH64") != nullptr)
        GTEST_SKIP() << "the user-mode emulator cannot be traced";
    const std::vector<std::string> args = {"-o", "up.zip", "t"};
    const auto make = [&](const fs::path &d) {
        fs::create_directory(d / "t");
        for (const char *base : {"1", "2", "3"}) {
            write_file(d / "t" / (std::string(base) + ".in"), std::string(200, *base));
            write_file(d / "t" / (std::string(base) + ".ans"), base);
        }
        ASSERT_EQ(run_tool(d, "", args).status, 0);
        write_file(d / "t" / "2.ans", "fixed");
    };
    TempDir whole;
    make(whole.path());
    ASSERT_EQ(run_tool(whole.path(), "", args).status, 0);
    const auto expected = read_zip(whole.path() / "up.zip");
    const auto names_in = [](const fs::path &d) {
        std::vector<std::string> names;
        for (const fs::directory_entry &e : fs::directory_iterator(d))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> only = {"t", "up.zip"};

    std::vector<std::pair<std::string, std::string>> old_zip;
    {
        TempDir old;
        make(old.path());
        old_zip = read_zip(old.path() / "up.zip");
    }
    const int cut = cut_at_each_step(
        args, make,
        [&](const fs::path &d) {
            try {
                const auto now = read_zip(d / "up.zip");
                EXPECT_TRUE(now == old_zip || now == expected) << "another zip";
            } catch (const std::exception &e) {
                ADD_FAILURE() << "a zip in part: " << e.what();
            }
        },
        [&](const fs::path &d) {
            ASSERT_EQ(read_zip(d / "up.zip"), expected);
            ASSERT_EQ(names_in(d), only);
            // The entries carried over and those compressed again make a fresh run's bytes.
            ASSERT_EQ(run_tool(d, "", {"-o", "fresh.zip", "t"}).status, 0);
            ASSERT_TRUE(read_file(d / "up.zip") == read_file(d / "fresh.zip"));
        });
    EXPECT_GT(cut, 3) << "the run was never cut while writing the zip";
}

// Past 65,535 entries a zip needs Zip64's end records: 32,768 cases and .info make 65,537.
// Not under Wine, where making its files alone takes minutes; the records are minizip's, the
// same on every platform.
TEST(OutputPosix, ZipTakesZip64PastTheEntryLimit)
{
    TempDir dir;
    constexpr int kCases = 32768;
    fs::create_directory(dir.path() / "t");
    for (int i = 1; i <= kCases; ++i) {
        write_file(dir.path() / "t" / (std::to_string(i) + ".in"), input_of(i));
        write_file(dir.path() / "t" / (std::to_string(i) + ".ans"), answer_of(i));
    }
    const ToolRun run = run_tool(dir.path(), "", {"-o", "up.zip", "t"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto entries = read_zip(dir.path() / "up.zip");
    ASSERT_EQ(entries.size(), 2u * kCases + 1);
    const std::pair<std::string, std::string> last(dotted_name(kCases, ".out"), answer_of(kCases));
    EXPECT_EQ(entries[2 * kCases - 1], last);
    EXPECT_EQ(entries.back().second, std::to_string(kCases) + "\r\n1000\r\n");
}

// A refresh that renumbers (a case added in the middle, one removed), or one that only
// removes a case, cut before each step in turn: an OUT with .info is the old upload or the
// new one, and the same command again ends with the OUT a fresh run makes.
TEST(OutputPosix, RefreshCutAnywhereIsFinishedByTheSameCommand)
{
    if (std::getenv("QEMU_AARCH64") != nullptr)
        GTEST_SKIP() << "the user-mode emulator cannot be traced";
    if (!keeps_set_times(fs::temp_directory_path()))
        GTEST_SKIP() << "this file system does not keep the times a program sets";
    const std::vector<std::string> args = {"-o", "up", "t"};
    struct Change {
        const char *what;
        std::function<void(const fs::path &)> change;
        int least_cuts; // the steps a refresh takes among its copies, at the least
    };
    const std::vector<Change> changes = {
        {"renumbered",
         [](const fs::path &d) {
             write_file(d / "t" / "3.in", "in 3");
             write_file(d / "t" / "3.ans", "ans 3");
             fs::remove(d / "t" / "10.in");
             fs::remove(d / "t" / "10.ans");
             write_file(d / "t" / "1.ans", "ANS 1");
         },
         10},
        {"the last case removed",
         [](const fs::path &d) {
             fs::remove(d / "t" / "10.in");
             fs::remove(d / "t" / "10.ans");
         },
         4},
    };
    for (const auto &[what, change, least_cuts] : changes) {
        SCOPED_TRACE(what);
        const auto make = [&args, &change = change](const fs::path &d) {
            fs::create_directory(d / "t");
            for (const char *base : {"1", "2", "5", "10"}) {
                write_file(d / "t" / (std::string(base) + ".in"), std::string("in ") + base);
                write_file(d / "t" / (std::string(base) + ".ans"), std::string("ans ") + base);
            }
            EXPECT_EQ(run_tool(d, "", args).status, 0);
            change(d);
        };
        TempDir fresh;
        make(fresh.path());
        fs::remove_all(fresh.path() / "up");
        ASSERT_EQ(run_tool(fresh.path(), "", args).status, 0);
        const Snapshot expected = snapshot(fresh.path() / "up");
        // The dotted copies alone: no names file, .info or temporary file.
        const auto copies = [](Snapshot s) {
            std::erase_if(s, [](const auto &file) {
                return file.first == ".info" || file.first.rfind(".caseconv", 0) == 0;
            });
            return s;
        };
        Snapshot old_copies;
        {
            TempDir old;
            make(old.path());
            old_copies = copies(snapshot(old.path() / "up"));
        }

        const int cut = cut_at_each_step(
            args, make,
            [&](const fs::path &d) {
                // An OUT with .info is the old upload or the new one, never a mix.
                const Snapshot now = snapshot(d / "up");
                if (now.count(".info") != 0) {
                    EXPECT_TRUE(copies(now) == old_copies || copies(now) == copies(expected));
                }
            },
            [&](const fs::path &d) { ASSERT_EQ(snapshot(d / "up"), expected); });
        EXPECT_GT(cut, least_cuts) << "the refresh was never cut among its changes";
    }
}

mode_t mode_of(const fs::path &path)
{
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// OUT and its files are made as any program makes them: what the umask leaves of 0777 and 0666.
TEST(OutputPosix, ModesFollowTheUmask)
{
    TempDir dir;
    fs::create_directory(dir.path() / "t");
    make_cases(dir.path() / "t", 1);
    // exFAT and NTFS through FUSE show every file with the mount's one mode, and sshfs makes
    // files with the server's umask: there no program's umask is seen.
    const mode_t was = umask(002);
    const int probe = open((dir.path() / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    umask(was);
    ASSERT_GE(probe, 0) << std::strerror(errno);
    close(probe);
    if (mode_of(dir.path() / "probe") != 0664U)
        GTEST_SKIP() << "this file system does not make files with their maker's umask";
    fs::remove(dir.path() / "probe");
    const ToolRun run = run_tool(dir.path(), "", {"-o", "up", "t"}, [] { umask(002); });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(mode_of(dir.path() / "up"), 0775U);
    for (const char *name : {".1.in", ".1.out", ".caseconv-names", ".info"})
        EXPECT_EQ(mode_of(dir.path() / "up" / name), 0664U) << name;
}

// A copy that the file-size limit (ulimit -f 1) cuts short leaves no part of itself in OUT, and
// OUT no .info, which would say it is whole; the same command with room finishes it.
TEST(OutputPosix, CopyThatFailsLeavesNoTemporaryFile)
{
    TempDir dir;
    fs::create_directory(dir.path() / "t");
    write_file(dir.path() / "t" / "1.in", std::string(2048, 'x'));
    write_file(dir.path() / "t" / "1.ans", "small");
    const ToolRun run = run_tool(dir.path(), "", {"-o", "up", "t"}, [] {
        const rlimit one_block{1024, 1024};
        (void)setrlimit(RLIMIT_FSIZE, &one_block);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("copy t/1.in up/.1.in: " + std::string(std::strerror(EFBIG))) +
                           line("up is not whole: .info not written; once the cause is gone, the "
                                "same command makes it whole"));
    for (const auto &[name, contents] : snapshot(dir.path() / "up"))
        EXPECT_FALSE(name.starts_with(".caseconv-copy")) << name;
    EXPECT_EQ(snapshot(dir.path() / "up").count(".1.out"), 1U);
    EXPECT_EQ(snapshot(dir.path() / "up").count(".info"), 0U);
    const ToolRun again = run_tool(dir.path(), "", {"-o", "up", "t"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(snapshot(dir.path() / "up").count(".info"), 1U);
}

// The package on a tmpfs and OUT on the file system of the temporary folder: the kernel's copy
// between the two refuses (EXDEV), and the bytes are copied instead.
TEST(OutputPosix, CopyFromAnotherFileSystem)
{
    TempDir dir;
    fs::create_directory(dir.path() / "t");
    const SmallTmpfs tmpfs(dir.path() / "t", "size=1m");
    if (!tmpfs.error.empty()) {
        if (under_ci() && geteuid() == 0)
            FAIL() << tmpfs.error;
        GTEST_SKIP() << tmpfs.error;
    }
    make_cases(dir.path() / "t", 2);
    const ToolRun run = run_tool(dir.path(), "", {"-o", "up", "t"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    Snapshot expected = converted(2, "2");
    expected[".caseconv-names"] = read_file(dir.path() / "up" / ".caseconv-names");
    EXPECT_EQ(snapshot(dir.path() / "up"), expected);
}

// A zip OUT on a read-only file system: the dry run says what the run says, with its status.
TEST(OutputPosix, DryRunOfAZipOnAReadOnlyFileSystemSaysWhatTheRunSays)
{
    TempDir dir;
    const SmallTmpfs tmpfs(dir.path(), "size=1m");
    if (!tmpfs.error.empty()) {
        if (under_ci() && geteuid() == 0)
            FAIL() << tmpfs.error;
        GTEST_SKIP() << tmpfs.error;
    }
    fs::create_directory(dir.path() / "t");
    make_cases(dir.path() / "t", 2);
    ASSERT_EQ(mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    const ToolRun dry = run_tool(dir.path(), "", {"-n", "-o", "up.zip", "t"});
    const ToolRun run = run_tool(dir.path(), "", {"-o", "up.zip", "t"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, line("cannot write up.zip: " + std::string(std::strerror(EROFS)) +
                            ": nothing written"));
    EXPECT_EQ(dry.status, run.status);
    EXPECT_EQ(dry.err, run.err);
}

} // namespace
