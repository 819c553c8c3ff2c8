#include "gui/framework/window.h"

#include "config/common/root_accessors.h"
#include "gui/framework/command.h"
#include "gui/framework/gui_dialog.h"
#include "platform/windowing/application.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The registry from platform window to window instance, and the number of instances that keep it.
KVMapLPVoidLPVoid* g_registry = nullptr;
int g_windowCount = 0;

void WriteLong(unsigned char* bytes, long value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

long ReadLong(const unsigned char* bytes)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t{bytes[i]} << (8 * i);
    return static_cast<std::int32_t>(bits);
}

} // namespace

KVGUIObject::KVGUIObject(KVCommandTarget* parent, int helpContext)
    : KVFirst(KVTrue), KVCommandTarget(parent), m_helpContext(helpContext)
{
}

KVGUIObject::~KVGUIObject()
{
    if (GetCurrentCommandTarget() == this)
        SetCurrentCommandTarget(GetParent());
}

int KVGUIObject::SavePlacement(KVRegisterySection&)
{
    return 1;
}

int KVGUIObject::RestorePlacement(KVRegisterySection&)
{
    return 1;
}

int KVGUIObject::Execute(KVCommand* command)
{
    return KVCommandTarget::Execute(command);
}

int KVGUIObject::GetStatus(KVCommandStatus* status)
{
    if (status && status->GetCommandId() == kHelpCommand && m_helpContext != 0) {
        status->SetEnabled(1);
        return 1;
    }
    return KVCommandTarget::GetStatus(status);
}

int KVGUIObject::Notify(KVControlNotification* notification)
{
    return KVCommandTarget::Notify(notification);
}

void KVGUIObject::SetPreferenceSection(const KVString& name)
{
    m_preferences = KVPrfUser_GetRootSection().CreateSubSection(name);
}

KVWindow::KVWindow(KVCommandTarget* parent) : KVGUIObject(parent, 0)
{
    if (g_windowCount++ == 0 && !g_registry)
        g_registry = new KVMapLPVoidLPVoid;
}

KVWindow::~KVWindow()
{
    if (GetCurrentCommandTarget() == this)
        SetCurrentCommandTarget(GetParent());
    KVPosition position = m_controls.GetStartPosition();
    while (position) {
        unsigned short item;
        KVFirst* control;
        m_controls.GetNextAssoc(position, item, control);
        delete control;
    }
    m_controls.RemoveAll();
    if (g_registry && m_wnd) {
        void* registered = nullptr;
        if (g_registry->Lookup(m_wnd, registered) && registered == this)
            g_registry->RemoveKey(m_wnd);
    }
    if (--g_windowCount == 0) {
        delete g_registry;
        g_registry = nullptr;
    }
}

KVWindow* KVWindow::FromCWnd(const CWnd* window)
{
    void* instance = nullptr;
    if (!g_registry || !window || !g_registry->Lookup(const_cast<CWnd*>(window), instance))
        return nullptr;
    return static_cast<KVWindow*>(instance);
}

void KVWindow::RegisterWnd(const CWnd* window, KVWindow* instance)
{
    if (g_registry && window)
        g_registry->SetAt(const_cast<CWnd*>(window), instance);
}

KVFirst* KVWindow::FindControl(unsigned short item) const
{
    KVFirst* control = nullptr;
    if (item == 0 || !m_controls.Lookup(item, control))
        return nullptr;
    return control;
}

int KVWindow::Create(int)
{
    CWnd* const made = MakeWnd();
    if (!made)
        return 0;
    m_wnd = made;
    return 1;
}

void KVWindow::Destroy()
{
    if (m_wnd)
        m_wnd->DestroyWindow();
    ForgetWnd();
}

void KVWindow::ForgetWnd()
{
    if (g_registry && m_wnd) {
        void* registered = nullptr;
        if (g_registry->Lookup(m_wnd, registered) && registered == this)
            g_registry->RemoveKey(m_wnd);
    }
    m_wnd = nullptr;
}

