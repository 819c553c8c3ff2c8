#include "platform/windowing/preview_view.h"

const CRuntimeClass CPreviewView::classCPreviewView =
    windowing::DescribedClass<CPreviewView>("CPreviewView", &CView::classCView);

const CRuntimeClass* CPreviewView::GetRuntimeClass() const
{
    return &classCPreviewView;
}

int CPreviewView::PageAt(POINT point) const
{
    for (unsigned page = 0; page < m_nPages && page < 2; ++page)
        if (::PtInRect(&m_pageInfo[page].rectScreen, point))
            return static_cast<int>(page);
    return -1;
}

void CPreviewView::SetZoomState(unsigned newState, unsigned page, POINT point)
{
    m_nZoomState = newState;
    if (newState == ZOOM_OUT) {
        m_nPages = m_nZoomOutPages;
        m_scroll = {};
        if (m_hWnd) {
            ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
            const unsigned low = m_pPreviewInfo ? m_pPreviewInfo->GetMinPage() : 1;
            const unsigned high = m_pPreviewInfo ? m_pPreviewInfo->GetMaxPage() : 1;
            if (high <= 32767 && low <= high) {
                ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
                ::SetScrollRange(m_hWnd, SB_VERT, static_cast<int>(low), static_cast<int>(high), FALSE);
                ::SetScrollPos(m_hWnd, SB_VERT, static_cast<int>(m_nCurrentPage), TRUE);
            }
        }
    } else {
        m_nPages = 1;
        const PageInfo& info = m_pageInfo[page < 2 ? page : 0];
        const long numerator = info.sizeZoomOutRatio.cx ? info.sizeZoomOutRatio.cx : 1;
        const long denominator = info.sizeZoomOutRatio.cy ? info.sizeZoomOutRatio.cy : 1;
        POINT centre{point.x * numerator / denominator + info.rectScreen.left,
                     point.y * numerator / denominator + info.rectScreen.top};
        RECT client{};
        if (m_hWnd)
            ::GetClientRect(m_hWnd, &client);
        m_scroll = {centre.x - client.right / 2, centre.y - client.bottom / 2};
    }
    if (m_hWnd)
        Invalidate();
    OnDisplayPageNumber(m_nCurrentPage, m_nPages);
}

void CPreviewView::OnDisplayPageNumber(unsigned, unsigned) {}

void CPreviewView::OnDraw(CDC* dc)
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    dc->FillRect(client, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    for (unsigned page = 0; page < m_nPages && page < 2; ++page) {
        RECT sheet = m_pageInfo[page].rectScreen;
        if (m_nZoomState != ZOOM_OUT)
            ::OffsetRect(&sheet, -m_scroll.x, -m_scroll.y);
        dc->FillRect(sheet, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::FrameRect(*dc, &sheet, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
}

void CPreviewView::OnLButtonDown(unsigned, POINT point)
{
    const int page = PageAt(point);
    if (page < 0)
        return;
    const unsigned next = m_nZoomState == ZOOM_IN ? ZOOM_OUT : m_nZoomState + 1;
    SetZoomState(next, static_cast<unsigned>(page), point);
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState != ZOOM_IN)
        SetZoomState(m_nZoomState + 1, 0, POINT{0, 0});
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState != ZOOM_OUT)
        SetZoomState(m_nZoomState - 1, 0, POINT{0, 0});
}

LRESULT CPreviewView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        OnLButtonDown(static_cast<unsigned>(wParam),
                      POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    }
    return CView::WindowProc(message, wParam, lParam);
}

bool CPreviewView::OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo)
{
    if (code == CN_COMMAND && id == ID_PREVIEW_ZOOMIN) {
        OnZoomIn();
        return true;
    }
    if (code == CN_COMMAND && id == ID_PREVIEW_ZOOMOUT) {
        OnZoomOut();
        return true;
    }
    return CView::OnCmdMsg(id, code, extra, handlerInfo);
}
