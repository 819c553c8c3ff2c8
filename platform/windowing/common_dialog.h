// The base of the system's own dialogs (files, colours, printing). The system runs them; the instance drives them
// while they are up, through their hook: a handled message answers through DWLP_MSGRESULT, and Default() lets the
// system's dialog handle it.
#pragma once

#include "platform/windowing/application.h"
#include "platform/windowing/dialog.h"

class CCommonDialog : public CDialog {
public:
    explicit CCommonDialog(CWnd* parent) { m_pParentWnd = parent; }

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCCommonDialog;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // OK and Cancel belong to the system's dialog.
    bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo) override;

protected:
    // The body of every hook: binds the instance to the dialog at WM_INITDIALOG and hands it the message.
    static UINT_PTR Hook(CCommonDialog* instance, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The window that owns the dialog while it is up: the parent, else the main window.
    HWND Owner() const;
    // Runs the system's dialog with modeless windows held off; answers what it answered.
    template <typename Run>
    bool RunModal(Run run);

private:
    bool m_defaulted = false;
};

template <typename Run>
bool CCommonDialog::RunModal(Run run)
{
    CWinApp* const app = AppObject();
    if (app)
        app->EnableModeless(false);
    const bool answer = run();
    if (app)
        app->EnableModeless(true);
    Detach();
    return answer;
}
