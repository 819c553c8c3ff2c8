#include "gui/controls/button_controls.h"
#include "gui/controls/control_windows.h"
#include "gui/controls/progress_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/controls/text_image_controls.h"
#include "gui/framework/control_attachment.h"
#include "gui/framework/images/image.h"
#include "gui/framework/rich_text.h"
#include "gui/framework/window.h"
#include "tests/fixtures/libraries/kvfixwin.h"
#include "tests/platform/windowing/window_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Delivered {
    unsigned short item;
    std::int32_t code, value;
    bool hadSource;
};

// A modeless dialog of the fixture that records the notifications that climb to it.
class ControlDialog : public KVDialog {
public:
    ControlDialog() : KVDialog(nullptr, nullptr, 0, 0)
    {
        SetTemplate(FIXTURE_DIALOG);
        REQUIRE(Run() == 0);
    }

    int OnInitDialog() override { return 1; }
    int Notify(KVControlNotification* notification) override
    {
        delivered.push_back({notification->GetControlId(), notification->GetCode(), notification->GetValue(),
                             notification->GetSource() != nullptr});
        if (onNotify)
            onNotify(*notification);
        return 1;
    }

    HWND Item(int id) const { return GetDlgItem(GetWnd()->m_hWnd, id); }
    std::vector<Delivered> With(std::int32_t code) const
    {
        std::vector<Delivered> found;
        for (const Delivered& d : delivered)
            if (d.code == code)
                found.push_back(d);
        return found;
    }

    std::vector<Delivered> delivered;
    std::function<void(KVControlNotification&)> onNotify;
};

