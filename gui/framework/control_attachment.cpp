#include "gui/framework/control_attachment.h"

#include "foundation/core/first.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/column_list.h"
#include "gui/controls/control_windows.h"
#include "gui/controls/entry_controls.h"
#include "gui/controls/list_controls.h"
#include "gui/controls/progress_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/controls/text_image_controls.h"
#include "gui/controls/tool_nail_control.h"
#include "gui/controls/tree/tree_list_control.h"
#include "gui/framework/window.h"
#include "platform/windowing/window.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Controls bound for one delivery, innermost last.
std::vector<KVControl*> g_temporaries;

bool IsTemporary(const KVControl* control)
{
    return std::find(g_temporaries.begin(), g_temporaries.end(), control) != g_temporaries.end();
}

void ForgetTemporary(const KVControl* control)
{
    g_temporaries.erase(std::remove(g_temporaries.begin(), g_temporaries.end(), control), g_temporaries.end());
}

bool SameClass(const char* className, const char* name)
{
    return className && ::lstrcmpiA(className, name) == 0;
}

struct CodePair {
    int platform;
    std::int32_t code;
    KVNotifyValue value;
};

constexpr CodePair kEditCodes[] = {
    {kNotifyEditDoubleClick, kEditDoubleClicked, KVNotifyValue::None},
    {kNotifyEditKeyDown, kEditKeyDown, KVNotifyValue::None},
    {EN_SETFOCUS, kEditFocusGained, KVNotifyValue::None},
    {EN_KILLFOCUS, kEditFocusLost, KVNotifyValue::None},
    {EN_UPDATE, kEditChanged, KVNotifyValue::None},
    {kNotifyKey, kEditKeyReported, KVNotifyValue::AfterHeader},
    {kNotifySpinnerValue, kEditKeyReported, KVNotifyValue::SpinnerValue},
};
constexpr CodePair kListBoxCodes[] = {
    {LBN_SELCHANGE, kListSelectionChanged, KVNotifyValue::None}, {LBN_DBLCLK, kListDoubleClicked, KVNotifyValue::None},
    {LBN_SETFOCUS, kListFocusGained, KVNotifyValue::None},       {LBN_KILLFOCUS, kListFocusLost, KVNotifyValue::None},
    {kNotifyKey, kListKeyReported, KVNotifyValue::AfterHeader},
};
constexpr CodePair kComboCodes[] = {
    {CBN_SELCHANGE, kComboSelectionChanged, KVNotifyValue::None},
    {CBN_DROPDOWN, kComboDroppedDown, KVNotifyValue::None},
    {CBN_CLOSEUP, kComboClosedUp, KVNotifyValue::None},
    {CBN_SETFOCUS, kComboFocusGained, KVNotifyValue::None},
    {CBN_KILLFOCUS, kComboFocusLost, KVNotifyValue::None},
    {CBN_EDITCHANGE, kComboEditChanged, KVNotifyValue::None},
    {kNotifyComboChoice, kComboChoiceChanged, KVNotifyValue::None},
};
constexpr CodePair kListViewCodes[] = {
    {static_cast<int>(NM_SETFOCUS), kColumnsFocusGained, KVNotifyValue::None},
    {static_cast<int>(NM_KILLFOCUS), kColumnsFocusLost, KVNotifyValue::None},
    {static_cast<int>(LVN_ITEMCHANGED), kColumnsRowSelected, KVNotifyValue::None},
    {static_cast<int>(NM_DBLCLK), kColumnsDoubleClicked, KVNotifyValue::RowUnderMouse},
    {static_cast<int>(LVN_COLUMNCLICK), kColumnsHeaderClicked, KVNotifyValue::ClickedColumn},
    {static_cast<int>(NM_RCLICK), kColumnsRightClicked, KVNotifyValue::CellUnderMouse},
    {kNotifyKey, kColumnsKeyReported, KVNotifyValue::AfterHeader},
    {static_cast<int>(LVN_GETDISPINFOA), kColumnsTextNeeded, KVNotifyValue::TextRequest},
};
constexpr CodePair kNailCodes[] = {
    {static_cast<int>(NM_CLICK), kNailChanged, KVNotifyValue::None},
    {static_cast<int>(NM_DBLCLK), kNailDoubleClicked, KVNotifyValue::None},
    {static_cast<int>(NM_RCLICK), kNailRightClicked, KVNotifyValue::None},
    {kNotifyNailDrag, kNailDragStarting, KVNotifyValue::None},
    {kNotifyNailsMoved, kNailsMoved, KVNotifyValue::None},
    {kNotifyNailChanging, kNailChanging, KVNotifyValue::DataAddress},
};
constexpr CodePair kImageCodes[] = {
    {static_cast<int>(NM_CLICK), kImageClicked, KVNotifyValue::None},
    {kNotifyImageCheck, kImageCheckChanged, KVNotifyValue::None},
    {static_cast<int>(NM_DBLCLK), kImageDoubleClicked, KVNotifyValue::None},
};
constexpr CodePair kDateTimeCodes[] = {{kNotifyDateTime, kDateTimeChanged, KVNotifyValue::None}};
constexpr CodePair kTreeCodes[] = {
    {100, kTreeFocusGained, KVNotifyValue::None},
    {101, kTreeFocusLost, KVNotifyValue::None},
    {102, kTreeButtonDown, KVNotifyValue::CurrentItem},
    {103, kTreeRightButtonDown, KVNotifyValue::CurrentItem},
    {104, kTreeDoubleClicked, KVNotifyValue::CurrentItem},
    {105, kTreeSelectionChanged, KVNotifyValue::CurrentItem},
    {106, kTreeCheckChanged, KVNotifyValue::CurrentItem},
    {107, kTreeTextChanged, KVNotifyValue::CurrentItem},
    {108, kTreeItemOpened, KVNotifyValue::CurrentItem},
    {109, kTreeItemClosed, KVNotifyValue::CurrentItem},
    {110, kTreeDragStarted, KVNotifyValue::None},
    {kNotifyKey, kTreeKeyReported, KVNotifyValue::AfterHeader},
    {kNotifyKeyOther, kTreeKeyReportedOther, KVNotifyValue::AfterHeader},
};

