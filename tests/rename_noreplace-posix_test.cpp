#include "command_interpreter.h"
#include "rename_noreplace-posix.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

class PosixRename : public ::testing::Test {
  protected:
    void SetUp() override
    {
        write_file("01.in", "source");
        write_file(".2.in", "existing target");
        write_file("02.in", "two");
    }

  private:
    InTempDir dir_;
};

TEST_F(PosixRename, ReasonsAreTheSystemsOwn)
{
    EXPECT_STREQ(run_command("ren 02.in .2.in"), std::strerror(EEXIST));
    EXPECT_STREQ(run_command("ren 05.in .5.in"), std::strerror(ENOENT));
}

// The fallback for file systems without RENAME_NOREPLACE must refuse to replace just the same.
TEST_F(PosixRename, LinkFallbackNeverReplaces)
{
    const Snapshot before = snapshot(".");
    EXPECT_EQ(link_then_unlink("02.in", ".2.in"), EEXIST);
    EXPECT_EQ(link_then_unlink("05.in", ".5.in"), ENOENT);
    EXPECT_EQ(snapshot("."), before);

    EXPECT_EQ(link_then_unlink("01.in", ".1.in"), 0);
    EXPECT_EQ(snapshot("."),
              (Snapshot{{".1.in", "source"}, {".2.in", "existing target"}, {"02.in", "two"}}));
}

} // namespace
