// Dialogs from templates, modal or modeless. A dialog's messages come through its dialog procedure; a handled
// message answers through DWLP_MSGRESULT, and Default() hands the message to the system's dialog handling. Modal
// dialogs run a loop of their own, so that every message passes PreTranslateMessage first.
#pragma once

#include "platform/windowing/window.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    // A template of the resource module, by number or by name.
    explicit CDialog(unsigned templateId, CWnd* parent = nullptr);
    explicit CDialog(const char* templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCDialog;

    // Modeless dialogs. False when the template is missing or the window cannot be made or is gone again after its
    // initialisation.
    bool Create(unsigned templateId, CWnd* parent = nullptr);
    bool Create(const char* templateName, CWnd* parent = nullptr);
    bool CreateIndirect(const void* dialogTemplate, CWnd* parent);

    // Modal dialogs: the template of the constructor, or one in memory that stays the caller's.
    bool InitModalIndirect(const void* dialogTemplate, CWnd* parent = nullptr);
    // Answers the code given to EndDialog; -1 when the dialog cannot be made, or when it ends without a code.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Moves data between the controls and the instance; the controls' notifications wait meanwhile.
    bool UpdateData(bool saving = true);
    virtual void DoDataExchange(bool saving);

    void SetDefID(unsigned id) { SendMessage(DM_SETDEFID, id, 0); }
    unsigned GetDefID() const;
    void NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* control) { SendMessage(WM_NEXTDLGCTL, WPARAM(control->m_hWnd), 1); }
    void MapDialogRect(RECT* rect) const { ::MapDialogRect(m_hWnd, rect); }
    bool IsModal() const { return m_modal; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG* message) override;
    bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo) override;

    // A resource name, or a number made a name by MAKEINTRESOURCE; null when the template is in memory.
    const char* m_lpszTemplateName = nullptr;
    const void* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    bool CreateFromTemplate(const void* dialogTemplate, HWND parent);
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // The window that a modal dialog disables: the top-level window of its parent or of the main window.
    HWND ModalOwner() const;

    bool m_modal = false;
};

// The owner of a modal dialog or a system dialog: the parent's top-level window, or, without a parent, the main
// window's last active popup, so that a dialog opened from another one belongs to it and hands the activation back
// to it when it ends.
HWND ModalOwnerOf(const CWnd* parent);

// Dialog templates in memory come in two layouts; these read and change the style of either.
bool IsExtendedDialogTemplate(const void* dialogTemplate);
DWORD DialogTemplateStyle(const void* dialogTemplate);
void SetDialogTemplateStyle(void* dialogTemplate, DWORD style);
// A dialog template of the resource module, or null; it lives as long as the module.
const void* FindDialogTemplate(const char* name);
