// The platform dialog under every KVDialog and the form view under a KVFormWindow. Their handlers find the window
// instance through the registry and forward initialisation, commands, notifications, command-UI updates, close,
// destroy, help and colours to it. The platform's OK and Cancel never end a dialog: only the instance's End and
// Destroy do.
#pragma once

#include "platform/windowing/controls.h"
#include "platform/windowing/dialog.h"
#include "platform/windowing/view.h"

#include <cstdint>
#include <memory>

class KVFormWindow;
class KVWindow;

enum KVDialogFlag : std::uint32_t {
    kDialogModeless = 1,
    kDialogEndRequested = 2,
    kDialogOwned = 4,
};

// The platform's message for context help.
constexpr UINT kCommandHelpMessage = 0x0365;
constexpr unsigned kHelpFinder = 11;

class CGUIDialog : public CDialog {
public:
    CGUIDialog();
    CGUIDialog(unsigned templateId, CWnd* parent, bool owned);
    CGUIDialog(const char* templateName, CWnd* parent, bool owned);
    ~CGUIDialog() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIDialog;

    // Ends the dialog once: a modeless one is destroyed, a modal one leaves its loop with the instance's end code.
    void End();
    void SetTip(unsigned short item, const char* text);
    // The template given to the constructor, taken and cleared; null when none was given.
    const char* TakeTemplateName();

    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlag(std::uint32_t flag, bool on) { m_flags = on ? m_flags | flag : m_flags & ~flag; }
    void SetEscapeId(unsigned short item) { m_escapeId = item; }
    unsigned short GetEscapeId() const { return static_cast<unsigned short>(m_escapeId); }
    void SetIconId(unsigned short icon) { m_iconId = icon; }
    CToolTipCtrl* GetToolTip() const { return m_toolTip.get(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo) override;
    bool PreTranslateMessage(MSG* message) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSysCommand(unsigned id, LPARAM lParam) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, unsigned ctlType) override;
    bool OnSetCursor(CWnd* window, unsigned hitTest, unsigned message) override;
    void OnShowWindow(bool show, unsigned status) override;
    void OnPaint() override;

private:
    LRESULT OnInitialise(HWND proposedFocus);
    HICON DragIcon() const;

    std::int32_t m_iconId = 0;
    std::uint32_t m_flags = kDialogOwned;
    std::int32_t m_escapeId = 0;
    std::unique_ptr<CToolTipCtrl> m_toolTip;
    bool m_templateTaken = false;
};

class CGUIFormView : public CFormView {
public:
    explicit CGUIFormView(unsigned templateId) : CFormView(templateId) {}
    ~CGUIFormView() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIFormView;

    // Binds and registers the instance, then makes the view without scroll bars.
    bool Create(KVFormWindow* form, DWORD style, const RECT& rect, CWnd* parent, unsigned id, void* context);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo) override;
    void OnSysCommand(unsigned id, LPARAM lParam) override;
    void OnDestroy() override;
    void OnInitialUpdate() override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

private:
    KVFormWindow* m_form = nullptr;
};