std::string TextOf(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void TypeChar(HWND edit, char c)
{
    SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

} // namespace

TEST_CASE("the kind map lives while any control does")
{
    CHECK_FALSE(HasControlKindMap());
    {
        const std::unique_ptr<KVEditText> first(new KVEditText);
        CHECK(HasControlKindMap());
        {
            const std::unique_ptr<KVCheckBox> second(new KVCheckBox);
            CHECK(GetLiveControlCount() == 2);
        }
        CHECK(HasControlKindMap());
    }
    CHECK_FALSE(HasControlKindMap());
    const std::unique_ptr<KVStaticText> again(new KVStaticText);
    CHECK(HasControlKindMap());
}

TEST_CASE("the class and style of an item choose its kind, and the platform's code its notification")
{
    const struct {
        const char* className;
        DWORD style;
        const KVRuntimeClass* kind;
    } kinds[] = {
        {"Static", 0, &KVStaticText::classKVStaticText},
        {"EDIT", ES_PASSWORD, &KVPassEditText::classKVPassEditText},
        {"edit", ES_MULTILINE, &KVEditText::classKVEditText},
        {"button", BS_DEFPUSHBUTTON, &KVPushButton::classKVPushButton},
        {"button", BS_AUTO3STATE, &KVCheckBox::classKVCheckBox},
        {"button", BS_AUTORADIOBUTTON, &KVRadioButton::classKVRadioButton},
        {"button", BS_GROUPBOX, &KVGroupBox::classKVGroupBox},
        // The whole low word counts: a multi-line push button and an owner-drawn one get no control.
        {"button", BS_PUSHBUTTON | BS_MULTILINE, nullptr},
        {"button", BS_OWNERDRAW, nullptr},
        {"msctls_trackbar32", 0, &KVSlider::classKVSlider},
        {"SysTabControl32", 0, nullptr},
    };
    for (const auto& [className, style, kind] : kinds) {
        CAPTURE(std::string(className));
        CAPTURE(style);
        CHECK(ControlKindOfClass(className, style) == kind);
    }

    const struct {
        const char* className;
        DWORD style;
        int platform;
        std::int32_t code;
        KVNotifyValue value;
    } codes[] = {
        {"edit", 0, EN_UPDATE, kEditChanged, KVNotifyValue::None},
        {"edit", 0, EN_SETFOCUS, kEditFocusGained, KVNotifyValue::None},
        {"edit", 0, 204, kEditKeyDown, KVNotifyValue::None},
        {"edit", 0, -98, kEditKeyReported, KVNotifyValue::AfterHeader},
        {"edit", 0, -79, kEditKeyReported, KVNotifyValue::SpinnerValue},
        {"edit", 0, EN_CHANGE, 0, KVNotifyValue::None},
        // Buttons go by the low four bits of their style.
        {"button", BS_PUSHBUTTON | BS_MULTILINE, BN_CLICKED, kButtonClicked, KVNotifyValue::None},
        {"button", BS_OWNERDRAW, BN_CLICKED, kButtonClicked, KVNotifyValue::None},
        {"button", BS_AUTOCHECKBOX, BN_CLICKED, kCheckBoxClicked, KVNotifyValue::None},
        {"button", BS_RADIOBUTTON, BN_CLICKED, kRadioClicked, KVNotifyValue::None},
        {"button", BS_GROUPBOX, BN_CLICKED, 0, KVNotifyValue::None},
        {"button", BS_PUSHBUTTON, BN_SETFOCUS, 0, KVNotifyValue::None},
        {"listbox", 0, LBN_DBLCLK, kListDoubleClicked, KVNotifyValue::None},
        {"combobox", 0, CBN_EDITCHANGE, kComboEditChanged, KVNotifyValue::None},
        {"SysListView32", 0, -5, kColumnsRightClicked, KVNotifyValue::CellUnderMouse},
        {"SysListView32", 0, -150, kColumnsTextNeeded, KVNotifyValue::TextRequest},
        {"msctls_trackbar32", 0, 8, kSliderMoved, KVNotifyValue::None},
        {"msctls_trackbar32", 0, 9, 0, KVNotifyValue::None},
        {"KVToolNails", 0, -92, kNailChanging, KVNotifyValue::DataAddress},
        {"KVTreeList", 0, 106, kTreeCheckChanged, KVNotifyValue::CurrentItem},
        {"KVImageCtrl", 0, -89, kImageCheckChanged, KVNotifyValue::None},
        {"KVDateTimeCtrl", 0, -84, kDateTimeChanged, KVNotifyValue::None},
        {"static", 0, 0, 0, KVNotifyValue::None},
    };
    for (const auto& [className, style, platform, code, value] : codes) {
        CAPTURE(std::string(className));
        CAPTURE(platform);
        const KVTranslatedCode translated = TranslateCode(className, style, platform);
        CHECK(translated.code == code);
        CHECK(translated.value == value);
    }
}

TEST_CASE("a getter binds a control once, and refuses items that it cannot bind")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    KVEditText* edit = nullptr;
    REQUIRE(dialog.GetEditText(edit, FIXTURE_NAME_EDIT));
    KVEditText* again = nullptr;
    CHECK(dialog.GetEditText(again, FIXTURE_NAME_EDIT));
    CHECK(again == edit);
    CHECK(edit->GetWindow()->IsKindOf(&CGUIEdit::classCGUIEdit));

    // The same item asked for as another kind.
    KVCheckBox* box = reinterpret_cast<KVCheckBox*>(1);
    CHECK_FALSE(dialog.GetCheckBox(box, FIXTURE_NAME_EDIT));
    CHECK(box == nullptr);
    KVPushButton* missing = reinterpret_cast<KVPushButton*>(1);
    CHECK_FALSE(dialog.GetPushButton(missing, 4242));
    CHECK(missing == nullptr);
    KVSlider* slider = reinterpret_cast<KVSlider*>(1);
    CHECK_FALSE(dialog.GetSlider(slider, FIXTURE_PROGRESS));
    CHECK(slider == reinterpret_cast<KVSlider*>(1));

    // An item that another window class drives already is not taken over as if it were the kind's own.
    CEdit plain;
    REQUIRE(plain.SubclassWindow(dialog.Item(FIXTURE_NOTE)));
    KVStaticText* note = nullptr;
    CHECK_FALSE(dialog.GetStaticText(note, FIXTURE_NOTE));
    plain.UnsubclassWindow();
    CHECK(dialog.GetStaticText(note, FIXTURE_NOTE));
}

TEST_CASE("the common operations of a bound control")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    KVEditText* edit = nullptr;
    KVCheckBox* box = nullptr;
    REQUIRE(dialog.GetEditText(edit, FIXTURE_NAME_EDIT));
    REQUIRE(dialog.GetCheckBox(box, FIXTURE_OPTION_CHECK));

    KVString text("left over");
    SetWindowTextA(dialog.Item(FIXTURE_NAME_EDIT), "");
    CHECK(edit->GetText(text) == KVFalse);
    CHECK(text.GetLength() == 0);
    edit->SetText("abc");
    CHECK(edit->GetText(text) == KVTrue);
    CHECK(std::string(text) == "abc");

    edit->SetFocus();
    REQUIRE(GetFocus() == dialog.Item(FIXTURE_NAME_EDIT));
    box->Enable(0);
    CHECK(GetFocus() == dialog.Item(FIXTURE_NAME_EDIT));
    edit->Enable(0);
    CHECK(GetFocus() != dialog.Item(FIXTURE_NAME_EDIT));
    CHECK_FALSE(IsWindowEnabled(dialog.Item(FIXTURE_NAME_EDIT)));
    edit->Enable(7);
    CHECK(IsWindowEnabled(dialog.Item(FIXTURE_NAME_EDIT)));

    COLORREF colour = 0;
    CHECK_FALSE(edit->GetColor(colour));
    edit->SetColor(KVColor(0xFF00, 0x8000, 0x0000));
    CHECK(edit->GetColor(colour));
    CHECK(colour == RGB(0xFF, 0x80, 0x00));
    edit->SetDefaultColor();
    CHECK_FALSE(edit->GetColor(colour));
}

