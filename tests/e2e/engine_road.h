// Drives the built engine as the launcher does, silently, over media that a test lays out, and reads what a run
// leaves behind: the job status, registry values and the files of the installation.
#pragma once

#include "platform/win32/win32.h"

#include <optional>
#include <string>
#include <string_view>

namespace testing {

struct EngineRun {
    DWORD processId = 0;
    // None when the engine had not ended within the time limit, which is what a box waiting for an answer does.
    std::optional<DWORD> exitCode;
};

// Starts the engine of the bin folder and waits for it, answering messages meanwhile as the launcher does.
EngineRun RunEngine(const std::string& arguments);

std::string StatusFilePath();
// The value of the job status's Status attribute, empty when the file or the attribute is missing.
std::string JobStatus();

// A text with "\n" line ends given the CR LF ends that descriptions and logs have.
std::string WithCrLf(std::string_view text);

bool KeyExists(HKEY root, const std::string& path);
std::optional<DWORD> ReadDword(HKEY root, const std::string& path, const std::string& name);
std::optional<std::string> ReadString(HKEY root, const std::string& path, const std::string& name);
// Deletes the key with everything below it; a missing key is no error.
void DeleteKeyTree(HKEY root, const std::string& path);

// Where the family keeps its configuration, and with it the record of its installation.
inline constexpr char kFamilyKey[] = "Software\\Kelvora";
inline constexpr char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

} // namespace testing
