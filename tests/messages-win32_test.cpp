// Failure messages on Windows: UTF-16 to a console, the console's code page to a file or pipe,
// so that a reason in any language reads the same in both.
#include "message_line-win32.h"

#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace {

// Where a console is expected (the suite run under `script`), its absence is a failure.
bool console_expected()
{
    return std::getenv("CASECONV_EXPECT_CONSOLE") != nullptr;
}

HANDLE open_console()
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, OPEN_EXISTING, 0, nullptr);
}

// What the console shows, read back from its screen buffer as UTF-16; the console is closed.
std::wstring screen_text(HANDLE console)
{
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    std::wstring shown;
    DWORD read = 0;
    if (GetConsoleScreenBufferInfo(console, &screen)) {
        shown.assign(static_cast<std::size_t>(screen.dwSize.X) * screen.dwSize.Y, L' ');
        if (!ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()),
                                         COORD{0, 0}, &read))
            shown.clear();
    }
    CloseHandle(console);
    EXPECT_FALSE(shown.empty()) << "cannot read the console's screen";
    return shown;
}

bool in_russian()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
}

TEST(MessageTarget, OnlyAConsoleTakesUtf16)
{
    TempDir dir;
    HANDLE file = CreateFileW((dir.path() / "log.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(is_console(file));
    CloseHandle(file);

    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    EXPECT_FALSE(is_console(write_end));
    CloseHandle(read_end);
    CloseHandle(write_end);

    // A character device, as a console is, but one that takes bytes.
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(is_console(nul));
    CloseHandle(nul);

    HANDLE console = open_console();
    if (console == INVALID_HANDLE_VALUE) {
        ASSERT_FALSE(console_expected()) << "no console";
        GTEST_SKIP() << "no console: run under a terminal to check one";
    }
    EXPECT_TRUE(is_console(console));
    CloseHandle(console);
}

// The bytes a redirected message has: FormatMessageW's text in the OEM code page (the tool
// has no console here), so that `type log.txt` shows what the console showed.
TEST(Messages, RedirectedReasonIsInTheOemCodePage)
{
    TempDir dir;
    write_file(dir.path() / ".1.out", answer_of(1)); // a case folder, with case 1's input lost
    ToolRun run = run_tool(dir.path(), "1");
    const std::string reason = system_message(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(run.err, line("ren 01.in .1.in: " + reason));
    if (in_russian()) {
        EXPECT_EQ(GetOEMCP(), 866U);
        EXPECT_TRUE(std::any_of(reason.begin(), reason.end(), [](char c) { return c & 0x80; }))
            << "a Russian reason in ASCII: is the locale there?";
    }
    std::string hex;
    for (unsigned char c : run.err) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x ", c);
        hex += byte;
    }
    std::printf("standard error, code page %u: %s\n", GetOEMCP(), hex.c_str());
}

// What a console shows is read back from its screen buffer, as UTF-16.
TEST(Messages, ConsoleShowsTheReasonsOwnCharacters)
{
    HANDLE console = open_console();
    if (console == INVALID_HANDLE_VALUE) {
        ASSERT_FALSE(console_expected()) << "no console";
        GTEST_SKIP() << "no console: run under a terminal to check one";
    }
    TempDir dir;
    write_file(dir.path() / ".1.out", answer_of(1));
    EXPECT_EQ(run_tool_on_console(dir.path(), "1", console), 1);

    const std::wstring shown = screen_text(console);
    const std::wstring expected =
        L"caseconv: ren 01.in .1.in: " + system_text(ERROR_FILE_NOT_FOUND);
    EXPECT_NE(shown.find(expected), std::wstring::npos) << "not on the console";
}

// A file named in any script is named right: on a console in its own characters, in a file in
// the console's code page, as far as that page holds them.
TEST(Messages, NamesInAnyScript)
{
    const std::string name = "\xd1\x82\xd0\xb5\xd1\x81\xd1\x82 \xe6\xb5\x8b caf\xc3\xa9";
    const std::wstring wide = utf8_path(name).wstring();
    const std::wstring expected = L"caseconv: " + wide + L".in: no answer file " + wide +
                                  L".ans or " + wide + L".out: left as it is";
    const std::wstring listed = L"ren " + wide + L"-2.in .1.in";
    TempDir dir;
    write_file(dir.path() / utf8_path(name + ".in"), "lonely");
    write_file(dir.path() / utf8_path(name + "-2.in"), "in");
    write_file(dir.path() / utf8_path(name + "-2.ans"), "ans");

    // The dry run has the real run's messages, and lists on standard output too; a file takes
    // the listing in UTF-8, as the names file has it.
    const ToolRun run = run_tool(dir.path(), "", {"--all", "-n"});
    EXPECT_NE(run.out.find("ren " + name + "-2.in .1.in"), std::string::npos) << run.out;
    char bytes[512];
    const int len = WideCharToMultiByte(GetOEMCP(), 0, expected.data(),
                                        static_cast<int>(expected.size()), bytes, sizeof bytes,
                                        nullptr, nullptr);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind(std::string(bytes, static_cast<std::size_t>(std::max(len, 0))) + kEol, 0),
              0U)
        << run.err;

    HANDLE console = open_console();
    if (console == INVALID_HANDLE_VALUE) {
        ASSERT_FALSE(console_expected()) << "no console";
        GTEST_SKIP() << "no console: run under a terminal to check one";
    }
    EXPECT_EQ(run_tool_on_console(dir.path(), "", console, {"--all", "-n"}), 1);
    const std::wstring shown = screen_text(console);
    EXPECT_NE(shown.find(expected), std::wstring::npos) << "not on the console";
    EXPECT_NE(shown.find(listed), std::wstring::npos) << "the listing is not on the console";
}

} // namespace
