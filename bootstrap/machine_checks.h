// The checks of a Windows 3.1 machine before anything is copied: MS-DOS version, disk cache, free system resources
// and free memory, with thresholds from the message file. Each one that fails asks the user whether to go on.
#pragma once

#include "bootstrap/message_file.h"
#include "platform/win32/win32.h"

#include <cstdint>
#include <string>
#include <vector>

// The thresholds of section "Setup"; zero switches a check off.
struct MachineCheckSettings {
    int dosMajor = 6, dosMinor = 0;
    bool diskCache = true;
    int systemResources = 60;
    std::uint16_t availMemory = 12000; // kilobytes
};

// What the machine answered.
struct MachineFacts {
    std::uint16_t windowsVersion = 0; // major * 256 + minor
    std::string userFileVersion;      // tells Windows for Workgroups 3.11 from Windows 3.10
    std::uint16_t dosVersion = 0;     // major * 256 + minor
    bool diskCacheAnswers = false;
    std::string minFileCache; // "minfilecache" of section "vcache" in "system.ini"
    unsigned freeSystemResources = 0;
    std::uint64_t freeMemory = 0; // bytes
};

// A failed check: its question and the numbers that go into it.
struct MachineProblem {
    Msg question;
    std::vector<std::int64_t> numbers;
};

MachineCheckSettings ReadMachineCheckSettings(const std::string& lpAppliPath);
MachineFacts ReadMachineFacts();
// The failed checks in the order in which they are asked.
std::vector<MachineProblem> FindMachineProblems(const MachineCheckSettings& settings, const MachineFacts& facts);

// 1 to go on, 0 when the user stopped at a failed check.
int CheckWin32s(HINSTANCE hInstance, const std::string& lpAppliPath);
