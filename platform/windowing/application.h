// The application object and the message pump. A program has one CWinApp; RunApplication starts it, runs its
// InitInstance and, when that agrees, its message loop. The resource module is where dialog templates, bitmaps,
// icons and cursors are loaded from: the program itself until somebody installs another one.
#pragma once

#include "platform/win32/win32.h"
#include "platform/windowing/runtime_class.h"

#include <string>

class CWnd;

class CWinApp : public CObject {
public:
    // Without a name the application takes the base name of its program file.
    explicit CWinApp(const char* name = nullptr);
    ~CWinApp() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCWinApp;

    virtual bool InitInstance();
    // Answers the program's exit code: the code of the quit message.
    virtual int ExitInstance();
    // The message loop, until the quit message; then ExitInstance.
    virtual int Run();
    // Offers a message to the windows it is for, innermost first; true when one of them took it.
    virtual bool PreTranslateMessage(MSG* message);
    // Called when the queue is empty; true asks to be called again before the loop waits.
    virtual bool OnIdle(long count);

    // One message of the thread's queue, as the loop hands it on; false at the quit message.
    bool PumpMessage();

    // Whether modeless windows may take input; a modal box turns it off for its lifetime.
    virtual void EnableModeless(bool enable) { m_modelessEnabled = enable; }
    bool IsModelessEnabled() const { return m_modelessEnabled; }

    // The 3-D control library is not there on any system that this program meets; the calls find nothing.
    bool Enable3dControls();
    // The program keeps no recent-file list or other standard settings in a profile.
    void LoadStdProfileSettings(unsigned maxRecentFiles);
    void WinHelp(DWORD_PTR data, unsigned command);

    const char* m_pszAppName = nullptr;
    const char* m_pszHelpFilePath = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    int m_exitCode = 0;

private:
    std::string m_name, m_helpFile;
    bool m_modelessEnabled = true;
};

// The one application object, or null.
CWinApp* AppObject();
CWnd* MainWindow();
// The body of the program's WinMain.
int RunApplication(HINSTANCE instance);

HINSTANCE GetResourceModule();
void SetResourceModule(HINSTANCE module);

// Takes one message from the queue and hands it on; false at the quit message. Waits when the queue is empty.
bool PumpMessage();
// Offers a message to the windows from the one it is for up to its top-level window.
bool PreTranslateForWindows(MSG* message);
// Registers the window classes of the common controls, once.
void EnsureCommonControls();

// The 3-D look of the old control library for one control or for a dialog's children. That library is not there any
// more, so both find nothing and answer false; the controls keep the system's own look.
bool Subclass3dControl(HWND control);
bool Subclass3dDialog(HWND dialog, DWORD controlTypes);

// Registers, once, a window class of the given looks with the default window procedure, and answers its name.
const char* RegisterWindowClass(unsigned style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