template <std::size_t N>
KVTranslatedCode Find(const CodePair (&table)[N], int platformCode)
{
    for (const CodePair& pair : table)
        if (pair.platform == platformCode)
            return {pair.code, pair.value};
    return {};
}

// Kinds of other control families are found by name, so that they take part as soon as they exist.
const KVRuntimeClass* KindNamed(const char* name)
{
    return KVRuntimeClass::FromText(name);
}

} // namespace

KVTranslatedCode TranslateCode(const char* className, DWORD style, int platformCode)
{
    if (SameClass(className, "edit"))
        return Find(kEditCodes, platformCode);
    if (SameClass(className, "button")) {
        if (platformCode != BN_CLICKED)
            return {};
        switch (style & 0xF) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
        case BS_OWNERDRAW:
            return {kButtonClicked, KVNotifyValue::None};
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return {kCheckBoxClicked, KVNotifyValue::None};
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return {kRadioClicked, KVNotifyValue::None};
        default:
            return {};
        }
    }
    if (SameClass(className, "listbox"))
        return Find(kListBoxCodes, platformCode);
    if (SameClass(className, "combobox"))
        return Find(kComboCodes, platformCode);
    if (SameClass(className, "SysListView32"))
        return Find(kListViewCodes, platformCode);
    if (SameClass(className, "msctls_trackbar32"))
        return platformCode >= 0 && platformCode <= 8 ? KVTranslatedCode{kSliderMoved, KVNotifyValue::None}
                                                      : KVTranslatedCode{};
    if (SameClass(className, "KVToolNails"))
        return Find(kNailCodes, platformCode);
    if (SameClass(className, "KVImageCtrl"))
        return Find(kImageCodes, platformCode);
    if (SameClass(className, "KVDateTimeCtrl"))
        return Find(kDateTimeCodes, platformCode);
    if (SameClass(className, "KVTreeList"))
        return Find(kTreeCodes, platformCode);
    return {};
}

const KVRuntimeClass* ControlKindOfClass(const char* className, DWORD style)
{
    if (SameClass(className, "static"))
        return &KVStaticText::classKVStaticText;
    if (SameClass(className, "edit"))
        return (style & ES_PASSWORD) ? &KVPassEditText::classKVPassEditText : &KVEditText::classKVEditText;
    if (SameClass(className, "button")) {
        // The whole low word: a button with options beside its type gets no control here.
        switch (style & 0xFFFF) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return &KVPushButton::classKVPushButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return &KVCheckBox::classKVCheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return &KVRadioButton::classKVRadioButton;
        case BS_GROUPBOX:
            return &KVGroupBox::classKVGroupBox;
        default:
            return nullptr;
        }
    }
    if (SameClass(className, "listbox"))
        return KindNamed("KVListBox");
    if (SameClass(className, "combobox"))
        return KindNamed((style & 0x2) ? "KVEditComboBox" : "KVComboBox");
    if (SameClass(className, "SysListView32"))
        return KindNamed("KVMCListBox");
    if (SameClass(className, "KVTreeList"))
        return KindNamed("KVTreeList");
    if (SameClass(className, "msctls_trackbar32"))
        return &KVSlider::classKVSlider;
    if (SameClass(className, "KVToolNails"))
        return KindNamed("KVToolNail");
    if (SameClass(className, "KVImageCtrl"))
        return KindNamed("KVImageCtrl");
    if (SameClass(className, "KVDateTimeCtrl"))
        return KindNamed("KVDateTimeCtrl");
    return nullptr;
}

