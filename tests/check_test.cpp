/*
 * Tests --check by making an upload with -o, running the check against the same package, and
 * comparing its messages, output and status with exact text. Most of the cases are rows of one
 * table: a row changes the upload or the package between the two runs, and a single test body
 * drives them all and also compares the tree before and after the check. Two separate tests cover
 * the remarks that leave the status at 0 and packages given as one archive. The expected numbers
 * and sizes follow from the small files written here, so changing those files means changing the
 * messages too.
 */
#include "test_support.h"
#include "tool_process.h"
#include "zip_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every entry below `dir`, with its contents and its modification time: a check that wrote,
// renamed or touched anything changes it.
std::map<std::string, std::string> timed_tree(const fs::path &dir)
{
    std::map<std::string, std::string> tree;
    for (const auto &e : fs::recursive_directory_iterator(dir)) {
        // Keys are relative to `dir`, so `dir` itself has no entry; the folders below it do, and
        // their times move when a file in them is added or removed.
        const std::string name = utf8_name(fs::relative(e.path(), dir));
        const auto time = fs::last_write_time(e.path()).time_since_epoch().count();
        tree[name] = (e.is_directory() ? std::string("<dir>") : read_file(e.path())) + " @" +
                     std::to_string(time);
    }
    return tree;
}

// A Kattis package of three cases, in p: sample/1, secret/a, secret/b.
void make_package(const fs::path &dir)
{
    // The cases are numbered in this order: sample/1 is case 1, secret/a case 2 and secret/b case
    // 3. The sizes are 4 + 2, 6 + 3 and 8 + 4 bytes, which make the 27 bytes and the biggest file
    // of 8 that the clean rows expect.
    fs::create_directories(dir / "p" / "data" / "sample");
    fs::create_directories(dir / "p" / "data" / "secret");
    write_file(dir / "p" / "problem.yaml", "name: x\n");
    write_file(dir / "p" / "data" / "sample" / "1.in", "1 2\n");
    write_file(dir / "p" / "data" / "sample" / "1.ans", "3\n");
    write_file(dir / "p" / "data" / "secret" / "a.in", "10 20\n");
    write_file(dir / "p" / "data" / "secret" / "a.ans", "30\n");
    write_file(dir / "p" / "data" / "secret" / "b.in", "100 200\n");
    write_file(dir / "p" / "data" / "secret" / "b.ans", "300\n");
}

// The path of a package file as the tool's messages show it: source("data/secret/b.in") gives
// p/data/secret/b.in, with each slash turned into the platform's separator. Only the first
// character of kSep is used for that.
std::string source(const std::string &path)
{
    std::string shown = "p" + kSep + path;
    for (char &c : shown)
        if (c == '/')
            c = kSep[0];
    return shown;
}

// Writes `text` over `file` with its modification time put back: what the quick check misses.
void rewrite_keeping_time(const fs::path &file, const std::string &text)
{
    // The time has to be read before the write, which moves it. The size is not looked after here:
    // a caller that wants it kept passes text as long as the old, as "31\n" is for "30\n".
    const auto time = fs::last_write_time(file);
    write_file(file, text);
    fs::last_write_time(file, time);
}

// One row of the table: how to spoil a good upload, and what the check must then tell.
struct Check {
    const char *name;
    std::string out;                         // OUT, made by -o before the change
    std::function<void(const fs::path &)> change; // after OUT is made
    // In the rows below, 0 is an upload that matches, 1 one that differs or is not there, and 2 an
    // OUT that cannot be read.
    int status;
    std::vector<std::string> messages; // what: reason, a line each
};

// Gives gtest a row's name to show as the parameter; a struct it has no printer for is shown as
// raw bytes.
std::string PrintToString(const Check &c) { return c.name; }

class Checks : public ::testing::TestWithParam<Check> {};

