// The message file "setup.mes" beside the launcher: the choice of the language, and the launcher's fourteen texts
// in that language, taken by position from the language's section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr const char* kMessageFileName = "setup.mes";
inline constexpr const char* kSetupSection = "Setup";

// The messages by index.
enum class Msg : std::size_t {
    Title = 0,
    Win32sTooOld = 1,
    Win32sMissing = 2,
    TempCopyNotStarted = 3,
    NoFreeSpace = 4,
    Unused = 5,
    FileNotCopied = 6,
    ErrorSuffix = 7,
    WaitText = 8,
    Question = 9,
    DosTooOld = 10,
    NoDiskCache = 11,
    FewResources = 12,
    LittleMemory = 13,
};
inline constexpr std::size_t kMessageCount = 14;

// The message file of a directory that ends in a backslash.
std::string MessageFilePath(const std::string& directory);

// The primary language number of the running Windows, from the SHELL module's version resource; 0 when unknown.
std::uint16_t GetWindowsLanguage();
// A code names a usable language when it is made of letters, its section in the message file has keys, and its
// message library lies beside the launcher, plain or compressed.
bool LanguageIsOK(const std::string& lpAppliPath, const std::string& code);
// Chooses the language into gMessSection and loads its messages into glpMessages; false unless all fourteen
// were there. lpAppliPath is the launcher's directory, with its final backslash.
bool LoadMesFile(const std::string& lpAppliPath);
// A loaded message; empty before LoadMesFile succeeded.
std::string GetInstallerMessage(Msg msgId);
