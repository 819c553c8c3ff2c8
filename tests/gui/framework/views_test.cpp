#include "gui/framework/views.h"

#include "gui/controls/text_image_controls.h"
#include "gui/framework/gui_dialog.h"
#include "gui/framework/images/image.h"
#include "gui/framework/images/image_ctrl.h"
#include "media/messages/resource_ids.h"
#include "tests/gui/framework/views_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// A text box that notes what its view tells it.
class NotedTextBox : public KVTextBox {
public:
    NotedTextBox(std::uint16_t options, bool& gone) : KVTextBox(options), m_gone(gone) {}
    ~NotedTextBox() override { m_gone = true; }

    void OnFormCommand(int) override {}
    void OnFormNotify(int) override {}
    void OnInitialUpdate() override {}
    void OnViewCreated() override { ++created; }
    void OnViewReady() override { ++ready; }
    void OnRButtonDown(KVPoint point, const KVKeyState& keys) override
    {
        ++rightClicks;
        clickedAt = point;
        control = keys.IsControlDown();
        shift = keys.IsShiftDown();
    }

    int created = 0, ready = 0, rightClicks = 0, control = -1, shift = -1;
    KVPoint clickedAt;

private:
    bool& m_gone;
};

class TwipsDocument : public KVViewDocument {
public:
    int GetUnit(int& twips) const override
    {
        twips = 1;
        return 1;
    }
    KVSize GetPixelsPerInch() const override { return {96, 120}; }
};

RECT PlaceIn(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

} // namespace

TEST_CASE("a key state tells Ctrl and Shift of a click")
{
    const struct {
        unsigned keys;
        int control, shift, right;
    } cases[] = {{0, 0, 0, 0},
                 {MK_CONTROL, 1, 0, 0},
                 {MK_SHIFT | MK_LBUTTON, 0, 1, 0},
                 {MK_CONTROL | MK_SHIFT | MK_RBUTTON, 1, 1, 1}};
    for (const auto& [keys, control, shift, right] : cases) {
        CAPTURE(keys);
        const KVKeyState state(keys);
        CHECK(state.IsControlDown() == control);
        CHECK(state.IsShiftDown() == shift);
        CHECK(state.IsControlHeld() == control);
        CHECK(state.IsShiftHeld() == shift);
        CHECK(state.IsRightButtonDown() == right);
    }
}

TEST_CASE("a form view hands each mouse press to its window with the point and the Ctrl and Shift states")
{
    // The window of a form view, noting the presses it hears of.
    class NotedForm : public KVFormWindow {
    public:
        void OnFormCommand(int) override {}
        void OnFormNotify(int) override {}
        void OnInitialUpdate() override {}
        void OnLButtonDown(KVPoint point, const KVKeyState& keys) override { Note('L', point, keys); }
        void OnRButtonDown(KVPoint point, const KVKeyState& keys) override { Note('R', point, keys); }

        struct Press {
            char button;
            long x, y;
            int control, shift;
        };
        std::vector<Press> presses;

    private:
        void Note(char button, KVPoint point, const KVKeyState& keys)
        {
            presses.push_back({button, point.x, point.y, keys.IsControlDown(), keys.IsShiftDown()});
        }
    };

    testing::StartedLayer layer;
    testing::FixtureDialog host(VIEWS_TEXTS_DIALOG);
    auto* const form = new NotedForm;
    auto* const view = new CGUIFormView(VIEWS_TEXTS_DIALOG);
    const HINSTANCE outer = GetResourceModule();
    const UniqueLibrary fixtures(LoadLibraryA("kvfixviews.dll"));
    SetResourceModule(fixtures.Get());
    const bool made =
        view->Create(form, WS_CHILD | WS_VISIBLE | WS_HSCROLL, RECT{0, 0, 120, 80}, host.GetWnd(), 300, nullptr);
    SetResourceModule(outer);
    REQUIRE(made);
    CHECK(KVWindow::FromCWnd(view) == form);
    CHECK((view->GetStyle() & WS_HSCROLL) == 0);

    SendMessageA(view->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(7, 9));
    SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(30, 4));
    REQUIRE(form->presses.size() == 2);
    CHECK(form->presses[0].button == 'R');
    CHECK(form->presses[0].x == 7);
    CHECK(form->presses[0].y == 9);
    CHECK(form->presses[0].control == 1);
    CHECK(form->presses[0].shift == 0);
    CHECK(form->presses[1].button == 'L');
    CHECK(form->presses[1].x == 30);
    CHECK(form->presses[1].control == 0);
    CHECK(form->presses[1].shift == 1);

    view->DestroyWindow();
    // The view takes its window object along.
    delete view;
}

