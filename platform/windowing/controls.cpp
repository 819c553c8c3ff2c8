#include "platform/windowing/controls.h"

using windowing::CreatableClass;

const CRuntimeClass CStatic::classCStatic = CreatableClass<CStatic>("CStatic", &CWnd::classCWnd);
const CRuntimeClass CButton::classCButton = CreatableClass<CButton>("CButton", &CWnd::classCWnd);
const CRuntimeClass CEdit::classCEdit = CreatableClass<CEdit>("CEdit", &CWnd::classCWnd);
const CRuntimeClass CListBox::classCListBox = CreatableClass<CListBox>("CListBox", &CWnd::classCWnd);
const CRuntimeClass CComboBox::classCComboBox = CreatableClass<CComboBox>("CComboBox", &CWnd::classCWnd);
const CRuntimeClass CProgressCtrl::classCProgressCtrl =
    CreatableClass<CProgressCtrl>("CProgressCtrl", &CWnd::classCWnd);
const CRuntimeClass CSpinButtonCtrl::classCSpinButtonCtrl =
    CreatableClass<CSpinButtonCtrl>("CSpinButtonCtrl", &CWnd::classCWnd);
const CRuntimeClass CListCtrl::classCListCtrl = CreatableClass<CListCtrl>("CListCtrl", &CWnd::classCWnd);
const CRuntimeClass CToolTipCtrl::classCToolTipCtrl = CreatableClass<CToolTipCtrl>("CToolTipCtrl", &CWnd::classCWnd);
const CRuntimeClass CRichEditCtrl::classCRichEditCtrl =
    CreatableClass<CRichEditCtrl>("CRichEditCtrl", &CWnd::classCWnd);

const CRuntimeClass* CStatic::GetRuntimeClass() const
{
    return &classCStatic;
}

const CRuntimeClass* CButton::GetRuntimeClass() const
{
    return &classCButton;
}

const CRuntimeClass* CEdit::GetRuntimeClass() const
{
    return &classCEdit;
}

const CRuntimeClass* CListBox::GetRuntimeClass() const
{
    return &classCListBox;
}

const CRuntimeClass* CComboBox::GetRuntimeClass() const
{
    return &classCComboBox;
}

const CRuntimeClass* CProgressCtrl::GetRuntimeClass() const
{
    return &classCProgressCtrl;
}

const CRuntimeClass* CSpinButtonCtrl::GetRuntimeClass() const
{
    return &classCSpinButtonCtrl;
}

const CRuntimeClass* CListCtrl::GetRuntimeClass() const
{
    return &classCListCtrl;
}

const CRuntimeClass* CToolTipCtrl::GetRuntimeClass() const
{
    return &classCToolTipCtrl;
}

const CRuntimeClass* CRichEditCtrl::GetRuntimeClass() const
{
    return &classCRichEditCtrl;
}

namespace {

HWND ParentHandle(CWnd* parent)
{
    return parent ? parent->m_hWnd : nullptr;
}

} // namespace

bool CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, "STATIC", text, style, rect, ParentHandle(parent), id);
}

bool CButton::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, "BUTTON", text, style, rect, ParentHandle(parent), id);
}

bool CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, "EDIT", nullptr, style, rect, ParentHandle(parent), id);
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD first = 0, last = 0;
    SendMessage(EM_GETSEL, WPARAM(&first), LPARAM(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
}

void CEdit::SetSel(int start, int end, bool noScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    if (!noScroll)
        SendMessage(EM_SCROLLCARET, 0, 0);
}

bool CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, "LISTBOX", nullptr, style, rect, ParentHandle(parent), id);
}

std::string CListBox::GetText(int index) const
{
    const int length = GetTextLen(index);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = Answer(LB_GETTEXT, static_cast<WPARAM>(index), LPARAM(text.data()));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

int CListBox::ItemFromPoint(POINT point, bool& outside) const
{
    const auto answer = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    outside = HIWORD(answer) != 0;
    return LOWORD(answer);
}

bool CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, "COMBOBOX", nullptr, style, rect, ParentHandle(parent), id);
}

