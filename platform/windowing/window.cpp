#include "platform/windowing/window.h"

#include "platform/windowing/application.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// The instances that drive windows, and the temporary ones that only wrap a handle.
std::unordered_map<HWND, CWnd*>& Permanent()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary()
{
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

// The instance that CreateEx is making a window for; the creation hook binds it to the first window made.
CWnd* g_creating = nullptr;
HHOOK g_creationHook = nullptr;

// The control that a parent's message is about, for reflection.
HWND ReflectedChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
        // wParam is the control id; a menu has none.
        return wParam ? ::GetDlgItem(parent, static_cast<int>(wParam)) : nullptr;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return reinterpret_cast<HWND>(lParam);
    default:
        return nullptr;
    }
}

} // namespace

const CRuntimeClass CWnd::classCWnd = windowing::CreatableClass<CWnd>("CWnd", &CObject::classCObject);
CWnd::CurrentMessage CWnd::s_current{};
HWND CWnd::s_lockedOut = nullptr;

const CRuntimeClass* CWnd::GetRuntimeClass() const
{
    return &classCWnd;
}

CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    // Messages of the window's last moments find no instance any more and get the default handling.
    const bool created = m_created;
    const HWND window = m_superProc ? UnsubclassWindow() : Detach();
    if (created && ::IsWindow(window))
        ::DestroyWindow(window);
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    const auto found = Permanent().find(window);
    return found == Permanent().end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(window))
        return permanent;
    auto& temporary = Temporary()[window];
    if (!temporary) {
        temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = window;
    }
    return temporary.get();
}

void CWnd::DeleteTemporaries()
{
    for (auto& [window, wrapper] : Temporary())
        wrapper->m_hWnd = nullptr;
    Temporary().clear();
}

bool CWnd::Attach(HWND window)
{
    if (!window || m_hWnd || FromHandlePermanent(window))
        return false;
    m_hWnd = window;
    Permanent()[window] = this;
    return true;
}

HWND CWnd::Detach()
{
    const HWND window = std::exchange(m_hWnd, nullptr);
    if (window) {
        const auto found = Permanent().find(window);
        if (found != Permanent().end() && found->second == this)
            Permanent().erase(found);
    }
    m_created = false;
    return window;
}

bool CWnd::SubclassWindow(HWND window)
{
    if (!Attach(window))
        return false;
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardProc)));
    if (!m_superProc) {
        Detach();
        return false;
    }
    PreSubclassWindow();
    return true;
}

bool CWnd::SubclassDlgItem(unsigned id, CWnd* parent)
{
    const HWND item = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return item && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow()
{
    if (const WNDPROC super = std::exchange(m_superProc, nullptr))
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    return Detach();
}

LRESULT CALLBACK CWnd::CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && g_creating) {
        CWnd* const creating = std::exchange(g_creating, nullptr);
        creating->AttachCreated(reinterpret_cast<HWND>(wParam));
    }
    return ::CallNextHookEx(g_creationHook, code, wParam, lParam);
}

bool CWnd::AttachCreated(HWND window)
{
    if (!SubclassWindow(window))
        return false;
    m_created = true;
    return true;
}

void CWnd::BeginCreation(CWnd* instance, CWnd*& outerInstance, HHOOK& outerHook)
{
    EnsureCommonControls();
    outerHook = std::exchange(g_creationHook,
                              ::SetWindowsHookExA(WH_CBT, &CWnd::CreationHook, nullptr, ::GetCurrentThreadId()));
    outerInstance = std::exchange(g_creating, instance);
}

void CWnd::EndCreation(CWnd* outerInstance, HHOOK outerHook)
{
    g_creating = outerInstance;
    ::UnhookWindowsHookEx(std::exchange(g_creationHook, outerHook));
}

bool CWnd::CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect, HWND parent,
                    UINT_PTR idOrMenu, void* parameter)
{
    // Bound before its first message, the window's WM_NCCREATE and WM_CREATE already reach the handlers. A window
    // whose WM_CREATE failed has been destroyed again, and with it the binding.
    return CreateThrough([&] {
        return ::CreateWindowExA(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(idOrMenu),
                                 ::GetModuleHandleA(nullptr), parameter);
    });
}

bool CWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent, unsigned id)
{
    return CreateEx(0, className, title, style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

bool CWnd::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CWnd::StandardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* const wnd = FromHandlePermanent(window);
    if (!wnd)
        return ::DefWindowProcA(window, message, wParam, lParam);
    // The instance may be deleted while it handles the message, so nothing of it is touched afterwards.
    const CurrentMessage outer = std::exchange(s_current, {window, message, wParam, lParam});
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    s_current = outer;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        return OnEraseBkgnd(&dc);
    }
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        break;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        return reinterpret_cast<LRESULT>(
            OnCtlColor(&dc, FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX));
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        LRESULT result = 0;
        if (ReflectToChild(ReflectedChild(m_hWnd, message, wParam, lParam), message, wParam, lParam, &result))
            return result;
        break;
    }
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<unsigned>(wParam), lParam);
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(wParam != 0, static_cast<unsigned>(lParam));
        return 0;
    case WM_SIZE:
        OnSize(static_cast<unsigned>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_superProc ? ::CallWindowProcA(m_superProc, m_hWnd, message, wParam, lParam)
                       : ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(s_current.message, s_current.wParam, s_current.lParam);
}

