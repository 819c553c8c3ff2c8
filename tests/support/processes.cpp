#include "tests/support/processes.h"

#include <doctest/doctest.h>

namespace testing {

PROCESS_INFORMATION StartProgram(const char* program, std::string line, const char* currentDirectory)
{
    constexpr int kAttempts = 3;
    PROCESS_INFORMATION started{};
    DWORD error = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, currentDirectory, &startup,
                           &started))
            return started;
        error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR)
            break;
        Sleep(100);
    }
    FAIL(line << " did not start: error " << error);
    return started;
}

} // namespace testing
