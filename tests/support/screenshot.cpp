#include "tests/support/screenshot.h"

#include "platform/win32/handles.h"
#include "tests/support/disk.h"

#include <algorithm>
#include <cstdlib>

namespace testing {
namespace {

// Windows of other processes give no sign of having reached the screen, so this is the one place that waits by the
// clock.
void LetWindowsPaint()
{
    for (int pass = 0; pass < 20; ++pass) {
        for (MSG message; PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);)
            DispatchMessageA(&message);
        Sleep(25);
    }
}

} // namespace

void Screenshot(const std::string& name)
{
    const char* folder = std::getenv("KV_SCREENSHOTS");
    if (!folder)
        return;
    LetWindowsPaint();

    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const DWORD size = width * height * sizeof(RGBQUAD);
    const BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, size, 0, 0, 0, 0}, {}};
    void* pixels = nullptr;
    const UniqueGdi<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    const UniqueDc screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    const UniqueDc copy(CreateCompatibleDC(screen.Get()));
    SelectObject(copy.Get(), bitmap.Get());
    BitBlt(copy.Get(), 0, 0, width, height, screen.Get(), 0, 0, SRCCOPY);

    constexpr DWORD kHeadersSize = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const BITMAPFILEHEADER header{MAKEWORD('B', 'M'), kHeadersSize + size, 0, 0, kHeadersSize};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info.bmiHeader);
    bytes.append(static_cast<const char*>(pixels), size);

    // A folder of the host is reached through Wine's drive Z:; a Windows path is taken as it stands.
    const std::string base = folder;
    const bool windowsPath = base.size() >= 2 && base[1] == ':';
    std::string path = (windowsPath ? base : "Z:" + base) + '/' + name + ".bmp";
    std::replace(path.begin(), path.end(), '/', '\\');
    WriteBytes(path, bytes);
}

} // namespace testing
