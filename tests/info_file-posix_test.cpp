// What ".info" is before the run, as archives and repositories hand it over: only a regular
// file in the folder is written; a link or a special file is left as it is and reported.
#include "small_tmpfs-posix.h"
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kOutside = "the user's own notes\n";
constexpr int kNoSeccomp = 125;

// A case folder `cases` inside a scratch folder, with a file beside it that a link can reach.
class InfoKind : public ::testing::Test {
  protected:
    void SetUp() override
    {
        fs::create_directory(cases_);
        make_cases(cases_, 2);
        write_file(outside_, kOutside);
    }

    TempDir top_;
    fs::path cases_ = top_.path() / "cases";
    fs::path outside_ = top_.path() / "notes.txt";
};

struct Kind {
    const char *name;
    std::function<void(const fs::path &cases)> make; // makes ".info" in `cases`
    int status;
    std::string reason; // the message's reason, or "" when the run succeeds
    std::function<void(const fs::path &top)> check; // what must hold afterwards, beside the cases
};

void PrintTo(const Kind &k, std::ostream *os)
{
    *os << k.name;
}

class InfoKinds : public InfoKind, public ::testing::WithParamInterface<Kind> {};

TEST_P(InfoKinds, OnlyARegularFileInTheFolderIsWritten)
{
    const Kind &k = GetParam();
    k.make(cases_);
    // A tool that blocks on a FIFO is ended by the alarm, and fails here, not the whole run.
    // The umask is the usual one, whatever the test runner's is.
    ToolRun run = run_tool(cases_, "2",
                           [] {
                               alarm(10);
                               umask(022);
                           },
                           {});
    EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
    EXPECT_EQ(run.status, k.status);
    EXPECT_EQ(run.err, k.reason.empty() ? "" : line("cannot write .info: " + k.reason));
    Snapshot expected = converted(2, "2");
    Snapshot after = snapshot(cases_);
    if (k.status != 0) {
        expected.erase(".info");
        after.erase(".info");
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(read_file(outside_), kOutside) << "a file outside the folder was written";
    if (k.check)
        k.check(top_.path());
}

const std::string kLinkReason = std::strerror(ELOOP);
const std::string kNotRegular = "not a regular file";

void expect_link(const fs::path &top, const std::string &target)
{
    EXPECT_EQ(fs::read_symlink(top / "cases" / ".info"), target);
}

INSTANTIATE_TEST_SUITE_P(
    WhatInfoIs, InfoKinds,
    ::testing::Values(
        Kind{"LinkToAFileOutside",
             [](const fs::path &c) { fs::create_symlink("../notes.txt", c / ".info"); }, 1,
             kLinkReason, [](const fs::path &top) { expect_link(top, "../notes.txt"); }},
        Kind{"DanglingLink",
             [](const fs::path &c) { fs::create_symlink("../created.txt", c / ".info"); }, 1,
             kLinkReason,
             [](const fs::path &top) {
                 expect_link(top, "../created.txt");
                 EXPECT_FALSE(fs::exists(fs::symlink_status(top / "created.txt")));
             }},
        Kind{"LinkToAFolder",
             [](const fs::path &c) { fs::create_directory_symlink("..", c / ".info"); }, 1,
             kLinkReason, [](const fs::path &top) { expect_link(top, ".."); }},
        Kind{"Fifo", [](const fs::path &c) { ASSERT_EQ(mkfifo((c / ".info").c_str(), 0644), 0); },
             1, kNotRegular,
             [](const fs::path &top) {
                 EXPECT_TRUE(fs::is_fifo(fs::symlink_status(top / "cases" / ".info")));
             }},
        // A judge running as another user must be able to read it.
        Kind{"Absent", [](const fs::path &) {}, 0, "",
             [](const fs::path &top) {
                 EXPECT_EQ(fs::status(top / "cases" / ".info").permissions(), fs::perms(0644));
             }},
        Kind{"RegularWithOldContent",
             [](const fs::path &c) {
                 write_file(c / ".info", "123456789\n1000\nleft over from an older tool\n");
             },
             0,
             "",
             {}},
        Kind{"RegularWithASecondName",
             [](const fs::path &c) {
                 write_file(c / ".info", "old summary, longer than the new one\n");
                 fs::create_hard_link(c / ".info", c.parent_path() / "summary");
                 fs::permissions(c / ".info", fs::perms(0640));
             },
             0, "",
             [](const fs::path &top) {
                 EXPECT_TRUE(fs::equivalent(top / "summary", top / "cases" / ".info"));
                 EXPECT_EQ(read_file(top / "summary"), ::info("2"));
                 EXPECT_EQ(fs::status(top / "summary").permissions(), fs::perms(0640));
             }}),
    [](const auto &row) { return std::string(row.param.name); });

// A FIFO that a program is reading opens without blocking; the check on the opened file still
// refuses it, and the reader gets nothing.
TEST_F(InfoKind, FifoWithAReaderGetsNothing)
{
    const fs::path fifo = cases_ / ".info";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ToolRun run = run_tool(cases_, "2");
    char byte = 0;
    const ssize_t got = read(reader, &byte, 1);
    close(reader);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .info: " + kNotRegular));
    EXPECT_LE(got, 0) << "the tool wrote into the FIFO";
}

// A .info that its user cannot write, as the owner of the folder and its files, without
// root's power to write anyway: the run fails with the system's reason, and the dry run
// foresees it, with the same line and status.
struct Unwritable {
    const char *name;
    std::function<void(const fs::path &cases)> make;
    std::string info_after; // "" for none
};

void PrintTo(const Unwritable &u, std::ostream *os)
{
    *os << u.name;
}

class InfoUnwritable : public InfoKind, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(InfoUnwritable, FailsAndIsForeseen)
{
    const Unwritable &u = GetParam();
    u.make(cases_);
    const bool as_root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (as_root) {
        // A user namespace that maps root alone has no other user to hand the folder to.
        if (chown(cases_.c_str(), kNobody, kNobody) != 0)
            GTEST_SKIP() << "cannot hand the folder to an unprivileged user: "
                         << std::strerror(errno);
        for (const fs::directory_entry &e : fs::directory_iterator(cases_)) {
            ASSERT_EQ(lchown(e.path().c_str(), kNobody, kNobody), 0);
        }
    }
    const auto as_the_user = [&] {
        if (as_root && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(126);
    };
    const std::string expected = line("cannot write .info: " + std::string(std::strerror(EACCES)));
    ToolRun dry = run_tool(cases_, "2", {"-n"}, as_the_user);
    ToolRun run = run_tool(cases_, "2", {}, as_the_user);
    fs::permissions(cases_, fs::perms(0755));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(dry.status, 1);
    EXPECT_EQ(dry.err, expected);
    EXPECT_EQ(fs::exists(cases_ / ".info") ? read_file(cases_ / ".info") : "", u.info_after);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InfoUnwritable,
    ::testing::Values(Unwritable{"ReadOnlyInfo",
                                 [](const fs::path &c) {
                                     write_file(c / ".info", "kept\n");
                                     fs::permissions(c / ".info", fs::perms(0444));
                                 },
                                 "kept\n"},
                      // Converted before, by a run whose .info did not get written.
                      Unwritable{"ReadOnlyFolder",
                                 [](const fs::path &c) {
                                     fs::remove_all(c);
                                     fs::create_directory(c);
                                     for (int i = 1; i <= 2; ++i) {
                                         write_file(c / dotted_name(i, ".in"), input_of(i));
                                         write_file(c / dotted_name(i, ".out"), answer_of(i));
                                     }
                                     fs::permissions(c, fs::perms(0555));
                                 },
                                 ""}),
    [](const auto &row) { return std::string(row.param.name); });

// An archive from a colleague, unpacked with tar, whose .info points out of the folder.
TEST_F(InfoKind, UnpackedArchiveWithALinkWritesNothingOutside)
{
    const fs::path packed = top_.path() / "packed";
    fs::create_directory(packed);
    make_cases(packed, 2);
    fs::create_symlink("../notes.txt", packed / ".info");
    const fs::path archive = top_.path() / "cases.tar";
    const std::string tar = "tar -cf '" + archive.string() + "' -C '" + packed.string() +
                            "' . && rm -rf '" + cases_.string() + "' && mkdir '" + cases_.string() +
                            "' && tar -xf '" + archive.string() + "' -C '" + cases_.string() + "'";
    ASSERT_EQ(std::system(tar.c_str()), 0) << tar;
    ASSERT_TRUE(fs::is_symlink(cases_ / ".info"));

    ToolRun run = run_tool(cases_, "2");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .info: " + kLinkReason));
    EXPECT_EQ(read_file(outside_), kOutside);
    EXPECT_TRUE(fs::exists(cases_ / ".2.out"));
}

// As a shell sets a limit (ulimit -f 0): SIGXFSZ at its default action, standard error
// through a pipe, which the limit does not reach.
TEST(InfoFaults, FileSizeLimitFailsTheRunWithItsReason)
{
    TempDir dir;
    make_cases(dir.path(), 2);
    const ToolRun run = run_tool_under_file_size_limit(dir.path(), "2", {});
    EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .info: " + std::string(std::strerror(EFBIG))));
    Snapshot expected = converted(2, "2");
    expected[".info"] = "";
    EXPECT_EQ(snapshot(dir.path()), expected);
}

// In the child: every close(1) answers EIO and closes nothing, as NFS reports a write-back
// that failed. Exits 125 where seccomp filters are refused.
void fail_closes_of_stdout()
{
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, STDOUT_FILENO, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(code)), code};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
        _exit(kNoSeccomp);
}

