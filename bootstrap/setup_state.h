// The launcher's program-wide state: set at start from the command line and the platform, and once more while the
// language is chosen. The launcher runs on one thread and its two roles never meet in one process.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>
#include <string>
#include <vector>

// The platform codes, which also choose the copy table.
enum class Platform : std::uint16_t {
    Win32s = 0,    // Windows 3.1 with Win32s
    Windows95 = 1, // Windows 95
    WindowsNT = 2, // Windows NT
};

// How the launcher ends.
enum class ExitCode : int {
    Success = 0,
    Failure = 1,
};

extern Platform gplatform;
// The chosen temporary directory.
extern std::string glpTmpDir;
// The language code, which is also the section of the messages in the message file.
extern std::string gMessSection;
extern bool gbIsSilent;
// The temporary copy's broadcast window, null once the broadcast came, and the registered message.
extern HWND ghWnd;
extern UINT gnMessageID;
// The messages of the chosen language, by index; empty until the message file was loaded.
extern std::vector<std::string> glpMessages;

// Back to the state of a new process.
void ResetSetupState();
