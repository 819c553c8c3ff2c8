/*
 * Starts and releases what the windows of the GUI layer share. GUIInitialisations makes the
 * command table, stores the command filter, has the locale load its picture letters, and then
 * fills one process-wide SharedResources object before registering the window classes. The getters
 * only hand out what that object holds at the moment of the call and make nothing themselves. The
 * GDI objects stay the property of this code, so callers must neither delete them nor use them
 * past GUIRelease.
 */
#include "gui/framework/gui_start.h"

#include "foundation/core/per_process.h"
#include "foundation/services/format/locale.h"
#include "gui/controls/tool_nails.h"
#include "gui/framework/command.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "platform/windowing/application.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

const unsigned kSharedPaletteColours[kSharedPaletteSize] = {
    0xDD0000, 0xAA0000, 0x770000, 0x440000, 0x660000, 0x663300, 0x996600, 0x996633, 0x00DD00, 0x00AA00, 0x007700,
    0x004400, 0x006600, 0x006633, 0x009966, 0x339966, 0x0000DD, 0x0000AA, 0x000077, 0x000044, 0x000066, 0x330066,
    0x660099, 0x9900CC, 0xDDDDDD, 0xCC0066, 0xCC0033, 0x990033, 0x990000, 0x880000, 0x993300, 0x993333, 0xCC6600,
    0xCC9900, 0x66CC00, 0x33CC00, 0x339900, 0x009900, 0x008800, 0x009933, 0x339933, 0x00CC66, 0x00CC99, 0x3333CC,
    0x0033CC, 0x003399, 0x000099, 0x000088, 0x330099, 0x333399, 0x663399, 0x9933CC, 0xBBBBBB, 0xCC6666, 0xCC3366,
    0xF00000, 0xCC0000, 0xBB0000, 0xCC3300, 0xCC3333, 0xCC6633, 0xCC9933, 0xCC9966, 0x66CC66, 0x66CC33, 0x00EE00,
    0x00CC00, 0x00BB00, 0x00CC33, 0x33CC33, 0x33CC66, 0x33CC99, 0x66CC99, 0x3366CC, 0x0066CC, 0x0000EE, 0x0000CC,
    0x0000BB, 0x3300CC, 0x6600CC, 0x6633CC, 0x6666CC, 0x9966CC, 0x999999, 0xFF00CC, 0xFF0099, 0xFF0066, 0xFF0000,
    0xFF6600, 0xFF9900, 0xFFCC00, 0xFFFF00, 0xCCFF00, 0x99FF00, 0x66FF00, 0x00FF00, 0x00FF66, 0x00FF99, 0x00FFCC,
    0x00FFFF, 0x00CCFF, 0x0099FF, 0x0066FF, 0x0000FF, 0x6600FF, 0x9900FF, 0xCC00FF, 0xFF00FF, 0x777777, 0xCC0099,
    0xFF3399, 0xFF3366, 0xFF3333, 0xFF6633, 0xFF9933, 0xFFCC33, 0xCCCC00, 0x99CC00, 0xCCFF33, 0x99FF33, 0x66FF33,
    0x33FF33, 0x33FF66, 0x33FF99, 0x33FFCC, 0x00CCCC, 0x0099CC, 0x33CCFF, 0x3399FF, 0x3366FF, 0x3333FF, 0x6633FF,
    0x9933FF, 0xCC33FF, 0xCC00CC, 0x555555, 0x990066, 0xCC3399, 0xFF66CC, 0xFF6699, 0xFF6666, 0xFF9966, 0xFFCC66,
    0xFFFF66, 0xCCCC33, 0x999900, 0x669900, 0x99CC33, 0xCCFF66, 0x99FF66, 0x66FF66, 0x66FF99, 0x66FFCC, 0x66FFFF,
    0x33CCCC, 0x009999, 0x006699, 0x3399CC, 0x66CCFF, 0x6699FF, 0x6666FF, 0x9966FF, 0xCC66FF, 0xFF66FF, 0xCC33CC,
    0x990099, 0x333333, 0x660033, 0x993366, 0xCC6699, 0xFF99CC, 0xFF9999, 0xFFCC99, 0xFFFF99, 0xCCCC66, 0x999933,
    0x666600, 0x336600, 0x669933, 0x99CC66, 0xCCFF99, 0x99FF99, 0x99FFCC, 0x99FFFF, 0x66CCCC, 0x339999, 0x006666,
    0x003366, 0x336699, 0x6699CC, 0x99CCFF, 0x9999FF, 0xCC99FF, 0xFF99FF, 0xCC66CC, 0x993399, 0x660066, 0x111111,
    0x330000, 0x663333, 0x996666, 0xCC9999, 0xFFCCCC, 0xFFFFCC, 0xCCCC99, 0x999966, 0x666633, 0x333300, 0x003300,
    0x336633, 0x669966, 0x99CC99, 0xCCFFCC, 0xCCFFFF, 0x99CCCC, 0x669999, 0x336666, 0x003333, 0x000033, 0x333366,
    0x666699, 0x9999CC, 0xCCCCFF, 0xFFCCFF, 0xCC99CC, 0x996699, 0x663366, 0x330033, 0x000000, 0xFFFFFF,
};

