/*
 * Runs the window that shows an image and can act as a two-state button. The setters record image,
 * mode, edge and flags, refit the window where needed and ask for a repaint; Paint then turns that
 * state into an edge and flags for DrawImage. Clicks go to the parent first and then switch the
 * check state.
 */
#include "gui/framework/images/image_ctrl.h"

#include "gui/framework/images/image.h"

namespace {

constexpr int kNotifyCheck = -89;

} // namespace

const CRuntimeClass CGUIImageCtrl::classCGUIImageCtrl =
    windowing::CreatableClass<CGUIImageCtrl>("CGUIImageCtrl", &CWnd::classCWnd);

const CRuntimeClass* CGUIImageCtrl::GetRuntimeClass() const
{
    return &classCGUIImageCtrl;
}

// Adds grow to both dimensions and keeps position and stacking order. Without an image or a window
// it does nothing, so a size set before the window exists is not applied later by itself.
void CGUIImageCtrl::FitToImage(int grow)
{
    if (!m_image || !m_hWnd)
        return;
    SetWindowPos(nullptr, 0, 0, m_image->GetWidth() + grow, m_image->GetHeight() + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGUIImageCtrl::SetImage(KVImage* image, int mode)
{
    m_image = image;
    m_mode = mode;
    // Each image says for itself whether it carries a mask.
    if (image && image->HasMask())
        m_flags |= kImageCtrlMasked;
    else
        m_flags &= ~kImageCtrlMasked;
    if (mode == ImageSized && image) {
        int grow = 0;
        // The edge takes 2 pixels on each side, hence 4; a masked picture gets one more for the
        // shift Paint gives it inside a sunken edge. A masked picture 16 wide makes a window 21
        // wide.
        if (m_edge != kEdgeNone)
            grow = (m_flags & kImageCtrlMasked) ? 5 : 4;
        FitToImage(grow);
    }
    if (m_hWnd)
        Invalidate();
}

void CGUIImageCtrl::SetBorder(int edge, int flat)
{
    if (flat)
        m_flags |= kImageCtrlFlat;
    else
        m_flags &= ~kImageCtrlFlat;
    if (edge != m_edge) {
        m_edge = edge;
        if (m_mode == ImageSized && m_image)
            FitToImage(edge != kEdgeNone ? 4 : 0);
    }
    if (m_hWnd)
        Invalidate();
}

void CGUIImageCtrl::SetCheckMode(int twoState)
{
    if (twoState)
        m_flags |= kImageCtrlTwoState;
    else
        m_flags &= ~kImageCtrlTwoState;
}

void CGUIImageCtrl::SetCheck(int pressed, int notify)
{
    if (!(m_flags & kImageCtrlTwoState))
        return;
    if (pressed)
        m_flags |= kImageCtrlPressed;
    else
        m_flags &= ~kImageCtrlPressed;
    if (notify == 1)
        NotifyParent(kNotifyCheck);
    if (m_hWnd)
        Invalidate();
}

void CGUIImageCtrl::NotifyParent(int code)
{
    // SendMessage returns only after the parent has handled the notification, so the header can
    // live on the stack.
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(code)};
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, LPARAM(&header));
}

LRESULT CGUIImageCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The parent may destroy this control while handling the click. The saved handle is
        // therefore looked up again, and members are read only if it still belongs to this object.
        const HWND self = m_hWnd;
        NotifyParent(message == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK);
        if (FromHandlePermanent(self) == this && (m_flags & kImageCtrlTwoState))
            SetCheck(GetCheck() ? 0 : 1, 1);
        return 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CGUIImageCtrl::Paint()
{
    CPaintDC dc(m_hWnd);
    RECT area = GetClientRect();
    const bool pressedLook = (m_flags & kImageCtrlTwoState) && (m_flags & kImageCtrlPressed);
    unsigned flags = ImageButtonFace | ((m_flags & kImageCtrlMasked) ? ImageMasked : 0u);
    if (m_edge != kEdgeNone) {
        // A pressed button with a normal edge flips it, raised to sunken, and keeps its picture
        // colours. A flat one keeps its edge and inverts the picture, as does one without an edge.
        bool sunken = m_edge != kEdgeRaised;
        if (!(m_flags & kImageCtrlFlat) && pressedLook)
            sunken = !sunken; // the edge shows the pressed state in place of an inverted picture
        else if (pressedLook)
            flags |= ImagePressed;
        dc.DrawEdge(area, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        ::InflateRect(&area, -2, -2);
        // Moving the picture one pixel right and down makes it sink together with the edge.
        if (sunken && (m_flags & kImageCtrlMasked) && (m_mode == ImageSized || m_mode == ImageCentred))
            ::OffsetRect(&area, 1, 1);
    } else if (pressedLook) {
        flags |= ImagePressed;
    }
    // DrawImage does not clip natural or sized pictures, so this keeps them off the edge.
    dc.IntersectClipRect(area);
    DrawImage(&dc, &area, m_image, m_mode, flags);
}