void CWnd::OnNcDestroy()
{
    // The window's own procedure sees the message first; then the window is given back and the instance let go.
    const WNDPROC super = m_superProc;
    const HWND window = m_hWnd;
    Default();
    if (super && reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC)) == &CWnd::StandardProc)
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    m_superProc = nullptr;
    Detach();
    PostNcDestroy();
}

bool CWnd::PreTranslateMessage(MSG*)
{
    return false;
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (control) {
        if (m_hWnd == s_lockedOut)
            return true;
        LRESULT result = 0;
        if (ReflectToChild(control, WM_COMMAND, wParam, lParam, &result))
            return true;
    }
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
}

bool CWnd::OnCmdMsg(unsigned, int, void*, void*)
{
    return false;
}

bool CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || !header->hwndFrom)
        return false;
    if (m_hWnd == s_lockedOut)
        return true;
    return ReflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, result);
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return false;
}

bool CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* const wnd = child ? FromHandlePermanent(child) : nullptr;
    return wnd && wnd->OnChildNotify(message, wParam, lParam, result);
}

HWND CWnd::LockedOutWindow()
{
    return s_lockedOut;
}

int CWnd::OnCreate(CREATESTRUCTA*)
{
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

bool CWnd::OnEraseBkgnd(CDC*)
{
    return Default() != 0;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* control, unsigned)
{
    LRESULT result = 0;
    if (control && ReflectToChild(control->m_hWnd, s_current.message, s_current.wParam, s_current.lParam, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

bool CWnd::OnSetCursor(CWnd*, unsigned, unsigned)
{
    return Default() != 0;
}

void CWnd::OnSysCommand(unsigned, LPARAM)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::OnShowWindow(bool, unsigned)
{
    Default();
}

void CWnd::OnSize(unsigned, int, int)
{
    Default();
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add, unsigned swpFlags)
{
    const DWORD style = GetStyle(), changed = (style & ~remove) | add;
    if (style == changed)
        return false;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    if (swpFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool CWnd::ModifyStyleEx(DWORD remove, DWORD add, unsigned swpFlags)
{
    const DWORD style = GetExStyle(), changed = (style & ~remove) | add;
    if (style == changed)
        return false;
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (swpFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND window = m_hWnd;
    while (window && (::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
        window = ::GetParent(window);
    return FromHandle(window);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, bool previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

std::string CWnd::GetWindowText() const
{
    std::string text(static_cast<std::size_t>(GetWindowTextLength()) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(m_hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string CWnd::GetDlgItemText(int id) const
{
    const HWND item = ::GetDlgItem(m_hWnd, id);
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

CRect CWnd::GetWindowRect() const
{
    CRect rect;
    ::GetWindowRect(m_hWnd, rect);
    return rect;
}

CRect CWnd::GetClientRect() const
{
    CRect rect;
    ::GetClientRect(m_hWnd, rect);
    return rect;
}

void CWnd::ScreenToClient(RECT* rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ClientToScreen(RECT* rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    // Over the owner when it is visible, else over the work area.
    HWND over = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (GetStyle() & WS_CHILD)
        over = ::GetParent(m_hWnd);
    CRect area;
    if (over && ::IsWindowVisible(over) && !::IsIconic(over)) {
        ::GetWindowRect(over, area);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, area, 0);
    }
    CRect rect = GetWindowRect();
    int x = area.left + (area.Width() - rect.Width()) / 2, y = area.top + (area.Height() - rect.Height()) / 2;
    if (GetStyle() & WS_CHILD) {
        POINT corner{x, y};
        ::ScreenToClient(over, &corner);
        x = corner.x;
        y = corner.y;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::WinHelp(DWORD_PTR data, unsigned command)
{
    if (CWinApp* app = AppObject())
        app->WinHelp(data, command);
}

int CWnd::RunModalLoop()
{
    m_inModalLoop = true;
    const HWND window = m_hWnd;
    while (!m_modalEnded && ::IsWindow(window)) {
        if (!PumpMessage()) {
            // The quit message belongs to the outer loop.
            CWinApp* const app = AppObject();
            ::PostQuitMessage(app ? app->m_exitCode : 0);
            break;
        }
    }
    m_inModalLoop = false;
    return m_modalResult;
}

void CWnd::EndModalLoop(int result)
{
    m_modalResult = result;
    m_modalEnded = true;
    if (m_inModalLoop) {
        // Wakes the loop should it wait for a message.
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}