TEST_CASE("a control's own colour becomes its text colour, and a formatted text has one only when it is coloured")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    const HDC dc = CreateCompatibleDC(nullptr);
    REQUIRE(dc);
    const auto colourAsked = [&](UINT message, int item) {
        SetTextColor(dc, RGB(1, 2, 3));
        SendMessageA(dialog.GetWnd()->m_hWnd, message, WPARAM(dc), LPARAM(dialog.Item(item)));
        return GetTextColor(dc);
    };
    // What the platform gives the items before they have colours of their own.
    const COLORREF editText = colourAsked(WM_CTLCOLOREDIT, FIXTURE_NAME_EDIT);
    const COLORREF staticText = colourAsked(WM_CTLCOLORSTATIC, FIXTURE_NOTE);

    KVEditText* edit = nullptr;
    REQUIRE(dialog.GetEditText(edit, FIXTURE_NAME_EDIT));
    CHECK(colourAsked(WM_CTLCOLOREDIT, FIXTURE_NAME_EDIT) == editText);
    edit->SetColor(KVColor(0x8000, 0, 0));
    CHECK(colourAsked(WM_CTLCOLOREDIT, FIXTURE_NAME_EDIT) == RGB(0x80, 0, 0));

    KVRichText* rich = nullptr;
    REQUIRE(dialog.GetRichText(rich, FIXTURE_NOTE));
    REQUIRE(rich->SetKind(kRichColoured));
    rich->SetColor(KVColor(0, 0x4000, 0xC000));
    CHECK(colourAsked(WM_CTLCOLORSTATIC, FIXTURE_NOTE) == RGB(0, 0x40, 0xC0));
    REQUIRE(rich->SetKind(kRichBold));
    CHECK(colourAsked(WM_CTLCOLORSTATIC, FIXTURE_NOTE) == staticText);
    DeleteDC(dc);
}

TEST_CASE("an edit filters what is typed, keeps its limit and reports its own changes only when asked")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    KVEditText* edit = nullptr;
    REQUIRE(dialog.GetEditText(edit, FIXTURE_NAME_EDIT));
    const HWND item = dialog.Item(FIXTURE_NAME_EDIT);

    SUBCASE("allowed and forbidden characters")
    {
        edit->SetAllowedChars("0123456789");
        for (char c : {'a', '5', '7', '\b'})
            TypeChar(item, c);
        CHECK(TextOf(item) == "5");
        edit->SetAllowedChars("");
        edit->SetForbiddenChars(",");
        for (char c : {'a', ',', 'b'})
            TypeChar(item, c);
        CHECK(TextOf(item) == "5ab");
    }
    SUBCASE("limits")
    {
        edit->SetLimit(-1);
        CHECK(edit->GetLimit() == -1);
        CHECK(SendMessageA(item, EM_GETLIMITTEXT, 0, 0) > 30000);
        edit->SetLimit(10);
        CHECK(edit->GetLimit() == 10);
        CHECK(SendMessageA(item, EM_GETLIMITTEXT, 0, 0) == 10);
    }
    SUBCASE("read-only state")
    {
        const auto readOnly = [&] { return (GetWindowLongPtrA(item, GWL_STYLE) & ES_READONLY) != 0; };
        edit->SetEditable(1);
        CHECK_FALSE(readOnly());
        edit->SetEditable(0);
        CHECK(readOnly());
        edit->SetEditable(1);
        CHECK_FALSE(readOnly());
    }
    SUBCASE("selection and caret")
    {
        edit->SetValue("hello", 0);
        edit->SetSel(-1, -1, 0);
        short start = 0, end = 0;
        edit->GetSel(start, end);
        CHECK(start == 0);
        CHECK(end == 5);
        edit->ClearSelection();
        edit->GetSel(start, end);
        CHECK(start == end);
        edit->SetCaret(2);
        CHECK(edit->GetCaret() == 0x00020002u);
        edit->AppendLine("b");
        CHECK(TextOf(item) == "hellob\r\n");
    }
    SUBCASE("changes by the program")
    {
        edit->SetValue("x", 0);
        CHECK(dialog.With(kEditChanged).empty());
        edit->SetValue("y", 1);
        const auto changes = dialog.With(kEditChanged);
        REQUIRE(changes.size() == 1);
        CHECK(changes[0].value == 0);
        CHECK(changes[0].item == FIXTURE_NAME_EDIT);
        // The user's typing is reported as a change.
        TypeChar(item, 'z');
        CHECK(dialog.With(kEditChanged).size() == 2);
    }
}

