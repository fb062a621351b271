// Whole runs that need what only a POSIX system has: hard links and the C library's locales.
#include "small_tmpfs-posix.h"
#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A link + unlink cut between its steps leaves the file under both names.
TEST(EndToEndPosix, SecondRunFinishesRenamesCutBetweenLinkAndUnlink)
{
    TempDir dir;
    make_cases(dir.path(), 3);
    const fs::path d = dir.path();
    std::error_code ec;
    fs::create_hard_link(d / "01.in", d / ".1.in", ec);
    if (ec)
        GTEST_SKIP() << "this file system has no hard links: " << ec.message();
    fs::create_hard_link(d / "02.ans", d / ".2.out");
    write_file(d / ".3.in", "somebody's other file");

    ToolRun run = run_tool(d, "3");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("ren 03.in .3.in: " + reason_exists()));
    Snapshot expected = converted(3, "3");
    expected[".3.in"] = "somebody's other file";
    expected["03.in"] = input_of(3);
    EXPECT_EQ(snapshot(d), expected);
}

// A folder converted before, then mounted read-only (a CD, a share, a snapshot): the system
// refuses every rename as read-only before it looks for the file, and still the second run
// says nothing about the cases, only that .info cannot be written.
TEST(EndToEndPosix, ReadOnlyConvertedFolderReportsOnlyInfo)
{
    TempDir dir;
    const SmallTmpfs tmpfs(dir.path(), "size=1m");
    if (!tmpfs.error.empty()) {
        if (under_ci() && geteuid() == 0)
            FAIL() << tmpfs.error;
        GTEST_SKIP() << tmpfs.error;
    }
    make_cases(dir.path(), 3);
    ASSERT_EQ(run_tool(dir.path(), "3").status, 0);
    ASSERT_EQ(mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);

    ToolRun run = run_tool(dir.path(), "3");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("cannot write .info: " + std::string(std::strerror(EROFS))));
    EXPECT_EQ(snapshot(dir.path()), converted(3, "3"));
}

// The reason in `locale_name`, or nothing when that locale is not installed. Asked only of
// UTF-8 locales: a static program cannot convert to any other character set.
std::string reason_in(const char *locale_name, int err)
{
    locale_t loc = newlocale(LC_ALL_MASK, locale_name, nullptr);
    if (loc == nullptr)
        return {};
    std::string text = strerror_l(err, loc);
    freelocale(loc);
    return text;
}

bool is_installed(const char *locale_name)
{
    locale_t loc = newlocale(LC_ALL_MASK, locale_name, nullptr);
    if (loc != nullptr)
        freelocale(loc);
    return loc != nullptr;
}

struct Language {
    const char *name;
    const char *variable; // the environment variable that names the locale
    const char *locale;
    bool translated; // UTF-8 locales only: elsewhere the reason stays English
};

void PrintTo(const Language &l, std::ostream *os)
{
    *os << l.variable << '=' << l.locale;
}

class EndToEndLanguage : public ::testing::TestWithParam<Language> {};

// The reason is the C library's, in the user's language where the locale is UTF-8, and the
// English text in any other character set; nothing else changes with the locale.
TEST_P(EndToEndLanguage, ReasonIsInTheUsersLanguage)
{
    const Language &lang = GetParam();
    // A row proves nothing without its locale, nor a translated one without the translation.
    const std::string expected_reason =
        lang.translated ? reason_in(lang.locale, ENOENT) : reason_missing();
    if (!is_installed(lang.locale) || (lang.translated && expected_reason == reason_missing())) {
        if (!under_ci())
            GTEST_SKIP() << lang.locale << " is not installed (localedef -i ru_RU -f "
                         << std::strchr(lang.locale, '.') + 1 << ' ' << lang.locale << ')';
        FAIL() << lang.locale << " is not installed, or gives no translation";
    }

    TempDir dir;
    make_cases(dir.path(), 12);
    fs::remove(dir.path() / "05.in");
    ToolRun run = run_tool(dir.path(), " 12\n",
                           [&] {
                               for (const char *v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
                                   unsetenv(v);
                               setenv(lang.variable, lang.locale, 1);
                           },
                           {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("ren 05.in .5.in: " + expected_reason));
    Snapshot expected = converted(12, "12");
    expected.erase(".5.in");
    EXPECT_EQ(snapshot(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, EndToEndLanguage,
    ::testing::Values(Language{"Russian", "LANG", "ru_RU.UTF-8", true},
                      Language{"RussianByLcAll", "LC_ALL", "ru_RU.UTF-8", true},
                      Language{"RussianInKoi8r", "LANG", "ru_RU.KOI8-R", false},
                      Language{"C", "LANG", "C", false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
