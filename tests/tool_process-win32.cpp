#include "tool_process.h"

#include "test_support.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// Made absolute before any test changes the current folder; under Wine a Linux path
// becomes one on drive Z:.
const fs::path kTool = fs::absolute(CASECONV_EXE);

// What a shell reports for a process killed by SIGKILL.
constexpr UINT kKilledExitCode = 137;

HANDLE open_inheritable(const fs::path &file, bool for_writing)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE h =
        CreateFileW(file.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                    for_writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + file.string());
    return h;
}

} // namespace

std::wstring system_text(unsigned long code)
{
    wchar_t text[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, text, sizeof text / sizeof text[0], nullptr);
    while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' '))
        --n;
    return {text, n};
}

// In the OEM code page, as the tool writes a message to a file when it has no console.
std::string system_message(unsigned long code)
{
    const std::wstring text = system_text(code);
    char bytes[1536];
    const int len = text.empty() ? 0
                                 : WideCharToMultiByte(GetOEMCP(), 0, text.data(),
                                                       static_cast<int>(text.size()), bytes,
                                                       sizeof bytes, nullptr, nullptr);
    return std::string(bytes, std::max(len, 0));
}

namespace {

using Handle = std::unique_ptr<void, decltype(&CloseHandle)>;

// Starts the tool in `dir` with these standard handles and returns its exit status once it
// has ended.
DWORD run_with(const fs::path &dir, HANDLE in, HANDLE out, HANDLE err,
               const std::function<void(ToolHandle)> &while_running,
               const std::vector<std::string> &args = {}, bool one_core = false)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::wstring command_line = L"\"" + kTool.wstring() + L"\"";
    for (const std::string &arg : args)
        command_line += L" " + utf8_path(arg).wstring();
    // Wine, loaded with many suites at once, now and then fails to start a process with
    // ERROR_INTERNAL_ERROR before the tool runs at all: that alone is tried again.
    DWORD failure = ERROR_INTERNAL_ERROR;
    for (int attempt = 0; attempt < 5 && failure == ERROR_INTERNAL_ERROR; ++attempt) {
        if (attempt > 0)
            Sleep(200);
        failure = CreateProcessW(kTool.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                 one_core ? CREATE_SUSPENDED : 0, nullptr, dir.c_str(), &startup,
                                 &process)
                      ? ERROR_SUCCESS
                      : GetLastError();
    }
    if (failure != ERROR_SUCCESS)
        throw std::runtime_error("cannot start " + kTool.string() + ": " + system_message(failure));
    if (one_core) {
        // Set before the tool runs a line: it counts its cores as it starts. The first of
        // those this process may use, which need not be core 0.
        DWORD_PTR mine = 0;
        DWORD_PTR system = 0;
        if (GetProcessAffinityMask(GetCurrentProcess(), &mine, &system) == 0 || mine == 0 ||
            SetProcessAffinityMask(process.hProcess, mine & (~mine + 1)) == 0)
            throw std::runtime_error("cannot keep the tool to one core: " +
                                     system_message(GetLastError()));
        ResumeThread(process.hThread);
    }

    if (while_running)
        while_running(process.hProcess);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

namespace {

ToolRun start_and_wait(const fs::path &dir, const std::string &input,
                       const std::function<void(ToolHandle)> &while_running,
                       const std::vector<std::string> &args, bool one_core = false)
{
    const ToolFiles files(input);
    ToolRun run;
    {
        const Handle in(open_inheritable(files.in, false), CloseHandle);
        const Handle out(open_inheritable(files.out, true), CloseHandle);
        const Handle err(open_inheritable(files.err, true), CloseHandle);
        run.status =
            static_cast<int>(run_with(dir, in.get(), out.get(), err.get(), while_running, args,
                                      one_core));
    }
    files.collect(run);
    return run;
}

} // namespace

ToolRun run_tool(const fs::path &dir, const std::string &input,
                 const std::function<void(ToolHandle)> &while_running)
{
    return start_and_wait(dir, input, while_running, {});
}

ToolRun run_tool(const fs::path &dir, const std::string &input,
                 const std::vector<std::string> &args)
{
    return start_and_wait(dir, input, {}, args);
}

ToolRun run_tool_on_one_core(const fs::path &dir, const std::string &input,
                             const std::vector<std::string> &args)
{
    return start_and_wait(dir, input, {}, args, true);
}

int run_tool_on_console(const fs::path &dir, const std::string &input, ToolHandle console,
                        const std::vector<std::string> &args)
{
    const ToolFiles files(input);
    const Handle in(open_inheritable(files.in, false), CloseHandle);
    return static_cast<int>(run_with(dir, in.get(), console, console, {}, args));
}

ToolRun run_tool(const fs::path &dir, const std::string &input)
{
    return start_and_wait(dir, input, {}, {});
}

void kill_tool(ToolHandle tool)
{
    TerminateProcess(static_cast<HANDLE>(tool), kKilledExitCode);
}

bool was_killed(const ToolRun &run)
{
    return run.status == static_cast<int>(kKilledExitCode);
}

std::string reason_missing()
{
    return system_message(ERROR_FILE_NOT_FOUND);
}
std::string reason_exists()
{
    return system_message(ERROR_ALREADY_EXISTS);
}
// Windows refuses to open a folder for writing as a file.
std::string reason_info_is_folder()
{
    return system_message(ERROR_ACCESS_DENIED);
}
std::string reason_no_folder()
{
    return system_message(ERROR_FILE_NOT_FOUND);
}
std::string reason_no_parent()
{
    return system_message(ERROR_PATH_NOT_FOUND);
}

bool keeps_set_times(const fs::path & /*dir*/)
{
    return true;
}
