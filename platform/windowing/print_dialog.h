// The system's print and print set-up dialog, driven by its instance while it is up. The device settings it
// chooses belong to the instance and are freed with it.
#pragma once

#include "platform/windowing/common_dialog.h"

class CPrintDialog : public CCommonDialog {
public:
    explicit CPrintDialog(bool printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    ~CPrintDialog() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCPrintDialog;

    // IDOK when the user agreed, IDCANCEL otherwise, also when there is no printer.
    INT_PTR DoModal() override;

    PRINTDLGA m_pd{};

private:
    static UINT_PTR CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
