// Signals and resource limits that only a POSIX system can deliver.
#include "interruption.h"
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Interruption {
    int signal;
    int at_case; // the signal is sent once this case's input file is renamed
};

void PrintTo(const Interruption &c, std::ostream *os)
{
    *os << strsignal(c.signal) << " after case " << c.at_case;
}

class Interrupted : public ::testing::TestWithParam<Interruption> {};

// The default action of both signals ends the tool between two renames or within one, and
// either way the next run finishes the job.
TEST_P(Interrupted, RunAgainFinishesWithNothingLost)
{
    const Interruption &c = GetParam();
    ToolRun first =
        interrupt_then_finish(20000, c.at_case, [&](ToolHandle pid) { kill(pid, c.signal); });
    EXPECT_EQ(first.signal, c.signal) << "the run ended before it could be interrupted";
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Values(Interruption{SIGINT, 5000},
                                           Interruption{SIGTERM, 12000}));

// A file-size limit makes writing ".info" fail with EFBIG after the renames are done.
TEST(InfoFaults, FileSizeLimitFailsTheRun)
{
    TempDir dir;
    make_cases(dir.path(), 2);
    // Standard error goes through a pipe, which the limit does not reach.
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    std::string err;
    ToolRun run = run_tool(
        dir.path(), "2",
        [&] {
            dup2(pipe_fds[1], 2);
            close(pipe_fds[0]);
            close(pipe_fds[1]);
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4, 4};
            setrlimit(RLIMIT_FSIZE, &limit);
        },
        [&](int) {
            close(pipe_fds[1]);
            char buf[256];
            ssize_t n;
            while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0)
                err.append(buf, static_cast<std::size_t>(n));
            close(pipe_fds[0]);
        });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(err, line("cannot write .info: " + std::string(std::strerror(EFBIG))));
    Snapshot after = snapshot(dir.path());
    after.erase(".info");
    Snapshot expected = converted(2, "2");
    expected.erase(".info");
    EXPECT_EQ(after, expected);
}

} // namespace