TEST_CASE("a double click selects a word unless the dialog chose a selection, and a text-less group box is a line")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    KVEditText* edit = nullptr;
    REQUIRE(dialog.GetEditText(edit, FIXTURE_NAME_EDIT));
    const HWND item = dialog.Item(FIXTURE_NAME_EDIT);
    edit->SetValue("hello world", 0);
    const auto doubleClickAt = [&](short caret) {
        edit->SetSel(caret, caret, 0);
        SendMessageA(item, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
        short start = -1, end = -1;
        edit->GetSel(start, end);
        return std::pair{start, end};
    };
    CHECK(doubleClickAt(8) == std::pair<short, short>{6, 11});
    REQUIRE(dialog.With(kEditDoubleClicked).size() == 1);
    dialog.onNotify = [&](KVControlNotification& notification) {
        if (notification.GetCode() == kEditDoubleClicked)
            edit->SetSel(0, 2, 0);
    };
    CHECK(doubleClickAt(8) == std::pair<short, short>{0, 2});

    // An 8-pixel group box without a title draws one raised line at its top and nothing below.
    constexpr int kSeparator = 4321;
    const HWND box = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 90, 120, 8,
                                     dialog.GetWnd()->m_hWnd, HMENU(kSeparator), nullptr, nullptr);
    REQUIRE(box);
    KVGroupBox* group = nullptr;
    REQUIRE(dialog.GetGroupBox(group, kSeparator));
    ShowWindow(dialog.GetWnd()->m_hWnd, SW_SHOWNOACTIVATE);
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const HDC dc = GetDC(box);
    const COLORREF face = GetPixel(dc, 60, 5);
    CHECK(GetPixel(dc, 60, 0) != face);
    CHECK(GetPixel(dc, 60, 1) != face);
    for (int y = 2; y < 8; ++y) {
        CAPTURE(y);
        CHECK(GetPixel(dc, 60, y) == face);
        CHECK(GetPixel(dc, 0, y) == face);
    }
    ReleaseDC(box, dc);
    testing::Screenshot("group_separator");
}

TEST_CASE("a password edit keeps its text off the clipboard")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    const HWND item = dialog.Item(FIXTURE_NAME_EDIT);
    SendMessageA(item, EM_SETPASSWORDCHAR, '*', 0);
    SetWindowLongPtrA(item, GWL_STYLE, GetWindowLongPtrA(item, GWL_STYLE) | ES_PASSWORD);
    KVPassEditText* edit = nullptr;
    REQUIRE(dialog.GetPassEditText(edit, FIXTURE_NAME_EDIT));
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    edit->SetValue("secret", 0);
    edit->SetSel(-1, -1, 0);
    SendMessageA(item, WM_COPY, 0, 0);
    SendMessageA(item, WM_CUT, 0, 0);
    CHECK_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    CHECK(TextOf(item) == "secret");
}