namespace {

// Holds the filter as an untyped pointer. SetCommandFilter and GetCommandFilter cast it there and
// back, so both must keep using the same function type.
constinit KVProcessSlot<void> g_filterSlot;

// What the layer shares between all its windows, from its start to its release.
struct SharedResources {
    // Goes from 0 to 1 at the first start and stays 1 at later ones, so one GUIRelease frees the
    // resources however often the start ran.
    int startCount = 0;
    std::unique_ptr<KVPatternBrushSet> setOne, setTwo;
    HPALETTE palette = nullptr;
};

SharedResources& Shared()
{
    // Built at the first call, so the order in which other statics are initialised does not
    // matter.
    static SharedResources shared;
    return shared;
}

// The brushes are bare handles that the vector does not free, so each is deleted before the set
// goes. The set is null afterwards, and a second call does nothing.
void DeleteBrushSet(std::unique_ptr<KVPatternBrushSet>& set)
{
    if (!set)
        return;
    for (const HBRUSH brush : set->brushes)
        ::DeleteObject(brush);
    set.reset();
}

// One pattern brush per band of 8 rows of a monochrome bitmap of the resource module.
std::unique_ptr<KVPatternBrushSet> MakeBrushSet(unsigned short number)
{
    const UniqueGdi<HBITMAP> bitmap(::LoadBitmapA(GetResourceModule(), MAKEINTRESOURCEA(number)));
    BITMAP info{};
    // A height below 8 is refused because it would make the number of bands, the divisor further
    // down, zero.
    if (!bitmap || ::GetObjectA(bitmap.Get(), sizeof info, &info) != sizeof info || info.bmHeight < 8)
        return nullptr;
    const long total = long{info.bmHeight} * info.bmWidthBytes;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(total));
    if (::GetBitmapBits(bitmap.Get(), total, rows.data()) != total)
        return nullptr;
    // One scratch bitmap serves all bands: its bits are replaced before each brush is made from
    // it.
    const UniqueGdi<HBITMAP> band(::CreateBitmap(8, 8, 1, 1, nullptr));
    if (!band)
        return nullptr;
    auto set = std::make_unique<KVPatternBrushSet>();
    // For a strip 8 pixels wide and 32 rows high, with 2 bytes per row, total is 64; that makes 4
    // bands of 16 bytes, just what an 8 by 8 monochrome bitmap holds.
    const long bandBytes = total / (info.bmHeight / 8);
    for (long at = 0; at + bandBytes <= total; at += bandBytes) {
        // A failure ends the loop but keeps the brushes made so far, so a set can hold fewer
        // brushes than its bitmap has bands.
        if (::SetBitmapBits(band.Get(), static_cast<DWORD>(bandBytes), rows.data() + at) == 0)
            break;
        const HBRUSH brush = ::CreatePatternBrush(band.Get());
        if (!brush)
            break;
        set->brushes.push_back(brush);
    }
    return set;
}

HPALETTE MakePalette()
{
    // Repeats the memory layout of LOGPALETTE, which declares room for one entry only; the cast
    // for CreatePalette relies on the same order of fields.
    struct {
        WORD version, count;
        PALETTEENTRY entries[kSharedPaletteSize];
    } palette{0x300, kSharedPaletteSize, {}};
    for (int i = 0; i < kSharedPaletteSize; ++i) {
        const unsigned colour = kSharedPaletteColours[i];
        // The colour is taken apart from the top: 0x996633 gives red 0x99, green 0x66 and blue
        // 0x33.
        palette.entries[i] = {BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour), 0};
    }
    return ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&palette));
}

