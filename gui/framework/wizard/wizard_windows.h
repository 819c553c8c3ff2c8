// The platform dialogs of the wizard: the frame paints the light-yellow bands and the side image around its pages,
// and each page paints on the same yellow, so that the pages and the frame read as one surface.
#pragma once

#include "gui/framework/gui_dialog.h"

class KVWizardDialog;

// The 3-D control library's question whether to take a dialog over; both wizard windows answer no.
constexpr UINT kThreeDQuestion = WM_USER + 3568;

class CGUIWizardDialog : public CGUIDialog {
public:
    explicit CGUIWizardDialog(KVWizardDialog* wizard = nullptr) : m_wizard(wizard) {}

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIWizardDialog;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, unsigned ctlType) override;

private:
    void PaintSideImage(CDC& dc, unsigned short image);

    KVWizardDialog* m_wizard;
};

class CGUIWizardPageDialog : public CGUIDialog {
public:
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIWizardPageDialog;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG* message) override;
    bool OnEraseBkgnd(CDC* dc) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, unsigned ctlType) override;
};
