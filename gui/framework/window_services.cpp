#include "gui/framework/window_services.h"

#include "foundation/core/per_process.h"
#include "platform/win32/handles.h"
#include "platform/windowing/application.h"
#include "platform/windowing/image_list.h"
#include "platform/windowing/window.h"

#include <cstring>

namespace {

struct WaitCursorState {
    int depth = 0;
    HCURSOR saved = nullptr;
};

constinit KVProcessSlot<WaitCursorState> g_waitCursor;

WaitCursorState& WaitCursor()
{
    WaitCursorState* state = g_waitCursor.Get();
    if (!state) {
        // Lives as long as the process: the cursor state has no stop of its own.
        static WaitCursorState process;
        state = &process;
        g_waitCursor.Set(state);
    }
    return *state;
}

const char* const kStandardClasses[] = {"edit",
                                        "button",
                                        "listbox",
                                        "combobox",
                                        "static",
                                        "scrollbar",
                                        "msctls_trackbar32",
                                        "SysTabControl32",
                                        "msctls_progress32",
                                        "msctls_updown32",
                                        "KVImageCtrl"};

HRSRC FindModuleResource(unsigned short number, const char* type)
{
    return ::FindResourceA(GetResourceModule(), MAKEINTRESOURCEA(number), type);
}

} // namespace

int SetWaitCursor(int mode)
{
    WaitCursorState& state = WaitCursor();
    switch (mode) {
    case kWaitCursorPush: {
        const HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        if (state.depth == 0)
            state.saved = previous;
        return ++state.depth;
    }
    case kWaitCursorPop:
        if (state.depth > 0 && --state.depth > 0)
            return state.depth;
        ::SetCursor(state.saved);
        return 0;
    case kWaitCursorReset:
        state.depth = 0;
        ::SetCursor(state.saved);
        return 0;
    default:
        return mode;
    }
}

int GetWaitCursorDepth()
{
    return WaitCursor().depth;
}

int PlatformCodeOf(DWORD platform, DWORD majorVersion)
{
    switch (platform) {
    case VER_PLATFORM_WIN32s:
        return kPlatformWin32s;
    case VER_PLATFORM_WIN32_WINDOWS:
        return kPlatformWindows95;
    case VER_PLATFORM_WIN32_NT:
        return majorVersion < 4 ? kPlatformNt3 : kPlatformNt4;
    default:
        return kPlatformUnknown;
    }
}

int GetPlatformId()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!::GetVersionExA(&version))
        return kPlatformUnknown;
    return PlatformCodeOf(version.dwPlatformId, version.dwMajorVersion);
}

int TranslateKeyCode(unsigned virtualKey, bool control, bool shift, int& code)
{
    if (virtualKey >= 0x30)
        return 0;
    code = static_cast<int>(virtualKey) + (control && shift ? 1536 : control ? 512 : shift ? 1024 : 256);
    return 1;
}

int TranslateKeyCode(unsigned virtualKey, int& code)
{
    return TranslateKeyCode(virtualKey, ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0, code);
}

int GetSystemColor(int kind, KVColor& colour)
{
    int index = COLOR_SCROLLBAR;
    switch (kind) {
    case kColorButtonFace:
        index = COLOR_BTNFACE;
        break;
    case kColorWindow:
        index = COLOR_WINDOW;
        break;
    case kColorButtonText:
        index = COLOR_BTNTEXT;
        break;
    case kColorHighlight:
        index = COLOR_HIGHLIGHT;
        break;
    case kColorHighlightText:
        index = COLOR_HIGHLIGHTTEXT;
        break;
    default:
        break;
    }
    colour = KVColor::FromPlatformColor(::GetSysColor(index));
    return 1;
}

void LogFontFromKVFont(const KVFont& font, LOGFONTA& logFont)
{
    std::memset(&logFont, 0, sizeof logFont);
    std::strncpy(logFont.lfFaceName, font.GetFaceName(), sizeof logFont.lfFaceName - 1);
    logFont.lfHeight = -static_cast<LONG>(font.GetSize());
    logFont.lfWeight = font.IsBold() ? FW_BOLD : 0;
    logFont.lfItalic = font.IsItalic();
    logFont.lfUnderline = font.IsUnderline();
    logFont.lfStrikeOut = font.IsStrikeOut();
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfClipPrecision = CLIP_LH_ANGLES;
}

HCURSOR LoadModuleCursor(unsigned short number)
{
    return ::LoadCursorA(GetResourceModule(), MAKEINTRESOURCEA(number));
}