TEST_P(Checks, TellEachDifferenceAndWriteNothing)
{
    const Check &row = GetParam();
    TempDir dir;
    make_package(dir.path());
    const ToolRun made = run_tool(dir.path(), "", {"-o", row.out, "p"});
    ASSERT_EQ(made.status, 0) << made.err;
    // Rows that put a modification time back, and the comparison of times at the end, mean nothing
    // where set times are not kept.
    if (!keeps_set_times(dir.path()))
        GTEST_SKIP() << "this file system does not keep the times a program sets";
    row.change(dir.path());
    // Taken after the row's change, so that only what the check itself does can make the two trees
    // differ.
    const auto before = timed_tree(dir.path());
    const ToolRun run = run_tool(dir.path(), "", {"--check", "-o", row.out, "p"});
    std::string expected;
    for (const std::string &m : row.messages)
        expected += line(m);
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(run.status, row.status);
    if (row.status == 0) {
        // A clean check sums up on standard output, naming the biggest file both as uploaded and
        // by its source; with any other status standard output stays empty.
        EXPECT_EQ(run.out, row.out + ": the upload, 3 cases, 27 bytes; the biggest file " +
                               row.out + kSep + ".3.in (" + source("data/secret/b.in") +
                               "), 8 bytes" + kEol);
    } else {
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(timed_tree(dir.path()), before);
}

// These two stand above kChecks because its rows use them while it is being initialised, and
// objects in one file are initialised in the order they are defined.
const std::string kUp = "up" + kSep;
const std::string kZip = "up.zip" + kSep;

// Bytes are counted from 1: "31\n" against "30\n" differs from byte 2, and "30 " against "30\n"
// from byte 3. SameSizeAndTimeInZip changes the package and not the zip, so the answer's lost
// newline is told as well. DamagedZip cuts 30 bytes, more than the 22 of the end record that
// closes a zip without a comment.
const Check kChecks[] = {
    {"CleanFolder", "up", [](const fs::path &) {}, 0, {}},
    {"CleanZip", "up.zip", [](const fs::path &) {}, 0, {}},
    {"SameSizeAndTimeInFolder", "up",
     [](const fs::path &d) { rewrite_keeping_time(d / "up" / ".2.out", "31\n"); }, 1,
     {kUp + ".2.out: differs from " + source("data/secret/a.ans") + " from byte 2"}},
    {"SameSizeAndTimeInZip", "up.zip",
     [](const fs::path &d) { rewrite_keeping_time(d / "p" / "data" / "secret" / "a.ans", "30 "); },
     1,
     {kZip + ".2.out: differs from " + source("data/secret/a.ans") + " from byte 3",
      kZip + ".2.out (" + source("data/secret/a.ans") + "): no newline at the end"}},
    {"Missing", "up", [](const fs::path &d) { fs::remove(d / "up" / ".1.out"); }, 1,
     {kUp + ".1.out: missing: -o copies " + source("data/sample/1.ans") + " there"}},
    {"Added", "up",
     [](const fs::path &d) {
         write_file(d / "up" / "notes.txt", "x");
         // Named like a case's input, but the package has only three cases. It is written second
         // and told first, as the messages do not follow the order of writing.
         write_file(d / "up" / ".4.in", "x");
     },
     1,
     {kUp + ".4.in: not a file of this upload: -o would not write it",
      kUp + "notes.txt: not a file of this upload: -o would not write it"}},
    {"AnotherCaseInItsPlace", "up",
     [](const fs::path &d) {
         // Kept aside because the next line overwrites .2.in; the two inputs then stand in each
         // other's places while the answers stay put.
         const std::string second = read_file(d / "up" / ".2.in");
         write_file(d / "up" / ".2.in", read_file(d / "up" / ".3.in"));
         write_file(d / "up" / ".3.in", second);
     },
     1,
     {kUp + ".2.in: holds case 3's input " + source("data/secret/b.in") + ", not " +
          source("data/secret/a.in"),
      kUp + ".3.in: holds case 2's input " + source("data/secret/a.in") + ", not " +
          source("data/secret/b.in")}},
    // Every file differs: each is still found as the case's file it holds.
    {"EveryFileAnotherCases", "up",
     [](const fs::path &d) {
         // Moves the contents round by one place, inputs and answers alike: .1 gets case 2's, .2
         // gets case 3's and .3 gets case 1's, saved in `first` before it is overwritten.
         for (const char *ext : {".in", ".out"}) {
             const auto file = [&](const char *n) { return d / "up" / (std::string(n) + ext); };
             const std::string first = read_file(file(".1"));
             write_file(file(".1"), read_file(file(".2")));
             write_file(file(".2"), read_file(file(".3")));
             write_file(file(".3"), first);
         }
     },
     1,
     {kUp + ".1.in: holds case 2's input " + source("data/secret/a.in") + ", not " +
          source("data/sample/1.in"),
      kUp + ".1.out: holds case 2's answer " + source("data/secret/a.ans") + ", not " +
          source("data/sample/1.ans"),
      kUp + ".2.in: holds case 3's input " + source("data/secret/b.in") + ", not " +
          source("data/secret/a.in"),
      kUp + ".2.out: holds case 3's answer " + source("data/secret/b.ans") + ", not " +
          source("data/secret/a.ans"),
      kUp + ".3.in: holds case 1's input " + source("data/sample/1.in") + ", not " +
          source("data/secret/b.in"),
      kUp + ".3.out: holds case 1's answer " + source("data/sample/1.ans") + ", not " +
          source("data/secret/b.ans")}},
    {"WrongInfo", "up", [](const fs::path &d) { write_file(d / "up" / ".info", "4\n1000\n"); }, 1,
     {kUp + ".info: not what -o writes for 3 cases"}},
    {"NoInfo", "up", [](const fs::path &d) { fs::remove(d / "up" / ".info"); }, 1,
     {kUp + ".info: missing: -o writes it last, once every case is copied"}},
    {"NamesFileListsOtherFiles", "up",
     [](const fs::path &d) {
         std::string names = read_file(d / "up" / ".caseconv-names");
         // Only case 2's line has "a.in". Should the text not be found, replace throws, so the row
         // cannot pass with the names file unchanged.
         names.replace(names.find("a.in"), 4, "z.in");
         write_file(d / "up" / ".caseconv-names", names);
     },
     1,
     {kUp + ".caseconv-names: lists other files for 1 case, the first case 2: -o lists the "
            "files it copies"}},
    {"NamesFileListsACasePastTheCount", "up",
     [](const fs::path &d) {
         std::string names = read_file(d / "up" / ".caseconv-names");
         // The added line has the form of the others, a number, an input and an answer with tabs
         // between, but its number is one past the three cases.
         write_file(d / "up" / ".caseconv-names", names + "4\t../p/x.in\t../p/x.ans\n");
     },
     1,
     {kUp + ".caseconv-names: lists other files for 1 case, the first case 4: -o lists the "
            "files it copies"}},
    {"NotThere", "up", [](const fs::path &d) { fs::remove_all(d / "up"); }, 1,
     {"up: not there: caseconv -o up p makes it"}},
    {"DamagedZip", "up.zip",
     [](const fs::path &d) { fs::resize_file(d / "up.zip", fs::file_size(d / "up.zip") - 30); },
     2, {"cannot read up.zip: not a zip file, or a damaged one"}},
    {"FolderInACasesPlace", "up",
     [](const fs::path &d) {
         // The file goes first, since a folder cannot be made under a name that is taken. A folder
         // in one case's place is a difference, status 1; the next row, where OUT itself is the
         // wrong kind, gives 2.
         fs::remove(d / "up" / ".2.in");
         fs::create_directory(d / "up" / ".2.in");
     },
     1, {kUp + ".2.in: not a regular file"}},
    {"OutIsAFile", "up",
     [](const fs::path &d) {
         fs::remove_all(d / "up");
         write_file(d / "up", "x");
     },
     2, {"cannot read up: not a folder"}},
    // Stored, so that a byte of its data can be changed: the entry fails its CRC.
    {"EntryFailsItsCrc", "up.zip",
     [](const fs::path &d) {
         std::vector<TestEntry> entries;
         for (auto &[name, bytes] : read_zip(d / "up.zip"))
             entries.push_back({name, bytes, 0, true});
         write_test_zip(d / "up.zip", entries);
         std::string bytes = read_file(d / "up.zip");
         // Turns "10 20" into "90 20". The length stays the same, so the zip's offsets still hold
         // and only the recorded CRC no longer fits.
         bytes[bytes.find("10 20")] = '9';
         write_file(d / "up.zip", bytes);
     },
     2, {"cannot read " + kZip + ".2.in: damaged: its data fails its CRC check"}},
    // .2.in's directory entry leads to .1.in's data: a zip that would give the same bytes
    // many times over is read once.
    {"EntriesShareTheirData", "up.zip",
     [](const fs::path &d) {
         std::vector<RawEntry> entries;
         for (auto &[name, bytes] : read_zip(d / "up.zip"))
             entries.push_back({name, bytes});
         // Entry 0 is .1.in and entry 2 is .2.in. The bytes are copied along with the position, so
         // that the shared data is what the check tells of and not contents that fail to match.
         entries[2].at = 0;
         entries[2].bytes = entries[0].bytes;
         write_raw_zip(d / "up.zip", entries);
     },
     2, {"cannot read " + kZip + ".2.in: damaged: its data overlaps another entry's"}},
    {"ZipHoldsANameTwice", "up.zip",
     [](const fs::path &d) {
         auto entries = read_zip(d / "up.zip");
         std::vector<TestEntry> twice;
         for (auto &[name, bytes] : entries)
             twice.push_back({name, bytes});
         // The second .3.in has other contents, yet no difference is told: the repeated name makes
         // the whole zip unreadable, status 2.
         twice.push_back({".3.in", "x"});
         write_test_zip(d / "up.zip", twice);
     },
     2, {"cannot read up.zip: the zip holds .3.in twice"}},
};

// Each row's name ends its test's name, so names must be unique and hold only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Kinds, Checks, ::testing::ValuesIn(kChecks),
                         [](const auto &info) { return std::string(info.param.name); });

