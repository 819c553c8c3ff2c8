#include "gui/controls/tree/tree_label_editor.h"

#include "foundation/core/text/string.h"
#include "gui/controls/tree/tree_list_control.h"
#include "gui/controls/tree/tree_list_window.h"
#include "gui/framework/window.h"
#include "gui/framework/window_services.h"

#include <algorithm>
#include <vector>

namespace {

// MFC's question whether a control draws itself in 3-D.
constexpr UINT kQuery3DControls = 0x036F;

} // namespace

RECT LabelEditorRect(const RECT& row, int textStart, int itemEnd, int platformCode)
{
    RECT rect{textStart + 1, row.top - 1, std::max(textStart + 51, itemEnd + 10), row.bottom};
    if (platformCode < kPlatformWindows95) {
        rect.left -= 3;
        rect.top -= 1;
    }
    return rect;
}

int LabelEditorWidth(int textWidth)
{
    return std::max(textWidth + 14, 50);
}

CTreeListEdit::Callback CTreeListEdit::FindCallback(CGUITreeList* tree)
{
    Callback callback;
    if (!tree || !tree->m_hWnd)
        return callback;
    KVWindow* window = KVWindow::FromCWnd(CWnd::FromHandlePermanent(::GetParent(tree->m_hWnd)));
    KVFirst* control = window ? window->FindControl(static_cast<unsigned short>(tree->GetDlgCtrlID())) : nullptr;
    if (!control || !control->IsKindOf(&KVTreeList::classKVTreeList))
        return callback;
    auto* list = static_cast<KVTreeList*>(control);
    callback.function = list->GetLabelEditCallback();
    callback.control = list;
    callback.userValue = list->GetLabelEditValue();
    return callback;
}

void CTreeListEdit::Start(CGUITreeList* tree, int index)
{
    const KVTreeItem* item = tree ? tree->Model().Item(index) : nullptr;
    if (!item || !m_hWnd)
        return;
    if (const Callback callback = FindCallback(tree); callback && callback(index, kLabelEditStarting, 0) == 0)
        return;
    // The owner may have changed the tree while it was asked.
    if (tree->Model().Item(index) != item)
        return;
    if (tree->GetEditor() != this)
        return;
    if (item->Has(kItemGrey) && !(tree->GetTreeStyle() & kTreeGreyEditable))
        return;
    tree->HideTooltip();
    tree->BringIntoView(index);
    const KVTreeRowGeometry row = tree->RowGeometry(index);
    MoveWindow(LabelEditorRect(tree->RowRect(index), row.text, row.end, tree->GetPlatformCode()));
    LimitText(tree->GetEditLimit());
    Attach(tree, index);
    // The upright font of the same weight.
    SetFont(tree->GetFontOf(item->font & 0x1), false);
    SetWindowText(item->text);
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
    SetModify(false);
    tree->RedrawItem(index);
    ShowWindow(SW_SHOW);
    SetFocus();
}

void CTreeListEdit::Attach(CGUITreeList* tree, int index)
{
    KVTreeItem* item = tree ? tree->Model().Item(index) : nullptr;
    if (!item)
        return;
    m_tree = tree;
    m_item = index;
    m_changed = 0;
    tree->Model().m_style = (tree->Model().m_style | kTreeEditing) & ~kTreeEditEnded;
    item->Set(kItemEditing, true);
    m_callback = FindCallback(tree);
}

void CTreeListEdit::Detach()
{
    CGUITreeList* const tree = std::exchange(m_tree, nullptr);
    if (!tree)
        return;
    if (::GetFocus() == m_hWnd)
        ::SetFocus(tree->m_hWnd);
    ShowWindow(SW_HIDE);
    tree->Model().m_style &= ~kTreeEditing;
    if (KVTreeItem* item = tree->Model().Item(m_item))
        item->Set(kItemEditing, false);
    if (!m_changed)
        tree->Layout();
    tree->RedrawItem(m_item);
    // Told first, forgotten after.
    const Callback callback = m_callback;
    if (callback)
        callback(m_item, kLabelEditEnded, m_changed);
    m_callback = Callback{};
}

