#include "gui/controls/control_windows.h"

#include "gui/controls/control.h"
#include "gui/framework/images/image.h"

#include <cstring>

const CRuntimeClass CGUIStatic::classCGUIStatic =
    windowing::CreatableClass<CGUIStatic>("CGUIStatic", &CStatic::classCStatic);
const CRuntimeClass CGUIEdit::classCGUIEdit = windowing::CreatableClass<CGUIEdit>("CGUIEdit", &CEdit::classCEdit);
const CRuntimeClass CGUIButton::classCGUIButton =
    windowing::CreatableClass<CGUIButton>("CGUIButton", &CButton::classCButton);
const CRuntimeClass CGUIProgressBar::classCGUIProgressBar =
    windowing::CreatableClass<CGUIProgressBar>("CGUIProgressBar", &CProgressCtrl::classCProgressCtrl);

const CRuntimeClass* CGUIStatic::GetRuntimeClass() const
{
    return &classCGUIStatic;
}

const CRuntimeClass* CGUIEdit::GetRuntimeClass() const
{
    return &classCGUIEdit;
}

const CRuntimeClass* CGUIButton::GetRuntimeClass() const
{
    return &classCGUIButton;
}

const CRuntimeClass* CGUIProgressBar::GetRuntimeClass() const
{
    return &classCGUIProgressBar;
}

namespace {

bool g_editChangeSuppressed = false;

bool Contains(const KVString& set, unsigned character)
{
    const char* text = set;
    return character != 0 && std::strchr(text, static_cast<int>(character)) != nullptr;
}

// Whether the instance still drives the window after a message that its parent handled.
bool StillDrives(const CWnd* instance, HWND window)
{
    return ::IsWindow(window) && CWnd::FromHandlePermanent(window) == instance;
}

} // namespace

bool IsEditChangeSuppressed()
{
    return g_editChangeSuppressed;
}

void SetEditChangeSuppressed(bool suppressed)
{
    g_editChangeSuppressed = suppressed;
}

bool CGUIEdit::Admits(const KVString& allowed, const KVString& forbidden, unsigned character, bool control)
{
    if (control && character < 32)
        return true;
    const bool isAllowed = allowed.GetLength() == 0 || character == '\b' || Contains(allowed, character);
    const bool isForbidden = forbidden.GetLength() != 0 && Contains(forbidden, character);
    return isAllowed && !isForbidden;
}

LRESULT CGUIEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = m_hWnd;
    switch (message) {
    case WM_CHAR:
        if (!Admits(m_allowed, m_forbidden, static_cast<unsigned char>(wParam), ::GetKeyState(VK_CONTROL) < 0))
            return 0;
        break;
    case WM_COPY:
    case WM_CUT:
        if (GetStyle() & ES_PASSWORD)
            return 0;
        break;
    case WM_LBUTTONDBLCLK: {
        const DWORD before = GetSel();
        ::SendMessageA(::GetParent(self), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kNotifyEditDoubleClick), LPARAM(self));
        if (!StillDrives(this, self))
            return 0;
        // A handler that chose a selection of its own keeps it.
        if (GetSel() != before)
            return 0;
        break;
    }
    case WM_KEYDOWN: {
        ::SendMessageA(::GetParent(self), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kNotifyEditKeyDown), LPARAM(self));
        if (!StillDrives(this, self))
            return 0;
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (StillDrives(this, self) && wParam < 0x30)
            ReportKeyToParent(this, static_cast<unsigned>(wParam));
        return result;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CGUIButton::SetImage(KVImage* image, int focusFrame)
{
    const unsigned type = GetButtonStyle() & 0xF;
    const bool ours = m_madeOwnerDrawn && type == BS_OWNERDRAW;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && !ours)
        return;
    m_image = image;
    if (image && !ours) {
        const HWND old = m_hWnd;
        const HWND parent = ::GetParent(old);
        const DWORD style = GetStyle() | BS_OWNERDRAW;
        const DWORD exStyle = GetExStyle();
        const int id = GetDlgCtrlID();
        const HFONT font = GetFont();
        const std::string text = GetWindowText();
        CRect rect = GetWindowRect();
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        const HWND after = ::GetWindow(old, GW_HWNDPREV);
        UnsubclassWindow();
        if (CreateEx(exStyle, "button", text.c_str(), style, rect, parent, static_cast<UINT_PTR>(id))) {
            SetFont(font, false);
            // The new window takes the old one's place in the tab order.
            ::SetWindowPos(m_hWnd, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ::DestroyWindow(old);
            m_madeOwnerDrawn = true;
        } else {
            SubclassWindow(old);
            m_image = nullptr;
        }
    } else if (!image) {
        // Without an image it is a plain push button, also when it was a default one.
        SetButtonStyle(GetButtonStyle() & ~0xBu);
        m_madeOwnerDrawn = false;
    }
    m_focusFrame = focusFrame;
    Invalidate();
}

LRESULT CGUIButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDBLCLK:
        if (m_image) {
            SetState(true);
            SetState(false);
            return 0;
        }
        break;
    case WM_PAINT:
        if (PaintSeparator())
            return 0;
        break;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

bool CGUIButton::PaintSeparator()
{
    if ((GetButtonStyle() & 0xF) != BS_GROUPBOX || GetWindowTextLength() != 0)
        return false;
    CRect client = GetClientRect();
    RECT line = client;
    unsigned edges = 0;
    if (client.Height() < 20) {
        line.bottom = line.top + 2;
        edges = BF_TOP | BF_BOTTOM;
    } else if (client.Width() < 13) {
        line.right = line.left + 2;
        edges = BF_LEFT | BF_RIGHT;
    } else {
        return false;
    }
    CPaintDC dc(m_hWnd);
    dc.DrawEdge(line, EDGE_RAISED, edges);
    return true;
}

bool CGUIButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM && m_image) {
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (result)
            *result = TRUE;
        return true;
    }
    return CButton::OnChildNotify(message, wParam, lParam, result);
}

void CGUIButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    CDC dc(item.hDC);
    RECT face = item.rcItem;
    const bool focused = item.itemState & ODS_FOCUS;
    const bool isDefault = item.itemState & ODS_DEFAULT;
    const bool pressed = item.itemState & ODS_SELECTED;
    if (focused || isDefault) {
        dc.Rectangle(face);
        ::InflateRect(&face, -1, -1);
    }
    if (focused)
        ::SendMessageA(::GetParent(m_hWnd), DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    ::DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_FLAT : 0));
    RECT inside{face.left + 1, face.top + 1, face.right - 2, face.bottom - 2};
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(inside);
    unsigned flags = ImageButtonFace | ((item.itemState & ODS_DISABLED) ? unsigned(ImageDisabled) : 0u);
    RECT at = inside;
    if (m_image->HasMask()) {
        flags |= ImageMasked;
        if (pressed)
            ::OffsetRect(&at, 1, 1);
    }
    if (!focused && !isDefault)
        ::OffsetRect(&at, 0, 1);
    DrawImage(&dc, &at, m_image, ImageCentred, flags);
    dc.RestoreDC(saved);
    if (m_focusFrame && focused) {
        RECT frame = face;
        ::InflateRect(&frame, -1, -1);
        dc.DrawFocusRect(frame);
    }
    dc.Detach();
}
