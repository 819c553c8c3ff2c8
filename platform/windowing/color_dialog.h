// The system's colour chooser, driven by its instance while it is up.
#pragma once

#include "platform/windowing/common_dialog.h"

class CColorDialog : public CCommonDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCColorDialog;

    // IDOK when a colour was chosen, IDCANCEL otherwise.
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc{};

private:
    static UINT_PTR CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The sixteen custom colours that the chooser offers, white until the user picks others.
    COLORREF m_custom[16];
};