int KVWindow::GetText(KVString& out)
{
    out.Empty();
    if (!m_wnd || !m_wnd->m_hWnd)
        return 0;
    out = m_wnd->GetWindowText().c_str();
    return out.GetLength();
}

void KVWindow::SetText(const KVString& text)
{
    if (m_wnd && m_wnd->m_hWnd)
        m_wnd->SetWindowText(text);
}

void KVWindow::SetCommandTip(unsigned short item, unsigned short command)
{
    // Follows the redirections up to the command that stands for itself; a loop of them ends after a few steps.
    for (int step = 0; step < kCommandRedirectSteps; ++step) {
        KVCommandStatus status(command);
        if (QueryCommandStatus(status) != 1 || !status.GetRedirect())
            break;
        command = status.GetRedirect();
    }
    KVString tip;
    if (const KVCommandDef* definition = GetCommandDef(command); definition && definition->GetTipText(tip) == 1)
        SetTip(item, tip);
}

void KVWindow::Show(int show)
{
    if (!m_wnd || !m_wnd->m_hWnd)
        return;
    if (show == 1) {
        m_wnd->ShowWindow(SW_SHOWNA);
        m_wnd->UpdateWindow();
    } else {
        m_wnd->ShowWindow(SW_HIDE);
    }
}

int KVWindow::IsVisible()
{
    return m_wnd && m_wnd->m_hWnd && m_wnd->IsWindowVisible() ? 1 : 0;
}

KVRect PlacedRectangle(const KVRect& stored, const KVRect& desktop)
{
    KVRect placed = stored;
    if (placed.left < 0)
        placed.Offset(-placed.left, 0);
    if (placed.top < 0)
        placed.Offset(0, -placed.top);
    if (placed.right > desktop.right)
        placed.Offset(desktop.right - placed.right, 0);
    if (placed.bottom > desktop.bottom)
        placed.Offset(0, desktop.bottom - placed.bottom);
    return placed;
}

KVBaseDialog::KVBaseDialog(KVCommandTarget* parent, KVWindow* parentWindow, int modal, int autoDelete)
    : KVWindow(parent), m_parentWindow(parentWindow), m_modal(modal), m_autoDelete(autoDelete)
{
}

int KVBaseDialog::Execute(KVCommand* command)
{
    return m_modal == 1 ? 0 : KVGUIObject::Execute(command);
}

int KVBaseDialog::GetStatus(KVCommandStatus* status)
{
    return m_modal == 1 ? 0 : KVGUIObject::GetStatus(status);
}

int KVBaseDialog::Notify(KVControlNotification* notification)
{
    return m_modal == 1 ? 0 : KVGUIObject::Notify(notification);
}

int KVBaseDialog::SavePlacement(KVRegisterySection& section)
{
    if (!m_wnd || !m_wnd->m_hWnd || section.IsNull())
        return 0;
    const CRect rect = m_wnd->GetWindowRect();
    unsigned char bytes[kPlacementSize];
    WriteLong(bytes, rect.left);
    WriteLong(bytes + 4, rect.top);
    WriteLong(bytes + 8, rect.right);
    WriteLong(bytes + 12, rect.bottom);
    return section.SetBinaryValue(KVString(kPlacementField), bytes, kPlacementSize) == 1 ? 1 : 0;
}

int KVBaseDialog::RestorePlacement(KVRegisterySection& section)
{
    if (!m_wnd || !m_wnd->m_hWnd || section.IsNull())
        return 0;
    // One byte more than a placement, so that a longer value shows itself.
    unsigned char bytes[kPlacementSize + 1];
    unsigned long size = sizeof bytes;
    if (section.GetBinaryValue(KVString(kPlacementField), bytes, size) != 1 || size != kPlacementSize)
        return 0;
    const KVRect stored(ReadLong(bytes), ReadLong(bytes + 4), ReadLong(bytes + 8), ReadLong(bytes + 12));
    RECT desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    const KVRect placed = PlacedRectangle(stored, KVRect(desktop.left, desktop.top, desktop.right, desktop.bottom));
    m_wnd->MoveWindow(static_cast<int>(placed.left), static_cast<int>(placed.top),
                      static_cast<int>(placed.right - placed.left), static_cast<int>(placed.bottom - placed.top));
    return 1;
}

