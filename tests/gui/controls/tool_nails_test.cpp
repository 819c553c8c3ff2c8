/*
 * Drives a nail strip inside a fixture dialog, through KVToolNail calls and through messages sent
 * straight to the CToolNails window. Strip builds the dialog and fills the strip, and most tests
 * then alternate an action with checks on indexes, selection, scrolling or mouse capture.
 * SendMessageA returns after the strip has handled the message, so each check sees its full
 * effect. What the strip tells its parent gathers in the dialog and is counted with With, so a
 * test clears delivered when earlier actions would blur a count. Setting onNotify lets a test
 * answer in the parent's place.
 */
#include "gui/controls/tool_nails.h"

#include "gui/controls/tool_nail_control.h"
#include "gui/framework/images/image.h"
#include "media/messages/resource_ids.h"
#include "tests/gui/framework/views_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Holds Shift or Ctrl for the strip's key-state questions while it lives.
class HeldKeys {
public:
    // Both keys are written whatever their state was, so passing false releases a key that happens
    // to be down during the run.
    HeldKeys(bool shift, bool control)
    {
        // The whole table is saved and then copied, so keys other than Shift and Ctrl keep their
        // state in the one that is set.
        GetKeyboardState(m_before);
        BYTE keys[256];
        std::memcpy(keys, m_before, sizeof keys);
        // The high bit, 0x80, marks a key as down in a keyboard state table.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // Putting the table back here ties the held keys to a block: they are released at its closing
    // brace, before the checks that follow.
    ~HeldKeys() { SetKeyboardState(m_before); }

private:
    BYTE m_before[256];
};

// Member order matters: the layer is constructed before the dialog and destroyed after it. The two
// raw pointers are fetched from the dialog and never deleted here, so they must not be used once
// the Strip is gone.
struct Strip {
    testing::StartedLayer layer;
    testing::FixtureDialog dialog{VIEWS_NAILS_DIALOG};
    KVToolNail* nails = nullptr;
    CToolNails* window = nullptr;