const KVRuntimeClass* ControlClassOfWindow(CWnd* child)
{
    char className[64] = "";
    if (!child || !::GetClassNameA(child->m_hWnd, className, sizeof className))
        return nullptr;
    return ControlKindOfClass(className, static_cast<DWORD>(::GetWindowLongPtrA(child->m_hWnd, GWL_STYLE)));
}

int KVWindow::AttachControl(const KVRuntimeClass* kind, KVControl*& out, unsigned short item, unsigned short textId)
{
    KVControl* control = nullptr;
    if (KVFirst* found = FindControl(item)) {
        // A control of another kind is not handed out as this one.
        if (!kind || !found->IsKindOf(kind)) {
            out = nullptr;
            return 0;
        }
        control = static_cast<KVControl*>(found);
        ForgetTemporary(control);
    } else {
        KVFirst* made = kind ? kind->CreateObject() : nullptr;
        const HWND window = m_wnd ? ::GetDlgItem(m_wnd->m_hWnd, item) : nullptr;
        control = made && made->IsKindOf(&KVControl::classKVControl) ? static_cast<KVControl*>(made) : nullptr;
        if (!control || !window || !KVControl::Attach(control, window)) {
            delete made;
            out = nullptr;
            return 0;
        }
        GetControls().SetAt(item, control);
    }
    control->SetParent(this);
    if (textId != 0)
        control->SetTextId(textId);
    out = control;
    return 1;
}

#define KV_TYPED_GETTER(Name, Kind)                                                                                    \
    int KVWindow::Name(Kind*& out, unsigned short item, unsigned short textId)                                         \
    {                                                                                                                  \
        KVControl* control = nullptr;                                                                                  \
        const int found = AttachControl(&Kind::class##Kind, control, item, textId);                                    \
        out = static_cast<Kind*>(control);                                                                             \
        return found;                                                                                                  \
    }

KV_TYPED_GETTER(GetPatternComboBox, KVPatternComboBox)
KV_TYPED_GETTER(GetFontsComboBox, KVFontsComboBox)
KV_TYPED_GETTER(GetDateTimeCtrl, KVDateTimeCtrl)
KV_TYPED_GETTER(GetImageCtrl, KVImageCtrl)
KV_TYPED_GETTER(GetRichText, KVRichText)
KV_TYPED_GETTER(GetCheckTreeList, KVCheckTreeList)
KV_TYPED_GETTER(GetTreeList, KVTreeList)
KV_TYPED_GETTER(GetProgressBar, KVProgressBar)
KV_TYPED_GETTER(GetSpinner, KVSpinner)
KV_TYPED_GETTER(GetToolNail, KVToolNail)
KV_TYPED_GETTER(GetMCListBox, KVMCListBox)
KV_TYPED_GETTER(GetEditComboBox, KVEditComboBox)
KV_TYPED_GETTER(GetPassEditText, KVPassEditText)
KV_TYPED_GETTER(GetGroupBox, KVGroupBox)
KV_TYPED_GETTER(GetComboBox, KVComboBox)
KV_TYPED_GETTER(GetListBox, KVListBox)
KV_TYPED_GETTER(GetCheckBox, KVCheckBox)
KV_TYPED_GETTER(GetRadioButton, KVRadioButton)
KV_TYPED_GETTER(GetPushButton, KVPushButton)
KV_TYPED_GETTER(GetEditText, KVEditText)
KV_TYPED_GETTER(GetStaticText, KVStaticText)
KV_TYPED_GETTER(GetZoomComboBox, KVZoomComboBox)

int KVWindow::GetSlider(KVSlider*&, unsigned short, unsigned short)
{
    return 0;
}

namespace {

std::int32_t ValueBehind(const NotifyExtra* extra)
{
    if (!extra || !extra->header)
        return 0;
    std::int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(extra->header) + sizeof(NMHDR), sizeof value);
    return value;
}

// The list view's cell under the mouse cursor: row, and column in the high half; -1 when there is none.
std::int32_t CellUnderMouse(HWND list, bool withColumn)
{
    // Our own list view knows its cells, scrolled sideways or not; any other is asked where the message was.
    if (const auto* view = dynamic_cast<const CGUIListView*>(CWnd::FromHandlePermanent(list))) {
        int row = -1, column = -1;
        if (!view->HitTestCell(row, column))
            return -1;
        return withColumn ? static_cast<std::int32_t>((std::uint32_t(column) << 16) | (std::uint32_t(row) & 0xFFFF))
                          : row;
    }
    LVHITTESTINFO hit{};
    const DWORD position = ::GetMessagePos();
    hit.pt = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ::ScreenToClient(list, &hit.pt);
    const auto row = static_cast<int>(::SendMessageA(list, LVM_SUBITEMHITTEST, 0, LPARAM(&hit)));
    if (row < 0 || hit.iItem < 0)
        return -1;
    return withColumn ? static_cast<std::int32_t>((std::uint32_t(hit.iSubItem) << 16) | (std::uint32_t(row) & 0xFFFF))
                      : row;
}

std::int32_t ValueFor(KVNotifyValue kind, HWND child, const NotifyExtra* extra)
{
    switch (kind) {
    case KVNotifyValue::AfterHeader:
        return ValueBehind(extra);
    case KVNotifyValue::SpinnerValue: {
        char text[32] = "";
        ::GetWindowTextA(child, text, sizeof text);
        return std::atoi(text);
    }
    case KVNotifyValue::RowUnderMouse:
        return CellUnderMouse(child, false);
    case KVNotifyValue::CellUnderMouse:
        return CellUnderMouse(child, true);
    case KVNotifyValue::ClickedColumn:
        return extra && extra->header ? reinterpret_cast<const NMLISTVIEW*>(extra->header)->iSubItem : 0;
    case KVNotifyValue::DataAddress:
        return extra && extra->header ? static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(extra->header + 1))
                                      : 0;
    case KVNotifyValue::CurrentItem: {
        const auto* tree = dynamic_cast<const CGUITreeList*>(CWnd::FromHandlePermanent(child));
        return tree ? tree->IndexToId(tree->GetLastNotifyIndex()) : 0;
    }
    case KVNotifyValue::None:
    case KVNotifyValue::TextRequest:
        return 0;
    }
    return 0;
}

