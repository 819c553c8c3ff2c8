// Starting the programs that the tests drive.
#pragma once

#include "platform/win32/win32.h"

#include <string>

namespace testing {

// CreateProcessA with default start-up information and no inherited handles; fails the test, saying why, when the
// program does not start. Wine now and then fails a start under load with an internal error and no other cause, so
// that one is tried again a few times.
PROCESS_INFORMATION StartProgram(const char* program, std::string line, const char* currentDirectory = nullptr);

} // namespace testing
