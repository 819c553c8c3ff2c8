#include "bootstrap/temp_directory.h"

#include "platform/win16/win16.h"

namespace {

constexpr int kDrives = 26;
constexpr std::uint64_t kKilobyte = 1024;
constexpr const char* kOwnDirectory = "kv-setup.tmp";

int DriveNumber(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    return -1;
}

// The drive letter of a path such as "C:\temp"; 0 for a path without one.
char DriveOf(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':' && DriveNumber(path[0]) >= 0 ? path[0] : '\0';
}

// An existing directory whose drive has room.
bool IsRoomy(const std::string& path, std::uint32_t needSize)
{
    const char drive = DriveOf(path);
    return drive && IsDir(path) && IsValidDrive(needSize, drive);
}

// Makes a directory when it is missing; true when this call made it.
bool MakeMissing(const std::string& path)
{
    return !IsDir(path) && win16::Current().MakeDirectory(path);
}

} // namespace

bool IsValidDrive(std::uint32_t nNeedSize, char szDrive)
{
    const int drive = DriveNumber(szDrive);
    if (drive < 0)
        return false;
    const auto free = win16::Current().DiskFreeOf(drive + 1);
    if (!free)
        return false;
    // In 64 bits: the free bytes of today's drives pass 4 GB.
    const std::uint64_t kilobytes =
        std::uint64_t{free->availableClusters} * free->sectorsPerCluster * free->bytesPerSector / kKilobyte;
    return kilobytes > nNeedSize;
}

bool SearchValidDrive(std::uint32_t nNeedSize, std::string& lpResult)
{
    win16::System& system = win16::Current();
    const auto qualifies = [&](int drive) {
        const win16::DriveType type = system.DriveTypeOf(drive);
        return type != win16::DriveType::Unknown && type != win16::DriveType::Missing &&
               type != win16::DriveType::CdRom && IsValidDrive(nNeedSize, static_cast<char>('A' + drive));
    };
    const int tempDrive = DriveNumber(system.TempDrive());
    std::optional<int> found;
    if (tempDrive >= 0 && qualifies(tempDrive))
        found = tempDrive;
    for (int drive = DriveNumber('C'); !found && drive < kDrives; ++drive) {
        if (qualifies(drive))
            found = drive;
    }
    if (!found)
        return false;
    lpResult = std::string(1, static_cast<char>('A' + *found)) + ":\\";
    return true;
}

bool IsDir(const std::string& lpPathName)
{
    const auto mode = win16::Current().FileMode(lpPathName);
    return mode && (*mode & win16::FileModeType) == win16::FileModeDirectory;
}

std::optional<TempDirectory> ChooseTempDirectory(std::uint32_t nNeedSize)
{
    win16::System& system = win16::Current();
    for (const char* variable : {"TEMP", "TMP"}) {
        const auto value = system.Environment(variable);
        if (value && IsRoomy(*value, nNeedSize))
            return TempDirectory{*value, false};
    }

    // The drive is measured before the directory is made, so that a full drive is left as it was.
    const std::string windows = system.WindowsDirectory();
    const std::string windowsTemp = windows + "\\temp";
    if (DriveOf(windows) && IsValidDrive(nNeedSize, DriveOf(windows))) {
        const bool made = MakeMissing(windowsTemp);
        if (IsDir(windowsTemp))
            return TempDirectory{windowsTemp, made};
    }

    std::string root;
    if (!SearchValidDrive(nNeedSize, root))
        return std::nullopt;
    const std::string own = root + kOwnDirectory;
    const bool made = MakeMissing(own);
    if (!IsDir(own))
        return std::nullopt;
    return TempDirectory{own, made};
}
