// Runs one test case of this program again in a process of its own to which Wine reports an older Windows, so that
// the branches taken for Windows 95, Windows NT and Win32s run for real. The cases meant for such a run are skipped
// in the ordinary one.
#pragma once

#include "platform/win32/handles.h"

#include <cstring>
#include <doctest/doctest.h>
#include <string>

namespace testing {

// The case's name may hold no comma. "win31" (Win32s), "win95", "nt351" or "nt40", or null for what Wine reports by
// default; the exit code of the run, which is 0 when the case passed.
inline DWORD RunOnWindows(const char* version, const char* testCase)
{
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const std::string exe = std::string(program).substr(std::string(program).rfind('\\') + 1);
    const std::string defaults = "Software\\Wine\\AppDefaults\\" + exe;
    UniqueKey key;
    REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, defaults.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                            nullptr) == ERROR_SUCCESS);
    if (version)
        REQUIRE(RegSetValueExA(key.Get(), "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                               static_cast<DWORD>(std::strlen(version) + 1)) == ERROR_SUCCESS);
    std::string line = std::string("\"") + program + "\" --no-skip --test-case=\"" + testCase + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    // The new process reads the value as it starts, which may be after CreateProcessA has returned.
    const bool ended = started && WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0;
    RegDeleteValueA(key.Get(), "Version");
    REQUIRE(ended);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

} // namespace testing