    // Nails are appended in list order, so a text's position in the list is its index. No nail is
    // made current, and an empty list leaves an empty strip.
    explicit Strip(std::initializer_list<const char*> texts)
    {
        // REQUIRE ends the test here on failure, because the next lines dereference nails.
        REQUIRE(dialog.GetToolNail(nails, VIEWS_NAILS) == 1);
        window = static_cast<CToolNails*>(nails->GetWindow());
        for (const char* text : texts)
            nails->AddNail(KVString(text), 0, -1, 0);
    }
    HWND Handle() const { return window->m_hWnd; }
    // The middle of a nail, in the strip's client area.
    LPARAM At(int index) const
    {
        // The rectangle is asked for at each call, since scrolling, insertion and new texts can
        // move a nail.
        const RECT rect = window->NailRect(index);
        return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // At is worked out again for the release, after the press has been handled, so both land on
    // the same nail even if the press moved it.
    void Click(int index) const
    {
        SendMessageA(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(index));
        SendMessageA(Handle(), WM_LBUTTONUP, 0, At(index));
    }
    short Current() const
    {
        // Starts at -2, which is neither an index nor the -1 for no current nail, so a GetCurrent
        // that wrote nothing would not pass for an answer.
        short current = -2;
        nails->GetCurrent(current);
        return current;
    }
};

} // namespace

TEST_CASE("nails are added, inserted, changed and read by index, and invalid indexes change nothing")
{
    Strip strip({"General", "Files", "Shortcuts"});
    CHECK(strip.nails->GetCount() == 3);
    CHECK(strip.nails->SetCurrent(2) == 1);

    // Inserting before the current nail keeps the same nail current.
    CHECK(strip.nails->InsertNail(KVString("First"), 0, 7, -1, 70) == 0);
    CHECK(strip.Current() == 3);
    KVString text;
    CHECK(strip.nails->GetNailText(3, text));
    CHECK(std::string(text) == "Shortcuts");
    // Past the end, or negative, appends.
    CHECK(strip.nails->InsertNail(KVString("Last"), 99, 0, -1, 0) == 4);
    // The strip now holds First, General, Files, Shortcuts, Last and End, so 0 to 5 are the valid
    // indexes for the checks below.
    CHECK(strip.nails->InsertNail(KVString("End"), -1, 0, -1, 0) == 5);

    std::uint32_t value = 9;
    CHECK(strip.nails->GetNailData(0, value) == 1);
    CHECK(value == 7);
    CHECK(strip.nails->GetNailHelpId(0, value) == 1);
    CHECK(value == 70);
    // Reading data at a bad index still returns 1 but sets the value to 0, here over the 70 left
    // from the help id. The setters below return 0 instead.
    CHECK(strip.nails->GetNailData(40, value) == 1);
    CHECK(value == 0);
    CHECK(strip.nails->SetNailData(40, 1) == 0);
    CHECK(strip.nails->SetNailHelpId(-3, 1) == 0);
    CHECK(strip.nails->SetNailText(12, KVString("x")) == 0);
    // text still holds "Shortcuts" from above, so a length of 0 shows that the failed read clears
    // it.
    CHECK_FALSE(strip.nails->GetNailText(-1, text));
    CHECK(text.GetLength() == 0);
    short image = 5;
    CHECK(strip.nails->SetNailImage(30, 1) == 0);
    CHECK_FALSE(strip.nails->GetNailImage(30, image));
    CHECK(image == -1);
    CHECK(strip.nails->SetCurrent(7) == 0);
    CHECK(strip.Current() == 3);
    CHECK(strip.nails->IsSelected(9) == 0);
    KVArraySLong none;
    // An empty list and a list of nothing but bad indexes give the same answer, 0, and the count
    // stays at 6.
    CHECK(strip.nails->RemoveNails(none) == 0);
    KVArraySLong wrong;
    wrong.Add(40);
    wrong.Add(-2);
    CHECK(strip.nails->RemoveNails(wrong) == 0);
    CHECK(strip.nails->GetCount() == 6);

    // The strip answers help questions with the nail's id.
    CHECK(SendMessageA(strip.Handle(), kHelpHitTestMessage, 0, strip.At(0)) == 70);
    CHECK(SendMessageA(strip.Handle(), kHelpHitTestMessage, 0, MAKELPARAM(2000, 5)) == 0);

    strip.nails->SetAtBottom(1);
    CHECK(strip.nails->IsAtBottom() == 1);
    // The band moves above the nails.
    RECT window{}, client{};
    GetWindowRect(strip.Handle(), &window);
    GetClientRect(strip.Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(strip.Handle(), &origin);
    // The gap between the window's top edge and its client area's top, both in screen coordinates,
    // is the height of the band above the nails: 4 pixels.
    CHECK(origin.y - window.top == 4);
    testing::Paint(strip.dialog.Handle());
    testing::Screenshot("nails_bottom");
    strip.nails->SetAtBottom(0);
    CHECK(strip.nails->IsAtBottom() == 0);
}

TEST_CASE("the current nail changes on clicks and calls, and the parent may refuse the change")
{
    Strip strip({"General", "Files", "Shortcuts"});
    strip.Click(1);
    CHECK(strip.Current() == 1);
    REQUIRE(strip.dialog.With(kNailChanging).size() == 1);
    CHECK(strip.dialog.With(kNailChanged).size() == 1);
    CHECK(strip.nails->IsSelected(1) == 1);

    // The change record lies behind the value of 1105; clearing its allow flag keeps the old nail.
    strip.dialog.onNotify = [](KVControlNotification& notification) {
        if (notification.GetCode() == kNailChanging) {
            // The value is the address just past the record's leading NMHDR, so stepping back by
            // sizeof(NMHDR) gives the start of the KVNailChange.
            auto* change = reinterpret_cast<KVNailChange*>(
                reinterpret_cast<char*>(static_cast<std::intptr_t>(notification.GetValue())) - sizeof(NMHDR));
            CHECK(change->oldCurrent == 1);
            CHECK(change->newCurrent == 2);
            change->allow = 0;
        }
        // The refusal travels in the allow flag alone; the handler returns 1 whether or not it
        // refuses.
        return 1;
    };
    // A refused change returns 0, the same answer as an index that does not exist.
    CHECK(strip.nails->SetCurrent(2) == 0);
    CHECK(strip.Current() == 1);
    // Without this the handler would also refuse the change from 1 to 2 that the right click below
    // depends on.
    strip.dialog.onNotify = nullptr;

    // Double and right clicks; a right click makes its nail current first.
    strip.dialog.delivered.clear();
    SendMessageA(strip.Handle(), WM_LBUTTONDBLCLK, 0, strip.At(1));
    CHECK(strip.dialog.With(kNailDoubleClicked).size() == 1);
    SendMessageA(strip.Handle(), WM_RBUTTONDOWN, 0, strip.At(2));
    CHECK(strip.Current() == 2);
    REQUIRE(strip.dialog.With(kNailRightClicked).size() == 1);
    // The right click being the last notification delivered shows that the change of current nail
    // was reported before it.
    CHECK(strip.dialog.delivered.back().code == kNailRightClicked);

    // Shift selects the range from the current nail, but only with multiple selection.
    strip.nails->SetMultiSelect(0);
    {
        // The key table and the MK_SHIFT flag agree, as they would for a real press.
        const HeldKeys shift(true, false);
        SendMessageA(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, strip.At(0));
    }
    CHECK(strip.nails->GetSelCount() == 1);
    CHECK(strip.Current() == 2);
    strip.nails->SetMultiSelect(1);
    {
        const HeldKeys shift(true, false);
        SendMessageA(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, strip.At(0));
    }
    // The range runs from current nail 2 to pressed nail 0, three nails in all, and nail 2 stays
    // current.
    CHECK(strip.nails->GetSelCount() == 3);
    CHECK(strip.Current() == 2);
    {
        const HeldKeys control(false, true);
        SendMessageA(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, strip.At(1));
    }
    // Ctrl toggles one nail: 1 leaves the selection, so 0 and 2 remain and are listed in ascending
    // order.
    CHECK(strip.nails->IsSelected(1) == 0);
    KVArraySLong selected;
    CHECK(strip.nails->GetSelectedIndexes(selected));
    REQUIRE(selected.GetSize() == 2);
    CHECK(selected.GetAt(0) == 0);
    CHECK(selected.GetAt(1) == 2);
    strip.nails->DeselectAll();
    CHECK(strip.nails->GetSelCount() == 0);
}

TEST_CASE("removing the current nail leaves none current, even when the parent refuses")
{
    Strip strip({"General", "Files", "Shortcuts", "Help"});
    REQUIRE(strip.nails->SetCurrent(1) == 1);
    // SetCurrent has just sent its own kNailChanging; clearing it leaves the one counted below to
    // the removal.
    strip.dialog.delivered.clear();
    KVArraySLong doomed;
    doomed.Add(1);
    CHECK(strip.nails->RemoveNails(doomed) == 1);
    REQUIRE(strip.dialog.With(kNailChanging).size() == 1);
    CHECK(strip.Current() == -1);
    CHECK(strip.nails->GetCount() == 3);

    // A current nail after the removed ones keeps being current under its new index.
    REQUIRE(strip.nails->SetCurrent(2) == 1);
    KVArraySLong before;
    before.Add(0);
    CHECK(strip.nails->RemoveNails(before) == 1);
    CHECK(strip.Current() == 1);
    KVString text;
    CHECK(strip.nails->GetNailText(1, text));
    CHECK(std::string(text) == "Help");

    strip.dialog.onNotify = [](KVControlNotification& notification) {
        if (notification.GetCode() == kNailChanging)
            reinterpret_cast<KVNailChange*>(
                reinterpret_cast<char*>(static_cast<std::intptr_t>(notification.GetValue())) - sizeof(NMHDR))
                ->allow = 0;
        return 1;
    };
    KVArraySLong current;
    current.Add(1);
    // The parent is asked but cannot stop a removal: with allow cleared the call still returns 1,
    // and one nail is left with none current or selected.
    CHECK(strip.nails->RemoveNails(current) == 1);
    CHECK(strip.Current() == -1);
    CHECK(strip.nails->GetCount() == 1);
    CHECK(strip.nails->GetSelCount() == 0);
}

TEST_CASE("arrows appear when the nails do not fit and scroll one nail at a time")
{
    Strip strip({"General", "Files", "Shortcuts"});
    InvalidateRect(strip.Handle(), nullptr, true);
    // Paints at once instead of waiting for the message loop, so the widths are read after a
    // paint.
    UpdateWindow(strip.Handle());
    CHECK(strip.window->ArrowsWidth() == 0);
    CHECK(strip.window->GetTotalWidth() > 0);

    RECT place{};
    GetWindowRect(strip.Handle(), &place);
    // GetWindowRect gives screen coordinates while MoveWindow takes the parent's client
    // coordinates; mapping two points converts both corners.
    MapWindowPoints(nullptr, strip.dialog.Handle(), reinterpret_cast<POINT*>(&place), 2);
    MoveWindow(strip.Handle(), place.left, place.top, strip.window->GetTotalWidth() / 2, place.bottom - place.top,
               true);
    CHECK(strip.window->ArrowsWidth() == 2 * GetSystemMetrics(SM_CXHSCROLL));
    CHECK_FALSE(strip.window->CanScrollLeft());
    CHECK(strip.window->CanScrollRight());
    testing::Paint(strip.dialog.Handle());
    testing::Screenshot("nails_arrows");

    // A press on the right arrow scrolls at once; the left one then can scroll back.
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    SendMessageA(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow + arrow / 2, 5));
    SendMessageA(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(arrow + arrow / 2, 5));
    CHECK(strip.window->GetFirstVisible() == 1);
    CHECK(strip.window->CanScrollLeft());

    // A nail on the left is brought back into view when it becomes current.
    REQUIRE(strip.nails->SetCurrent(0) == 1);
    CHECK(strip.window->GetFirstVisible() == 0);
    // A nail wider than the strip never pushes the first nail shown past itself.
    strip.nails->SetNailText(2, KVString("A very long name for one nail of the strip, longer than the strip"));
    REQUIRE(strip.nails->SetCurrent(2) == 1);
    CHECK(strip.window->GetFirstVisible() <= 2);
    SendMessageA(strip.Handle(), WM_HSCROLL, kScrollNailsRight, 0);
    CHECK(strip.window->GetFirstVisible() <= 2);

    // Wide enough again: no arrows, and the first nail shows.
    MoveWindow(strip.Handle(), place.left, place.top, 2000, place.bottom - place.top, true);
    CHECK(strip.window->GetFirstVisible() == 0);
    CHECK(strip.window->ArrowsWidth() == 0);
}

TEST_CASE("a held arrow, and a drag held beyond the edge, go on scrolling at each tick of the strip's timer")
{
    Strip strip({"General", "Files", "Shortcuts", "Printing", "Fonts"});
    RECT place{};
    GetWindowRect(strip.Handle(), &place);
    MapWindowPoints(nullptr, strip.dialog.Handle(), reinterpret_cast<POINT*>(&place), 2);
    const int total = strip.window->GetTotalWidth();
    MoveWindow(strip.Handle(), place.left, place.top, total / 3, place.bottom - place.top, true);
    REQUIRE(strip.window->CanScrollRight());
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    // A timer message carries no mouse position, so the real cursor has to be placed, in screen
    // coordinates, before a tick.
    const auto cursorAt = [&](int x, int y) {
        POINT point{x, y};
        ClientToScreen(strip.Handle(), &point);
        REQUIRE(SetCursorPos(point.x, point.y));
    };
    // Ticks are sent by hand, so the test need not wait for the clock. Timer 1 repeats a held
    // arrow and timer 2 scrolls during a drag.
    const auto tick = [&](UINT_PTR timer) { SendMessageA(strip.Handle(), WM_TIMER, timer, 0); };

    // Held on the right arrow, each tick is one more nail; off the arrow, the ticks do nothing.
    const LPARAM right = MAKELPARAM(arrow + arrow / 2, 5);
    SendMessageA(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, right);
    CHECK(strip.window->GetFirstVisible() == 1);
    CHECK(GetCapture() == strip.Handle());
    cursorAt(arrow + arrow / 2, 5);
    tick(1);
    CHECK(strip.window->GetFirstVisible() == 2);
    // The strip is a third of total wide, so this point lies beyond its right edge and off the
    // arrow.
    cursorAt(total, 5);
    tick(1);
    CHECK(strip.window->GetFirstVisible() == 2);
    // Back on the arrow it scrolls until it can no more, and then the strip lets the mouse go.
    cursorAt(arrow + arrow / 2, 5);
    // The bound of 10 ends the loop even if the capture is never released; with five nails, fewer
    // ticks are enough.
    for (int i = 0; i < 10 && GetCapture() == strip.Handle(); ++i)
        tick(1);
    CHECK_FALSE(strip.window->CanScrollRight());
    CHECK(GetCapture() != strip.Handle());
    SendMessageA(strip.Handle(), WM_LBUTTONUP, 0, right);

    // A drag held left of the nails, where the left arrow can scroll, scrolls back and takes the drop with it.
    REQUIRE(strip.nails->SetCurrent(4) == 1);
    const int first = strip.window->GetFirstVisible();
    SendMessageA(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, strip.At(4));
    REQUIRE(GetCapture() == strip.Handle());
    cursorAt(arrow / 2, 5);
    tick(2);
    CHECK(strip.window->GetFirstVisible() == first - 1);
    SendMessageA(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(arrow / 2, 5));
    CHECK(GetCapture() != strip.Handle());
    CHECK(strip.dialog.With(kNailsMoved).size() == 1);
    KVString text;
    // Dropped on the left arrow after one step back, the nail moves one place, from index 4 to 3.
    CHECK(strip.nails->GetNailText(3, text));
    CHECK(std::string(text) == "Fonts");
}

TEST_CASE("the selected nails are dragged along the strip when the parent lets the drag start")
{
    Strip strip({"General", "Files", "Shortcuts"});
    REQUIRE(strip.nails->SetCurrent(0) == 1);
    const RECT last = strip.window->NailRect(2);
    // Five pixels past the last nail's right edge, so a drop there puts the dragged nail at the
    // end.
    const LPARAM beyond = MAKELPARAM(last.right + 5, (last.top + last.bottom) / 2);

    // Without an answer to 1103 nothing is dragged.
    strip.dialog.onNotify = [](KVControlNotification& notification) {
        return notification.GetCode() == kNailDragStarting ? 0 : 1;
    };
    SendMessageA(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, strip.At(0));
    CHECK(GetCapture() != strip.Handle());
    // The move and release are still sent after the refusal, to show that they move no nail when
    // no drag has begun.
    SendMessageA(strip.Handle(), WM_MOUSEMOVE, MK_LBUTTON, beyond);
    SendMessageA(strip.Handle(), WM_LBUTTONUP, 0, beyond);
    CHECK(strip.dialog.With(kNailsMoved).empty());

    strip.dialog.onNotify = nullptr;
    SendMessageA(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, strip.At(0));
    CHECK(GetCapture() == strip.Handle());
    SendMessageA(strip.Handle(), WM_MOUSEMOVE, MK_LBUTTON, beyond);
    testing::Paint(strip.dialog.Handle());
    testing::Screenshot("nails_drag");
    SendMessageA(strip.Handle(), WM_LBUTTONUP, 0, beyond);
    CHECK(GetCapture() != strip.Handle());
    CHECK(strip.dialog.With(kNailsMoved).size() == 1);
    KVString text;
    CHECK(strip.nails->GetNailText(2, text));
    CHECK(std::string(text) == "General");
    // The current mark travels with the nail: General goes from index 0 to 2, and Files and
    // Shortcuts each move down by one.
    CHECK(strip.Current() == 2);
    CHECK(strip.nails->GetNailText(0, text));
    CHECK(std::string(text) == "Files");
}

TEST_CASE("the strip draws the images of a list that stays the list's own, and takes its band in its parent's layout")
{
    // Held by pointer so that the strip can be destroyed in mid-test while the image list is still
    // alive.
    auto strip = std::make_unique<Strip>(std::initializer_list<const char*>{"General", "Files"});
    CToolNails* const window = strip->window;
    (void)window->NailRect(0);
    const int plain = window->GetNail(0)->m_width;
    KVImageList images(BMP_FONT_KINDS, 16);
    const HIMAGELIST handle = images.GetImageList().GetSafeHandle();
    REQUIRE(handle);
    const int count = ImageList_GetImageCount(handle);
    REQUIRE(count > 1);
    int width = 0, height = 0;
    ImageList_GetIconSize(handle, &width, &height);
    CHECK(strip->nails->SetImageList(images) == 1);
    CHECK(strip->nails->SetNailImage(0, 1) == 1);
    (void)window->NailRect(0);
    // A nail with an image grows by the icon's width plus 6 pixels, so a 16 pixel icon makes it 22
    // wider.
    CHECK(window->GetNail(0)->m_width == plain + width + 6);
    testing::Paint(strip->dialog.Handle());

    // Docked at the top the strip takes its height and band from the top of what is left, at the bottom from the
    // bottom; hidden from the layout it takes nothing.
    const int band = window->StripHeight() + 4;
    // Each row gives the rectangle left for others and the strip's own place, starting from 400 by
    // 300. If the strip's height were 20, band would be 24: at the top it leaves 24 to 300, at the
    // bottom 0 to 276.
    const struct {
        int atBottom, visible;
        RECT left, placed;
    } layouts[] = {{0, 1, {0, band, 400, 300}, {0, 0, 400, band}},
                   {1, 1, {0, 0, 400, 300 - band}, {0, 300 - band, 400, 300}},
                   {0, 0, {0, 0, 400, 300}, {0, 0, 0, 0}}};
    for (const auto& [atBottom, visible, left, placed] : layouts) {
        CAPTURE(atBottom);
        CAPTURE(visible);
        strip->nails->SetAtBottom(atBottom);
        window->SetVisibleInLayout(visible);
        // Emptying the strip's rectangle first keeps one row's place from passing for the next
        // one's, and lets the hidden row show that the strip was not moved.
        MoveWindow(strip->Handle(), 0, 0, 0, 0, true);
        KVSizeParentParams params{};
        params.rect = {0, 0, 400, 300};
        SendMessageA(strip->Handle(), kSizeParentMessage, 0, LPARAM(&params));
        // The strip answers by cutting its share out of params.rect in place.
        CHECK(EqualRect(&params.rect, &left));
        RECT place{};
        GetWindowRect(strip->Handle(), &place);
        MapWindowPoints(nullptr, strip->dialog.Handle(), reinterpret_cast<POINT*>(&place), 2);
        CHECK(EqualRect(&place, &placed));
    }

    // The list outlives the strip whole, and goes only with itself.
    strip.reset();
    CHECK(ImageList_GetImageCount(handle) == count);
}

TEST_CASE("DumpNails lists, selects, reports and counts the nails of a strip window")
{
    Strip strip({});
    std::uint32_t value = 0;
    CStringList texts;
    CHECK(DumpNails(strip.Handle(), kDumpCount, value, texts) == kDumpEmpty);
    // A window that is no strip and a null handle are answered alike.
    CHECK(DumpNails(strip.dialog.Handle(), kDumpCount, value, texts) == kDumpNoStrip);
    CHECK(DumpNails(nullptr, kDumpTexts, value, texts) == kDumpNoStrip);

    strip.nails->AddNail(KVString("General"), 0, -1, 0);
    strip.nails->AddNail(KVString("Files"), 0, -1, 0);
    CHECK(DumpNails(strip.Handle(), kDumpCurrent, value, texts) == kDumpDone);
    // Adding nails makes none current, and the -1 for that comes back through the unsigned value
    // as 0xFFFFFFFF.
    CHECK(value == 0xFFFFFFFFu);
    CHECK(DumpNails(strip.Handle(), kDumpCount, value, texts) == kDumpDone);
    CHECK(value == 2);
    CHECK(DumpNails(strip.Handle(), kDumpTexts, value, texts) == kDumpDone);
    REQUIRE(texts.GetCount() == 2);
    CHECK(texts.GetAt(0) == "General");
    CHECK(texts.GetAt(1) == "Files");

    // value works both ways: it carries the index in for kDumpSelect and the result out for
    // kDumpCount and kDumpCurrent.
    value = 1;
    CHECK(DumpNails(strip.Handle(), kDumpSelect, value, texts) == kDumpDone);
    CHECK(strip.Current() == 1);
    CHECK(strip.dialog.With(kNailChanged).size() == 1);
    value = 5;
    CHECK(DumpNails(strip.Handle(), kDumpSelect, value, texts) == kDumpNoNail);
    CHECK(strip.Current() == 1);
    // An unknown command is answered with kDumpNoStrip even though the window is a strip.
    CHECK(DumpNails(strip.Handle(), 9, value, texts) == kDumpNoStrip);
}
