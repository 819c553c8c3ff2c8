#include "bootstrap/platform_checks.h"

#include "bootstrap/message_format.h"
#include "bootstrap/setup_state.h"

namespace {

// Windows NT tells 16-bit programs that it is 3.10; Windows 95 says 3.95.
constexpr std::uint16_t kFirstWindows95Version = 0x030B;
// Win32s 1.30 build 166 is the oldest that runs the engine.
constexpr unsigned kWin32sMajor = 1, kWin32sMinor = 30, kWin32sBuild = 166;

} // namespace

bool isWin32Loaded()
{
    win16::System& system = win16::Current();
    if (!system.HasWin32())
        return false;
    gplatform = system.WindowsVersion() < kFirstWindows95Version ? Platform::WindowsNT : Platform::Windows95;
    return true;
}

std::string Win32sTooOld(const win16::Win32sQuery& query)
{
    switch (query.state) {
    case win16::Win32sState::NoInfo:
        return "1.0.0";
    case win16::Win32sState::Info: {
        const WIN32SINFO& info = query.info;
        const bool recent =
            info.bMajor > kWin32sMajor || (info.bMajor == kWin32sMajor && info.bMinor > kWin32sMinor) ||
            (info.bMajor == kWin32sMajor && info.bMinor == kWin32sMinor && info.wBuildNumber >= kWin32sBuild);
        return recent ? std::string()
                      : FormatMessageText("%d.%d.%d",
                                          {unsigned(info.bMajor), unsigned(info.bMinor), unsigned(info.wBuildNumber)});
    }
    default:
        return {};
    }
}

int IsWin32sLoaded(std::string& szVersion)
{
    const win16::Win32sQuery query = win16::Current().QueryWin32s();
    szVersion = Win32sTooOld(query);
    return query.state == win16::Win32sState::NotLoaded ? 0 : 1;
}
