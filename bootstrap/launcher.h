// The launcher's two roles, chosen by its file name. Run from the media it checks the machine, copies the engine
// into a temporary directory with a copy of itself, "~setup.exe", starts that copy and ends. The copy starts the
// engine, waits until the engine broadcasts its end or its process ends, and deletes the copied files.
#pragma once

#include "bootstrap/setup_state.h"

#include <string>

inline constexpr const char* kBroadcastWindowName = "Kelvora Setup - Broadcast Window";
inline constexpr const char* kBroadcastMessageName = "Kelvora Setup - Broadcast Message";
// Held by a temporary copy from before it starts the engine until it has finished deleting the copied files, so that
// no run copies its files in while an earlier copy may still delete files of those names.
inline constexpr const char* kTempCopyLockName = "Kelvora Setup - Temporary Copy";

// Both roles: ownPath is the launcher's full path, lpCmdLine its command line without the program.
ExitCode Launch(HINSTANCE hInstance, const std::string& ownPath, const char* lpCmdLine);
ExitCode RunFirstCopy(HINSTANCE hInstance, const std::string& ownPath, const char* lpCmdLine);
ExitCode RunTemporaryCopy(HINSTANCE hInstance, const std::string& ownPath, const char* lpCmdLine);

// The wait window, shown while the files are copied.
HWND CreateWaitWindow(HINSTANCE hInstance);
LRESULT CALLBACK WndProc(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
