/*
 * Connects the platform's dialog and form view to the engine's window instances, which are looked
 * up from the platform window or, for a form, held directly. Commands and notifications go through
 * the shared routing, and a dialog then checks whether the handler destroyed it or asked it to
 * end. Ending is therefore often carried out after the handler has returned, not inside it.
 * Start-up lets the instance initialise and then restores its saved placement; destruction tells
 * the instance and saves the placement again. Any of these callbacks may find no instance, so each
 * tests for one first.
 */
#include "gui/framework/gui_dialog.h"

#include "gui/framework/command_target.h"
#include "gui/framework/dialog_routing.h"
#include "gui/framework/window.h"
#include "gui/framework/window_services.h"
#include "platform/windowing/application.h"

#include <utility>

const CRuntimeClass CGUIDialog::classCGUIDialog =
    windowing::CreatableClass<CGUIDialog>("CGUIDialog", &CDialog::classCDialog);
const CRuntimeClass CGUIFormView::classCGUIFormView =
    windowing::DescribedClass<CGUIFormView>("CGUIFormView", &CFormView::classCFormView);

namespace {

// Gives null both for a window without an instance and for an instance that is not a dialog, such
// as a plain window.
KVBaseDialog* DialogInstance(const CWnd* window)
{
    return dynamic_cast<KVBaseDialog*>(KVWindow::FromCWnd(window));
}

bool IsWaitCursorShown()
{
    return ::GetCursor() == ::LoadCursorA(nullptr, IDC_WAIT);
}

// Context help with the instance's help context, or the help finder without one.
bool ShowContextHelp(CWnd& window)
{
    const KVWindow* const instance = KVWindow::FromCWnd(&window);
    if (!instance)
        return false;
    if (instance->GetHelpContext())
        window.WinHelp(static_cast<DWORD_PTR>(instance->GetHelpContext()), HELP_CONTEXT);
    else
        window.WinHelp(0, kHelpFinder);
    return true;
}

} // namespace

CGUIDialog::CGUIDialog() = default;

CGUIDialog::CGUIDialog(unsigned templateId, CWnd* parent, bool owned)
    : CDialog(templateId, parent), m_flags(owned ? std::uint32_t{kDialogOwned} : 0u)
{
}

CGUIDialog::CGUIDialog(const char* templateName, CWnd* parent, bool owned)
    : CDialog(templateName, parent), m_flags(owned ? std::uint32_t{kDialogOwned} : 0u)
{
}

CGUIDialog::~CGUIDialog() = default;

const CRuntimeClass* CGUIDialog::GetRuntimeClass() const
{
    return &classCGUIDialog;
}

// Hands the template name out once and clears the member, so the pointer has a single holder;
// later calls answer null, even if the first one did too.
const char* CGUIDialog::TakeTemplateName()
{
    if (m_templateTaken)
        return nullptr;
    m_templateTaken = true;
    return std::exchange(m_lpszTemplateName, nullptr);
}

// Takes effect once; repeated calls return at the first test. Before the window exists it just
// records the request in the flags.
void CGUIDialog::End()
{
    if (m_flags & kDialogEndRequested)
        return;
    m_flags |= kDialogEndRequested;
    if (!m_hWnd)
        return;
    // DestroyWindow can run through PostNcDestroy and delete the instance, so nothing is touched
    // after it.
    if (m_flags & kDialogModeless) {
        DestroyWindow();
        return;
    }
    const KVBaseDialog* const instance = DialogInstance(this);
    EndDialog(instance ? instance->GetEndCode() : 0);
}

// The tool tip control is created with the first tip. If creation fails the pointer is reset, so
// that the next call tries again; an item that the dialog lacks is passed over.
void CGUIDialog::SetTip(unsigned short item, const char* text)
{
    if (!m_toolTip) {
        m_toolTip = std::make_unique<CToolTipCtrl>();
        if (!m_toolTip->Create(this)) {
            m_toolTip.reset();
            return;
        }
        m_toolTip->Activate(true);
    }
    if (CWnd* const tool = GetDlgItem(item))
        m_toolTip->AddTool(tool, text);
}

