#include "platform/win16/win16.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace win16 {
namespace {

constexpr std::uint16_t kWindows310 = 0x030A;
constexpr std::uint16_t kWindows395 = 0x035F;
constexpr std::uint16_t kDos500 = 0x0500;
constexpr std::uint16_t kDos622 = 0x0616;
constexpr std::uint16_t kDos700 = 0x0700;
constexpr std::uint16_t kWin32sFirstVersionedMinor = 10;
constexpr DWORD kPauseMilliseconds = 10;
constexpr unsigned kAllResourcesFree = 100;
constexpr std::string_view kWin32sService = "Win32s ";

OSVERSIONINFOA VersionInfo()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    return info;
}

// Calls a Win32 function that writes a text of unknown length, with room that grows until the text fits.
template <typename Call>
std::string GrowingText(Call call)
{
    std::string text(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(std::max<std::size_t>(length + 1, text.size() * 2));
    }
}

// The version resource of a file, empty when it has none.
std::vector<char> VersionResource(const char* file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    std::vector<char> block(size);
    if (!size || !GetFileVersionInfoA(file, 0, size, block.data()))
        block.clear();
    return block;
}

// The first translation of a version resource: language, then code page.
std::optional<std::pair<WORD, WORD>> FirstTranslation(std::vector<char>& block)
{
    void* value = nullptr;
    UINT length = 0;
    if (block.empty() || !VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) ||
        length < 2 * sizeof(WORD))
        return std::nullopt;
    const auto* words = static_cast<const WORD*>(value);
    return std::pair{words[0], words[1]};
}

char DriveLetter(int drive)
{
    return static_cast<char>('A' + drive);
}

} // namespace

bool Win32System::HasWin32()
{
    return VersionInfo().dwPlatformId != VER_PLATFORM_WIN32s;
}

std::uint16_t Win32System::WindowsVersion()
{
    const OSVERSIONINFOA info = VersionInfo();
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        return static_cast<std::uint16_t>(info.dwMajorVersion << 8 | info.dwMinorVersion);
    case VER_PLATFORM_WIN32_WINDOWS:
        return kWindows395;
    default:
        // Windows NT tells 16-bit programs that it is Windows 3.10.
        return kWindows310;
    }
}

std::uint16_t Win32System::DosVersion()
{
    switch (VersionInfo().dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        return kDos622;
    case VER_PLATFORM_WIN32_WINDOWS:
        return kDos700;
    default:
        return kDos500;
    }
}

Win32sQuery Win32System::QueryWin32s()
{
    // Only Windows 3.1 has the Win32s library. Its version is the one that the system names in its service text
    // ("Win32s 1.3"), with the build number beside it; without both the query counts as failed.
    const OSVERSIONINFOA info = VersionInfo();
    Win32sQuery query;
    if (info.dwPlatformId != VER_PLATFORM_WIN32s)
        return query;
    query.state = Win32sState::InfoFailed;
    const char* text = std::strstr(info.szCSDVersion, kWin32sService.data());
    const std::uint16_t build = LOWORD(info.dwBuildNumber);
    if (!text || !build)
        return query;
    char* end = nullptr;
    const unsigned long major = std::strtoul(text + kWin32sService.size(), &end, 10);
    if (*end != '.')
        return query;
    const char* minorText = end + 1;
    unsigned long minor = std::strtoul(minorText, &end, 10);
    if (end - minorText == 1)
        minor *= kWin32sFirstVersionedMinor; // "1.3" is 1.30
    query.state = Win32sState::Info;
    query.info.bMajor = static_cast<std::uint8_t>(major);
    query.info.bMinor = static_cast<std::uint8_t>(minor);
    query.info.wBuildNumber = build;
    return query;
}

std::string Win32System::UserFileVersion()
{
    std::vector<char> block = VersionResource("user.exe");
    const auto translation = FirstTranslation(block);
    if (!translation)
        return {};
    char path[64];
    wsprintfA(path, "\\StringFileInfo\\%04x%04x\\FileVersion", translation->first, translation->second);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), path, &value, &length) || !length)
        return {};
    return std::string(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
}

std::uint16_t Win32System::ShellLanguage()
{
    std::vector<char> block = VersionResource("shell32.dll");
    const auto translation = FirstTranslation(block);
    return translation ? translation->first : 0;
}

bool Win32System::DiskCacheAnswers()
{
    // Every 32-bit Windows caches its disks.
    return true;
}