TEST_CASE("an image control shows a picture, and once it is an inert view it does nothing")
{
    testing::StartedLayer layer;
    testing::FixtureDialog dialog(VIEWS_TEXTS_DIALOG);
    KVImageCtrl* picture = nullptr;
    KVImageCtrl* inert = nullptr;
    REQUIRE(dialog.GetImageCtrl(picture, VIEWS_PICTURE) == 1);
    REQUIRE(dialog.GetImageCtrl(inert, VIEWS_INERT_PLACE) == 1);
    KVImage disk(BMP_DISK, 0);
    CHECK(picture->SetImage(&disk, ImageCentred) == 1);
    CHECK(picture->SetCheckMode(1) == 1);
    CHECK(picture->SetCheck(1) == 1);
    CHECK(picture->GetCheck() == 1);
    CHECK(dialog.With(kImageCheckChanged).empty());
    CHECK(picture->SetBorder(kEdgeSunken, 0) == 1);

    const RECT place = PlaceIn(dialog.Item(VIEWS_INERT_PLACE));
    KVViewDocument document;
    CHECK(inert->ReplaceByView(&document) == 1);
    CHECK(dialog.Item(VIEWS_INERT_PLACE) == nullptr);
    CHECK((document.GetFlags() & KVViewDocument::kShownByView) != 0);
    CHECK(document.GetPageSize().cx == place.right - place.left);
    CHECK(document.GetPageSize().cy == place.bottom - place.top);
    // Nothing of the image control is left to drive.
    CHECK(inert->SetImage(&disk, ImageCentred) == 0);
    CHECK(inert->SetCheck(1) == 0);
    CHECK(inert->GetCheck() == 0);
    CHECK(inert->GetItem() == nullptr);
    SetFocus(dialog.Item(VIEWS_TEXT_PLACE));
    const HWND focus = GetFocus();
    inert->SetFocus();
    inert->Enable(0);
    inert->SetColor(KVColor(0xFF00, 0, 0));
    CHECK(GetFocus() == focus);
    KVString text;
    CHECK_FALSE(inert->GetText(text));

    // A document in twips gets its page in twips.
    KVImageCtrl* second = nullptr;
    REQUIRE(dialog.GetImageCtrl(second, VIEWS_PICTURE) == 1);
    const RECT picturePlace = PlaceIn(dialog.Item(VIEWS_PICTURE));
    TwipsDocument twips;
    CHECK(second->ReplaceByView(&twips) == 1);
    CHECK(twips.GetPageSize().cx == (picturePlace.right - picturePlace.left) * 1440 / 96);
    CHECK(twips.GetPageSize().cy == (picturePlace.bottom - picturePlace.top) * 1440 / 120);
}

