// The print preview: the pages of a document drawn smaller than printed, zoomed out with one or two pages side by
// side, or zoomed in on one. The preview information (page range and the texts that describe the pages shown) is
// its caller's and outlives the view.
#pragma once

#include "platform/windowing/view.h"

#include <string>

struct CPrintInfo {
    unsigned m_nMinPage = 1;
    unsigned m_nMaxPage = 0xFFFF;
    unsigned m_nCurPage = 1;
    // How one page and how two pages are described, a line each.
    std::string m_strPageDesc = "Page %u\nPages %u-%u\n";

    unsigned GetMinPage() const { return m_nMinPage; }
    unsigned GetMaxPage() const { return m_nMaxPage; }
};

// The commands of the preview's zoom buttons.
enum PreviewCommand : unsigned { ID_PREVIEW_ZOOMIN = 0xE305, ID_PREVIEW_ZOOMOUT = 0xE306 };
// What a frame shows on its status line.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;

class CPreviewView : public CView {
public:
    enum ZoomState : unsigned { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    // Where a page stands on the screen, and how a zoomed-out point scales to the page's zoomed-in one.
    struct PageInfo {
        RECT rectScreen{};
        SIZE sizeZoomOutRatio{1, 1};
    };

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCPreviewView;

    // Zoomed out shows the zoomed-out number of pages, with a page scroll bar when the range fits one; zoomed in
    // shows one page, centred on the point of the page.
    virtual void SetZoomState(unsigned newState, unsigned page, POINT point);
    // Tells the frame which pages are shown; the base says nothing.
    virtual void OnDisplayPageNumber(unsigned page, unsigned pagesDisplayed);
    virtual void OnLButtonDown(unsigned flags, POINT point);
    virtual void OnZoomIn();
    virtual void OnZoomOut();

    // The shown pages as white sheets on the work space; the document draws into them.
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo) override;

    // The shown page under a client point, or -1.
    int PageAt(POINT point) const;

    unsigned m_nZoomState = ZOOM_OUT;
    unsigned m_nPages = 1;
    unsigned m_nZoomOutPages = 1;
    unsigned m_nCurrentPage = 1;
    CPrintInfo* m_pPreviewInfo = nullptr;
    PageInfo m_pageInfo[2];
    // Where the zoomed page is scrolled to.
    POINT m_scroll{};
};
