#include "bootstrap/copy_tables.h"

namespace {

constexpr std::int16_t kCounts = 0, kIgnored = -1;

// On Windows 3.1 the configuration library that keeps its data in files is installed under the name of the
// registry one, so that the engine binds to it unchanged.
constexpr sInstalledList Files32s[] = {
    {"", "kitstore.dll", "kitreg.dll", DestDir::Temporary, kCounts},
    {"", "kitbase.dll", "kitbase.dll", DestDir::Temporary, kCounts},
    {"", "ctl3d32s.dll", "ctl3d32.dll", DestDir::System, kCounts},
    {"", "kvimsg%s.dll", "kvimsg%s.dll", DestDir::Temporary, kCounts},
    {"", "kitrun.exe", "kitrun.exe", DestDir::Temporary, kCounts},
    {"", "setup.exe", "~setup.exe", DestDir::Temporary, kIgnored},
};

constexpr sInstalledList Files32[] = {
    {"", "kitreg.dll", "kitreg.dll", DestDir::Temporary, kCounts},
    {"", "kitbase.dll", "kitbase.dll", DestDir::Temporary, kCounts},
    {"", "kvimsg%s.dll", "kvimsg%s.dll", DestDir::Temporary, kCounts},
    {"", "kitrun.exe", "kitrun.exe", DestDir::Temporary, kCounts},
    {"", "setup.exe", "~setup.exe", DestDir::Temporary, kIgnored},
};

constexpr sInstalledList FilesNT[] = {
    {"", "kitreg.dll", "kitreg.dll", DestDir::Temporary, kCounts},
    {"", "kitbase.dll", "kitbase.dll", DestDir::Temporary, kCounts},
    {"", "ctl3dnt.dll", "ctl3d32.dll", DestDir::System32, kCounts},
    {"", "kvimsg%s.dll", "kvimsg%s.dll", DestDir::Temporary, kCounts},
    {"", "kitrun.exe", "kitrun.exe", DestDir::Temporary, kCounts},
    {"", "setup.exe", "~setup.exe", DestDir::Temporary, kIgnored},
};

} // namespace

std::span<const sInstalledList> CopyTable(Platform platform)
{
    switch (platform) {
    case Platform::Win32s:
        return Files32s;
    case Platform::WindowsNT:
        return FilesNT;
    default:
        return Files32;
    }
}