int CTreeListEdit::Commit()
{
    if (!m_tree)
        return 1;
    m_tree->Model().m_style |= kTreeEditEnded;
    const KVString text(GetWindowText().c_str());
    KVTreeItem* item = m_tree->Model().Item(m_item);
    if (!item)
        return 1;
    m_changed = text != item->text;
    if (!m_changed)
        return 1;
    if (m_callback && m_callback(m_item, kLabelEditStoring, reinterpret_cast<std::intptr_t>(&text)) == 0) {
        m_changed = 0;
        return 0;
    }
    // A change of the tree while the owner was asked ended the edit; the text has no item left to go to.
    if (!m_tree || m_tree->Model().Item(m_item) != item)
        return 1;
    item->text = text;
    item->textWidth = -1;
    m_tree->Layout();
    m_tree->RedrawItem(m_item);
    m_tree->SendNotify(kTreeNotifyText, m_item);
    if (m_callback)
        m_callback(m_item, kLabelEditStored, reinterpret_cast<std::intptr_t>(&text));
    return 1;
}

bool CTreeListEdit::OnKey(unsigned key)
{
    if (!m_tree)
        return false;
    if (key == VK_RETURN) {
        const int committed = Commit();
        // The owner's answer may have ended the edit by changing the tree.
        if (!m_tree)
            return true;
        if (!committed) {
            m_tree->Model().m_style &= ~kTreeEditEnded;
            return true;
        }
        ::SetFocus(m_tree->m_hWnd);
        return true;
    }
    if (key == VK_ESCAPE) {
        m_changed = 0;
        m_tree->Model().m_style |= kTreeEditEnded;
        ::SetFocus(m_tree->m_hWnd);
        return true;
    }
    return false;
}

bool CTreeListEdit::PreTranslateMessage(MSG* message)
{
    if (message->hwnd == m_hWnd && message->message == WM_KEYDOWN && OnKey(static_cast<unsigned>(message->wParam)))
        return true;
    return CEdit::PreTranslateMessage(message);
}

void CTreeListEdit::FitToText()
{
    if (!m_tree)
        return;
    const std::string text = GetWindowText();
    CClientDC dc(m_hWnd);
    const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetFont()));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    dc.SelectObject(old);
    RECT before = GetWindowRect();
    m_tree->ScreenToClient(&before);
    RECT after = before;
    after.right = after.left + LabelEditorWidth(size.cx);
    if (m_tree->GetPlatformCode() < kPlatformWindows95)
        after.right = std::max(after.right, before.right);
    MoveWindow(after);
    // Widened, the edit shows its text from the start again: the caret is brought back into view from there.
    int start = 0, end = 0;
    GetSel(start, end);
    SetSel(0, 0);
    SetSel(start, end);
    if (before.right > after.right) {
        RECT uncovered{after.right, before.top, before.right, before.bottom};
        m_tree->InvalidateRect(&uncovered);
    }
    m_tree->Layout();
}

void CTreeListEdit::KeepCaretInView()
{
    if (!m_tree)
        return;
    int start = 0, end = 0;
    GetSel(start, end);
    const LRESULT at = SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(end), 0);
    POINT caret{static_cast<short>(LOWORD(at)), 0};
    if (at == -1) {
        // Past the last character the position is that of the text's end.
        const std::string text = GetWindowText();
        CClientDC dc(m_hWnd);
        const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetFont()));
        SIZE size{};
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        dc.SelectObject(old);
        caret.x = size.cx;
    }
    ::MapWindowPoints(m_hWnd, m_tree->m_hWnd, &caret, 1);
    const RECT client = m_tree->GetClientRect();
    if (caret.x > client.right - 10)
        m_tree->ScrollBy(caret.x - (client.right - 10) + 4, 0);
    else if (caret.x < client.left + 10)
        m_tree->ScrollBy(-((client.left + 10) - caret.x + 4), 0);
}

LRESULT CTreeListEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: {
        const auto character = static_cast<unsigned>(wParam);
        if (character == '\r' || character == 27)
            return 0;
        if (m_tree && character >= '0' && character <= 'z' && m_callback &&
            m_callback(m_item, kLabelEditCharacter, static_cast<std::intptr_t>(character)) == 0)
            return 0;
        const LRESULT result = Default();
        if (m_tree && GetModify()) {
            FitToText();
            KeepCaretInView();
        }
        return result;
    }
    case WM_KEYDOWN: {
        const auto key = static_cast<unsigned>(wParam);
        if (OnKey(key))
            return 0;
        const LRESULT result = Default();
        if (key < 47)
            KeepCaretInView();
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = Default();
        if (m_tree && !(m_tree->GetTreeStyle() & kTreeEditEnded))
            Commit();
        Detach();
        return result;
    }
    case WM_SETFOCUS:
        if (!m_tree) {
            if (const HWND parent = ::GetParent(m_hWnd))
                ::SetFocus(parent);
            return 0;
        }
        return Default();
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case kQuery3DControls:
        return 1;
    default:
        return CEdit::WindowProc(message, wParam, lParam);
    }
}