void KVBaseDialog::End(int code)
{
    m_endCode = code;
    m_ended = 1;
}

KVDialog::KVDialog(KVCommandTarget* parent, KVWindow* parentWindow, int modal, int autoDelete)
    : KVBaseDialog(parent, parentWindow, modal, autoDelete)
{
}

KVDialog::~KVDialog()
{
    CGUIDialog* const dialog = GetDialogWnd();
    Destroy();
    ForgetWnd();
    if (m_ownsWnd)
        delete dialog;
}

CGUIDialog* KVDialog::GetDialogWnd() const
{
    return static_cast<CGUIDialog*>(m_wnd);
}

int KVDialog::Create(int unused)
{
    if (m_wnd)
        return 1;
    if (!KVWindow::Create(unused))
        return 0;
    // Whatever MakeWnd made belongs to this dialog.
    m_ownsWnd = true;
    RegisterWnd(m_wnd, this);
    return 1;
}

CWnd* KVDialog::MakeWnd()
{
    return new (std::nothrow) CGUIDialog;
}

void KVDialog::Destroy()
{
    if (CGUIDialog* const dialog = GetDialogWnd())
        dialog->End();
}

void KVDialog::SetTip(unsigned short item, const KVString& text)
{
    if (CGUIDialog* const dialog = GetDialogWnd(); dialog && dialog->m_hWnd)
        dialog->SetTip(item, text);
}

short KVDialog::Run()
{
    if (!Create(0))
        return -1;
    CGUIDialog* const dialog = GetDialogWnd();
    const char* name = dialog->TakeTemplateName();
    if (!name)
        name = MAKEINTRESOURCEA(static_cast<unsigned short>(m_template));
    const void* const dialogTemplate = FindDialogTemplate(name);
    if (!dialogTemplate)
        return -1;
    CWnd* const parent = GetParentWindow() ? GetParentWindow()->GetWnd() : nullptr;
    if (IsModal() == 1) {
        dialog->SetFlag(kDialogModeless, false);
        dialog->SetFlag(kDialogEndRequested, false);
        dialog->InitModalIndirect(dialogTemplate, parent);
        const INT_PTR result = dialog->DoModal();
        if (result == -1 && !IsEnding())
            return -1;
        return static_cast<short>(GetEndCode());
    }
    // Modeless from the start, so that an initialisation that fails destroys the window rather than ending a loop.
    dialog->SetFlag(kDialogEndRequested, false);
    dialog->SetFlag(kDialogModeless, true);
    if (!dialog->CreateIndirect(dialogTemplate, parent)) {
        dialog->SetFlag(kDialogModeless, false);
        return -1;
    }
    return 0;
}

void KVDialog::SetDefaultId(unsigned short item)
{
    if (CGUIDialog* const dialog = GetDialogWnd(); dialog && dialog->m_hWnd)
        dialog->SetDefID(item);
}

void KVDialog::SetEscapeId(unsigned short item)
{
    if (CGUIDialog* const dialog = GetDialogWnd())
        dialog->SetEscapeId(item);
}

void KVDialog::BringToTop()
{
    if (CGUIDialog* const dialog = GetDialogWnd(); dialog && dialog->m_hWnd)
        dialog->BringWindowToTop();
}

void KVDialog::SetIcon(unsigned short icon)
{
    CGUIDialog* const dialog = GetDialogWnd();
    if (!dialog)
        return;
    dialog->SetIconId(icon);
    if (dialog->m_hWnd)
        dialog->CWnd::SetIcon(::LoadIconA(GetResourceModule(), MAKEINTRESOURCEA(icon)), true);
}
