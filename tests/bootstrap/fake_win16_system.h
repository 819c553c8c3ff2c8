// A 16-bit system for the launcher's tests: it answers what a test sets and leaves the rest to Win32. It is the
// launcher's system while it lives.
#pragma once

#include "platform/win16/win16.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing {

class FakeWin16System : public win16::Win32System {
public:
    FakeWin16System() { win16::Use(this); }
    FakeWin16System(const FakeWin16System&) = delete;
    ~FakeWin16System() override { win16::Use(nullptr); }

    // Gives a drive a free space of so many kilobytes, as the MS-DOS query counts it.
    void SetFreeKilobytes(char drive, std::uint64_t kilobytes)
    {
        diskFree[drive] = win16::DiskFree{static_cast<std::uint32_t>(kilobytes), 2, 512};
    }

    std::optional<bool> hasWin32;
    std::optional<std::uint16_t> windowsVersion, dosVersion, shellLanguage;
    std::optional<win16::Win32sQuery> win32s;
    std::optional<std::string> userFileVersion;
    std::optional<bool> diskCacheAnswers;
    std::map<std::string, std::string> systemIni; // "section/key"
    std::optional<unsigned> freeSystemResources;
    std::optional<std::uint64_t> freeGlobalMemory;
    std::optional<char> tempDrive;
    std::map<int, win16::DriveType> driveTypes;              // by number, 0 for A; Fixed when missing
    std::map<char, std::optional<win16::DiskFree>> diskFree; // by letter; unreadable when set to none
    std::optional<std::string> windowsDirectory, systemDirectory;
    std::map<std::string, std::optional<std::string>> environment;
    // Directories that only this system knows of, in place of the disk's.
    bool virtualDirectories = false;
    std::set<std::string> directories;
    std::vector<std::string> madeDirectories, removedDirectories;
    // Failures that deletions of a file name meet before they reach the disk, names that stay in use for ever, and
    // all deletions asked for.
    std::map<std::string, std::vector<unsigned>> deleteFailures;
    std::set<std::string> inUse;
    std::vector<std::string> deleted;
    // Results that copies to a destination name give instead of copying, one per try.
    std::map<std::string, std::vector<std::uint32_t>> installFailures;
    std::vector<std::string> installed; // source names, in order
    std::function<win16::StartedProgram(const std::string&, const std::string&, int)> startProgram;
    int pauses = 0;

    bool HasWin32() override { return hasWin32.value_or(Win32System::HasWin32()); }
    std::uint16_t WindowsVersion() override { return windowsVersion.value_or(Win32System::WindowsVersion()); }
    std::uint16_t DosVersion() override { return dosVersion.value_or(Win32System::DosVersion()); }
    win16::Win32sQuery QueryWin32s() override { return win32s.value_or(Win32System::QueryWin32s()); }
    std::string UserFileVersion() override { return userFileVersion.value_or(Win32System::UserFileVersion()); }
    std::uint16_t ShellLanguage() override { return shellLanguage.value_or(Win32System::ShellLanguage()); }
    bool DiskCacheAnswers() override { return diskCacheAnswers.value_or(Win32System::DiskCacheAnswers()); }
    std::string SystemIniString(const std::string& section, const std::string& key) override
    {
        const auto found = systemIni.find(section + '/' + key);
        return found != systemIni.end() ? found->second : std::string();
    }
    unsigned FreeSystemResources() override { return freeSystemResources.value_or(Win32System::FreeSystemResources()); }
    std::uint64_t FreeGlobalMemory() override { return freeGlobalMemory.value_or(Win32System::FreeGlobalMemory()); }
    char TempDrive() override { return tempDrive.value_or(Win32System::TempDrive()); }
    win16::DriveType DriveTypeOf(int drive) override
    {
        const auto found = driveTypes.find(drive);
        return found != driveTypes.end() ? found->second : win16::DriveType::Fixed;
    }
    std::optional<win16::DiskFree> DiskFreeOf(int drive) override
    {
        const auto found = diskFree.find(static_cast<char>('A' + drive - 1));
        return found != diskFree.end() ? found->second : std::nullopt;
    }
    std::string WindowsDirectory() override { return windowsDirectory.value_or(Win32System::WindowsDirectory()); }
    std::string SystemDirectory() override { return systemDirectory.value_or(Win32System::SystemDirectory()); }
    std::optional<std::string> Environment(const std::string& name) override
    {
        const auto found = environment.find(name);
        return found != environment.end() ? found->second : std::nullopt;
    }
    std::optional<unsigned> FileMode(const std::string& path) override
    {
        if (!virtualDirectories)
            return Win32System::FileMode(path);
        return directories.count(path) ? std::optional(win16::FileModeDirectory) : std::nullopt;
    }
    bool MakeDirectory(const std::string& path) override
    {
        madeDirectories.push_back(path);
        if (!virtualDirectories)
            return Win32System::MakeDirectory(path);
        return directories.insert(path).second;
    }
    bool RemoveDirectory(const std::string& path) override
    {
        removedDirectories.push_back(path);
        if (!virtualDirectories)
            return Win32System::RemoveDirectory(path);
        return directories.erase(path) > 0;
    }
    unsigned DeleteFile(const std::string& path) override
    {
        deleted.push_back(path);
        const std::string name = path.substr(path.rfind('\\') + 1);
        if (inUse.count(name))
            return win16::AccessDenied;
        if (auto found = deleteFailures.find(name); found != deleteFailures.end() && !found->second.empty()) {
            const unsigned error = found->second.front();
            found->second.erase(found->second.begin());
            return error;
        }
        return Win32System::DeleteFile(path);
    }
    std::uint32_t InstallFile(std::uint32_t flags, const std::string& sourceName, const std::string& destName,
                              const std::string& sourceDir, const std::string& destDir, const std::string& currentDir,
                              std::string& temporaryFile) override
    {
        installed.push_back(sourceName);
        if (auto found = installFailures.find(destName); found != installFailures.end() && !found->second.empty()) {
            const std::uint32_t result = found->second.front();
            found->second.erase(found->second.begin());
            return result;
        }
        return Win32System::InstallFile(flags, sourceName, destName, sourceDir, destDir, currentDir, temporaryFile);
    }
    win16::StartedProgram StartProgram(const std::string& program, const std::string& commandLine, int show) override
    {
        return startProgram ? startProgram(program, commandLine, show)
                            : Win32System::StartProgram(program, commandLine, show);
    }
    void Pause() override { ++pauses; }
};

} // namespace testing
