// The launcher's command lines: the switches it reads from its own, and the lines it starts its temporary copy and
// the engine with. Both started programs are named on their own and quoted at the head of their lines.
#pragma once

#include <string>
#include <string_view>

// The two characters after "-LANG " or else "/LANG ", upper-cased; empty without the switch.
std::string LanguageSwitch(std::string_view commandLine);
// "-SILENT" or "/SILENT" anywhere, or "-S" or "/S" as a word of its own, in any case.
bool SilentSwitch(std::string_view commandLine);
// The path of "-apppath" in a line that the launcher built; empty without it.
std::string AppPathSwitch(std::string_view commandLine);
// The line without the user's own language switch and its value, so that the engine is left with the language
// that the launcher chose and copied.
std::string WithoutLanguageSwitch(std::string_view commandLine);

// The line of the temporary copy: the source directory and the language, then the user's line.
std::string TempCopyCommandLine(const std::string& program, const std::string& sourceDir, const std::string& language,
                                std::string_view commandLine);
// The line of the engine: its program, then the temporary copy's own line unchanged.
std::string EngineCommandLine(const std::string& program, std::string_view commandLine);

// Set gMessSection and gbIsSilent from the launcher's own command line.
void GetLanguageFromCommandLine(const char* lpCmdLine);
void GetSilentModeFromCommandLine(const char* lpCmdLine);
