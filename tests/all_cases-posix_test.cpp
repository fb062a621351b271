// --all where only POSIX can make the folder: links, names with a tab, a run cut before any
// one of its system calls.
#include "cut_run-posix.h"
#include "folder-posix.h"
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "# caseconv names: number, input, answer\n";

// The sample's files are links into samples/, as packages keep them: renamed, they are still
// links to the same place.
TEST(AllPosix, LinksStayLinks)
{
    TempDir dir;
    const fs::path d = dir.path();
    fs::create_directory(d / "samples");
    write_file(d / "samples" / "1.in", "sample input");
    write_file(d / "samples" / "1.ans", "sample answer");
    fs::create_symlink("samples/1.in", d / "1.in");
    fs::create_symlink("samples/1.ans", d / "1.ans");
    write_file(d / "2.in", "input 2");
    write_file(d / "2.ans", "answer 2");
    const ToolRun run = run_tool(d, "", {"--all"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(snapshot(d), (Snapshot{{".1.in", "<link to samples/1.in>"},
                                     {".1.out", "<link to samples/1.ans>"},
                                     {".2.in", "input 2"},
                                     {".2.out", "answer 2"},
                                     {".caseconv-names",
                                      kHeader + "1\t1.in\t1.ans\n2\t2.in\t2.ans\n"},
                                     {".info", info("2")},
                                     {"samples", "<dir>"}}));
}

// Groups of a package reuse each other's cases through links: converting one group in place
// leaves the links of the others leading nowhere, and each is told before, or past ten, one
// line counts them. A link in the group itself is told once, as before; a link to a file that
// is not renamed, or in a folder of a dot, is not told.
TEST(AllPosix, LinksFromOtherGroupsAreToldOf)
{
    const std::string advice = "the link will lead nowhere; caseconv -o OUT copies the cases instead";
    // Ten links from other folders are told one by one, the eleventh makes one line of them.
    std::vector<std::string> ten;
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        ten.push_back("data/secret/group2/r" + n + ".ans: leads to data/secret/group1/0" + n +
                      ".ans, which becomes ." + n + ".out: " + advice);
        ten.push_back("data/secret/group2/r" + n + ".in: leads to data/secret/group1/0" + n +
                      ".in, which becomes ." + n + ".in: " + advice);
    }
    struct Row {
        int reused; // cases of group1 that group2 links to
        bool sample_link;
        std::vector<std::string> messages; // after the line of the link in group1 itself
    };
    const std::vector<Row> rows = {
        {1, true,
         {"data/sample/s.in: leads to data/secret/group1/02.in, which becomes .2.in: " + advice,
          "data/secret/group2/r1.ans: leads to data/secret/group1/01.ans, which becomes .1.out: " +
              advice,
          "data/secret/group2/r1.in: leads to data/secret/group1/01.in, which becomes .1.in: " +
              advice}},
        {5, false, ten},
        {5, true,
         {"11 links in data, the first data/sample/s.in: lead to cases renamed here: they will "
          "lead nowhere; caseconv -o OUT copies the cases instead"}},
    };
    for (const auto &[reused, sample_link, messages] : rows) {
        SCOPED_TRACE(reused);
        TempDir dir;
        const fs::path d = dir.path();
        const fs::path group1 = d / "data" / "secret" / "group1";
        fs::create_directories(group1);
        fs::create_directories(d / "data" / "secret" / "group2");
        fs::create_directories(d / "data" / "secret" / ".old");
        fs::create_directories(d / "data" / "sample");
        write_file(d / "problem.yaml", "name: x");
        make_cases(group1, 7);
        write_file(group1 / "notes.txt", "notes");
        fs::create_symlink("01.in", group1 / "01.in.download");
        for (int i = 1; i <= reused; ++i) {
            for (const char *ext : {".in", ".ans"}) {
                // Built up in place, which GCC 12 does not warn about falsely at -O3.
                std::string link = "r";
                link += std::to_string(i);
                link += ext;
                fs::create_symlink("../group1/" + padded_name(i, ext),
                                   d / "data" / "secret" / "group2" / link);
            }
        }
        fs::create_symlink("../group1/notes.txt", d / "data" / "secret" / "group2" / "notes.txt");
        fs::create_symlink("../group1/03.in", d / "data" / "secret" / ".old" / "3.in");
        if (sample_link)
            fs::create_symlink("../secret/group1/02.in", d / "data" / "sample" / "s.in");
        std::string expected = line("01.in.download: leads to 01.in, which becomes .1.in: " + advice);
        for (const std::string &m : messages)
            expected += line(m);
        const ToolRun dry = run_tool(d, "", {"--all", "-n", "data/secret/group1"});
        const ToolRun run = run_tool(d, "", {"--all", "data/secret/group1"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, expected);
        EXPECT_EQ(dry.err, expected);
        EXPECT_TRUE(fs::exists(group1 / ".7.out"));
    }
}

// A name the list cannot hold stays as it is, and is shown on one line.
// A link in the folder to a case file will lead nowhere once the file is renamed: it is told,
// with the way that keeps it, and the status is the run's.
TEST(AllPosix, LinkToACaseFileIsToldOf)
{
    TempDir dir;
    write_file(dir.path() / "1.in", "input");
    write_file(dir.path() / "1.ans", "answer");
    fs::create_symlink("1.in", dir.path() / "1.in.download");
    fs::create_symlink("nowhere", dir.path() / "dangling");
    for (const char *mode : {"-n", "-v"}) {
        SCOPED_TRACE(mode);
        const ToolRun run = run_tool(dir.path(), "", {"--all", mode});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, line("1.in.download: leads to 1.in, which becomes .1.in: the link will "
                                "lead nowhere; caseconv -o OUT copies the cases instead"));
    }
    EXPECT_EQ(snapshot(dir.path()).at("1.in.download"), "<link to 1.in>");
}

TEST(AllPosix, NameTheListCannotHoldIsLeftAlone)
{
    const std::pair<std::string, std::string> names[] = {
        {"a\tb", "a?b"}, {"a\rb", "a?b"}, {"a\nb", "a?b"}, {"t\tc\rl\nx", "t?c?l?x"}};
    for (const auto &[name, shown] : names) {
        SCOPED_TRACE(shown);
        TempDir dir;
        write_file(dir.path() / (name + ".in"), "odd");
        write_file(dir.path() / (name + ".ans"), "odd");
        write_file(dir.path() / "c.in", "c");
        write_file(dir.path() / "c.ans", "c");
        const ToolRun run = run_tool(dir.path(), "", {"--all"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  line(shown + ".ans: name holds a tab or a line break: left as it is") +
                      line(shown + ".in: name holds a tab or a line break: left as it is"));
        const Snapshot after = snapshot(dir.path());
        EXPECT_EQ(after.count(name + ".in") + after.count(name + ".ans"), 2U);
        EXPECT_EQ(after.at(".caseconv-names"), kHeader + "1\tc.in\tc.ans\n");
    }
}

// A names file that cannot be written (here past a file-size limit) leaves the new cases as
// they are, after the listed ones were finished: a failure, not a refusal, and no temporary
// file left behind.
TEST(AllPosix, NamesFileThatCannotBeWrittenFailsTheRun)
{
    TempDir dir;
    write_file(dir.path() / "a.in", "a");
    write_file(dir.path() / "a.ans", "a");
    write_file(dir.path() / "b.in", "b");
    write_file(dir.path() / "b.ans", "b");
    const std::string names = kHeader + "1\ta.in\ta.ans\n";
    write_file(dir.path() / ".caseconv-names", names);
    const ToolRun run = run_tool_under_file_size_limit(dir.path(), "", {"--all"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .caseconv-names: " + std::string(std::strerror(EFBIG)) +
                        ": cases left as they are"));
    EXPECT_EQ(snapshot(dir.path()), (Snapshot{{".1.in", "a"},
                                              {".1.out", "a"},
                                              {"b.in", "b"},
                                              {"b.ans", "b"},
                                              {".caseconv-names", names}}));
}

// Some file systems list names without their kinds: the cases are still told from the rest.
TEST(AllPosix, ListingWithoutKindsIsLookedAt)
{
    TempDir dir;
    const fs::path d = dir.path();
    write_file(d / "file", "x");
    fs::create_symlink("nowhere", d / "link");
    fs::create_directory(d / "folder");
    ASSERT_EQ(mkfifo((d / "fifo").c_str(), 0644), 0);
    const int fd = open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::pair<const char *, EntryKind> kinds[] = {{"file", EntryKind::file},
                                                        {"link", EntryKind::link},
                                                        {"folder", EntryKind::folder},
                                                        {"fifo", EntryKind::other},
                                                        {"gone", EntryKind::other}};
    for (const auto &[name, kind] : kinds)
        EXPECT_EQ(entry_kind(fd, name, DT_UNKNOWN), kind) << name;
    close(fd);
}

// A names file found in an archive is never followed, never waited on.
TEST(AllPosix, NamesFileThatIsALinkOrAFifoStopsTheRun)
{
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        TempDir dir;
        write_file(dir.path() / "x.in", "x");
        write_file(dir.path() / "x.ans", "x");
        write_file(dir.path() / "elsewhere", kHeader + "1\tx.in\tx.ans\n");
        if (fifo)
            ASSERT_EQ(mkfifo((dir.path() / ".caseconv-names").c_str(), 0644), 0);
        else
            fs::create_symlink("elsewhere", dir.path() / ".caseconv-names");
        const Snapshot before = snapshot(dir.path());
        const ToolRun run = run_tool(dir.path(), "", {"--all"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, line(std::string("cannot read .caseconv-names: ") +
                                (fifo ? "not a regular file" : std::strerror(ELOOP)) +
                                ": nothing renamed"));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// Cut before each step in turn, a second run ends with the folder an uncut run leaves.
TEST(AllPosix, RunCutAnywhereIsFinishedWithTheSameNumbers)
{
    if (std::getenv("QEMU_AARCH64") != nullptr)
        GTEST_SKIP() << "the user-mode emulator cannot be traced";
    const auto make = [](const fs::path &d) {
        write_file(d / ".1.in", "converted before");
        write_file(d / ".1.out", "converted before");
        for (const char *name : {"b-2", "b-10", "a"}) {
            write_file(d / (std::string(name) + ".in"), std::string("in ") + name);
            write_file(d / (std::string(name) + ".ans"), std::string("ans ") + name);
        }
    };
    TempDir whole;
    make(whole.path());
    ASSERT_EQ(run_tool(whole.path(), "", {"--all"}).status, 0);
    const Snapshot expected = snapshot(whole.path());

    int cut = 0;
    for (int step = 1; step < 200; ++step) {
        SCOPED_TRACE("cut before step " + std::to_string(step));
        TempDir dir;
        make(dir.path());
        ToolRun first;
        if (!run_cut_before(dir.path(), {"--all"}, step, first)) {
            EXPECT_EQ(first.status, 0);
            break;
        }
        ++cut;
        const ToolRun second = run_tool(dir.path(), "", {"--all"});
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.err, "");
        ASSERT_EQ(snapshot(dir.path()), expected);
    }
    EXPECT_GT(cut, 8) << "the run was never cut among its renames";
}

} // namespace
