/*
 * Tests a rename that refuses to replace an existing file, in two ways. A scripted set of steps
 * returns chosen errno values and logs each call, so a table can check both the result and the
 * exact order of calls. The same function then runs on real files, once with the system's steps
 * and twice with the earlier steps forced to refuse, so that the fallbacks run even where the
 * system would not need them. The scripted part shares one global script, which must be set anew
 * before each case; the real part gets a fresh directory for each test.
 */
#include "command_interpreter.h"
#include "rename_noreplace-posix.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

TEST(PosixRename, ReasonsAreTheSystemsOwn)
{
    // Comes before the first write because the names below are relative.
    InTempDir dir;
    write_file("02.in", "two");
    write_file(".2.in", "existing target");
    EXPECT_STREQ(run_command("ren 02.in .2.in").reason, std::strerror(EEXIST));
    // Neither name exists here. With .5.in present, rename_noreplace_by would take the missing
    // source as already renamed and return 0.
    EXPECT_STREQ(run_command("ren 05.in .5.in").reason, std::strerror(ENOENT));
}

// Each step's answer, and the steps taken, in order.
struct Script {
    // Zero means the step succeeds, any other value is the errno it returns. The table rows fill
    // these fields by position, so a field added or moved here shifts the meaning of every row.
    int rename_noreplace = 0;
    int link = 0;
    int unlink_from = 0;
    int lstat_to = 0;
    int lstat_from = 0;
    int rename = 0;
    // The two comparisons answer yes or no, so they cannot report an errno.
    bool same_file = false;
    bool same_content = false;
    std::string taken;
};
// Global because the lambdas in kScripted capture nothing and have no other way to reach the
// current case.
Script script;

// Logs the name before handing back the answer, with one space between names: "renameat2" followed
// by "link" leaves "renameat2 link".
int step(const char *name, int answer)
{
    script.taken += script.taken.empty() ? name : std::string(" ") + name;
    return answer;
}

// The entries are matched to the members of RenameSteps by position, in the same order as in
// kNoNoreplace and kNoLink below.
const RenameSteps kScripted = {
    [](const char *, const char *) { return step("renameat2", script.rename_noreplace); },
    [](const char *, const char *) { return step("link", script.link); },
    [](const char *name) {
        // Taking the new name back always succeeds here; only removal of the source name can be
        // scripted to fail.
        return std::strcmp(name, "from") == 0 ? step("unlink(from)", script.unlink_from)
                                              : step("unlink(to)", 0);
    },
    [](const char *name) {
        // One answer per name for the whole case: if "to" is looked at twice, as in "checked
        // rename: missing", both looks return the same value.
        return std::strcmp(name, "to") == 0 ? step("lstat(to)", script.lstat_to)
                                            : step("lstat(from)", script.lstat_from);
    },
    [](const char *, const char *) { return step("rename", script.rename); },
    [](const char *, const char *) {
        // Called for the log alone; its return value is dropped and the answer comes from
        // same_file.
        step("same_file", 0);
        return script.same_file;
    },
    [](const char *, const char *) {
        step("same_content", 0);
        return script.same_content;
    },
};

struct OrderCase {
    const char *situation;
    Script answers;
    // Zero or the errno that rename_noreplace_by must return.
    int result;
    // Compared as a whole string, so an extra, missing or swapped step fails the case.
    const char *taken;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderCase.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.situation;
}

class FallbackOrder : public ::testing::TestWithParam<OrderCase> {};

// EINVAL, ENOSYS or ENOTSUP from renameat2 leads on to link, and EPERM, ENOTSUP or ENOSYS from
// link leads on to the checked rename; an error such as EACCES from renameat2 ends the attempt. In
// the row where unlink fails, renameat2 gives EINVAL, link gives 0, unlink(from) gives EBUSY,
// unlink(to) takes the new name back, and lstat(from) finds the source still there, so EBUSY is
// returned.
TEST_P(FallbackOrder, TakesTheFirstWayThatWorksAndReportsTheRealReason)
{
    // Overwrites the whole script, so neither answers nor log entries of the previous case remain.
    script = GetParam().answers;
    script.taken.clear();
    EXPECT_EQ(rename_noreplace_by(kScripted, "from", "to"), GetParam().result)
        << std::strerror(GetParam().result);
    EXPECT_EQ(script.taken, GetParam().taken);
}

