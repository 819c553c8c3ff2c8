#include "platform/windowing/color_dialog.h"

#include <algorithm>
#include <iterator>

const CRuntimeClass CColorDialog::classCColorDialog =
    windowing::DescribedClass<CColorDialog>("CColorDialog", &CCommonDialog::classCCommonDialog);

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent)
{
    std::fill(std::begin(m_custom), std::end(m_custom), RGB(255, 255, 255));
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = m_custom;
    m_cc.Flags = flags | CC_ENABLEHOOK | (initial ? CC_RGBINIT : 0);
    m_cc.lpfnHook = &CColorDialog::HookProc;
    m_cc.lCustData = reinterpret_cast<LPARAM>(this);
}

const CRuntimeClass* CColorDialog::GetRuntimeClass() const
{
    return &classCColorDialog;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = Owner();
    return RunModal([this] { return ::ChooseColorA(&m_cc); }) ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CColorDialog::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CColorDialog* instance = nullptr;
    if (message == WM_INITDIALOG)
        instance = reinterpret_cast<CColorDialog*>(reinterpret_cast<CHOOSECOLORA*>(lParam)->lCustData);
    return Hook(instance, window, message, wParam, lParam);
}