std::string Win32System::SystemIniString(const std::string& section, const std::string& key)
{
    return GrowingText([&](char* text, DWORD size) {
        const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", text, size, "system.ini");
        return length + 1 == size ? size : length;
    });
}

unsigned Win32System::FreeSystemResources()
{
    // The resource heaps of 16-bit Windows have no 32-bit counterpart that could run short.
    return kAllResourcesFree;
}

std::uint64_t Win32System::FreeGlobalMemory()
{
    using StatusEx = BOOL WINAPI(MEMORYSTATUSEX*);
    if (auto* statusEx = FindFunction<StatusEx>(GetModuleHandleA("kernel32.dll"), "GlobalMemoryStatusEx")) {
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        if (statusEx(&status))
            return status.ullAvailPageFile;
    }
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return status.dwAvailPageFile;
}

char Win32System::TempDrive()
{
    char path[MAX_PATH + 1] = "";
    const DWORD length = GetTempPathA(sizeof path, path);
    const char letter = length && length < sizeof path && path[1] == ':' ? path[0] : 'C';
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

DriveType Win32System::DriveTypeOf(int drive)
{
    const char root[] = {DriveLetter(drive), ':', '\\', '\0'};
    return static_cast<DriveType>(GetDriveTypeA(root));
}

std::optional<DiskFree> Win32System::DiskFreeOf(int drive)
{
    const char root[] = {DriveLetter(drive - 1), ':', '\\', '\0'};
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (drive < 1 || !GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return std::nullopt;
    return DiskFree{freeClusters, sectorsPerCluster, bytesPerSector};
}

std::string Win32System::WindowsDirectory()
{
    return GrowingText([](char* text, DWORD size) { return GetWindowsDirectoryA(text, size); });
}

std::string Win32System::SystemDirectory()
{
    return GrowingText([](char* text, DWORD size) { return GetSystemDirectoryA(text, size); });
}

std::optional<std::string> Win32System::Environment(const std::string& name)
{
    SetLastError(ERROR_SUCCESS);
    std::string value =
        GrowingText([&](char* text, DWORD size) { return GetEnvironmentVariableA(name.c_str(), text, size); });
    if (value.empty() && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        return std::nullopt;
    return value;
}

std::optional<unsigned> Win32System::FileMode(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileModeDirectory : FileModeRegular;
}

bool Win32System::MakeDirectory(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr);
}

bool Win32System::RemoveDirectory(const std::string& path)
{
    return RemoveDirectoryA(path.c_str());
}

bool Win32System::FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

unsigned Win32System::DeleteFile(const std::string& path)
{
    // The Win32 codes of the errors that the launcher tells apart are those of MS-DOS.
    return DeleteFileA(path.c_str()) ? NoError : static_cast<unsigned>(GetLastError());
}

std::uint32_t Win32System::InstallFile(std::uint32_t flags, const std::string& sourceName, const std::string& destName,
                                       const std::string& sourceDir, const std::string& destDir,
                                       const std::string& currentDir, std::string& temporaryFile)
{
    char temporary[MAX_PATH + 1] = "";
    UINT length = sizeof temporary;
    // The function takes its names as writable texts, though it only reads them.
    std::string source = sourceName, dest = destName, from = sourceDir, to = destDir, current = currentDir;
    const DWORD result =
        VerInstallFileA(flags, source.data(), dest.data(), from.data(), to.data(), current.data(), temporary, &length);
    temporaryFile = temporary;
    return result;
}

StartedProgram Win32System::StartProgram(const std::string& program, const std::string& commandLine, int show)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION started{};
    std::string line = commandLine;
    StartedProgram result;
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        // WinExec answers the reasons below 32 with their MS-DOS codes, which Win32 shares, and others with 0.
        const DWORD error = GetLastError();
        result.result = error < StartedProgram::FirstSuccess ? error : 0;
        return result;
    }
    CloseHandle(started.hThread);
    result.result = StartedProgram::FirstSuccess + 1;
    result.process.Reset(started.hProcess);
    return result;
}

void Win32System::Pause()
{
    Sleep(kPauseMilliseconds);
}

namespace {

System* g_current = nullptr;

} // namespace

System& Current()
{
    static Win32System standard;
    return g_current ? *g_current : standard;
}

void Use(System* system)
{
    g_current = system;
}

} // namespace win16