void stdout_on(const char *file)
{
    const int fd = open(file, O_WRONLY);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0)
        _exit(126);
    close(fd);
}

struct StartingStdout {
    const char *name;
    std::vector<std::string> args;
    std::function<void()> in_child;
    int status;
    std::string err;
    bool converts; // the folder ends converted, with .info written in full
};

void PrintTo(const StartingStdout &s, std::ostream *os)
{
    *os << s.name;
}

class StdoutAtStart : public ::testing::TestWithParam<StartingStdout> {};

// Standard output as the tool may find it: closed, unwritable, or one whose close fails.
// .info must still be written through it, and every failure told apart from success.
TEST_P(StdoutAtStart, EveryFailureIsReported)
{
    const StartingStdout &s = GetParam();
    TempDir dir;
    make_cases(dir.path(), 2);
    const Snapshot before = snapshot(dir.path());
    ToolRun run = run_tool(dir.path(), "2", s.args, s.in_child);
    if (run.status == kNoSeccomp) {
        // qemu's user-mode emulator refuses seccomp to its guest.
        if (under_ci() && std::getenv("QEMU_AARCH64") == nullptr)
            FAIL() << "seccomp filters are refused";
        GTEST_SKIP() << "seccomp filters are refused";
    }
    EXPECT_EQ(run.status, s.status);
    EXPECT_EQ(run.err, s.err);
    EXPECT_EQ(snapshot(dir.path()), s.converts ? converted(2, "2") : before);
}

