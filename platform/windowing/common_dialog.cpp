#include "platform/windowing/common_dialog.h"

#include "platform/windowing/application.h"

#include <utility>

const CRuntimeClass CCommonDialog::classCCommonDialog =
    windowing::DescribedClass<CCommonDialog>("CCommonDialog", &CDialog::classCDialog);

const CRuntimeClass* CCommonDialog::GetRuntimeClass() const
{
    return &classCCommonDialog;
}

UINT_PTR CCommonDialog::Hook(CCommonDialog* instance, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG && instance && !FromHandlePermanent(window))
        instance->Attach(window);
    auto* const dialog = dynamic_cast<CCommonDialog*>(FromHandlePermanent(window));
    if (!dialog)
        return 0;
    const CurrentMessage outer = std::exchange(s_current, {window, message, wParam, lParam});
    dialog->m_defaulted = false;
    const LRESULT result = dialog->WindowProc(message, wParam, lParam);
    s_current = outer;
    if (std::exchange(dialog->m_defaulted, false))
        return 0;
    if (message == WM_INITDIALOG)
        return static_cast<UINT_PTR>(result);
    ::SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return 1;
}

LRESULT CCommonDialog::DefWindowProc(UINT, WPARAM, LPARAM)
{
    // The system's procedure handles the message once the hook answers 0.
    m_defaulted = true;
    return 0;
}

bool CCommonDialog::OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo)
{
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

HWND CCommonDialog::Owner() const
{
    return ModalOwnerOf(m_pParentWnd);
}
