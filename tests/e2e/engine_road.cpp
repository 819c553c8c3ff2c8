/*
 * Starts kitrun.exe from the bin folder, waits for it while pumping messages, and reads back what
 * the run left behind. RunEngine is RunEngineUntil with an empty condition. An EngineRun ends in
 * one of three states: an exit code when the engine ended by itself, killed when the condition
 * held, or neither when the time limit passed. The registry helpers share OpenKey, and the job
 * status is cut out of the text of a file in the Windows directory.
 */
#include "tests/e2e/engine_road.h"

#include "platform/win32/handles.h"
#include "tests/support/disk.h"
#include "tests/support/processes.h"

#include <doctest/doctest.h>
#include <vector>

namespace testing {
namespace {

constexpr DWORD kEngineTimeLimitMs = 120000;

UniqueKey OpenKey(HKEY root, const std::string& path, REGSAM access = KEY_READ)
{
    // The result code is dropped on purpose of the callers' test: when the open fails the key
    // stays empty, and that is how they see a missing key.
    UniqueKey key;
    RegOpenKeyExA(root, path.c_str(), 0, access, key.Receive());
    return key;
}

} // namespace

EngineRun RunEngine(const std::string& arguments)
{
    return RunEngineUntil(arguments, nullptr);
}

EngineRun RunEngineUntil(const std::string& arguments, const std::function<bool()>& condition)
{
    const PROCESS_INFORMATION process = StartProgram(nullptr, "\"" + BinDirectory() + "\\kitrun.exe\" " + arguments);
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    EngineRun run;
    run.processId = process.dwProcessId;
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 0x20, that is 32 ms.
    while (GetTickCount() - start < kEngineTimeLimitMs) {
        if (condition && condition()) {
            TerminateProcess(process.hProcess, 1);
            // TerminateProcess returns before the process is gone, so the wait keeps the caller
            // from looking at files the engine still holds.
            WaitForSingleObject(process.hProcess, kEngineTimeLimitMs);
            run.killed = true;
            return run;
        }
        // Wakes when the process ends, when a message comes in, or after the timeout, which is 1
        // ms with a condition so that it is tested often.
        const DWORD woken = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, condition ? 1 : 200, QS_ALLINPUT);
        MSG message;
        // The queue is emptied before the process end is looked at, so a message posted just
        // before the engine ended still reaches the test's windows.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        if (woken == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            run.exitCode = code;
            return run;
        }
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kEngineTimeLimitMs);
    return run;
}

std::string StatusFilePath()
{
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\kvsetup.mif";
}

std::string JobStatus()
{
    const std::string status = ReadBytes(StatusFilePath());
    // The pattern runs up to the opening quote of the value, so the text after it up to the next
    // quote is the status: Value="FAILED" gives FAILED.
    const std::string attribute = "Name =\"Status\"\r\nID=1\r\nType=string(16)\r\nValue=\"";
    const std::size_t at = status.find(attribute);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + attribute.size();
    const std::size_t to = status.find('"', from);
    return to == std::string::npos ? std::string() : status.substr(from, to - from);
}

std::string WithCrLf(std::string_view text)
{
    std::string result;
    for (const char character : text) {
        if (character == '\n')
            result += '\r';
        result += character;
    }
    return result;
}

bool KeyExists(HKEY root, const std::string& path)
{
    return static_cast<bool>(OpenKey(root, path));
}

std::optional<DWORD> ReadDword(HKEY root, const std::string& path, const std::string& name)
{
    const UniqueKey key = OpenKey(root, path);
    // The size limits the query to four bytes; a longer value fails it, and one of another type is
    // refused below.
    DWORD value = 0, size = sizeof value, type = 0;
    if (!key ||
        RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return value;
}

std::optional<std::string> ReadString(HKEY root, const std::string& path, const std::string& name)
{
    const UniqueKey key = OpenKey(root, path);
    char value[MAX_PATH] = "";
    DWORD size = sizeof value, type = 0;
    if (!key ||
        RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    return std::string(value);
}

void DeleteKeyTree(HKEY root, const std::string& path)
{
    {
        const UniqueKey key = OpenKey(root, path, KEY_READ | KEY_WRITE);
        if (!key)
            return;
        // The names are collected first, because deleting while enumerating would shift the
        // indexes and skip keys.
        std::vector<std::string> children;
        char name[MAX_PATH];
        for (DWORD index = 0; RegEnumKeyA(key.Get(), index, name, sizeof name) == ERROR_SUCCESS; ++index)
            children.emplace_back(name);
        for (const std::string& child : children)
            DeleteKeyTree(root, path + '\\' + child);
    }
    // RegDeleteKeyA refuses a key that still has subkeys, so the children go first; the block
    // above has closed the handle by now.
    RegDeleteKeyA(root, path.c_str());
}

} // namespace testing
