#include "engine/wizard/splash_window.h"

#include "platform/windowing/application.h"

CSplashWnd::CSplashWnd()
{
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const char* windowClass = RegisterWindowClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(nullptr, IDC_ARROW),
                                                  static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    CreateEx(0, windowClass, "", WS_POPUP, screen, nullptr, 0);
}
