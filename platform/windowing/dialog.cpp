#include "platform/windowing/dialog.h"

#include "platform/windowing/application.h"

#include <cstring>
#include <utility>

namespace {

// The dialog that CreateFromTemplate is making; the first message of the new window binds it.
CWnd* g_creatingDialog = nullptr;

// The message that Default() hands to the system's dialog handling. The dialog procedure sees it once more on its
// way there, and lets it pass.
struct Passing {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool active;
};
Passing g_passing{};

// The two layouts begin alike: the extended one with version 1 and the signature 0xFFFF where the plain one has
// its style.
struct ExtendedHead {
    WORD version, signature;
    DWORD helpId, exStyle, style;
};

// Messages whose answer is the dialog procedure's own result rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return true;
    default:
        return false;
    }
}

} // namespace

const CRuntimeClass CDialog::classCDialog = windowing::CreatableClass<CDialog>("CDialog", &CWnd::classCWnd);

CDialog::CDialog(unsigned templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEA(templateId)), m_pParentWnd(parent)
{
}

CDialog::CDialog(const char* templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

const CRuntimeClass* CDialog::GetRuntimeClass() const
{
    return &classCDialog;
}

bool CDialog::Create(unsigned templateId, CWnd* parent)
{
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

bool CDialog::Create(const char* templateName, CWnd* parent)
{
    const void* const dialogTemplate = FindDialogTemplate(templateName);
    return dialogTemplate && CreateIndirect(dialogTemplate, parent);
}

bool CDialog::CreateIndirect(const void* dialogTemplate, CWnd* parent)
{
    m_modal = false;
    if (parent)
        m_pParentWnd = parent;
    return CreateFromTemplate(dialogTemplate, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

bool CDialog::InitModalIndirect(const void* dialogTemplate, CWnd* parent)
{
    m_lpszTemplateName = nullptr;
    m_lpDialogTemplate = dialogTemplate;
    if (parent)
        m_pParentWnd = parent;
    return dialogTemplate != nullptr;
}

HWND ModalOwnerOf(const CWnd* parent)
{
    HWND owner = parent ? parent->m_hWnd : nullptr;
    const bool given = owner != nullptr;
    if (!owner)
        if (CWnd* main = MainWindow())
            owner = main->m_hWnd;
    while (owner && (::GetWindowLongPtrA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    if (!given && owner)
        owner = ::GetLastActivePopup(owner);
    return owner;
}

HWND CDialog::ModalOwner() const
{
    return ModalOwnerOf(m_pParentWnd);
}

INT_PTR CDialog::DoModal()
{
    const void* dialogTemplate = m_lpszTemplateName ? FindDialogTemplate(m_lpszTemplateName) : m_lpDialogTemplate;
    if (!dialogTemplate || m_hWnd)
        return -1;

    // The owner takes no input while the dialog is up.
    const HWND owner = ModalOwner();
    const bool disabled = owner && ::IsWindowEnabled(owner);
    CWinApp* const app = AppObject();
    if (app)
        app->EnableModeless(false);
    if (disabled)
        ::EnableWindow(owner, false);

    m_modal = true;
    ResetModalLoop();
    if (CreateFromTemplate(dialogTemplate, owner) && !IsModalEnded()) {
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
        RunModalLoop();
    }
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);

    if (disabled)
        ::EnableWindow(owner, true);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    if (app)
        app->EnableModeless(true);
    DestroyWindow();
    m_modal = false;
    return GetModalResult();
}

void CDialog::EndDialog(int result)
{
    if (m_modal)
        EndModalLoop(result);
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

bool CDialog::CreateFromTemplate(const void* dialogTemplate, HWND parent)
{
    if (m_hWnd || !dialogTemplate)
        return false;
    EnsureCommonControls();
    CWnd* const outer = std::exchange(g_creatingDialog, this);
    const HWND window =
        ::CreateDialogIndirectParamA(GetResourceModule(), static_cast<const DLGTEMPLATE*>(dialogTemplate), parent,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    // A dialog that sent no message before it failed is still waiting to be bound.
    if (g_creatingDialog == this)
        g_creatingDialog = outer;
    if (!window)
        Detach();
    return window && m_hWnd == window;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_passing.active && g_passing.window == window && g_passing.message == message && g_passing.wParam == wParam &&
        g_passing.lParam == lParam) {
        g_passing.active = false;
        return false;
    }
    CWnd* wnd = FromHandlePermanent(window);
    if (!wnd && g_creatingDialog) {
        // Messages can come before WM_INITDIALOG (WM_SETFONT, the controls' first notifications).
        wnd = std::exchange(g_creatingDialog, nullptr);
        wnd->Attach(window);
        static_cast<CDialog*>(wnd)->m_created = true;
    }
    if (!wnd)
        return false;

    // The instance may be deleted while it handles the message, so nothing of it is touched afterwards.
    const CurrentMessage outer = std::exchange(s_current, {window, message, wParam, lParam});
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    s_current = outer;
    if (AnswersDirectly(message))
        return static_cast<INT_PTR>(result);
    ::SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return true;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_superProc || !m_hWnd)
        return CWnd::DefWindowProc(message, wParam, lParam);
    const Passing outer = std::exchange(g_passing, {m_hWnd, message, wParam, lParam, true});
    const LRESULT result = ::DefDlgProcA(m_hWnd, message, wParam, lParam);
    g_passing = outer;
    return result;
}

bool CDialog::PreTranslateMessage(MSG* message)
{
    // A dialog inside another one is navigated by the top-level dialog.
    if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST || (GetStyle() & WS_CHILD))
        return false;
    return ::IsDialogMessageA(m_hWnd, message);
}

bool CDialog::OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo)
{
    if (code == CN_COMMAND && !extra) {
        if (id == IDOK) {
            OnOK();
            return true;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return true;
        }
    }
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

bool CDialog::OnInitDialog()
{
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialog::UpdateData(bool saving)
{
    const HWND outer = std::exchange(s_lockedOut, m_hWnd);
    DoDataExchange(saving);
    s_lockedOut = outer;
    return true;
}

void CDialog::DoDataExchange(bool) {}

unsigned CDialog::GetDefID() const
{
    const auto answer = static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0));
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
}

bool IsExtendedDialogTemplate(const void* dialogTemplate)
{
    ExtendedHead head;
    std::memcpy(&head, dialogTemplate, sizeof head.version + sizeof head.signature);
    return head.version == 1 && head.signature == 0xFFFF;
}

DWORD DialogTemplateStyle(const void* dialogTemplate)
{
    DWORD style;
    const auto* bytes = static_cast<const char*>(dialogTemplate);
    std::memcpy(&style, bytes + (IsExtendedDialogTemplate(dialogTemplate) ? offsetof(ExtendedHead, style) : 0),
                sizeof style);
    return style;
}

void SetDialogTemplateStyle(void* dialogTemplate, DWORD style)
{
    auto* bytes = static_cast<char*>(dialogTemplate);
    std::memcpy(bytes + (IsExtendedDialogTemplate(dialogTemplate) ? offsetof(ExtendedHead, style) : 0), &style,
                sizeof style);
}

const void* FindDialogTemplate(const char* name)
{
    const HINSTANCE module = GetResourceModule();
    const HRSRC resource = ::FindResourceA(module, name, RT_DIALOG);
    const HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    return loaded ? ::LockResource(loaded) : nullptr;
}
