/*
 * Starts and releases the GUI layer against the real windowing platform, and checks the helpers
 * around it: wait cursor, platform and key codes, fonts, colours, resources and 3-D look rules.
 * StartedGui brings up what the layer needs in order and takes it down in reverse, so a case holds
 * one for as long as it uses brushes, palette or control classes. The other cases run without a
 * started layer. The layer's objects are reached through global getters, which answer null before
 * the start and after the release.
 */
#include "gui/framework/gui_start.h"

#include "foundation/services/format/format_context.h"
#include "foundation/services/format/locale.h"
#include "gui/framework/command.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/dialog.h"
#include "platform/windowing/image_list.h"
#include "tests/gui/framework/message_library.h"

#include <doctest/doctest.h>

#include <cstring>

namespace {

// The formatting service, as the engine starts it before the GUI layer.
class StartedFormats {
public:
    // A failed REQUIRE throws out of the constructor, so the destructor does not run and nothing
    // is released that did not start.
    StartedFormats() { REQUIRE(FormatInitialisations(0) == 1); }
    // A copy would call the release a second time.
    StartedFormats(const StartedFormats&) = delete;
    ~StartedFormats() { FormatRelease(); }
};

// The GUI layer started over the English message library for one test; the resources come from the given module
// when one is given.
class StartedGui {
public:
    // The members are built before this body runs, so the library and the formats are ready here.
    // Another resource module is put in place just for the start call; the previous one is
    // restored before the REQUIRE, which may throw.
    explicit StartedGui(HINSTANCE resources = nullptr)
    {
        const HINSTANCE library = GetResourceModule();
        if (resources)
            SetResourceModule(resources);
        GUIInitialisations(result);
        SetResourceModule(library);
        REQUIRE(Get_CommandTable());
    }
    StartedGui(const StartedGui&) = delete;
    // This body runs before the members are destroyed: the GUI layer goes first, then the formats,
    // then the library.
    ~StartedGui() { GUIRelease(); }

    KVSuccess result;

private:
    // The order of these two members sets the order of start and release.
    testing::MessageLibrary m_library;
    StartedFormats m_formats;
};

} // namespace

TEST_CASE("the start makes the command table, the brushes, the palette and the control classes")
{
    // The layer must not be running here, otherwise the checks after the inner scope would prove
    // nothing about the release.
    CHECK(GetPatternBrushes(kPatternSetOne) == nullptr);
    CHECK(GetSharedPalette() == nullptr);
    {
        const StartedGui gui;
        CHECK(gui.result == 1);
        CHECK(Get_CommandTable()->GetDefinitions().GetCount() == 0);

        // One brush per band of 8 rows: twenty patterns, and one for the pages.
        REQUIRE(GetPatternBrushes(kPatternSetOne));
        // Both ends of the identifier range belong to the set, hence the + 1.
        CHECK(GetPatternBrushes(kPatternSetOne)->GetCount() == MSG_PATTERN_LAST - MSG_PATTERN_FIRST + 1);
        REQUIRE(GetPatternBrushes(kPatternSetTwo));
        CHECK(GetPatternBrushes(kPatternSetTwo)->GetCount() == 1);

        // One entry more than expected is requested, so a palette that is too large would show in
        // the returned count.
        PALETTEENTRY entries[kSharedPaletteSize + 1];
        REQUIRE(GetSharedPalette());
        CHECK(GetPaletteEntries(GetSharedPalette(), 0, kSharedPaletteSize + 1, entries) == kSharedPaletteSize);
        CHECK(RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue) == RGB(0xDD, 0, 0));
        CHECK(RGB(entries[229].peRed, entries[229].peGreen, entries[229].peBlue) == RGB(0xFF, 0xFF, 0xFF));

        // The locale took the picture letters.
        KVString letters;
        Get_Locale()->GetDateLetters(letters);
        // Just the first two letters are compared; what follows them is left open.
        CHECK(std::strncmp(letters, "dm", 2) == 0);

        // Styles are compared for equality, so an additional class flag fails as well as a missing
        // one.
        const struct {
            const char* name;
            UINT style;
            int extraBytes;
        } classes[] = {{kImageControlClass, CS_GLOBALCLASS | CS_DBLCLKS, 0},
                       {kDateTimeControlClass, CS_GLOBALCLASS, 4},
                       {kTooltipWindowClass, CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS, 4},
                       {kTreeListClass, CS_GLOBALCLASS | CS_DBLCLKS, 4},
                       {"KVToolNails", CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0}};
        for (const auto& [name, style, extraBytes] : classes) {
            CAPTURE(name);
            WNDCLASSA found{};
            // Stops here if the class is not registered, since the fields of found would then
            // still be zero.
            REQUIRE(GetClassInfoA(GetModuleHandleA(nullptr), name, &found));
            CHECK(found.style == style);
            CHECK(found.cbWndExtra == extraBytes);
        }
    }
    // The inner scope has ended, so GUIRelease has run and the getters must be null again.
    CHECK(Get_CommandTable() == nullptr);
    CHECK(GetPatternBrushes(kPatternSetOne) == nullptr);
    CHECK(GetSharedPalette() == nullptr);
}

