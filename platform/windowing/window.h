// The window class under every window, dialog and control of the GUI. A CWnd drives one platform window: it either
// made the window (and destroys it with itself) or subclassed one that exists (and gives it back its own window
// procedure). Messages reach it through WindowProc, whose plain switch calls the virtual handlers below; a class that
// wants another message overrides WindowProc and passes the rest on to its base.
#pragma once

#include "platform/win32/win32.h"
#include "platform/windowing/gdi.h"
#include "platform/windowing/geometry.h"
#include "platform/windowing/runtime_class.h"

#include <string>

// The notification code of a command as it reaches OnCmdMsg; a command-UI update uses its own code.
enum CommandCode : int { CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = -1 };

// What a command-UI update sets on a menu item, a toolbar button or a control.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    virtual void Enable(bool on) = 0;
    virtual void SetCheck(int state) = 0;
    virtual void SetRadio(bool on) = 0;
    virtual void SetText(const char* text) = 0;

    unsigned m_nID = 0;
};

class CWnd : public CObject {
public:
    CWnd() = default;
    ~CWnd() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCWnd;

    // The instance that drives a window, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // The same, or a temporary instance that lives until the message loop is next idle.
    static CWnd* FromHandle(HWND window);
    static void DeleteTemporaries();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Takes a window without subclassing it; Detach lets go of it again.
    bool Attach(HWND window);
    HWND Detach();
    // Routes the window's messages through this instance; UnsubclassWindow gives the window its procedure back.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(unsigned id, CWnd* parent);
    HWND UnsubclassWindow();

    bool CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect, HWND parent,
                  UINT_PTR idOrMenu, void* parameter = nullptr);
    bool Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent, unsigned id);
    virtual bool DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of a message: the subclassed window's own procedure, or the system's.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled now.
    LRESULT Default();
    // Called before the message is translated and dispatched; true keeps it from going on.
    virtual bool PreTranslateMessage(MSG* message);
    // Called once the instance drives a window that it subclassed or made, before the window's next message.
    virtual void PreSubclassWindow() {}
    // Called with the last message of the window, after it was destroyed; the instance may delete itself here.
    virtual void PostNcDestroy() {}

    // A command from a control or a menu. The base reflects a control's command to the control, then offers it to
    // OnCmdMsg; true means handled.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // The command routing proper; extra and handlerInfo are given only by command-UI updates.
    virtual bool OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo);
    // A WM_NOTIFY; the base reflects it to the sending control.
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message of the parent about this control, reflected to it: commands, notifications, colours, owner drawing,
    // scrolling. True means the control handled it and result holds the answer.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Offers a parent's message to the instance that drives the child; false when there is none or it declines.
    static bool ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The window whose commands and notifications are ignored while the layer fills its controls.
    static HWND LockedOutWindow();

    virtual int OnCreate(CREATESTRUCTA* create);
    virtual void OnDestroy();
    virtual void OnPaint();
    virtual bool OnEraseBkgnd(CDC* dc);
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* control, unsigned ctlType);
    virtual bool OnSetCursor(CWnd* window, unsigned hitTest, unsigned message);
    virtual void OnSysCommand(unsigned id, LPARAM lParam);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnClose();
    virtual void OnShowWindow(bool show, unsigned status);
    virtual void OnSize(unsigned type, int cx, int cy);

    // Thin forms of the Win32 calls on the window.
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }
    bool ModifyStyle(DWORD remove, DWORD add, unsigned swpFlags = 0);
    bool ModifyStyleEx(DWORD remove, DWORD add, unsigned swpFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetTopLevelParent() const;
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    CWnd* GetNextDlgTabItem(CWnd* control, bool previous = false) const;

    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(char* buffer, int size) const { return ::GetWindowTextA(m_hWnd, buffer, size); }
    std::string GetWindowText() const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    std::string GetDlgItemText(int id) const;
    void CheckDlgButton(int id, unsigned state) { ::CheckDlgButton(m_hWnd, id, state); }
    unsigned IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

    bool ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    bool IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    bool EnableWindow(bool enable = true) { return ::EnableWindow(m_hWnd, enable); }
    bool IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    bool IsIconic() const { return ::IsIconic(m_hWnd); }
    void MoveWindow(int x, int y, int width, int height, bool repaint = true)
    {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(const RECT& rect, bool repaint = true)
    {
        MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
    }
    bool SetWindowPos(HWND after, int x, int y, int cx, int cy, unsigned flags)
    {
        return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
    }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    CRect GetWindowRect() const;
    CRect GetClientRect() const;
    void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(RECT* rect) const;
    void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(RECT* rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

    void Invalidate(bool erase = true) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* rect, bool erase = true) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    bool RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      unsigned flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }

    void SetFont(HFONT font, bool redraw = true) { SendMessage(WM_SETFONT, WPARAM(font), redraw); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0)); }
    HICON SetIcon(HICON icon, bool big) { return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big, LPARAM(icon))); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    UINT_PTR SetTimer(UINT_PTR id, unsigned elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    bool KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    // Help for the window, from the application's help file.
    void WinHelp(DWORD_PTR data, unsigned command = HELP_CONTEXT);

    HWND m_hWnd = nullptr;

protected:
    // Runs the window's modal loop until EndModalLoop, unless that came first; answers the code given to it.
    int RunModalLoop();
    void ResetModalLoop()
    {
        m_modalEnded = false;
        m_modalResult = -1;
    }
    void EndModalLoop(int result);
    bool IsInModalLoop() const { return m_inModalLoop; }
    bool IsModalEnded() const { return m_modalEnded; }
    int GetModalResult() const { return m_modalResult; }

    // Runs a call that makes one window and binds this instance to it before the window's first message; the
    // instance then destroys the window with itself. False when the call made no window or it is gone again.
    template <typename Make>
    bool CreateThrough(Make make);
    static LRESULT CALLBACK StandardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Where messages go while the instance exists: set, with the message being handled, for Default().
    struct CurrentMessage {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    static CurrentMessage s_current;
    static HWND s_lockedOut;

    WNDPROC m_superProc = nullptr;
    bool m_created = false;

private:
    bool AttachCreated(HWND window);
    void OnNcDestroy();
    // Around a call that makes a window: the hook binds the waiting instance to the first window made.
    static void BeginCreation(CWnd* instance, CWnd*& outerInstance, HHOOK& outerHook);
    static void EndCreation(CWnd* outerInstance, HHOOK outerHook);
    static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);

    bool m_inModalLoop = false;
    bool m_modalEnded = false;
    int m_modalResult = -1;
};

template <typename Make>
bool CWnd::CreateThrough(Make make)
{
    if (m_hWnd)
        return false;
    CWnd* outerInstance = nullptr;
    HHOOK outerHook = nullptr;
    BeginCreation(this, outerInstance, outerHook);
    const HWND window = make();
    EndCreation(outerInstance, outerHook);
    return window && m_hWnd == window;
}