TEST_CASE("a text view holds its owner's text in the look that the owner's options ask for")
{
    testing::StartedLayer layer;
    bool gone = false;
    NotedTextBox* box = nullptr;
    const CWnd* view = nullptr;
    // Keeps the window registry alive past the dialog.
    const KVWindow keeper;
    {
        testing::FixtureDialog dialog(VIEWS_TEXTS_DIALOG);
        KVImageCtrl* place = nullptr;
        REQUIRE(dialog.GetImageCtrl(place, VIEWS_TEXT_PLACE) == 1);
        box = new NotedTextBox(KVTextBox::kReadOnly | KVTextBox::kFixedPitch, gone);
        REQUIRE(place->ReplaceByTextView(box) == 1);
        CHECK(box->created == 1);
        CHECK(box->ready == 1);
        CGUITextView* const textView = box->GetView();
        REQUIRE(textView);
        view = textView;
        CHECK(KVWindow::FromCWnd(textView) == box);
        CHECK(place->GetWindow() == textView);
        CHECK(place->SetImage(nullptr, 0) == 0);
        CRichEditCtrl* const edit = box->GetEdit();
        REQUIRE(edit);
        CHECK((edit->GetStyle() & ES_READONLY) != 0);
        // The edit scrolls sideways rather than wrapping; its bar shows only when the text needs it.
        CHECK((edit->GetStyle() & ES_AUTOHSCROLL) != 0);
        LOGFONTA font{};
        REQUIRE(GetObjectA(textView->GetTextFont(), sizeof font, &font) == sizeof font);
        CHECK(std::string(font.lfFaceName) == "Courier New");
        CHECK((font.lfPitchAndFamily & 0x3) == FIXED_PITCH);

        // The text box edits the text.
        box->Append(KVString("Setup copies the files."), 0, 0);
        box->Append(KVString("Then it records them."), 1, 0);
        CHECK(std::string(box->GetText()).find("files.\r\nThen") != std::string::npos);
        CHECK(box->Find(KVString("records"), 0, 1, 0) > 0);
        CHECK(box->Find(KVString("RECORDS"), 0, 1, 0) == -1);
        CHECK(box->Find(KVString("RECORDS"), 0, 0, 0) > 0);
        box->SetSelection(-1, 0);
        long start = 0, end = 0;
        box->GetSelection(start, end);
        CHECK(start == box->GetLength());
        CHECK(end == box->GetLength());
        box->SetSelection(0, 5000);
        box->GetSelection(start, end);
        CHECK(start == 0);
        CHECK(end == box->GetLength());
        box->SetSelection(0, 5);
        KVString copied;
        CHECK(box->CopySelection(copied));
        CHECK(std::string(copied) == "Setup");
        CHECK(box->CanPaste());

        // The text follows the view's size.
        const RECT before = PlaceIn(textView->m_hWnd);
        textView->MoveWindow(before.left, before.top, 150, 60, true);
        const CRect inside = textView->GetClientRect();
        const CRect text = edit->GetClientRect();
        CHECK(edit->GetWindowRect().Width() == inside.Width());
        CHECK(edit->GetWindowRect().Height() == inside.Height());
        CHECK(text.Width() > 0);

        // A right click reaches the owner with its keys, and not the edit.
        SendMessageA(edit->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(10, 12));
        CHECK(box->rightClicks == 1);
        CHECK(box->control == 1);
        CHECK(box->shift == 0);
        CHECK(box->clickedAt.x == 10);
        CHECK(box->clickedAt.y == 12);

        // Activating the view makes its owner the current target.
        CView::SetActiveView(textView);
        CHECK(GetCurrentCommandTarget() == box);
        CHECK(GetFocus() == edit->m_hWnd);
        CView::SetActiveView(nullptr);
        CHECK(GetCurrentCommandTarget() == nullptr);
        testing::Paint(dialog.Handle());
        testing::Screenshot("text_view");
    }
    // The view went with its dialog, and took its owner along, out of the registry too.
    CHECK(gone);
    CHECK(KVWindow::FromCWnd(view) == nullptr);
}

TEST_CASE("a text view that wraps has no horizontal scroll bar")
{
    testing::StartedLayer layer;
    testing::FixtureDialog dialog(VIEWS_TEXTS_DIALOG);
    KVImageCtrl* place = nullptr;
    REQUIRE(dialog.GetImageCtrl(place, VIEWS_TEXT_PLACE) == 1);
    bool gone = false;
    auto* box = new NotedTextBox(KVTextBox::kWordWrap, gone);
    REQUIRE(place->ReplaceByTextView(box) == 1);
    CRichEditCtrl* const edit = box->GetEdit();
    REQUIRE(edit);
    CHECK((edit->GetStyle() & (WS_HSCROLL | ES_AUTOHSCROLL)) == 0);
    CHECK((edit->GetStyle() & ES_READONLY) == 0);
    LOGFONTA font{};
    REQUIRE(GetObjectA(box->GetView()->GetTextFont(), sizeof font, &font) == sizeof font);
    CHECK(std::string(font.lfFaceName) == "Times New Roman");
    box->Append(KVString("A line long enough to wrap in a narrow view, and then some more words after it."), 0, 0);
    box->GetView()->MoveWindow(8, 8, 80, 120, true);
    CHECK(edit->GetLineCount() > 1);
}
