// Real files for tests, reached through plain Win32 so that they can judge our own file code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing {

// The folder of the test programs and their fixtures, and the one that holds the built product. No final backslash.
std::string TestsDirectory();
std::string BinDirectory();

bool Exists(const std::string& path);
void MakeDirectories(const std::string& path);
// Makes the directories that lead to the file as well.
void WriteBytes(const std::string& path, std::string_view bytes);
// Empty for a missing file.
std::string ReadBytes(const std::string& path);
// All that lies below a directory, as sorted relative paths; those of directories end in a backslash.
std::vector<std::string> ListTree(const std::string& directory);
void RemoveTree(const std::string& directory);

// An empty directory on drive C with an 8.3 name, removed with its contents at the end.
class ScratchDirectory {
public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + '\\' + name; }

private:
    std::string m_path;
};

} // namespace testing