// What a judge may read otherwise, a line per kind, the first three files named: none of it
// changes the status, and -v lists each file checked.
TEST(Check, TellsWhatAJudgeMayReadOtherwise)
{
    TempDir dir;
    // Four files end their lines in CR LF: 1.in, 4.ans, 5.in and 5.ans, the last told only as "1
    // more". 2.in mixes endings and is told apart from them. In 3.in, E9 would begin a longer
    // UTF-8 sequence, but a newline follows. The empty 3.ans is told as empty, not as lacking a
    // newline.
    const std::pair<const char *, std::string> files[] = {
        {"1.in", "a\r\nb\r\n"}, {"1.ans", "x\n"},
        {"2.in", "a\r\nb\n"}, {"2.ans", "\xEF\xBB\xBFy\n"},
        {"3.in", "caf\xE9\n"}, {"3.ans", ""},
        {"4.in", "5"}, {"4.ans", "z\r\n"},
        {"5.in", "p\r\n"}, {"5.ans", "q\r\n"},
    };
    fs::create_directories(dir.path() / "k");
    for (const auto &[name, text] : files)
        write_file(dir.path() / "k" / name, text);
    ASSERT_EQ(run_tool(dir.path(), "", {"-o", "up", "k"}).status, 0);
    const ToolRun run = run_tool(dir.path(), "", {"--check", "-v", "-o", "up", "k"});
    // Names a file in both places: at(4, false) is up/.4.out (k/4.ans), as an answer changes its
    // extension on the way.
    const auto at = [](int n, bool input) {
        const std::string k = std::to_string(n);
        return kUp + "." + k + (input ? ".in" : ".out") + " (k" + kSep + k +
               (input ? ".in" : ".ans") + ")";
    };
    EXPECT_EQ(run.err, line("4 files, " + at(1, true) + ", " + at(4, false) + ", " + at(5, true) +
                            " and 1 more: lines end in CR LF") +
                           line(at(2, true) + ": lines end in more than one way (CR LF, LF, CR)") +
                           line(at(2, false) + ": starts with a UTF-8 byte-order mark") +
                           line(at(3, true) + ": holds bytes that are not UTF-8") +
                           line(at(3, false) + ": empty") +
                           line(at(4, true) + ": no newline at the end"));
    std::string listed;
    // -v lists each case's input before its answer, in case order. The ten files come to 33 bytes,
    // and 1.in is the biggest with 6.
    for (int n = 1; n <= 5; ++n)
        for (const bool input : {true, false})
            listed += "check k" + kSep + std::to_string(n) + (input ? ".in " : ".ans ") + kUp + "." +
                      std::to_string(n) + (input ? ".in" : ".out") + kEol;
    EXPECT_EQ(run.out, listed + "up: the upload, 5 cases, 33 bytes; the biggest file " + at(1, true) +
                           ", 6 bytes" + kEol);
    EXPECT_EQ(run.status, 0);
}