LRESULT CGUIDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitialise(reinterpret_cast<HWND>(wParam));
    case kCommandHelpMessage:
        // Without an instance the message goes on to the base class.
        if (ShowContextHelp(*this))
            return 1;
        break;
    case WM_ICONERASEBKGND:
        if (IsIconic()) {
            DefWindowProc(WM_ICONERASEBKGND, wParam, lParam);
            return 1;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(DragIcon());
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

LRESULT CGUIDialog::OnInitialise(HWND proposedFocus)
{
    KVBaseDialog* const instance = DialogInstance(this);
    CDialog::OnInitDialog();
    if (instance) {
        // The instance may refuse to start or ask to end while it initialises. Destroy may take
        // the dialog with it, so the function returns at once, without restoring a placement or
        // touching the children.
        if (!instance->OnInitDialog() || instance->IsEnding()) {
            instance->Destroy();
            return 0;
        }
        if (instance->HasPreferenceSection())
            instance->RestorePlacement(instance->GetPreferenceSection());
    }
    // Comes after the instance's own initialisation, so that controls created there already exist.
    Subclass3DChildren(this);
    // A dialog that moved the focus to one of its items keeps it; otherwise the system gives it to the first item.
    const HWND focus = ::GetFocus();
    return focus && focus != proposedFocus && ::IsChild(m_hWnd, focus) ? 0 : 1;
}

// With m_escapeId at 0 the cancel command is routed unchanged. Otherwise both the id and the
// control are replaced before routing, so handlers see an ordinary button click.
bool CGUIDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    // Escape stands for a click of the escape item, coming from that item.
    if (LOWORD(wParam) == IDCANCEL && m_escapeId) {
        control = ::GetDlgItem(m_hWnd, m_escapeId);
        wParam = MAKEWPARAM(m_escapeId, BN_CLICKED);
    }
    // Kept in a local because a handler may destroy this dialog, after which its members can't be
    // read.
    const HWND window = m_hWnd;
    const bool handled = RouteDialogCommand(this, wParam, control) != 0;
    // Looks the saved handle up and compares pointers without reading this object. If the handle
    // no longer leads here the dialog is gone, and the command counts as handled.
    if (FromHandlePermanent(window) != this)
        return true;
    KVBaseDialog* const instance = DialogInstance(this);
    // A handler's request to end is carried out here, once routing has finished with the dialog.
    if (instance && instance->IsEnding()) {
        instance->Destroy();
        return true;
    }
    return handled;
}

// Follows the same order as OnCommand: save the handle, route, make sure that the dialog still
// exists, then carry out a pending end. In that last case the notification's result becomes 1.
bool CGUIDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    const HWND window = m_hWnd;
    const bool handled = RouteDialogNotify(this, reinterpret_cast<NMHDR*>(lParam), result) != 0;
    if (FromHandlePermanent(window) != this)
        return true;
    KVBaseDialog* const instance = DialogInstance(this);
    if (instance && instance->IsEnding()) {
        instance->Destroy();
        *result = 1;
        return true;
    }
    return handled;
}

bool CGUIDialog::OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo)
{
    if (code == CN_UPDATE_COMMAND_UI && UpdateCommandUI(id, code, extra, handlerInfo))
        return true;
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

bool CGUIDialog::PreTranslateMessage(MSG* message)
{
    // The tool tip sees the message before the base class, which may consume it and stop further
    // handling.
    if (m_toolTip)
        m_toolTip->RelayEvent(message);
    return CDialog::PreTranslateMessage(message);
}

// Fetches the data from the controls without calling the base class, so confirming does not close
// the dialog by itself; End does that.
void CGUIDialog::OnOK()
{
    UpdateData(true);
}

// Left empty so that the base class's cancel does not close the dialog; closing is up to the
// instance.
void CGUIDialog::OnCancel() {}

void CGUIDialog::OnSysCommand(unsigned id, LPARAM lParam)
{
    // The system uses the low four bits of the command itself, so they are masked off: 0xF063
    // becomes 0xF060, which is SC_CLOSE.
    if ((id & 0xFFF0) == SC_CLOSE)
        if (KVWindow* const instance = KVWindow::FromCWnd(this); instance && !instance->CanClose())
            return;
    CDialog::OnSysCommand(id, lParam);
}

void CGUIDialog::OnDestroy()
{
    if (KVWindow* const instance = KVWindow::FromCWnd(this)) {
        // The instance hears of the destruction first, and its placement is saved while the window
        // handle is still valid.
        instance->OnDestroy();
        if (instance->HasPreferenceSection())
            instance->SavePlacement(instance->GetPreferenceSection());
    }
    m_toolTip.reset();
    CDialog::OnDestroy();
}

void CGUIDialog::PostNcDestroy()
{
    KVBaseDialog* const instance = DialogInstance(this);
    // A modal instance is left to the code that ran it; a modeless one is deleted here if it asks
    // for that. Nothing may follow the delete.
    if (instance && !instance->IsModal() && instance->IsAutoDelete())
        delete instance;
}

HBRUSH CGUIDialog::OnCtlColor(CDC* dc, CWnd* control, unsigned ctlType)
{
    const HBRUSH brush = CDialog::OnCtlColor(dc, control, ctlType);
    // Runs after the base class has set up the device context, so colours applied here are not
    // overwritten by it; the brush stays the base class's.
    ApplyControlColor(this, dc, control, static_cast<int>(ctlType));
    return brush;
}

bool CGUIDialog::OnSetCursor(CWnd* window, unsigned hitTest, unsigned message)
{
    // The wait cursor stays while it is in use.
    if (IsWaitCursorShown())
        return true;
    return CDialog::OnSetCursor(window, hitTest, message);
}

// Sets the arrow on showing and on hiding alike. OnSetCursor would otherwise keep a wait cursor
// left from before the dialog appeared.
void CGUIDialog::OnShowWindow(bool show, unsigned status)
{
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    CDialog::OnShowWindow(show, status);
}

// Takes the dialog's own icon if it has one, else the main window's class icon, and null when
// there is no main window.
HICON CGUIDialog::DragIcon() const
{
    if (m_iconId)
        return ::LoadIconA(GetResourceModule(), MAKEINTRESOURCEA(m_iconId));
    const CWnd* const main = MainWindow();
    return main ? reinterpret_cast<HICON>(::GetClassLongPtrA(main->m_hWnd, GCLP_HICON)) : nullptr;
}

void CGUIDialog::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const CRect client = GetClientRect();
    // The added 1 rounds an odd gap up: a client width of 35 and an icon of 32 give (35 - 32 + 1)
    // / 2 = 2.
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    if (const HICON icon = DragIcon())
        ::DrawIcon(dc, x, y, icon);
    ::EndPaint(m_hWnd, &paint);
}

