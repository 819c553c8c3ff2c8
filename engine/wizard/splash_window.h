// The background window of a setup run: a plain window over the whole screen, behind the setup's dialogs. The
// application makes it, keeps it as its main window and destroys it at the end.
#pragma once

#include "platform/windowing/window.h"

class CSplashWnd : public CWnd {
public:
    CSplashWnd();
};
