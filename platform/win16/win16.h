// What the launcher asks of 16-bit Windows and MS-DOS: versions, Win32s, drives, memory, files, starting programs.
// The launcher is a Win32 program, so Win32System answers from Win32 wherever it has a counterpart; tests put a
// system of their own in its place with Use.
#pragma once

#include "platform/win32/handles.h"

#include <cstdint>
#include <optional>
#include <string>

// What "GETWIN32SINFO" of the Win32s system library reports.
struct WIN32SINFO {
    std::uint8_t bMajor = 0;
    std::uint8_t bMinor = 0;
    std::uint16_t wBuildNumber = 0;
    std::uint16_t fDebug = 0;
};

namespace win16 {

// How far the Win32s query of "W32SYS.DLL" got.
enum class Win32sState {
    NotLoaded,  // the library does not load
    NoInfo,     // it has no "GETWIN32SINFO", which only Win32s 1.0 lacks
    InfoFailed, // "GETWIN32SINFO" answered non-zero
    Info,       // the version is in info
};

struct Win32sQuery {
    Win32sState state = Win32sState::NotLoaded;
    WIN32SINFO info;
};

// The MS-DOS free-space query of one drive (INT 21h, function 36h).
struct DiskFree {
    std::uint32_t availableClusters = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t bytesPerSector = 0;
};

// GetDriveType's answers.
enum class DriveType : unsigned {
    Unknown = 0,
    Missing = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

// The MS-DOS error codes that the launcher tells apart.
enum DosError : unsigned {
    NoError = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    SharingViolation = 32,
};

// WinExec's answer: 32 or more when the program started, else the reason. The process is kept for the caller.
struct StartedProgram {
    static constexpr unsigned FirstSuccess = 32;

    unsigned result = 0;
    UniqueHandle process;

    bool Started() const { return result >= FirstSuccess; }
};

class System {
public:
    virtual ~System() = default;

    // KERNEL exports "LoadLibraryEx32W": a 32-bit Windows runs the program.
    virtual bool HasWin32() = 0;
    // GetVersion: the Windows version as 16-bit programs see it and the MS-DOS version, each major * 256 + minor.
    virtual std::uint16_t WindowsVersion() = 0;
    virtual std::uint16_t DosVersion() = 0;
    virtual Win32sQuery QueryWin32s() = 0;
    // The "FileVersion" of the first translation in the version resource of "user.exe"; empty when it has none.
    virtual std::string UserFileVersion() = 0;
    // The language word of the first "\VarFileInfo\Translation" entry of the SHELL module's file; 0 when none.
    virtual std::uint16_t ShellLanguage() = 0;
    // The multiplex interrupt 2Fh with AX 4A10h: whether a disk cache answers BABEh.
    virtual bool DiskCacheAnswers() = 0;
    // A value of "system.ini"; empty when missing.
    virtual std::string SystemIniString(const std::string& section, const std::string& key) = 0;
    // GetFreeSystemResources(GFSR_SYSTEMRESOURCES), in percent.
    virtual unsigned FreeSystemResources() = 0;
    // GetFreeSpace(0), in bytes.
    virtual std::uint64_t FreeGlobalMemory() = 0;
    // GetTempDrive: the letter of the drive for temporary files.
    virtual char TempDrive() = 0;
    // GetDriveType of a drive number, 0 for A.
    virtual DriveType DriveTypeOf(int drive) = 0;
    // The free-space query of a drive number, 1 for A; none when the drive cannot be read.
    virtual std::optional<DiskFree> DiskFreeOf(int drive) = 0;

    virtual std::string WindowsDirectory() = 0;
    virtual std::string SystemDirectory() = 0;
    virtual std::optional<std::string> Environment(const std::string& name) = 0;
    // The file-status query: the type bits of the mode (FileModeDirectory or FileModeRegular), none when missing.
    virtual std::optional<unsigned> FileMode(const std::string& path) = 0;
    virtual bool MakeDirectory(const std::string& path) = 0;
    virtual bool RemoveDirectory(const std::string& path) = 0;
    // OpenFile with OF_EXIST on a full path.
    virtual bool FileExists(const std::string& path) = 0;
    // OpenFile with OF_DELETE: NoError or the MS-DOS error.
    virtual unsigned DeleteFile(const std::string& path) = 0;
    // VerInstallFile: expands a compressed source; temporaryFile receives the name of a left-over temporary copy.
    virtual std::uint32_t InstallFile(std::uint32_t flags, const std::string& sourceName, const std::string& destName,
                                      const std::string& sourceDir, const std::string& destDir,
                                      const std::string& currentDir, std::string& temporaryFile) = 0;
    // WinExec, but with the program named on its own, so that blanks in its path cannot start another program.
    virtual StartedProgram StartProgram(const std::string& program, const std::string& commandLine, int show) = 0;
    // A short wait between two tries of something that another program still holds.
    virtual void Pause() = 0;
};

inline constexpr unsigned FileModeType = 0xF000;
inline constexpr unsigned FileModeDirectory = 0x4000;
inline constexpr unsigned FileModeRegular = 0x8000;

// The answers of the running Win32.
class Win32System : public System {
public:
    bool HasWin32() override;
    std::uint16_t WindowsVersion() override;
    std::uint16_t DosVersion() override;
    Win32sQuery QueryWin32s() override;
    std::string UserFileVersion() override;
    std::uint16_t ShellLanguage() override;
    bool DiskCacheAnswers() override;
    std::string SystemIniString(const std::string& section, const std::string& key) override;
    unsigned FreeSystemResources() override;
    std::uint64_t FreeGlobalMemory() override;
    char TempDrive() override;
    DriveType DriveTypeOf(int drive) override;
    std::optional<DiskFree> DiskFreeOf(int drive) override;
    std::string WindowsDirectory() override;
    std::string SystemDirectory() override;
    std::optional<std::string> Environment(const std::string& name) override;
    std::optional<unsigned> FileMode(const std::string& path) override;
    bool MakeDirectory(const std::string& path) override;
    bool RemoveDirectory(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    unsigned DeleteFile(const std::string& path) override;
    std::uint32_t InstallFile(std::uint32_t flags, const std::string& sourceName, const std::string& destName,
                              const std::string& sourceDir, const std::string& destDir, const std::string& currentDir,
                              std::string& temporaryFile) override;
    StartedProgram StartProgram(const std::string& program, const std::string& commandLine, int show) override;
    void Pause() override;
};

// The system that the launcher asks; a Win32System until Use names another. Use(nullptr) goes back to it.
System& Current();
void Use(System* system);

} // namespace win16