CGUIFormView::~CGUIFormView()
{
    // The view owns its form. The member is cleared before the delete, so callbacks during the
    // form's destruction find null.
    delete std::exchange(m_form, nullptr);
}

const CRuntimeClass* CGUIFormView::GetRuntimeClass() const
{
    return &classCGUIFormView;
}

bool CGUIFormView::Create(KVFormWindow* form, DWORD style, const RECT& rect, CWnd* parent, unsigned id, void*)
{
    // The form is stored and registered before the window is created, because messages arrive
    // during creation. The view thus owns the form even when creation fails.
    m_form = form;
    KVWindow::RegisterWnd(this, form);
    return CFormView::Create(style & ~DWORD(WS_HSCROLL | WS_VSCROLL), rect, parent, id);
}

LRESULT CGUIFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kCommandHelpMessage:
        return ShowContextHelp(*this) ? 1 : 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (m_form) {
            // The casts to short keep the sign, as coordinates can be negative: 0xFFFB becomes -5,
            // not 65531.
            const KVPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            const KVKeyState keys(static_cast<unsigned>(wParam));
            if (message == WM_LBUTTONDOWN)
                m_form->OnLButtonDown(point, keys);
            else
                m_form->OnRButtonDown(point, keys);
        }
        // The base class still gets the click after the form has handled it.
        break;
    default:
        break;
    }
    return CFormView::WindowProc(message, wParam, lParam);
}

bool CGUIFormView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return RouteDialogCommand(this, wParam, reinterpret_cast<HWND>(lParam)) != 0;
}

bool CGUIFormView::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    return RouteDialogNotify(this, reinterpret_cast<NMHDR*>(lParam), result) != 0;
}

bool CGUIFormView::OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo)
{
    if (code == CN_UPDATE_COMMAND_UI && UpdateCommandUI(id, code, extra, handlerInfo))
        return true;
    return CFormView::OnCmdMsg(id, code, extra, handlerInfo);
}

void CGUIFormView::OnSysCommand(unsigned id, LPARAM lParam)
{
    if ((id & 0xFFF0) == SC_CLOSE && m_form && !m_form->CanClose())
        return;
    CFormView::OnSysCommand(id, lParam);
}

void CGUIFormView::OnDestroy()
{
    if (m_form) {
        m_form->OnDestroy();
        if (m_form->HasPreferenceSection())
            m_form->SavePlacement(m_form->GetPreferenceSection());
    }
    CFormView::OnDestroy();
}

// The base class goes first; the form then sets itself up before its saved placement is applied,
// so the placement has the last word.
void CGUIFormView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    if (m_form) {
        m_form->OnInitialUpdate();
        if (m_form->HasPreferenceSection())
            m_form->RestorePlacement(m_form->GetPreferenceSection());
    }
    Subclass3DChildren(this);
}

void CGUIFormView::OnActivateView(bool activate, CView* activated, CView* deactivated)
{
    CFormView::OnActivateView(activate, activated, deactivated);
    // Done on activation only; losing activation leaves the form as the target until another one
    // is set.
    if (activate && m_form)
        SetCurrentCommandTarget(m_form);
}
