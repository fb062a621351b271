// Signals that only a POSIX system can deliver.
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

} // namespace