// Pairs that the table names but whose details decide against a notification.
bool Declined(const KVTranslatedCode& translated, const NotifyExtra* extra)
{
    if (translated.code == kEditChanged)
        return IsEditChangeSuppressed();
    if (translated.code == kColumnsRowSelected) {
        const auto* change = extra ? reinterpret_cast<const NMLISTVIEW*>(extra->header) : nullptr;
        return !change || !(change->uChanged & LVIF_STATE) ||
               ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) == 0;
    }
    if (translated.code == kColumnsTextNeeded) {
        const auto* request = extra ? reinterpret_cast<const NMLVDISPINFOA*>(extra->header) : nullptr;
        return !request || !(request->item.mask & LVIF_TEXT);
    }
    return false;
}

} // namespace

int TranslateControlNotification(KVWindow* window, unsigned short item, int code, NotifyExtra* extra)
{
    if (!window || !window->GetWnd())
        return 0;
    const HWND dialog = window->GetWnd()->m_hWnd;
    const HWND child = ::GetDlgItem(dialog, item);
    char className[64] = "";
    if (!child || !::GetClassNameA(child, className, sizeof className))
        return 0;
    const KVTranslatedCode translated =
        TranslateCode(className, static_cast<DWORD>(::GetWindowLongPtrA(child, GWL_STYLE)), code);
    if (translated.code == 0 || Declined(translated, extra))
        return 0;
    KVControl* control = nullptr;
    bool temporary = false;
    if (KVFirst* found = window->FindControl(item); found && found->IsKindOf(&KVControl::classKVControl)) {
        control = static_cast<KVControl*>(found);
    } else {
        const KVRuntimeClass* kind = ControlClassOfWindow(CWnd::FromHandle(child));
        if (!kind || !window->AttachControl(kind, control, item, 0))
            return 0;
        temporary = true;
        g_temporaries.push_back(control);
    }
    int handled = 0;
    if (translated.value == KVNotifyValue::TextRequest) {
        auto* request = reinterpret_cast<NMLVDISPINFOA*>(extra->header);
        KVMCListBoxNeedTextNotification notification(item, request->item.iSubItem, request->item.iItem);
        handled = control->Notify(&notification);
        if (handled == 1 && request->item.pszText && request->item.cchTextMax > 0) {
            const char* text = notification.GetText();
            const std::size_t room = static_cast<std::size_t>(request->item.cchTextMax) - 1;
            const std::size_t length = std::min(std::strlen(text), room);
            std::memcpy(request->item.pszText, text, length);
            request->item.pszText[length] = '\0';
        }
    } else {
        KVControlNotification notification(item, control, translated.code, ValueFor(translated.value, child, extra));
        handled = control->Notify(&notification);
    }
    if (handled == 1 && extra && extra->result)
        *extra->result = 1;
    if (temporary) {
        const bool stillTemporary = IsTemporary(control);
        ForgetTemporary(control);
        // The handler may have closed the window, which took its controls along.
        CWnd* const still = CWnd::FromHandlePermanent(dialog);
        if (stillTemporary && still && KVWindow::FromCWnd(still) == window && window->FindControl(item) == control) {
            window->GetControls().RemoveKey(item);
            delete control;
        }
    }
    return handled;
}
