// The engine's main window: it fills the screen behind every wizard and dialog with a blue gradient and shows at its
// top the billboard that the progress window chose. It owns its current billboard. It cannot be closed by the user:
// its Close item is grey and it ignores WM_CLOSE; the application destroys it at shut-down.
#pragma once

#include "platform/windowing/gdi.h"
#include "platform/windowing/window.h"

#include <cstdint>

class CImageList;

class CSplashWnd : public CWnd {
public:
    static constexpr int kGradientBands = 230;

    // Creates the window and shows it maximised.
    CSplashWnd();
    ~CSplashWnd() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCSplashWnd;

    // Takes the image list; mode 0 aligns it left, 1 centres it, any other value aligns it right.
    void ShowBillboard(CImageList* image, std::int32_t mode);
    void ClearBillboard();

    const CImageList* GetBillboard() const { return m_billboard; }
    std::int32_t GetBillboardX() const { return m_billboardX; }
    std::int32_t GetBillboardY() const { return m_billboardY; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(CREATESTRUCTA* create) override;
    void OnPaint() override;

private:
    void Redraw();

    CPalette m_palette;
    CImageList* m_billboard = nullptr;
    std::int32_t m_billboardX = 0;
    std::int32_t m_billboardY = 0;
};

// The background window when it is the application's main window, else null.
CSplashWnd* GetSplashWindow();
// The top of a gradient band and its height: the bands overlap by a pixel so that no row is left unpainted.
RECT GradientBand(const RECT& client, int band);
