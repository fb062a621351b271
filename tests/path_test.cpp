// Paths as the user typed them, as messages and the names file show them.
#include "folder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Paths, TidyLeavesOutWhatChangesNothing)
{
    const std::string s = kFolderSeparator;
    const std::vector<std::pair<std::string, std::string>> rows = {
        {".", ""},
        {"./", ""},
        {"./t", "t"},
        {"././t//", "t"},
        {"t/", "t"},
        {"data//secret/./g1/", "data" + s + "secret" + s + "g1"},
        {"../t", ".." + s + "t"},
        {"/", "/"},
        {"/srv/t/", "/srv" + s + "t"},
        {"//srv/t", "//srv" + s + "t"},
    };
    for (const auto &[typed, tidy] : rows)
        EXPECT_EQ(tidy_path(typed), tidy) << typed;
}

TEST(Paths, JoinAddsOneSeparator)
{
    const std::string s = kFolderSeparator;
    EXPECT_EQ(join_path("", "1.in"), "1.in");
    EXPECT_EQ(join_path("t", "1.in"), "t" + s + "1.in");
    EXPECT_EQ(join_path("t/", "1.in"), "t/1.in");
    EXPECT_EQ(join_path("/", "1.in"), "/1.in");
#ifdef _WIN32
    // A drive's current folder, which a separator would make its root.
    EXPECT_EQ(join_path("C:", "1.in"), "C:1.in");
#endif
}

} // namespace
