/*
 * Builds, reads, lists and removes real directory trees for the tests. Paths are plain strings
 * with backslashes, and most functions lean on cutting a path at its last one. Failures to create
 * or write end the test, while reading and removing put up with what is missing.
 */
#include "tests/support/disk.h"

#include "platform/win32/handles.h"

#include <algorithm>
#include <doctest/doctest.h>

namespace testing {
namespace {

std::string Parent(const std::string& path)
{
    // "C:\work1\a.txt" gives "C:\work1"; a path without a backslash comes back unchanged.
    return path.substr(0, path.rfind('\\'));
}

void AddEntries(const std::string& root, const std::string& below, std::vector<std::string>& entries)
{
    WIN32_FIND_DATAA found;
    // below is empty or ends in a backslash, so the pattern is well formed at each depth. A failed
    // search skips the loop and adds nothing.
    const UniqueSearch search(FindFirstFileA((root + '\\' + below + '*').c_str(), &found));
    for (bool more = bool(search); more; more = FindNextFileA(search.Get(), &found)) {
        const std::string name = found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            entries.push_back(below + name);
        } else if (name != "." && name != "..") {
            entries.push_back(below + name + '\\');
            AddEntries(root, below + name + '\\', entries);
        }
    }
}

} // namespace

std::string TestsDirectory()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return Parent(path);
}

std::string BinDirectory()
{
    return Parent(TestsDirectory()) + "\\bin";
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeDirectories(const std::string& path)
{
    // Also ends the recursion at a bare drive such as "C:", which has no parent to make.
    if (Exists(path) || path.find('\\') == std::string::npos)
        return;
    MakeDirectories(Parent(path));
    REQUIRE_MESSAGE(CreateDirectoryA(path.c_str(), nullptr), path);
}

void WriteBytes(const std::string& path, std::string_view bytes)
{
    MakeDirectories(Parent(path));
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    const bool whole = file && WriteFile(file.Get(), bytes.data(), bytes.size(), &written, nullptr);
    REQUIRE_MESSAGE(whole, path);
}

std::string ReadBytes(const std::string& path)
{
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    if (!file)
        return {};
    std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
    DWORD count = 0;
    ReadFile(file.Get(), bytes.data(), bytes.size(), &count, nullptr);
    // Cut to what was really read, so a failed read gives an empty string.
    bytes.resize(count);
    return bytes;
}

std::vector<std::string> ListTree(const std::string& directory)
{
    std::vector<std::string> entries;
    AddEntries(directory, "", entries);
    std::sort(entries.begin(), entries.end());
    return entries;
}

void RemoveTree(const std::string& directory)
{
    const std::vector<std::string> entries = ListTree(directory);
    // Backwards, because "a\" sorts before "a\b.txt": the file goes first and its directory is
    // empty when its turn comes.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::string path = directory + '\\' + *entry;
        // A read-only file could not be deleted otherwise.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        // DeleteFile refuses directories, which are then removed as such.
        if (!DeleteFileA(path.c_str()))
            RemoveDirectoryA(path.c_str());
    }
    RemoveDirectoryA(directory.c_str());
}

ScratchDirectory::ScratchDirectory()
{
    static int count = 0;
    // The count runs on through the whole program, and names already on the disk are passed over:
    // with C:\work1 there, C:\work2 is tried.
    do
        m_path = "C:\\work" + std::to_string(++count);
    while (Exists(m_path));
    MakeDirectories(m_path);
}

ScratchDirectory::~ScratchDirectory()
{
    RemoveTree(m_path);
}

} // namespace testing