// Fields: renameat2, link, unlink(from), lstat(to), lstat(from), rename, same file, same
// content.
INSTANTIATE_TEST_SUITE_P(
    Answers, FallbackOrder,
    ::testing::Values(
        OrderCase{"atomic rename", {0, 0, 0, 0, 0, 0, false, false, {}}, 0, "renameat2"},
        OrderCase{"atomic: missing",
                  {ENOENT, 0, 0, ENOENT, 0, 0, false, false, {}},
                  ENOENT,
                  "renameat2 lstat(to)"},
        OrderCase{"atomic: missing, renamed by an earlier run",
                  {ENOENT, 0, 0, 0, 0, 0, false, false, {}},
                  0,
                  "renameat2 lstat(to)"},
        OrderCase{"atomic: exists",
                  {EEXIST, 0, 0, 0, 0, 0, false, false, {}},
                  EEXIST,
                  "renameat2 same_file same_content"},
        OrderCase{"atomic: exists as the same file, source name removed",
                  {EEXIST, 0, 0, 0, 0, 0, true, false, {}},
                  0,
                  "renameat2 same_file unlink(from)"},
        OrderCase{"same file: removing the source name fails",
                  {EEXIST, 0, EACCES, 0, 0, 0, true, false, {}},
                  EACCES,
                  "renameat2 same_file unlink(from)"},
        OrderCase{"atomic: other",
                  {EACCES, 0, 0, 0, 0, 0, false, false, {}},
                  EACCES,
                  "renameat2 lstat(from)"},
        OrderCase{"atomic: read-only, renamed by an earlier run",
                  {EROFS, 0, 0, 0, ENOENT, 0, false, false, {}},
                  0,
                  "renameat2 lstat(from) lstat(to)"},
        OrderCase{"atomic: read-only, missing under both names",
                  {EROFS, 0, 0, ENOENT, ENOENT, 0, false, false, {}},
                  ENOENT,
                  "renameat2 lstat(from) lstat(to)"},
        OrderCase{
            "link", {EINVAL, 0, 0, 0, 0, 0, false, false, {}}, 0, "renameat2 link unlink(from)"},
        OrderCase{"link after ENOSYS",
                  {ENOSYS, 0, 0, 0, 0, 0, false, false, {}},
                  0,
                  "renameat2 link unlink(from)"},
        OrderCase{"link after ENOTSUP",
                  {ENOTSUP, 0, 0, 0, 0, 0, false, false, {}},
                  0,
                  "renameat2 link unlink(from)"},
        OrderCase{"link: missing",
                  {EINVAL, ENOENT, 0, ENOENT, 0, 0, false, false, {}},
                  ENOENT,
                  "renameat2 link lstat(to)"},
        OrderCase{"link: missing, renamed by an earlier run",
                  {EINVAL, ENOENT, 0, 0, 0, 0, false, false, {}},
                  0,
                  "renameat2 link lstat(to)"},
        OrderCase{"link: exists",
                  {EINVAL, EEXIST, 0, 0, 0, 0, false, false, {}},
                  EEXIST,
                  "renameat2 link same_file same_content"},
        OrderCase{"link: exists as the same file, source name removed",
                  {EINVAL, EEXIST, 0, 0, 0, 0, true, false, {}},
                  0,
                  "renameat2 link same_file unlink(from)"},
        OrderCase{"link: exists with the same bytes, source name removed",
                  {EINVAL, EEXIST, 0, 0, 0, 0, false, true, {}},
                  0,
                  "renameat2 link same_file same_content unlink(from)"},
        OrderCase{"link: unlink fails, new name taken back",
                  {EINVAL, 0, EBUSY, 0, 0, 0, false, false, {}},
                  EBUSY,
                  "renameat2 link unlink(from) unlink(to) lstat(from)"},
        OrderCase{"checked rename after EPERM",
                  {EINVAL, EPERM, 0, ENOENT, 0, 0, false, false, {}},
                  0,
                  "renameat2 link lstat(to) rename"},
        OrderCase{"checked rename after ENOTSUP",
                  {EINVAL, ENOTSUP, 0, ENOENT, 0, 0, false, false, {}},
                  0,
                  "renameat2 link lstat(to) rename"},
        OrderCase{"checked rename after ENOSYS",
                  {ENOSYS, ENOSYS, 0, ENOENT, 0, 0, false, false, {}},
                  0,
                  "renameat2 link lstat(to) rename"},
        OrderCase{"checked rename: exists",
                  {EINVAL, EPERM, 0, 0, 0, 0, false, false, {}},
                  EEXIST,
                  "renameat2 link lstat(to) lstat(from) same_file same_content"},
        OrderCase{"checked rename: exists as the same file, source name removed",
                  {EINVAL, EPERM, 0, 0, 0, 0, true, false, {}},
                  0,
                  "renameat2 link lstat(to) lstat(from) same_file unlink(from)"},
        OrderCase{"checked rename: exists, source missing: renamed by an earlier run",
                  {EINVAL, EPERM, 0, 0, ENOENT, 0, false, false, {}},
                  0,
                  "renameat2 link lstat(to) lstat(from) lstat(to)"},
        OrderCase{"checked rename: missing",
                  {EINVAL, EPERM, 0, ENOENT, 0, ENOENT, false, false, {}},
                  ENOENT,
                  "renameat2 link lstat(to) rename lstat(to)"},
        OrderCase{"checked rename: cannot look",
                  {EINVAL, EPERM, 0, EACCES, 0, 0, false, false, {}},
                  EACCES,
                  "renameat2 link lstat(to) lstat(from)"}));

