// Drives the built engine as the launcher does, silently, over media that a test lays out, and reads what a run
// leaves behind: the job status, registry values and the files of the installation.
#pragma once

#include "platform/win32/win32.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace testing {

struct EngineRun {
    DWORD processId = 0;
    // None when the engine had not ended within the time limit, which is what a box waiting for an answer does.
    std::optional<DWORD> exitCode;
    // True when the engine was ended from outside because the condition of RunEngineUntil held.
    bool killed = false;
};

// Starts the engine of the bin folder and waits for it, answering messages meanwhile as the launcher does.
EngineRun RunEngine(const std::string& arguments);
// The same, but the engine is ended at once (as a crash or a power cut would end it) as soon as the condition holds,
// which is tested as often as the engine can be watched.
EngineRun RunEngineUntil(const std::string& arguments, const std::function<bool()>& condition);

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