// A package read from a zip: its entries are read by one reader alone, however many parts the
// cases make; every one is found the same.
// An archive given as FOLDER, a zip or an FPS file, is read by one reader, never by many at
// once.
TEST(Check, ReadsAnArchiveGivenAsTheFolderWhole)
{
    TempDir dir;
    std::vector<TestEntry> entries;
    std::string fps = "<fps><item>";
    // Input i is the letter i repeated i times, so no two cases have the same input and a mix-up
    // between them would show.
    for (int i = 1; i <= 300; ++i) {
        entries.push_back({"t/" + std::to_string(i) + ".in", std::string(static_cast<std::size_t>(i), 'i') + "\n"});
        entries.push_back({"t/" + std::to_string(i) + ".ans", std::to_string(i) + "\n"});
        fps += "<test_input>" + std::string(static_cast<std::size_t>(i), 'i') + "\n</test_input>";
    }
    // The answers follow only after all 300 inputs, so nothing but their order ties an answer to
    // its input.
    for (int i = 1; i <= 300; ++i)
        fps += "<test_output>" + std::to_string(i) + "\n</test_output>";
    write_test_zip(dir.path() / "pkg.zip", entries);
    write_file(dir.path() / "pkg.xml", fps + "</item></fps>");
    for (const std::string package : {"pkg.zip", "pkg.xml"})
        for (const std::string out : {"up", "up.zip"}) {
            SCOPED_TRACE(package + " into " + out);
            // Both packages use the same OUT names, so the first one's upload must be gone before
            // the second is made. On the first pass there is nothing to remove, which is no error.
            fs::remove_all(dir.path() / out);
            ASSERT_EQ(run_tool(dir.path(), "", {"-o", out, package}).status, 0);
            const ToolRun run = run_tool(dir.path(), "", {"--check", "-o", out, package});
            // Each file here is non-empty and ends in a plain newline, so not even a remark about
            // its text is due.
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.status, 0);
            EXPECT_NE(run.out.find(out + ": the upload, 300 cases, "), std::string::npos) << run.out;
        }
}

} // namespace
