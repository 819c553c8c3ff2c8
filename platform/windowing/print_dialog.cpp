#include "platform/windowing/print_dialog.h"

const CRuntimeClass CPrintDialog::classCPrintDialog =
    windowing::DescribedClass<CPrintDialog>("CPrintDialog", &CCommonDialog::classCCommonDialog);

CPrintDialog::CPrintDialog(bool printSetupOnly, DWORD flags, CWnd* parent) : CCommonDialog(parent)
{
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP | PD_ENABLESETUPHOOK : PD_ENABLEPRINTHOOK);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = m_pd.nToPage = 1;
    m_pd.nCopies = 1;
    m_pd.lpfnPrintHook = &CPrintDialog::HookProc;
    m_pd.lpfnSetupHook = &CPrintDialog::HookProc;
    m_pd.lCustData = reinterpret_cast<LPARAM>(this);
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDevMode)
        ::GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames)
        ::GlobalFree(m_pd.hDevNames);
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
}

const CRuntimeClass* CPrintDialog::GetRuntimeClass() const
{
    return &classCPrintDialog;
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = Owner();
    return RunModal([this] { return ::PrintDlgA(&m_pd); }) ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CPrintDialog::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CPrintDialog* instance = nullptr;
    if (message == WM_INITDIALOG)
        instance = reinterpret_cast<CPrintDialog*>(reinterpret_cast<PRINTDLGA*>(lParam)->lCustData);
    return Hook(instance, window, message, wParam, lParam);
}