const std::string kStdoutFull =
    line("cannot write to standard output: " + std::string(std::strerror(ENOSPC)));

INSTANTIATE_TEST_SUITE_P(
    Kinds, StdoutAtStart,
    ::testing::Values(
        StartingStdout{"Closed", {}, [] { close(STDOUT_FILENO); }, 0, "", true},
        StartingStdout{"FullDevice", {}, [] { stdout_on("/dev/full"); }, 0, "", true},
        StartingStdout{"CloseFails",
                       {},
                       fail_closes_of_stdout,
                       1,
                       line("cannot write .info: " + std::string(std::strerror(EIO))),
                       true},
        StartingStdout{
            "HelpOnAFullDevice", {"--help"}, [] { stdout_on("/dev/full"); }, 1, kStdoutFull, false},
        // A listing cut short must not pass for a whole one.
        StartingStdout{
            "DryRunOnAFullDevice", {"-n"}, [] { stdout_on("/dev/full"); }, 1, kStdoutFull, false},
        StartingStdout{"OutputDryRunOnAFullDevice",
                       {"-o", "up", "-n"},
                       [] { stdout_on("/dev/full"); },
                       1,
                       kStdoutFull,
                       false},
        StartingStdout{"VersionOnAFullDevice",
                       {"--version"},
                       [] { stdout_on("/dev/full"); },
                       1,
                       kStdoutFull,
                       false}),
    [](const auto &row) { return std::string(row.param.name); });

// A full disk: a tmpfs of a few pages, filled, in a mount namespace of this test process's
// own, which ends with the process whatever happens.
TEST(InfoFaults, FullDiskFailsTheRunWithItsReason)
{
    TempDir dir;
    const SmallTmpfs tmpfs(dir.path(), "size=64k");
    if (!tmpfs.error.empty()) {
        if (under_ci() && geteuid() == 0)
            FAIL() << tmpfs.error;
        GTEST_SKIP() << tmpfs.error;
    }
    make_cases(dir.path(), 1);
    const int filler = open((dir.path() / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(filler, 0);
    const std::string page(4096, 'x');
    while (write(filler, page.data(), page.size()) > 0) {
    }
    const int full = errno;
    close(filler);
    ASSERT_EQ(full, ENOSPC);

    ToolRun run = run_tool(dir.path(), "1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .info: " + std::string(std::strerror(ENOSPC))));
    EXPECT_TRUE(fs::exists(dir.path() / ".1.in"));
    EXPECT_TRUE(fs::exists(dir.path() / ".1.out"));
}

// -v's last line, about .info, goes out after .info has taken standard output over: its
// failure is reported as any other line's, in both runs. Run on a converted folder, where it is
// the only line.
TEST(InfoFaults, VerboseInfoLineOnAFullDeviceIsReported)
{
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "--all" : "by count");
        TempDir dir;
        make_cases(dir.path(), 2);
        std::vector<std::string> args;
        if (all)
            args.emplace_back("--all");
        ASSERT_EQ(run_tool(dir.path(), "2", args).status, 0);
        args.emplace_back("-v");
        const ToolRun run = run_tool(dir.path(), "2", args, [] { stdout_on("/dev/full"); });
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, kStdoutFull);
        EXPECT_EQ(read_file(dir.path() / ".info"), info("2"));
    }
}

} // namespace
