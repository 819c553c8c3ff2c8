/*
 * Offers each message to a series of receivers and stops at the first that takes it. A child's own
 * reflection handler comes first, then the translated control notification, then the platform's
 * OnCmdMsg. Menu and toolbar commands skip the first two and go to ExecuteCommand before OnCmdMsg.
 * The colour step runs apart from this chain and changes nothing but the text colour of the device
 * context it is given.
 */
#include "gui/framework/dialog_routing.h"

#include "gui/controls/control.h"
#include "gui/framework/command_target.h"
#include "gui/framework/control_attachment.h"
#include "gui/framework/rich_text.h"
#include "gui/framework/window.h"
#include "platform/windowing/window.h"

#include <cstring>

namespace {

// Commands above this id are the platform's own.
constexpr unsigned kLastEngineCommand = 0xDFFF;

// When the class name cannot be read the answer is false, so the sender is treated as an ordinary
// control.
bool IsToolbar(HWND control)
{
    char className[32] = "";
    return ::GetClassNameA(control, className, sizeof className) && std::strcmp(className, "ToolbarWindow32") == 0;
}

} // namespace

int RouteDialogCommand(CWnd* dialog, WPARAM wParam, HWND control)
{
    if (!dialog)
        return 0;
    const unsigned id = LOWORD(wParam);
    int code = HIWORD(wParam);
    int handled = 0;
    if (!control || IsToolbar(control)) {
        // Item 0 and the platform's own commands are left to the platform's routing.
        if (id != 0 && id <= kLastEngineCommand)
            handled = ExecuteCommand(static_cast<unsigned short>(id), 0);
        // An accelerator arrives with 1 in the high word and a menu with 0; clearing it lets
        // OnCmdMsg see both as the same plain command.
        code = 0;
    } else if (id != 0) {
        // A locked-out dialog swallows the message: answering 1 keeps it from the child, the
        // controls and OnCmdMsg alike.
        if (dialog->m_hWnd == CWnd::LockedOutWindow())
            return 1;
        LRESULT result = 0;
        if (CWnd::ReflectToChild(control, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(control), &result))
            return 1;
        handled =
            TranslateControlNotification(KVWindow::FromCWnd(dialog), static_cast<unsigned short>(id), code, nullptr);
    }
    if (!handled)
        handled = dialog->OnCmdMsg(id, code, nullptr, nullptr) ? 1 : 0;
    return handled;
}

int RouteDialogNotify(CWnd* dialog, NMHDR* header, LRESULT* result)
{
    if (!dialog || !header || !header->hwndFrom)
        return 0;
    if (dialog->m_hWnd == CWnd::LockedOutWindow())
        return 1;
    if (CWnd::ReflectToChild(header->hwndFrom, WM_NOTIFY, static_cast<WPARAM>(header->idFrom),
                             reinterpret_cast<LPARAM>(header), result))
        return 1;
    // The item is the one that sent it, whatever id its header carries.
    const auto item = static_cast<unsigned short>(::GetDlgCtrlID(header->hwndFrom));
    // The extra carries the caller's result pointer, so a handler's answer can reach the sender of
    // the WM_NOTIFY.
    NotifyExtra extra{result, header};
    if (TranslateControlNotification(KVWindow::FromCWnd(dialog), item, static_cast<int>(header->code), &extra))
        return 1;
    return dialog->OnCmdMsg(item, static_cast<int>(WM_NOTIFY), header, result) ? 1 : 0;
}

void ApplyControlColor(CWnd* dialog, CDC* dc, CWnd* control, int ctlType)
{
    if (!dc || !control)
        return;
    // A formatted text asking for its static colour gets the colour of its own kind, and only the coloured kind has
    // one.
    if (ctlType == CTLCOLOR_STATIC)
        if (const auto* rich = dynamic_cast<const CGUIRichText*>(CWnd::FromHandlePermanent(control->m_hWnd))) {
            if (rich->GetKind() == kRichColoured)
                dc->SetTextColor(rich->GetColour());
            return;
        }
    KVWindow* const window = KVWindow::FromCWnd(dialog);
    if (!window)
        return;
    // The lookup can yield other kinds of object, so the kind is checked before the cast below.
    KVFirst* const found = window->FindControl(static_cast<unsigned short>(control->GetDlgCtrlID()));
    if (!found || !found->IsKindOf(&KVControl::classKVControl))
        return;
    COLORREF colour = 0;
    if (static_cast<KVControl*>(found)->GetColor(colour))
        dc->SetTextColor(colour);
}