TEST_CASE("check boxes, radio buttons and image buttons")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    KVCheckBox* box = nullptr;
    REQUIRE(dialog.GetCheckBox(box, FIXTURE_OPTION_CHECK));
    box->SetThreeState(1);
    CHECK((GetWindowLongPtrA(dialog.Item(FIXTURE_OPTION_CHECK), GWL_STYLE) & 0xF) == BS_AUTO3STATE);
    for (int state : {2, 1, 0}) {
        box->SetCheck(state);
        CHECK(box->GetCheck() == state);
    }
    box->SetCheck(1);
    box->SetCheck(3);
    CHECK(box->GetCheck() == 1);
    box->SetThreeState(0);
    CHECK((GetWindowLongPtrA(dialog.Item(FIXTURE_OPTION_CHECK), GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX);

    KVPushButton* ok = nullptr;
    REQUIRE(dialog.GetPushButton(ok, IDOK));
    auto* window = static_cast<CGUIButton*>(ok->GetWindow());
    const auto typeOf = [&] { return GetWindowLongPtrA(dialog.Item(IDOK), GWL_STYLE) & 0xF; };
    // A button without an image is a plain push button, also a default one.
    REQUIRE(typeOf() == BS_DEFPUSHBUTTON);
    ok->SetImage(nullptr, 0);
    CHECK(typeOf() == BS_PUSHBUTTON);
    CBitmap* first = new CBitmap;
    CBitmap* second = new CBitmap;
    REQUIRE(first->CreateBitmap(8, 8, 1, 1, nullptr));
    REQUIRE(second->CreateBitmap(8, 8, 1, 1, nullptr));
    KVImage one(first, 0), two(second, 0);
    ok->SetImage(&one, 1);
    CHECK(typeOf() == BS_OWNERDRAW);
    CHECK(window->m_hWnd == dialog.Item(IDOK));
    UpdateWindow(dialog.GetWnd()->m_hWnd);
    // A button that an image made owner-drawn takes another image, and none.
    ok->SetImage(&two, 0);
    CHECK(window->GetImage() == &two);
    CHECK(window->m_focusFrame == 0);
    ok->SetImage(nullptr, 0);
    CHECK(window->GetImage() == nullptr);
    CHECK(typeOf() == BS_PUSHBUTTON);
    // Other button types take no image.
    static_cast<CGUIButton*>(box->GetWindow())->SetImage(&one, 0);
    CHECK(static_cast<CGUIButton*>(box->GetWindow())->GetImage() == nullptr);
}

TEST_CASE("a progress bar takes ranges and positions beyond 16 bits")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    KVProgressBar* bar = nullptr;
    REQUIRE(dialog.GetProgressBar(bar, FIXTURE_PROGRESS));
    bar->SetRange(0, 70000);
    bar->SetPos(69000);
    const HWND item = dialog.Item(FIXTURE_PROGRESS);
    CHECK(SendMessageA(item, PBM_GETRANGE, FALSE, 0) == 70000);
    CHECK(SendMessageA(item, PBM_GETPOS, 0, 0) == 69000);
    CHECK(bar->SetPos(150) == 69000);
    CHECK(bar->GetPos() == 0);
    std::int32_t low = 5, high = 5;
    bar->GetRange(low, high);
    CHECK(low == 0);
    CHECK(high == 0);
}

TEST_CASE("an event of an item that nobody asked for reaches the dialog through a control bound for it alone")
{
    const testing::WindowResources resources;
    ControlDialog dialog;
    SUBCASE("the control goes again afterwards")
    {
        SendMessageA(dialog.Item(FIXTURE_OPTION_CHECK), BM_CLICK, 0, 0);
        const auto clicks = dialog.With(kCheckBoxClicked);
        REQUIRE(clicks.size() == 1);
        CHECK(clicks[0].item == FIXTURE_OPTION_CHECK);
        CHECK(clicks[0].hadSource);
        CHECK(dialog.FindControl(FIXTURE_OPTION_CHECK) == nullptr);
    }
    SUBCASE("a control that a handler asked for stays")
    {
        KVCheckBox* kept = nullptr;
        dialog.onNotify = [&](KVControlNotification& n) { dialog.GetCheckBox(kept, n.GetControlId()); };
        SendMessageA(dialog.Item(FIXTURE_OPTION_CHECK), BM_CLICK, 0, 0);
        REQUIRE(kept != nullptr);
        CHECK(dialog.FindControl(FIXTURE_OPTION_CHECK) == kept);
        CHECK(kept->GetCheck() == kButtonChecked);
    }
    SUBCASE("a notification belongs to the item that sent it, whatever id its header carries")
    {
        KVKeyNotify key{};
        key.header.hwndFrom = dialog.Item(FIXTURE_NAME_EDIT);
        key.header.idFrom = FIXTURE_CHOICES;
        key.header.code = static_cast<UINT>(kNotifyKey);
        key.keyCode = VK_RETURN + 256;
        SendMessageA(dialog.GetWnd()->m_hWnd, WM_NOTIFY, key.header.idFrom, LPARAM(&key));
        const auto keys = dialog.With(kEditKeyReported);
        REQUIRE(keys.size() == 1);
        CHECK(keys[0].item == FIXTURE_NAME_EDIT);
        CHECK(keys[0].value == VK_RETURN + 256);
        CHECK(dialog.With(kListKeyReported).empty());
    }
    SUBCASE("a handler that closes the dialog")
    {
        auto* closing = new ControlDialog;
        closing->onNotify = [&](KVControlNotification&) { delete closing; };
        SendMessageA(GetDlgItem(closing->GetWnd()->m_hWnd, FIXTURE_OPTION_CHECK), BM_CLICK, 0, 0);
    }
}