// Every way runs against the real file system, the fallbacks with the steps before them made
// to refuse as a file system without them does.
enum class Way { atomic, link, checked_rename };

// Also supplies the suffix of the test names, so the strings must be distinct and made of
// characters GoogleTest accepts there.
const char *name_of(Way way)
{
    switch (way) {
    case Way::atomic:
        return "Atomic";
    case Way::link:
        return "LinkThenUnlink";
    case Way::checked_rename:
        return "CheckedRename";
    }
    // Reached only by a value outside the enumeration; the switch has no default, which lets the
    // compiler warn when a new Way is not handled.
    return "?";
}

void PrintTo(Way way, std::ostream *os)
{
    *os << name_of(way);
}

// EINVAL from the first step sends the call on to link; all the later steps are the real ones.
const RenameSteps kNoNoreplace = {[](const char *, const char *) { return EINVAL; },
                                  kSystemSteps.link,
                                  kSystemSteps.unlink,
                                  kSystemSteps.lstat,
                                  kSystemSteps.rename,
                                  kSystemSteps.same_file,
                                  kSystemSteps.same_content};
// Refuses link as well, with EPERM, which leaves looking at the new name and then a plain rename.
const RenameSteps kNoLink = {[](const char *, const char *) { return EINVAL; },
                             [](const char *, const char *) { return EPERM; },
                             kSystemSteps.unlink,
                             kSystemSteps.lstat,
                             kSystemSteps.rename,
                             kSystemSteps.same_file,
                             kSystemSteps.same_content};

// Way::atomic forces nothing, so a file system that itself refuses the first step still ends up in
// a fallback. The reference stays valid because all three tables live at namespace scope.
const RenameSteps &steps_of(Way way)
{
    return way == Way::atomic ? kSystemSteps : way == Way::link ? kNoNoreplace : kNoLink;
}

class Fallback : public ::testing::TestWithParam<Way> {
  protected:
    // Hides the C library's rename inside the tests, so a plain call there goes through the chosen
    // steps and returns 0 or an errno.
    int rename(const char *from, const char *to) const
    {
        return rename_noreplace_by(steps_of(GetParam()), from, to);
    }

  private:
    // GoogleTest builds a new fixture object for each test, so files left by one way are not seen
    // by the next.
    InTempDir dir_;
};

TEST_P(Fallback, RenamesButNeverReplaces)
{
    write_file("01.in", "source");
    write_file("02.in", "two");
    // The bytes must differ from those of 02.in, since equal contents would count as a finished
    // rename and remove the source.
    write_file(".2.in", "existing target");
    write_file(".3.in", "renamed by an earlier run");
    const Snapshot before = snapshot(".");
    EXPECT_EQ(rename("02.in", ".2.in"), EEXIST);
    EXPECT_EQ(rename("05.in", ".5.in"), ENOENT);
    // Returns 0 although nothing moves: 03.in is absent and .3.in is there.
    EXPECT_EQ(rename("03.in", ".3.in"), 0);
    // One comparison covers all three calls above, none of which may touch a file.
    EXPECT_EQ(snapshot("."), before);

    EXPECT_EQ(rename("01.in", ".1.in"), 0);
    EXPECT_EQ(snapshot("."), (Snapshot{{".1.in", "source"},
                                       {"02.in", "two"},
                                       {".2.in", "existing target"},
                                       {".3.in", "renamed by an earlier run"}}));
}

