#include "gui/controls/tree/tree_tooltip.h"

#include "gui/controls/tree/tree_list_window.h"
#include "gui/framework/gui_start.h"

#include <cstdlib>

namespace {

// The activation hook of the popup's creation: the popup never takes the activation from the dialog.
HHOOK g_activationHook = nullptr;

LRESULT CALLBACK RefuseActivation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE)
        return 1;
    return ::CallNextHookEx(g_activationHook, code, wParam, lParam);
}

} // namespace

RECT PlaceOnScreen(RECT rect, int screenWidth, int screenHeight)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (rect.left < 0)
        rect.left = 0;
    else if (rect.right > screenWidth)
        rect.left = screenWidth - width;
    if (rect.top < 0)
        rect.top = 0;
    else if (rect.bottom > screenHeight)
        rect.top = screenHeight - height;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

void CTooltipWnd::Show(CGUITreeList* tree, int index)
{
    const KVTreeItem* item = tree ? tree->Model().Item(index) : nullptr;
    if (!item || !tree->m_hWnd)
        return;
    const KVTreeRowGeometry row = tree->RowGeometry(index);
    const RECT client = tree->GetClientRect();
    if (row.text >= client.left && row.end <= client.right)
        return;
    if (m_hWnd)
        DestroyWindow();
    m_tree = tree;
    m_item = index;
    const RECT line = tree->RowRect(index);
    RECT rect{row.text, line.top, row.text + item->textWidth + 4, line.bottom};
    tree->ClientToScreen(&rect);
    rect = PlaceOnScreen(rect, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));

    g_activationHook = ::SetWindowsHookExA(WH_CBT, RefuseActivation, nullptr, ::GetCurrentThreadId());
    CreateEx(0, kTooltipWindowClass, item->text, WS_POPUP | WS_VISIBLE | WS_BORDER, rect, tree->m_hWnd, 0);
    if (g_activationHook)
        ::UnhookWindowsHookEx(g_activationHook);
    g_activationHook = nullptr;
    if (!m_hWnd)
        return;
    // Above the dialog, which the refused activation would not have raised it over.
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetCapture();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT grown = rect;
    ::InflateRect(&grown, 1, 1);
    m_flags = ::PtInRect(&grown, cursor) ? (m_flags | kTooltipMouseInside) : (m_flags & ~kTooltipMouseInside);
    SendMessage(WM_SETFONT, WPARAM(tree->GetItemFont(index)), 0);
}

void CTooltipWnd::Hide()
{
    if (m_hWnd)
        DestroyWindow();
}

POINT CTooltipWnd::ToTree(POINT point) const
{
    ::MapWindowPoints(m_hWnd, m_tree->m_hWnd, &point, 1);
    return point;
}

int CTooltipWnd::WhereIs(POINT point) const
{
    RECT client = GetClientRect();
    ::InflateRect(&client, 1, 1);
    if (::PtInRect(&client, point))
        return 0;
    ClientToScreen(&point);
    if (!m_tree || !m_tree->m_hWnd)
        return 2;
    const RECT tree = m_tree->GetWindowRect();
    return ::PtInRect(&tree, point) ? 1 : 2;
}

void CTooltipWnd::PassOutside(UINT message, unsigned keys, POINT point)
{
    ClientToScreen(&point);
    DestroyWindow();
    const HWND under = ::WindowFromPoint(point);
    if (!under)
        return;
    ::ScreenToClient(under, &point);
    ::SendMessageA(under, message, keys, MAKELPARAM(point.x, point.y));
}

void CTooltipWnd::Recapture(bool repaint)
{
    if (!m_hWnd)
        return;
    if (m_tree->GetTreeStyle() & kTreeEditing) {
        DestroyWindow();
        return;
    }
    SetCapture();
    if (repaint)
        RedrawWindow();
}

void CTooltipWnd::OnPaint()
{
    CPaintDC dc(m_hWnd);
    const KVTreeItem* item = m_tree ? m_tree->Model().Item(m_item) : nullptr;
    if (!item)
        return;
    const RECT client = GetClientRect();
    COLORREF colour = ::GetSysColor(COLOR_WINDOWTEXT);
    if (item->Has(kItemSelected)) {
        dc.FillRect(client, m_tree->GetHighlightBrush());
        colour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        dc.FillRect(client, m_tree->GetWindowBrush());
    }
    if (item->Has(kItemGrey))
        colour = ::GetSysColor(COLOR_GRAYTEXT);
    dc.SetTextColor(colour);
    dc.SetBkMode(TRANSPARENT);
    const HFONT font = GetKeptFont(m_hWnd);
    const HGDIOBJ old = font ? dc.SelectObject(font) : nullptr;
    dc.TextOut(0, 0, item->text, item->text.GetLength());
    if (old)
        dc.SelectObject(old);
}

LRESULT CTooltipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const auto keys = static_cast<unsigned>(wParam);
    switch (message) {
    case WM_MOUSEMOVE: {
        if (WhereIs(point) != 0) {
            if (m_flags & kTooltipMouseInside)
                DestroyWindow();
            return 0;
        }
        if ((keys & MK_LBUTTON) && (m_tree->GetTreeStyle() & kTreeDragAllowed)) {
            // The button went down in the tree list: compare in its coordinates.
            const POINT at = ToTree(point);
            const POINT down = m_tree->GetButtonDownPoint();
            if (std::abs(at.x - down.x) > 2 || std::abs(at.y - down.y) > 2) {
                const int item = m_item;
                CGUITreeList* tree = m_tree;
                DestroyWindow();
                tree->UpdateWindow();
                tree->BeginDrag(item);
            }
        }
        m_flags |= kTooltipMouseInside;
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (WhereIs(point) == 2) {
            PassOutside(WM_LBUTTONDOWN, keys, point);
            return 0;
        }
        m_tree->OnLeftButtonDown(keys, ToTree(point));
        Recapture(false);
        return 0;
    case WM_RBUTTONDOWN:
        if (WhereIs(point) == 2) {
            PassOutside(WM_RBUTTONDOWN, keys, point);
            return 0;
        }
        m_tree->OnRightButtonDown(keys, ToTree(point));
        if (m_hWnd) {
            SetCapture();
            RedrawWindow();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        m_tree->OnLeftDoubleClick(keys, ToTree(point));
        Recapture(true);
        return 0;
    case WM_LBUTTONUP:
        m_tree->OnLeftButtonUp(keys, ToTree(point));
        return 0;
    case WM_CAPTURECHANGED:
        // Whatever takes the mouse away, a message box or another window, ends the popup.
        if (!m_destroying && reinterpret_cast<HWND>(lParam) != m_hWnd)
            DestroyWindow();
        return 0;
    case WM_DESTROY:
        m_destroying = true;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_destroying = false;
        return CWnd::WindowProc(message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
