#include "platform/windowing/application.h"

#include "platform/win32/handles.h"
#include "platform/windowing/window.h"

#include <cstdio>
#include <set>
#include <utility>

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;

std::string ProgramBaseName()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    name.erase(0, name.find_last_of("\\/") + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

const CRuntimeClass CWinApp::classCWinApp = windowing::DescribedClass<CWinApp>("CWinApp", &CObject::classCObject);

CWinApp::CWinApp(const char* name) : m_name(name ? name : ProgramBaseName())
{
    m_pszAppName = m_name.c_str();
    m_hInstance = ::GetModuleHandleA(nullptr);
    m_helpFile = ProgramBaseName() + ".hlp";
    m_pszHelpFilePath = m_helpFile.c_str();
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

const CRuntimeClass* CWinApp::GetRuntimeClass() const
{
    return &classCWinApp;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    return m_exitCode;
}

int CWinApp::Run()
{
    for (long idle = 0;;) {
        MSG message;
        while (!::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
        }
        idle = 0;
        if (!::PumpMessage())
            break;
    }
    return ExitInstance();
}

bool CWinApp::PumpMessage()
{
    return ::PumpMessage();
}

bool CWinApp::PreTranslateMessage(MSG* message)
{
    return PreTranslateForWindows(message);
}

bool CWinApp::OnIdle(long)
{
    CWnd::DeleteTemporaries();
    return false;
}

namespace {

// The 3-D control library, should a program have loaded it.
HMODULE ThreeDLibrary()
{
    return ::GetModuleHandleA("ctl3d32.dll");
}

} // namespace

bool CWinApp::Enable3dControls()
{
    using Register = BOOL WINAPI(HINSTANCE);
    Register* const start = FindFunction<Register>(ThreeDLibrary(), "Ctl3dRegister");
    return start && start(m_hInstance);
}

bool Subclass3dControl(HWND control)
{
    using Subclass = BOOL WINAPI(HWND);
    Subclass* const subclass = FindFunction<Subclass>(ThreeDLibrary(), "Ctl3dSubclassCtl");
    return subclass && subclass(control);
}

bool Subclass3dDialog(HWND dialog, DWORD controlTypes)
{
    using Subclass = BOOL WINAPI(HWND, WORD);
    Subclass* const subclass = FindFunction<Subclass>(ThreeDLibrary(), "Ctl3dSubclassDlgEx");
    return subclass && subclass(dialog, static_cast<WORD>(controlTypes));
}

void CWinApp::LoadStdProfileSettings(unsigned) {}

void CWinApp::WinHelp(DWORD_PTR data, unsigned command)
{
    ::WinHelpA(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, m_pszHelpFilePath, command, data);
}

CWinApp* AppObject()
{
    return g_app;
}

CWnd* MainWindow()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

int RunApplication(HINSTANCE instance)
{
    if (!g_resources)
        g_resources = instance;
    EnsureCommonControls();
    if (!g_app)
        return -1;
    g_app->m_hInstance = instance;
    if (!g_app->InitInstance())
        return g_app->ExitInstance();
    return g_app->Run();
}

HINSTANCE GetResourceModule()
{
    return g_resources ? g_resources : ::GetModuleHandleA(nullptr);
}

void SetResourceModule(HINSTANCE module)
{
    g_resources = module;
}

bool PumpMessage()
{
    MSG message;
    if (!::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
        CWnd::DeleteTemporaries();
    if (::GetMessageA(&message, nullptr, 0, 0) <= 0) {
        if (g_app)
            g_app->m_exitCode = static_cast<int>(message.wParam);
        return false;
    }
    const bool taken = g_app ? g_app->PreTranslateMessage(&message) : PreTranslateForWindows(&message);
    if (!taken) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return true;
}

bool PreTranslateForWindows(MSG* message)
{
    for (HWND window = message->hwnd; window;) {
        // The parent is taken first: the instance may be gone once it has seen the message.
        const HWND parent = (::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) ? ::GetParent(window) : nullptr;
        if (CWnd* wnd = CWnd::FromHandlePermanent(window); wnd && wnd->PreTranslateMessage(message))
            return true;
        window = parent;
    }
    return false;
}

void EnsureCommonControls()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    if (!::InitCommonControlsEx(&classes))
        ::InitCommonControls();
}

const char* RegisterWindowClass(unsigned style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::set<std::string> names;
    char name[96];
    std::snprintf(name, sizeof name, "KvWindow:%x:%p:%p:%p", style, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    const auto [entry, added] = names.insert(name);
    if (added) {
        WNDCLASSA windowClass{};
        windowClass.style = style;
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.hCursor = cursor;
        windowClass.hbrBackground = background;
        windowClass.hIcon = icon;
        windowClass.lpszClassName = entry->c_str();
        if (!::RegisterClassA(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            names.erase(entry);
            return nullptr;
        }
    }
    return entry->c_str();
}
