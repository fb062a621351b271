// Paths as the user typed them, as messages and the names file show them.
#include "folder.h"
#include "process.h"

#include <gtest/gtest.h>

#include <cstdio>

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

// Where a refresh finds each case's source: the paths of two runs started in two folders.
TEST(Paths, LexicalTakesEachDotDotWithThePartBefore)
{
    const std::string s = kFolderSeparator;
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"../data/sample/../sample/1.in", ".." + s + "data" + s + "sample" + s + "1.in"},
        {"./a/./b", "a" + s + "b"},
        {"a/..", ""},
        {"../../x", ".." + s + ".." + s + "x"},
        {"/srv/../t", "/t"},
        // Paths that are as they come out, and those that only look it.
        {".." + s + "a" + s + "b.in", ".." + s + "a" + s + "b.in"},
        {"a" + s + s + "b", "a" + s + "b"},
        {"a" + s + "b" + s, "a" + s + "b"},
        {"a" + s + ".." + s + "b", "b"},
        {"a" + s + "." + s + "b", "a" + s + "b"},
        {"a/b", "a" + s + "b"},
        {"", ""},
    };
    for (const auto &[path, lexical] : rows)
        EXPECT_EQ(lexical_path(path), lexical) << path;
}

// From the upload to the folders it was made of, as the names file keeps them.
TEST(Paths, RelativeLeadsFromOneFolderToAnother)
{
    const std::string s = kFolderSeparator;
#ifdef _WIN32
    EXPECT_EQ(relative_path("C:\\p\\upload", "C:\\p\\data\\sample"), "..\\data\\sample");
    EXPECT_EQ(relative_path("C:\\p\\upload", "D:\\data"), "D:\\data");
    EXPECT_EQ(relative_path("C:\\p", "C:\\p"), ".");
#else
    EXPECT_EQ(relative_path("/p/upload", "/p/data/sample"), "../data/sample");
    EXPECT_EQ(relative_path("/home/ann/up", "/srv/pkg"), "../../../srv/pkg");
    EXPECT_EQ(relative_path("/p", "/p"), ".");
    EXPECT_EQ(relative_path("/p/upload", "/p"), "..");
#endif
}

// A command a message offers must run as it reads when pasted into the user's shell.
TEST(Paths, TypedAsTheShellTakesThem)
{
#ifdef _WIN32
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"up-nf", "up-nf"},
        {"guess-array-1$linux.zip", "guess-array-1$linux.zip"},
        {"2.search kth integer.zip", "\"2.search kth integer.zip\""},
        {"a&b", "\"a&b\""},
        {"100%", "\"100%\""},
        {"it's", "\"it's\""},
        {"", "\"\""},
    };
#else
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"up-nf", "up-nf"},
        {"data/secret", "data/secret"},
        {"задача", "задача"},
        {"guess-array-1$linux.zip", "'guess-array-1$linux.zip'"},
        {"2.search kth integer.zip", "'2.search kth integer.zip'"},
        {"it's", "'it'\\''s'"},
        {"*", "'*'"},
        {"~up", "'~up'"},
        {"a\\b", "'a\\b'"},
        {"", "''"},
    };
#endif
    for (const auto &[word, typed] : rows)
        EXPECT_EQ(typed_word(word), typed) << word;
#ifndef _WIN32
    // The shell itself reads each back as the word it was.
    for (const auto &[word, typed] : rows) {
        FILE *shell = popen(("printf %s " + typed).c_str(), "r");
        ASSERT_NE(shell, nullptr);
        std::string read;
        for (int c = 0; (c = std::fgetc(shell)) != EOF;)
            read += static_cast<char>(c);
        EXPECT_EQ(pclose(shell), 0);
        EXPECT_EQ(read, word) << typed;
    }
#endif
}

} // namespace