TEST_CASE("the windows of the control classes keep the font that they are given")
{
    const StartedGui gui;
    // The class name works only while gui is alive. The window is a popup without WS_VISIBLE, so
    // it does not appear on screen.
    const HWND window = CreateWindowExA(0, kTreeListClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    REQUIRE(window);
    // A stock font belongs to the system and needs no deletion.
    const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // SendMessageA returns after the window procedure has handled the message, so the font can be
    // checked at once.
    SendMessageA(window, WM_SETFONT, WPARAM(font), 0);
    CHECK(GetKeptFont(window) == font);
    // The window goes before gui releases the layer that its class belongs to.
    DestroyWindow(window);
}

TEST_CASE("missing pattern bitmaps leave their brush sets empty without failing the start")
{
    // The program's own module stands in for the library during the start. The result is still 1
    // and the palette exists, so a null brush set does not mean that the layer is not running.
    const StartedGui gui(GetModuleHandleA(nullptr));
    CHECK(gui.result == 1);
    CHECK(GetPatternBrushes(kPatternSetOne) == nullptr);
    CHECK(GetPatternBrushes(kPatternSetTwo) == nullptr);
    CHECK(GetSharedPalette() != nullptr);
}

TEST_CASE("the wait cursor comes back off only when every push is popped")
{
    // The arrow is set first, so that it is the cursor the first push remembers. The depth then
    // runs 1, 2, 1, 0, and the arrow returns at 0, not at the first pop.
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW), wait = LoadCursorA(nullptr, IDC_WAIT);
    SetCursor(arrow);
    CHECK(SetWaitCursor(kWaitCursorPush) == 1);
    CHECK(GetCursor() == wait);
    CHECK(SetWaitCursor(kWaitCursorPush) == 2);
    CHECK(SetWaitCursor(kWaitCursorPop) == 1);
    CHECK(GetCursor() == wait);
    CHECK(SetWaitCursor(kWaitCursorPop) == 0);
    CHECK(GetCursor() == arrow);

    // A pop at depth 0 shows the remembered cursor again.
    SetCursor(wait);
    // The depth stays at 0 instead of going negative, so a surplus pop does not upset the next
    // push.
    CHECK(SetWaitCursor(kWaitCursorPop) == 0);
    CHECK(GetCursor() == arrow);

    SetWaitCursor(kWaitCursorPush);
    SetWaitCursor(kWaitCursorPush);
    // One reset undoes both pushes and restores the cursor.
    CHECK(SetWaitCursor(kWaitCursorReset) == 0);
    CHECK(GetWaitCursorDepth() == 0);
    CHECK(GetCursor() == arrow);
    // An unknown request comes back unchanged, so the returned number is not a depth in this case.
    CHECK(SetWaitCursor(7) == 7);
}

