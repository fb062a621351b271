// Signals and resource limits that only a POSIX system can deliver.
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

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

// Each rename is atomic, so a run stopped anywhere leaves every file under one of its two
// names, and running again with the same count finishes the job.
TEST_P(Interrupted, RunAgainFinishesWithNothingLost)
{
    constexpr int kCases = 20000;
    const Interruption &c = GetParam();
    TempDir dir;
    make_cases(dir.path(), kCases);

    const fs::path mark = dir.path() / dotted_name(c.at_case, ".in");
    ToolRun first = run_tool(dir.path(), std::to_string(kCases), {}, [&](int pid) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(mark) && std::chrono::steady_clock::now() < deadline) {
        }
        kill(pid, c.signal);
    });
    ASSERT_EQ(first.signal, c.signal) << "the run ended before it could be interrupted";
    EXPECT_FALSE(fs::exists(dir.path() / ".info"));

    ToolRun second = run_tool(dir.path(), std::to_string(kCases));
    EXPECT_EQ(second.status, 0);
    // The only failures are the renames the first run had already done.
    std::istringstream lines(second.err);
    std::string message;
    const std::string missing = ": " + std::string(std::strerror(ENOENT));
    int failures = 0;
    while (std::getline(lines, message)) {
        ++failures;
        ASSERT_EQ(message.substr(message.size() - missing.size()), missing) << message;
    }
    EXPECT_GE(failures, 2 * c.at_case - 1);
    EXPECT_EQ(snapshot(dir.path()), converted(kCases, std::to_string(kCases)));
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Values(Interruption{SIGKILL, 100}, Interruption{SIGKILL, 8000},
                                           Interruption{SIGKILL, 18000}, Interruption{SIGINT, 5000},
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