// What a link + unlink cut between its steps leaves; and a symbolic link to the source,
// which is someone's own choice of name and stays.
TEST_P(Fallback, FinishesARenameCutBetweenLinkAndUnlink)
{
    write_file("01.in", "source");
    write_file("02.in", "two");
    // The hard link gives one file two names, the state between link and unlink; the symbolic link
    // is a separate entry that merely leads to 02.in.
    if (link("01.in", ".1.in") != 0 || symlink("02.in", ".2.in") != 0)
        GTEST_SKIP() << "this file system has no hard or symbolic links";
    EXPECT_EQ(rename("01.in", ".1.in"), 0);
    // Following the link would make both names look like one file, and removing 02.in would then
    // leave .2.in pointing at nothing.
    EXPECT_EQ(rename("02.in", ".2.in"), EEXIST);
    EXPECT_EQ(snapshot("."),
              (Snapshot{{".1.in", "source"}, {"02.in", "two"}, {".2.in", "<link to 02.in>"}}));
}

// Where inode numbers do not show one file (sshfs numbers each name apart), the bytes do; a
// file of the same size with other bytes, or a link to the same bytes, is still refused.
TEST_P(Fallback, SameBytesUnderTheNewNameFinishTheRename)
{
    // With the digit added, each file has 200001 bytes and the first 200000 agree, so neither the
    // size nor the first block is enough to tell 02.in from .2.in.
    const std::string big(200000, 'x'); // longer than one read, differing past it
    write_file("01.in", big + "1");
    write_file(".1.in", big + "1");
    write_file("02.in", big + "2");
    write_file(".2.in", big + "3");
    write_file("03.in", "three");
    write_file("three", "three");
    // Two empty files count as equal, so 04.in is removed and .4.in stays.
    write_file("04.in", "");
    write_file(".4.in", "");
    if (symlink("three", ".3.in") != 0)
        GTEST_SKIP() << "this file system has no symbolic links";
    EXPECT_EQ(rename("01.in", ".1.in"), 0);
    EXPECT_EQ(rename("02.in", ".2.in"), EEXIST);
    // Read through the link, the bytes match those of 03.in; the refusal depends on .3.in being a
    // link.
    EXPECT_EQ(rename("03.in", ".3.in"), EEXIST);
    EXPECT_EQ(rename("04.in", ".4.in"), 0);
    EXPECT_EQ(snapshot("."), (Snapshot{{".1.in", big + "1"},
                                       {"02.in", big + "2"},
                                       {".2.in", big + "3"},
                                       {"03.in", "three"},
                                       {".3.in", "<link to three>"},
                                       {"three", "three"},
                                       {".4.in", ""}}));
}

// A dangling link is a name taken like any other: never replaced, and a missing source beside
// it counts as renamed before, as any taken new name does.
TEST_P(Fallback, DanglingLinkUnderTheNewNameIsTaken)
{
    write_file("04.in", "four");
    if (symlink("nowhere", ".4.in") != 0 || symlink("nowhere", ".5.in") != 0)
        GTEST_SKIP() << "this file system has no symbolic links";
    const Snapshot before = snapshot(".");
    // The link itself must be looked at: following it would report ENOENT, as if the name were
    // free.
    EXPECT_EQ(rename("04.in", ".4.in"), EEXIST);
    // The source is missing and .5.in exists as a link, which is enough for 0 even though its
    // target does not exist.
    EXPECT_EQ(rename("05.in", ".5.in"), 0);
    EXPECT_EQ(snapshot("."), before);
}

// Runs the four Fallback tests once per way, twelve in all, with names such as
// Ways/Fallback.RenamesButNeverReplaces/CheckedRename.
INSTANTIATE_TEST_SUITE_P(Ways, Fallback,
                         ::testing::Values(Way::atomic, Way::link, Way::checked_rename),
                         [](const auto &info) { return std::string(name_of(info.param)); });

} // namespace