void* LoadDialogTemplateCopy(unsigned short number)
{
    const HRSRC resource = FindModuleResource(number, RT_DIALOG);
    const HGLOBAL loaded = resource ? ::LoadResource(GetResourceModule(), resource) : nullptr;
    const void* const data = loaded ? ::LockResource(loaded) : nullptr;
    const DWORD size = resource ? ::SizeofResource(GetResourceModule(), resource) : 0;
    if (!data || size == 0)
        return nullptr;
    void* const copy = ::GlobalAlloc(GMEM_FIXED, size);
    if (copy)
        std::memcpy(copy, data, size);
    return copy;
}

const void* LoadRCDataResource(unsigned short number)
{
    const HRSRC resource = FindModuleResource(number, RT_RCDATA);
    const HGLOBAL loaded = resource ? ::LoadResource(GetResourceModule(), resource) : nullptr;
    return loaded ? ::LockResource(loaded) : nullptr;
}

int MakeImageListFromBitmap(CImageList& list, unsigned short strip, unsigned short imageWidth)
{
    const UniqueGdi<HBITMAP> bitmap(::LoadBitmapA(GetResourceModule(), MAKEINTRESOURCEA(strip)));
    BITMAP info{};
    if (!bitmap || imageWidth == 0 || ::GetObjectA(bitmap.Get(), sizeof info, &info) != sizeof info)
        return 0;
    const int half = info.bmWidth / 2, height = info.bmHeight;
    const int count = info.bmWidth / imageWidth / 2;
    if (count <= 0)
        return 0;

    const UniqueDc source(::CreateCompatibleDC(nullptr)), target(::CreateCompatibleDC(nullptr));
    const HDC display = ::GetDC(nullptr);
    UniqueGdi<HBITMAP> images(::CreateCompatibleBitmap(display, half, height));
    ::ReleaseDC(nullptr, display);
    UniqueGdi<HBITMAP> masks(::CreateBitmap(half, height, 1, 1, nullptr));
    if (source && target && images && masks) {
        const HGDIOBJ oldSource = ::SelectObject(source.Get(), bitmap.Get());
        const HGDIOBJ oldTarget = ::SelectObject(target.Get(), images.Get());
        ::BitBlt(target.Get(), 0, 0, half, height, source.Get(), 0, 0, SRCCOPY);
        ::SelectObject(target.Get(), masks.Get());
        ::BitBlt(target.Get(), 0, 0, half, height, source.Get(), half, 0, SRCCOPY);
        ::SelectObject(target.Get(), oldTarget);
        ::SelectObject(source.Get(), oldSource);
        if (list.Create(imageWidth, height, ILC_MASK | ILC_COLORDDB, count, 0)) {
            list.Add(images.Get(), masks.Get());
            return 1;
        }
    }
    // Older common controls: the list straight from the strip, without the strip's own images.
    if (list.Create(strip, imageWidth, 0, RGB(0, 0, 0))) {
        list.Add(images.Get(), masks.Get());
        for (int i = 0, own = info.bmWidth / imageWidth; i < own; ++i)
            list.Remove(0);
        return 1;
    }
    return 0;
}

int IsEscapePending()
{
    MSG message;
    if (!::PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        return 0;
    return message.wParam == VK_ESCAPE ? 1 : 0;
}

bool TakesChildThreeDLook(const char* className)
{
    for (const char* standard : kStandardClasses)
        if (::lstrcmpiA(className, standard) == 0)
            return false;
    return true;
}

bool TakesButtonThreeDLook(const char* className, DWORD style)
{
    if (::lstrcmpiA(className, "button") == 0) {
        const DWORD type = style & 0xF;
        return type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON;
    }
    if (::lstrcmpiA(className, "static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        return type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME;
    }
    return ::lstrcmpiA(className, "listbox") == 0 || ::lstrcmpiA(className, "edit") == 0 ||
           ::lstrcmpiA(className, "combobox") == 0;
}

void Subclass3DChildren(CWnd* dialog)
{
    if (!dialog || !dialog->m_hWnd)
        return;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = "";
        ::GetClassNameA(child, className, sizeof className);
        if (TakesChildThreeDLook(className))
            Subclass3dControl(child);
    }
}

void Subclass3DButtons(CWnd* dialog)
{
    if (!dialog || !dialog->m_hWnd)
        return;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = "";
        ::GetClassNameA(child, className, sizeof className);
        if (TakesButtonThreeDLook(className, static_cast<DWORD>(::GetWindowLongPtrA(child, GWL_STYLE))))
            Subclass3dControl(child);
    }
}