TEST_CASE("platform codes, key codes and fonts for the platform")
{
    // On NT the major version separates 3 from 4, and version 10 still gets the code of 4. An
    // unlisted platform number gives the unknown code.
    const struct {
        DWORD platform, major;
        int code;
    } platforms[] = {{VER_PLATFORM_WIN32s, 3, kPlatformWin32s}, {VER_PLATFORM_WIN32_WINDOWS, 4, kPlatformWindows95},
                     {VER_PLATFORM_WIN32_NT, 3, kPlatformNt3},  {VER_PLATFORM_WIN32_NT, 4, kPlatformNt4},
                     {VER_PLATFORM_WIN32_NT, 10, kPlatformNt4}, {7, 4, kPlatformUnknown}};
    for (const auto& [platform, major, code] : platforms) {
        CAPTURE(platform);
        CAPTURE(major);
        CHECK(PlatformCodeOf(platform, major) == code);
    }
    CHECK(GetPlatformId() == kPlatformNt4);

    // The low byte of a code is the virtual key. Above it stands 0x100 for a plain key, 0x200 for
    // control and 0x400 for shift; both together make 0x600, so control, shift and delete (0x2E)
    // give 0x62E. A key that is not translated answers 0 and leaves the code alone, which the
    // starting value -1 shows.
    const struct {
        unsigned key;
        bool control, shift;
        int answer, code;
    } keys[] = {{VK_RETURN, true, false, 1, 0x20D},
                {VK_RETURN, false, false, 1, 0x10D},
                {VK_TAB, false, true, 1, 0x409},
                {VK_DELETE, true, true, 1, 0x62E},
                {'A', true, false, 0, -1}};
    for (const auto& [key, control, shift, answer, expected] : keys) {
        CAPTURE(key);
        int code = -1;
        CHECK(TranslateKeyCode(key, control, shift, code) == answer);
        CHECK(code == expected);
    }

    LOGFONTA logFont;
    // Filled with a non-zero pattern, so that a field the conversion does not set, such as the
    // width, would fail its check.
    std::memset(&logFont, 0x55, sizeof logFont);
    LogFontFromKVFont(KVFont("A face name longer than thirty-one characters", 12, kFontBold | kFontUnderline), logFont);
    // The face name field holds 32 characters with its terminator, so a longer name is cut to 31.
    CHECK(std::strlen(logFont.lfFaceName) == 31);
    // A negative height asks for a character height, without the internal leading.
    CHECK(logFont.lfHeight == -12);
    CHECK(logFont.lfWeight == FW_BOLD);
    CHECK(logFont.lfItalic == 0);
    CHECK(logFont.lfUnderline == 1);
    CHECK(logFont.lfCharSet == DEFAULT_CHARSET);
    CHECK(logFont.lfClipPrecision == CLIP_LH_ANGLES);
    CHECK(logFont.lfWidth == 0);

    KVColor colour;
    CHECK(GetSystemColor(kColorWindow, colour) == 1);
    CHECK(colour == KVColor::FromPlatformColor(GetSysColor(COLOR_WINDOW)));
    // An unknown index falls back to the scroll bar colour.
    GetSystemColor(99, colour);
    CHECK(colour == KVColor::FromPlatformColor(GetSysColor(COLOR_SCROLLBAR)));
}

TEST_CASE("resources of the resource module: templates copied, missing ones null, strips made image lists")
{
    const testing::MessageLibrary library;
    // The copy belongs to the caller, who frees it with GlobalFree.
    void* const copy = LoadDialogTemplateCopy(DLG_MESSAGE_BOX);
    REQUIRE(copy);
    CHECK((DialogTemplateStyle(copy) & WS_POPUP) != 0);
    GlobalFree(copy);
    CHECK(LoadDialogTemplateCopy(4242) == nullptr);
    CHECK(LoadRCDataResource(4242) == nullptr);

    // The pattern strip is 8 pixels wide: one image of 4 and its mask.
    CImageList list;
    CHECK(MakeImageListFromBitmap(list, BMP_PATTERN_STRIP, 4) == 1);
    CHECK(list.GetImageCount() == 1);
    CImageList none;
    CHECK(MakeImageListFromBitmap(none, 4242, 4) == 0);
}

TEST_CASE("the 3-D look goes to the children that each rule names")
{
    // No row gets both looks. For buttons, the kind decides: radio buttons are left out, and
    // WS_TABSTOP in the same style word must not hide the kind. For statics, the two frame styles
    // qualify, but text and icons do not. Class names appear here in both upper and lower case.
    const struct {
        const char* className;
        DWORD style;
        bool children, buttons;
    } cases[] = {
        {"KVTreeList", 0, true, false},
        {"SysListView32", 0, true, false},
        {"LISTBOX", 0, false, true},
        {"edit", ES_MULTILINE, false, true},
        {"combobox", CBS_DROPDOWNLIST, false, true},
        {"button", BS_PUSHBUTTON, false, true},
        {"button", BS_AUTOCHECKBOX, false, true},
        {"button", BS_GROUPBOX, false, true},
        {"button", BS_RADIOBUTTON, false, false},
        {"button", BS_AUTORADIOBUTTON | WS_TABSTOP, false, false},
        {"static", SS_GRAYFRAME, false, true},
        {"static", SS_BLACKFRAME, false, true},
        {"static", SS_LEFT, false, false},
        {"static", SS_ICON, false, false},
        {"msctls_progress32", 0, false, false},
        {"KVImageCtrl", 0, false, false},
    };
    for (const auto& [className, style, children, buttons] : cases) {
        CAPTURE(className);
        CAPTURE(style);
        CHECK(TakesChildThreeDLook(className) == children);
        CHECK(TakesButtonThreeDLook(className, style) == buttons);
    }
}