// Stores the font of WM_SETFONT where GetKeptFont reads it, then passes the message on like any
// other. A class that uses this procedure must reserve at least 4 extra bytes.
LRESULT CALLBACK FontKeepingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFONT)
        // GDI handles keep their meaning in 32 bits on every build.
        ::SetWindowLongA(window, 0, static_cast<LONG>(static_cast<LONG_PTR>(wParam)));
    return ::DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterControlClasses()
{
    // The classes are global so that windows created by other modules of the process find them
    // too. The image class reserves no extra bytes and so keeps no font.
    const struct {
        const char* name;
        unsigned style;
        WNDPROC procedure;
        int extraBytes;
    } classes[] = {
        {kImageControlClass, CS_GLOBALCLASS | CS_DBLCLKS, ::DefWindowProcA, 0},
        {kDateTimeControlClass, CS_GLOBALCLASS, FontKeepingProc, 4},
        {kTooltipWindowClass, CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS, FontKeepingProc, 4},
        {kTreeListClass, CS_GLOBALCLASS | CS_DBLCLKS, FontKeepingProc, 4},
    };
    bool registered = true;
    for (const auto& [name, style, procedure, extraBytes] : classes) {
        WNDCLASSA windowClass{};
        windowClass.style = style;
        windowClass.lpfnWndProc = procedure;
        windowClass.cbWndExtra = extraBytes;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = name;
        // A class left from an earlier start counts as registered, since GUIRelease unregisters
        // none. Another failure is remembered, but the remaining classes are still tried.
        if (!::RegisterClassA(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            registered = false;
    }
    // The strip of nails makes its own class too, when it is created outside a dialog.
    return RegisterToolNailsClass() && registered;
}

bool MakeSharedResources()
{
    SharedResources& shared = Shared();
    // Only the first start makes the GDI objects, while the classes are registered at each start.
    // A missing brush set does not fail the start; a missing palette does.
    if (shared.startCount == 0) {
        shared.startCount = 1;
        shared.setOne = MakeBrushSet(BMP_PATTERN_STRIP);
        shared.setTwo = MakeBrushSet(BMP_PAGE_PATTERN);
        shared.palette = MakePalette();
    }
    return RegisterControlClasses() && shared.palette;
}

} // namespace

void SetCommandFilter(KVCommandFilter filter)
{
    g_filterSlot.Set(reinterpret_cast<void*>(filter));
}

KVCommandFilter GetCommandFilter()
{
    return reinterpret_cast<KVCommandFilter>(g_filterSlot.Get());
}

void GUIInitialisations(KVSuccess& result, KVCommandFilter filter)
{
    CreateCommandTable();
    SetCommandFilter(filter);
    KVLocale* const locale = Get_Locale();
    const bool letters =
        locale && locale->LoadPictureLetters(MSG_PICTURE_AM_PM, MSG_PICTURE_DAY, MSG_PICTURE_MONTH, MSG_PICTURE_YEAR,
                                             MSG_PICTURE_HOUR, MSG_PICTURE_MINUTE, MSG_PICTURE_SECOND) == 1;
    // Kept apart from the test of the letters, so the resources are made even when the letters
    // failed. A failed start therefore still needs GUIRelease.
    const bool resources = MakeSharedResources();
    result = letters && resources ? 1 : 0;
}

void GUIRelease()
{
    DeleteCommandTable();
    SharedResources& shared = Shared();
    // Testing for a positive count first lets a release without a start, or a second release, pass
    // over the resources.
    if (shared.startCount > 0 && --shared.startCount == 0) {
        DeleteBrushSet(shared.setOne);
        DeleteBrushSet(shared.setTwo);
        if (shared.palette)
            ::DeleteObject(std::exchange(shared.palette, nullptr));
    }
}

const KVPatternBrushSet* GetPatternBrushes(KVPatternSet set)
{
    return set == kPatternSetOne ? Shared().setOne.get() : set == kPatternSetTwo ? Shared().setTwo.get() : nullptr;
}

HPALETTE GetSharedPalette()
{
    return Shared().palette;
}

HFONT GetKeptFont(HWND window)
{
    // Widening the signed 32-bit value restores the handle that FontKeepingProc narrowed. The
    // result is null until the window has received a font.
    return reinterpret_cast<HFONT>(static_cast<LONG_PTR>(::GetWindowLongA(window, 0)));
}
