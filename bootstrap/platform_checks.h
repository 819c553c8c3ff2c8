// Which Windows runs the launcher, and whether Windows 3.1 has a Win32s recent enough for the engine.
#pragma once

#include "platform/win16/win16.h"

#include <string>

// True when a 32-bit Windows runs the launcher; then gplatform is set to Windows NT or Windows 95.
bool isWin32Loaded();
// 0 when Win32s is missing. Otherwise 1, with szVersion empty when it is recent enough (1.30.166 or later) and
// holding the version found when it is older.
int IsWin32sLoaded(std::string& szVersion);
// The rule of IsWin32sLoaded over the answer of the Win32s library: the version that is too old, or empty.
std::string Win32sTooOld(const win16::Win32sQuery& query);
