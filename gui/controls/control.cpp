#include "gui/controls/control.h"

#include "foundation/core/containers/map.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"
#include "gui/controls/control_kinds.h"
#include "gui/framework/window.h"
#include "gui/framework/window_services.h"
#include "platform/windowing/window.h"

#include <vector>

KV_IMPLEMENT_CLASS(KVControlNotification, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVMCListBoxNeedTextNotification, KVControlNotification, nullptr)
KV_IMPLEMENT_CLASS(KVRootControl, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVControl, KVRootControl, nullptr)

namespace {

// The kind to window class map lives while any control does.
struct ControlKinds {
    KVMapLPVoidLPVoid map;
    std::uint16_t live = 0;
};

constinit KVProcessSlot<ControlKinds> g_kinds;

const CRuntimeClass* WindowClassOf(const KVRuntimeClass* kind)
{
    const ControlKinds* kinds = g_kinds.Get();
    void* windowClass = nullptr;
    if (!kinds || !kinds->map.Lookup(const_cast<KVRuntimeClass*>(kind), windowClass))
        return nullptr;
    return static_cast<const CRuntimeClass*>(windowClass);
}

} // namespace

void ReportKeyToParent(CWnd* control, unsigned virtualKey)
{
    KVKeyNotify notify{};
    if (!TranslateKeyCode(virtualKey, notify.keyCode))
        return;
    notify.header.hwndFrom = control->m_hWnd;
    notify.header.idFrom = static_cast<UINT_PTR>(control->GetDlgCtrlID());
    notify.header.code = static_cast<UINT>(kNotifyKey);
    ::SendMessageA(::GetParent(control->m_hWnd), WM_NOTIFY, notify.header.idFrom, LPARAM(&notify));
}

KVControlNotification::KVControlNotification(unsigned short controlId, KVControl* source, std::int32_t code,
                                             std::int32_t value)
    : KVFirst(KVTrue), m_controlId(controlId), m_source(source), m_code(code), m_value(value)
{
}

KVMCListBoxNeedTextNotification::KVMCListBoxNeedTextNotification(unsigned short controlId, std::int32_t column,
                                                                 std::int32_t row)
    : KVControlNotification(controlId, nullptr, kColumnsTextNeeded, 0), m_row(row), m_column(column)
{
}

KVRootControl::KVRootControl() : KVFirst(KVTrue) {}

void KVRootControl::SetTextId(int messageNumber)
{
    SetText(LoadResourceString(messageNumber));
}

KVControl::KVControl()
{
    ControlKinds* kinds = g_kinds.Get();
    if (!kinds) {
        kinds = new ControlKinds;
        for (const auto& [kind, windowClass] : ControlKindTable())
            kinds->map.SetAt(const_cast<KVRuntimeClass*>(kind), const_cast<CRuntimeClass*>(windowClass));
        g_kinds.Set(kinds);
    }
    ++kinds->live;
}

KVControl::~KVControl()
{
    ReleaseWindow();
    if (ControlKinds* kinds = g_kinds.Get(); kinds && --kinds->live == 0) {
        delete kinds;
        g_kinds.Set(nullptr);
    }
}

int KVControl::Attach(KVControl* control, HWND item)
{
    if (!control || !item)
        return 0;
    const CRuntimeClass* windowClass = WindowClassOf(control->GetRuntimeClass());
    if (!windowClass)
        return 0;
    CWnd* window = CWnd::FromHandlePermanent(item);
    if (window) {
        // An instance of another class would be driven as if it were the kind's own.
        if (!window->IsKindOf(windowClass))
            return 0;
        control->m_ownsWindow = 0;
    } else {
        CObject* made = windowClass->CreateObject();
        window = dynamic_cast<CWnd*>(made);
        if (!window || !window->SubclassWindow(item)) {
            delete made;
            return 0;
        }
        control->m_ownsWindow = 1;
    }
    control->m_window = window;
    control->OnAttach();
    return 1;
}

void KVControl::BindWindow(CWnd* window, int owns)
{
    m_window = window;
    m_ownsWindow = window && owns ? 1 : 0;
}

void KVControl::ReleaseWindow()
{
    if (m_ownsWindow && m_window) {
        if (m_window->m_hWnd)
            m_window->UnsubclassWindow();
        delete m_window;
    }
    m_window = nullptr;
    m_ownsWindow = 0;
}

HWND KVControl::GetItem() const
{
    return m_window ? m_window->m_hWnd : nullptr;
}

unsigned short KVControl::GetItemId() const
{
    return static_cast<unsigned short>(::GetDlgCtrlID(GetItem()));
}

int KVControl::NotifySelf(std::int32_t code, std::int32_t value)
{
    KVControlNotification notification(GetItemId(), this, code, value);
    return Notify(&notification);
}

void KVControl::SetText(const KVString& text)
{
    ::SetWindowTextA(GetItem(), static_cast<const char*>(text));
}

void KVControl::Show(int show)
{
    ::ShowWindow(GetItem(), show ? SW_SHOW : SW_HIDE);
}

void KVControl::Enable(int enable)
{
    const HWND item = GetItem();
    if (!item)
        return;
    if (!enable && ::GetFocus() == item)
        ::SetFocus(::GetParent(item));
    ::EnableWindow(item, enable != 0);
}

KVBool KVControl::GetText(KVString& text)
{
    const HWND item = GetItem();
    const int length = ::GetWindowTextLengthA(item);
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        const int copied = ::GetWindowTextA(item, buffer.data(), length + 1);
        if (copied > 0) {
            text = KVString(buffer.data());
            return KVTrue;
        }
    }
    text = KVString();
    return KVFalse;
}

void KVControl::SetFocus()
{
    // Without an item the focus stays where it is.
    if (const HWND item = GetItem())
        ::SetFocus(item);
}

void KVControl::Repaint()
{
    // A null window would stand for every window of the desktop.
    const HWND item = GetItem();
    if (!item)
        return;
    ::InvalidateRect(item, nullptr, true);
    ::UpdateWindow(item);
}

void KVControl::SetDefaultColor()
{
    m_colour = -1;
    Repaint();
}

void KVControl::SetColor(KVColor colour)
{
    m_colour = static_cast<std::int32_t>(colour.GetPlatformColor());
    Repaint();
}

int KVControl::GetColor(COLORREF& colour) const
{
    if (m_colour == -1)
        return 0;
    colour = static_cast<COLORREF>(m_colour);
    return 1;
}

bool GetItemControlColor(HWND item, COLORREF& colour)
{
    if (!item)
        return false;
    const KVWindow* const owner = KVWindow::FromCWnd(CWnd::FromHandlePermanent(::GetParent(item)));
    KVFirst* const found = owner ? owner->FindControl(static_cast<unsigned short>(::GetDlgCtrlID(item))) : nullptr;
    return found && found->IsKindOf(&KVControl::classKVControl) && static_cast<KVControl*>(found)->GetColor(colour);
}

int GetLiveControlCount()
{
    const ControlKinds* kinds = g_kinds.Get();
    return kinds ? kinds->live : 0;
}

bool HasControlKindMap()
{
    return g_kinds.Get() != nullptr;
}
