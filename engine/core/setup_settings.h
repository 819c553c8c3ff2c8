// What a setup run keeps for later runs: the standard directories, the user and organisation and the location
// choices of the security domain in the product configuration, and, for a master installation, the settings file
// of shared installations ("security.key" in its setup directory), from which workstations and later runs take
// their directories and choices. Also the per-process handle on the configuration root, the resolution of a run's
// directories into directory instances and variables, and the switch of a run to an existing master installation.
#pragma once

#include "foundation/core/text/string.h"

#include <cstdint>

class KVDirectory;
class KVRegisterySection;
class KVStringVariable;

// The root of the product configuration, kept on the heap while the configuration is started; null otherwise.
KVRegisterySection* Get_ConfigRoot();
void Set_ConfigRoot(KVRegisterySection* root);
// Deletes the kept root and clears the slot.
void DeleteConfigRoot();

// The answers of yes/no values in scripts and settings: their first character, y or Y, n or N.
bool IsYes(char ch);
bool IsNoAnswer(char ch);

// "General" / "Directories" under the root, created when missing; true when the result is usable.
bool GetDirectorySection(KVRegisterySection& section);
bool StoreDirectory(KVRegisterySection& section, const char* name, const KVDirectory* directory);
bool StoreDirectoryName(KVRegisterySection& section, const char* name, const KVString& text);
// The stored "Directory" of a directory's sub-section: as an existing directory, or as its path text.
bool ReadDirectory(const char* name, KVDirectory& directory);
bool ReadDirectoryText(const char* name, KVString& text);
void RemoveEmptyDirectorySections();

// False when a directory could not be stored.
bool StoreDirectories();
void LoadDirectories();
void RemoveDirectories();
// The same removal of the empty directories, but the run keeps its directories and the record of them; with forget
// it is RemoveDirectories.
void RemoveEmptyStandardDirectories(bool forget);
// 0 at the first directory that can be neither found nor made.
int ResolveDirectories(KVString& report);
void SetDirectoryVariables();
void GetDirectoryDefaultName(KVString& name, std::int32_t index);
// The sub-section name of a standard directory in the configuration and the settings file.
const char* DirectorySectionName(std::int32_t index);

// A new section on the root's "Setup", made when missing and create is 1; null without root or section.
KVRegisterySection* GetSetupSection(int create);
void RemoveSetupSection();

void InitProfileVariables();
// True when every field was written.
bool StoreSecuritySection();
// The directories and the security section, which the next run reads with the installed description; each is
// stored as far as it can be, and the answer is false when anything of either could not be.
bool StoreInstallationSettings();
void RemoveSecuritySection();
// How the location in a profile variable is stored: "Shared", "User" or "Local".
const char* ClientProfileWord(const char* variableName);
void SetProfileVariable(const char* variableName, const KVString& text);
void SetProfileValue(KVStringVariable& variable, const KVString& text);

[[nodiscard]] bool WriteSecuritySettings();
int ReadSecuritySettings(const KVDirectory* directory);
void ApplySharedSettings(const KVDirectory* directory);
void UseMasterInstallation(const KVDirectory* directory);
