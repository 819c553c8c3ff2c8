// Reads the launcher's INI files whole, however long their lines and key lists are.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The value of a key, or none when the file, the section or the key is missing.
std::optional<std::string> ReadProfileString(const std::string& file, const std::string& section,
                                             const std::string& key);
// The key names of a section in file order; empty when the file or the section is missing.
std::vector<std::string> ReadProfileKeys(const std::string& file, const std::string& section);
// Key and section names are the same whatever their case.
bool SameKeyName(const std::string& one, const std::string& other);
