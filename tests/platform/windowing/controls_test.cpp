/*
 * Creates real controls on an invisible top-level window and reads their state back through the
 * wrapper classes. Each control case makes its own Holder before its controls, so the controls are
 * destroyed first and control numbers can repeat between cases. The image list case needs no
 * window, just bitmaps made to fit the screen.
 */
#include "platform/windowing/controls.h"

#include "platform/windowing/application.h"
#include "platform/windowing/image_list.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// A plain top-level window to hold the controls of one test.
class Holder : public CWnd {
public:
    // REQUIRE stops the case here when the window cannot be made, since no control could be
    // created without its parent. The style lacks WS_VISIBLE, so nothing appears on the screen.
    Holder() { REQUIRE(CreateEx(0, RegisterWindowClass(0), "controls", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0)); }
};

} // namespace

TEST_CASE("list texts of any length come back whole")
{
    Holder holder;
    // 300 characters do not fit a buffer of MAX_PATH, 260, so a reader with such a fixed buffer
    // would cut the text.
    const std::string longText(300, 'x');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"empty", ""}, {"short", "Program files"}, {"long", longText}};

    CListBox list;
    REQUIRE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &holder, 1));
    CComboBox combo;
    REQUIRE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(0, 0, 100, 100), &holder, 2));
    CListCtrl view;
    REQUIRE(view.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &holder, 3));
    REQUIRE(view.InsertColumn(0, "Name", LVCFMT_LEFT, 80) == 0);
    // The second column has to exist before the loop can give its items a text there.
    REQUIRE(view.InsertColumn(1, "Size", LVCFMT_RIGHT, 80) == 1);

    for (const auto& [name, text] : cases) {
        CAPTURE(name);
        const int row = list.AddString(text.c_str());
        CHECK(list.GetText(row) == text);
        const int entry = combo.AddString(text.c_str());
        CHECK(combo.GetLBText(entry) == text);
        // The current count as position appends the item, so earlier rows keep their places.
        const int item = view.InsertItem(view.GetItemCount(), "file");
        REQUIRE(item >= 0);
        CHECK(view.SetItemText(item, 1, text.c_str()));
        CHECK(view.GetItemText(item, 1) == text);
        CHECK(view.GetItemText(item, 0) == "file");
    }
    // The list holds three rows, so 99 is out of range and must give an empty text instead of an
    // error value used as a length.
    CHECK(list.GetText(99).empty());
}

TEST_CASE("a progress control keeps counts beyond 16 bits")
{
    Holder holder;
    CProgressCtrl bar;
    REQUIRE(bar.Create(WS_CHILD, CRect(0, 0, 200, 20), &holder, 1));
    // Cut to 16 bits, 700000 would become 44640 and the position 650000 would become 60176.
    bar.SetRange32(0, 700000);
    bar.SetPos(650000);
    int lower = -1, upper = -1;
    bar.GetRange(lower, upper);
    CHECK(lower == 0);
    CHECK(upper == 700000);
    CHECK(bar.GetPos() == 650000);
    bar.SetStep(100000);
    // A step past the upper limit wraps round to the start: 650000 + 100000 is 750000, which is
    // 50000 beyond 700000.
    bar.StepIt();
    CHECK(bar.GetPos() == 50000);
}

TEST_CASE("an edit's selection can be set and taken away")
{
    Holder holder;
    CEdit edit;
    REQUIRE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 200, 20), &holder, 1));
    edit.SetWindowText("setup.exe");
    // The end is exclusive: 0 to 5 selects the five letters of "setup".
    edit.SetSel(0, 5);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    CHECK(start == 0);
    CHECK(end == 5);
    // A start of -1 takes the selection away and leaves just the caret.
    edit.SetSel(-1, 0);
    edit.GetSel(start, end);
    CHECK(start == end);
    // With nothing selected the text is inserted, not exchanged, so the nine characters of
    // "setup.exe" become ten.
    edit.ReplaceSel("x");
    CHECK(edit.GetWindowText().size() == 10);
}

TEST_CASE("list-view items keep their data and selection")
{
    Holder holder;
    CListCtrl view;
    REQUIRE(view.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), &holder, 1));
    view.InsertColumn(0, "Name");
    for (int row = 0; row < 3; ++row) {
        REQUIRE(view.InsertItem(row, "row") == row);
        CHECK(view.SetItemData(row, 100 + row));
    }
    CHECK(view.GetItemData(2) == 102);
    CHECK(view.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    // -1 starts the search before the first item, so that row 0 is looked at too.
    CHECK(view.GetNextItem(-1, LVNI_SELECTED) == 1);
    CHECK(view.GetSelectedCount() == 1);
    CHECK(view.DeleteItem(0));
    // The rows move up after the deletion and take their data along: 101 belonged to row 1.
    CHECK(view.GetItemData(0) == 101);
}

TEST_CASE("a tooltip takes tools that are windows and areas")
{
    Holder holder;
    CButton button;
    REQUIRE(button.Create("Next", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), &holder, 20));
    CToolTipCtrl tip;
    REQUIRE(tip.Create(&holder));
    tip.Activate(true);
    CHECK(tip.AddTool(&button, "Goes to the next page"));
    const CRect area(100, 10, 150, 30);
    // An area has no window to be known by, so the number 7 identifies it, and DelTool below must
    // be given the same one.
    CHECK(tip.AddTool(nullptr, "An area", &area, 7));
    CHECK(tip.GetToolCount() == 2);
    tip.DelTool(&button);
    tip.DelTool(nullptr, 7);
    CHECK(tip.GetToolCount() == 0);
}

TEST_CASE("an image list owns its images")
{
    CImageList images;
    REQUIRE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
    CBitmap strip, masks;
    const CClientDC screen(nullptr);
    REQUIRE(strip.CreateCompatibleBitmap(screen, 32, 16));
    REQUIRE(masks.CreateBitmap(32, 16, 1, 1, nullptr));
    // The strip is 32 pixels wide and the images 16, so one call adds two images and returns the
    // index of the first. The mask has the same size and one bit per pixel.
    CHECK(images.Add(strip, masks) == 0);
    CHECK(images.GetImageCount() == 2);
    int width = 0, height = 0;
    CHECK(images.GetIconSize(width, height));
    CHECK(width == 16);
    CHECK(images.Remove(0));
    CHECK(images.GetImageCount() == 1);
    // Deleting the list also clears the handle in the object, so nothing is left for its
    // destructor to destroy.
    CHECK(images.DeleteImageList());
    CHECK_FALSE(images.GetSafeHandle());
}
