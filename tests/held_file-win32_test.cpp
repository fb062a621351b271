// Files that another program holds open for a moment, as a virus scanner does on Windows.
#include "rename_noreplace-win32.h"

#include "test_support.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// Made absolute once, while the test program starts, so the path no longer depends on the current
// folder.
const fs::path kHoldFile = fs::absolute(HOLD_FILE_EXE);

// Runs hold_file on `file` and returns once the file is held.
class Holder {
  public:
    // The text in release is appended to the command line as it stands, so it must bring its own
    // leading space and quotes.
    explicit Holder(const fs::path &file, const std::wstring &release = {})
    {
        // CreateProcessW may write to its command line buffer, so this has to be a modifiable
        // string and not a literal.
        std::wstring command =
            L"\"" + kHoldFile.wstring() + L"\" \"" + file.wstring() + L"\"" + release;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(kHoldFile.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process_))
            throw std::runtime_error("cannot start " + kHoldFile.string() + ": " +
                                     system_message(GetLastError()));
        // Starting the process does not mean the file is held yet, so this polls about once a
        // millisecond. It gives up after 10000 tries, or at once if the process has ended.
        for (int tries = 0; !is_held(file); ++tries) {
            if (tries == 10000 || WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0)
                throw std::runtime_error("hold_file did not hold " + file.string());
            Sleep(1);
        }
    }
    ~Holder()
    {
        TerminateProcess(process_.hProcess, 0);
        // TerminateProcess only starts the ending. After this wait the process is gone and no
        // longer holds the file.
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    // A copy would end the process and close its handles a second time.
    Holder(const Holder &) = delete;
    Holder &operator=(const Holder &) = delete;

  private:
    static bool is_held(const fs::path &file)
    {
        // Asks for the delete access a rename needs and shares everything itself, so a refusal
        // comes from the other holder. Opening this way deletes nothing.
        HANDLE h = CreateFileW(file.c_str(), DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return false;
        }
        // Other errors, such as a missing file, do not count as held.
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }

    PROCESS_INFORMATION process_{};
};

// Held until the tool has renamed case 2, so the tool surely finds case 3 held, then a few
// hundred milliseconds more.
TEST(HeldFile, HeldForAMomentIsConvertedSilently)
{
    TempDir dir;
    make_cases(dir.path(), 5);
    Holder hold(dir.path() / "03.in", L" \"" + (dir.path() / ".2.out").wstring() + L"\" 300");
    ToolRun run = run_tool(dir.path(), "5");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(snapshot(dir.path()), converted(5, "5"));
}

TEST(HeldFile, HeldThroughTheRunFailsOnlyItsOwnRename)
{
    TempDir dir;
    make_cases(dir.path(), 5);
    // Declared outside the block so the result outlives the Holder, which lets go of the file
    // before the folder is read.
    ToolRun run;
    {
        Holder hold(dir.path() / "03.in");
        run = run_tool(dir.path(), "5");
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, line("ren 03.in .3.in: " + system_message(ERROR_SHARING_VIOLATION)));
    Snapshot expected = converted(5, "5");
    expected.erase(".3.in");
    // Only the input was held: 03.ans is renamed and the later cases are converted.
    expected["03.in"] = input_of(3);
    EXPECT_EQ(snapshot(dir.path()), expected);
}

TEST(HeldFile, WaitsGrowAndStayWithinBothAllowances)
{
    unsigned waited = 0;
    std::string pauses;
    // Each pause after the first equals the time already waited: 10, 20, 40 and so on up to 320.
    // At 640 only 360 of the 1000 milliseconds remain, so the last pause is cut to that, and the
    // next answer, 0, ends the loop.
    for (unsigned pause; (pause = held_file_pause(waited, kHeldRunWaitMs)) != 0; waited += pause)
        pauses += std::to_string(pause) + " ";
    EXPECT_EQ(pauses, "10 10 20 40 80 160 320 360 ");
    EXPECT_EQ(waited, kHeldFileWaitMs);

    // The first pause would be 10, but only 5 are left for the run.
    EXPECT_EQ(held_file_pause(0, 5), 5U) << "the run's allowance cuts the wait";
    EXPECT_EQ(held_file_pause(0, 0), 0U) << "a spent run allowance stops the waiting";
}

} // namespace
