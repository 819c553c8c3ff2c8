/*
 * Adapts the platform's colour chooser, print dialog and print preview to the engine. In the
 * preview, a click on a page goes through NextZoomState to the base class's zoom, and a page
 * change goes through PreviewPageText to the frame's message line. Both rules are plain functions
 * that need no window.
 */
#include "gui/framework/print_preview.h"

#include "platform/windowing/application.h"
#include "platform/windowing/color_dialog.h"

#include <cstdio>

const CRuntimeClass CGUIPrintDialog::classCGUIPrintDialog =
    windowing::DescribedClass<CGUIPrintDialog>("CGUIPrintDialog", &CPrintDialog::classCPrintDialog);
const CRuntimeClass CGUIPreviewView::classCGUIPreviewView =
    windowing::CreatableClass<CGUIPreviewView>("CGUIPreviewView", &CPreviewView::classCPreviewView);

short PickColor(KVColor& colour)
{
    CWinApp* const app = AppObject();
    // Without an application object the chooser runs with no owner window.
    CColorDialog chooser(colour.GetPlatformColor(), CC_SHOWHELP, app ? app->m_pMainWnd : nullptr);
    const auto answer = static_cast<short>(chooser.DoModal());
    if (answer == IDOK)
        colour = KVColor::FromPlatformColor(chooser.GetColor());
    return answer;
}

CGUIPrintDialog::CGUIPrintDialog(bool printSetupOnly, DWORD flags, CWnd* parent)
    : CPrintDialog(printSetupOnly, flags, parent)
{
    m_pd.nMinPage = 1;
}

const CRuntimeClass* CGUIPrintDialog::GetRuntimeClass() const
{
    return &classCGUIPrintDialog;
}

LRESULT CGUIPrintDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Help requests go straight to the default handling and bypass the base class.
    if (message == WM_HELP)
        return Default();
    return CPrintDialog::WindowProc(message, wParam, lParam);
}

const CRuntimeClass* CGUIPreviewView::GetRuntimeClass() const
{
    return &classCGUIPreviewView;
}

unsigned NextZoomState(unsigned state)
{
    // The comparison also sends any state beyond ZOOM_IN back to ZOOM_OUT.
    return state >= CPreviewView::ZOOM_IN ? CPreviewView::ZOOM_OUT : state + 1;
}

std::string PreviewPageText(const std::string& descriptions, unsigned page, unsigned pagesShown, unsigned lastPage)
{
    // Given the lines "Page %u" and "Pages %u-%u", page 3 of 10 reads "Page 3 / 10" alone and
    // "Pages 3-4 / 10" when two are shown. A description with a single line serves both cases.
    const std::size_t lineBreak = descriptions.find('\n');
    std::string form = descriptions.substr(0, lineBreak);
    if (pagesShown > 1 && lineBreak != std::string::npos) {
        const std::size_t end = descriptions.find('\n', lineBreak + 1);
        form = descriptions.substr(lineBreak + 1, end == std::string::npos ? end : end - lineBreak - 1);
    }
    // Only the page numbers go in, so that a description can never reach for another argument.
    const unsigned numbers[2] = {page, page + (pagesShown > 1 ? pagesShown - 1 : 0)};
    std::string text;
    int next = 0;
    for (std::size_t at = 0; at < form.size(); ++at) {
        if (form[at] == '%' && at + 1 < form.size() && form[at + 1] == 'u' && next < 2) {
            text += std::to_string(numbers[next++]);
            ++at;
        } else {
            text += form[at];
        }
    }
    return text + " / " + std::to_string(lastPage);
}

void CGUIPreviewView::OnLButtonDown(unsigned, POINT point)
{
    const int page = PageAt(point);
    if (page >= 0)
        SetZoomState(NextZoomState(m_nZoomState), static_cast<unsigned>(page), point);
}

void CGUIPreviewView::OnDisplayPageNumber(unsigned page, unsigned pagesDisplayed)
{
    if (!m_pPreviewInfo)
        return;
    // Stored before the window is tested, so GetPageText is up to date even without a window. The
    // member also keeps the characters alive while the message carries a pointer to them.
    m_pageText = PreviewPageText(m_pPreviewInfo->m_strPageDesc, page, pagesDisplayed, m_pPreviewInfo->GetMaxPage());
    if (!m_hWnd)
        return;
    const HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
    ::SendMessageA(frame, WM_SETMESSAGESTRING, 0, LPARAM(m_pageText.c_str()));
}