std::string CComboBox::GetLBText(int index) const
{
    const int length = GetLBTextLen(index);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = Answer(CB_GETLBTEXT, static_cast<WPARAM>(index), LPARAM(text.data()));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

bool CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, PROGRESS_CLASSA, nullptr, style, rect, ParentHandle(parent), id);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    PBRANGE range{};
    SendMessage(PBM_GETRANGE, 0, LPARAM(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

bool CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, UPDOWN_CLASSA, nullptr, style, rect, ParentHandle(parent), id);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    const auto answer = static_cast<DWORD>(SendMessage(UDM_GETRANGE, 0, 0));
    lower = static_cast<short>(HIWORD(answer));
    upper = static_cast<short>(LOWORD(answer));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, WPARAM(ParentHandle(buddy)), 0)));
}

bool CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, WC_LISTVIEWA, nullptr, style, rect, ParentHandle(parent), id);
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width)
{
    LVCOLUMNA entry{};
    entry.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM | (width >= 0 ? LVCF_WIDTH : 0);
    entry.fmt = format;
    entry.cx = width;
    entry.pszText = const_cast<char*>(heading);
    entry.iSubItem = column;
    return Answer(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), LPARAM(&entry));
}

int CListCtrl::InsertItem(int index, const char* text, int image)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<char*>(text);
    item.iImage = image;
    return InsertItem(item);
}

bool CListCtrl::SetItemText(int index, int column, const char* text)
{
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    return Answer(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), LPARAM(&item)) != 0;
}

std::string CListCtrl::GetItemText(int index, int column) const
{
    // The control answers how much it copied; a full buffer may mean that there is more.
    for (std::size_t size = 64;; size *= 4) {
        std::string text(size, '\0');
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(size);
        const int copied = Answer(LVM_GETITEMTEXTA, static_cast<WPARAM>(index), LPARAM(&item));
        if (copied < static_cast<int>(size) - 1 || size >= 0x10000) {
            text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
            return text;
        }
    }
}

bool CListCtrl::SetItemState(int index, unsigned state, unsigned mask)
{
    LVITEMA item{};
    item.state = state;
    item.stateMask = mask;
    return Answer(LVM_SETITEMSTATE, static_cast<WPARAM>(index), LPARAM(&item)) != 0;
}

bool CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    return GetItem(item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

bool CListCtrl::GetItemRect(int index, RECT* rect, int code) const
{
    rect->left = code;
    return Answer(LVM_GETITEMRECT, static_cast<WPARAM>(index), LPARAM(rect)) != 0;
}

bool CToolTipCtrl::Create(CWnd* owner, DWORD style)
{
    const CRect nowhere(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, nowhere, ParentHandle(owner), 0);
}

TOOLINFOA CToolTipCtrl::ToolInfo(CWnd* tool, const char* text, const RECT* rect, UINT_PTR id) const
{
    // The size that every version of the common controls knows.
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    const HWND owner = ::GetParent(m_hWnd);
    if (rect) {
        info.hwnd = tool ? tool->m_hWnd : owner;
        info.uId = id;
        info.rect = *rect;
    } else {
        info.uFlags = TTF_IDISHWND;
        info.hwnd = tool ? ::GetParent(tool->m_hWnd) : owner;
        info.uId = reinterpret_cast<UINT_PTR>(tool ? tool->m_hWnd : nullptr);
    }
    info.lpszText = const_cast<char*>(text);
    return info;
}

bool CToolTipCtrl::AddTool(CWnd* tool, const char* text, const RECT* rect, UINT_PTR id)
{
    const TOOLINFOA info = ToolInfo(tool, text, rect, id);
    return SendMessage(TTM_ADDTOOLA, 0, LPARAM(&info)) != 0;
}

void CToolTipCtrl::DelTool(CWnd* tool, UINT_PTR id)
{
    const CRect area;
    const TOOLINFOA info = ToolInfo(tool, nullptr, id ? &area : nullptr, id);
    SendMessage(TTM_DELTOOLA, 0, LPARAM(&info));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* tool, UINT_PTR id)
{
    const CRect area;
    const TOOLINFOA info = ToolInfo(tool, text, id ? &area : nullptr, id);
    SendMessage(TTM_UPDATETIPTEXTA, 0, LPARAM(&info));
}

bool CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, "RICHEDIT", nullptr, style, rect, ParentHandle(parent), id);
}
