/*
 * What is painted depends on the client area, which GradientBand cuts into bands, and on the
 * current image with its position. ShowBillboard and ClearBillboard change the image and then call
 * Redraw, which leads to OnPaint. GetSplashWindow recognises the window by its runtime class, so
 * callers get null when the main window is of another kind.
 */
#include "engine/wizard/splash_window.h"

#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"
#include "platform/windowing/image_list.h"

const CRuntimeClass CSplashWnd::classCSplashWnd = {"CSplashWnd", sizeof(CSplashWnd), nullptr, &CWnd::classCWnd};

const CRuntimeClass* CSplashWnd::GetRuntimeClass() const
{
    return &classCSplashWnd;
}

CSplashWnd* GetSplashWindow()
{
    CWnd* const main = MainWindow();
    return main && main->IsKindOf(&CSplashWnd::classCSplashWnd) ? static_cast<CSplashWnd*>(main) : nullptr;
}

RECT GradientBand(const RECT& client, int band)
{
    const int height = client.bottom - client.top;
    // Multiplying before dividing spreads the remainder: with a height of 1000, band 229 starts at
    // 995 and ends at 1000, while 1000 / 230 * 229 would start it at 916 and leave the lowest rows
    // unpainted.
    const int top = client.top + height * band / CSplashWnd::kGradientBands;
    return {client.left, top, client.right, top + height / CSplashWnd::kGradientBands + 1};
}

CSplashWnd::CSplashWnd()
{
    const HICON icon = ::LoadIconA(GetResourceModule(), MAKEINTRESOURCEA(ICON_SETUP));
    const char* className = RegisterWindowClass(0, nullptr, nullptr, icon);
    const RECT rect{0, 0, 800, 600};
    if (CreateEx(0, className, "", WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, rect, nullptr, 0))
        ::EnableMenuItem(::GetSystemMenu(m_hWnd, false), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

CSplashWnd::~CSplashWnd()
{
    delete m_billboard;
    if (m_hWnd)
        DestroyWindow();
}

int CSplashWnd::OnCreate(CREATESTRUCTA* create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    CenterWindow();
    ShowWindow(SW_SHOWMAXIMIZED);
    return 0;
}

LRESULT CSplashWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the application ends the run; a close request from outside would leave the wizards without an owner.
    if (message == WM_CLOSE)
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(m_hWnd);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    for (int band = 0; band < kGradientBands; ++band) {
        const HBRUSH brush = ::CreateSolidBrush(RGB(0, 0, kGradientBands - 1 - band));
        dc.FillRect(GradientBand(client, band), brush);
        ::DeleteObject(brush);
    }
    if (m_billboard)
        m_billboard->Draw(dc.GetSafeHdc(), 0, POINT{m_billboardX, m_billboardY}, ILD_NORMAL);
}

void CSplashWnd::ShowBillboard(CImageList* image, std::int32_t mode)
{
    delete m_billboard;
    m_billboard = image;
    m_billboardY = 0;
    m_billboardX = 0;
    IMAGEINFO info{};
    // The position stays 0 when the image's size cannot be read. With a client width of 1000 and
    // an image 400 wide, mode 1 gives 300 and mode 2 gives 600.
    if (image && mode != 0 && m_hWnd && image->GetImageInfo(0, &info)) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        const int width = info.rcImage.right - info.rcImage.left;
        m_billboardX = mode == 1 ? (client.right - width) / 2 : client.right - width;
    }
    Redraw();
}

void CSplashWnd::ClearBillboard()
{
    delete m_billboard;
    // Cleared before Redraw, whose painting would otherwise use the deleted image.
    m_billboard = nullptr;
    Redraw();
}

void CSplashWnd::Redraw()
{
    // RDW_UPDATENOW paints within this call, so the change shows even while the thread handles no
    // messages.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
