#include "platform/windowing/file_dialog.h"

#include "platform/windowing/application.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kPathBuffer = MAX_PATH;

bool HasExplorer()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    return ::GetVersionExA(&version) && version.dwMajorVersion >= 4;
}

} // namespace

const CRuntimeClass CFileDialog::classCFileDialog =
    windowing::DescribedClass<CFileDialog>("CFileDialog", &CDialog::classCDialog);

CFileDialog::CFileDialog(bool open, const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent)
    : m_bOpenFileDialog(open), m_file(kPathBuffer, '\0')
{
    m_pParentWnd = parent;
    if (fileName)
        m_file.replace(0, std::min(std::strlen(fileName), kPathBuffer - 1), fileName);
    if (defaultExtension)
        m_defaultExtension = defaultExtension;
    if (filter) {
        m_filter = filter;
        std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = flags | OFN_ENABLEHOOK | (HasExplorer() ? OFN_EXPLORER : 0);
    m_ofn.hInstance = GetResourceModule();
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(kPathBuffer);
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    m_ofn.lpfnHook = &CFileDialog::HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
}

const CRuntimeClass* CFileDialog::GetRuntimeClass() const
{
    return &classCFileDialog;
}

INT_PTR CFileDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner)
        if (CWnd* main = MainWindow())
            owner = main->m_hWnd;
    m_ofn.hwndOwner = owner;
    CWinApp* const app = AppObject();
    if (app)
        app->EnableModeless(false);
    const bool chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (app)
        app->EnableModeless(true);
    Detach();
    return chosen ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* const dialog = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
        if (!FromHandlePermanent(window))
            dialog->Attach(window);
    }
    auto* const dialog = dynamic_cast<CFileDialog*>(FromHandlePermanent(window));
    if (!dialog)
        return 0;
    // The older layout asks its hook about the name by a registered message.
    static const UINT fileOk = ::RegisterWindowMessageA(FILEOKSTRINGA);
    if (message == fileOk && !dialog->IsExplorer())
        return dialog->OnFileNameOK();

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

LRESULT CFileDialog::DefWindowProc(UINT, WPARAM, LPARAM)
{
    // The dialog's own procedure handles the message once the hook answers 0.
    m_defaulted = true;
    return 0;
}

bool CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
    case CDN_FILEOK: {
        // The name being checked is in the buffer already; the dialog's own answer would join it to the folder
        // shown even when it is a full path.
        const bool outer = std::exchange(m_checkingName, true);
        *result = OnFileNameOK();
        m_checkingName = outer;
        return true;
    }
    case CDN_TYPECHANGE:
        OnTypeChange();
        return true;
    case CDN_INITDONE:
        OnInitDone();
        return true;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
}

bool CFileDialog::OnCmdMsg(unsigned id, int code, void* extra, void* handlerInfo)
{
    // OK and Cancel belong to the dialog's own procedure.
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

bool CFileDialog::OnFileNameOK()
{
    return false;
}

void CFileDialog::OnTypeChange() {}

void CFileDialog::OnInitDone() {}

HWND CFileDialog::QueryWindow() const
{
    return m_hWnd && IsExplorer() && !m_checkingName ? ::GetParent(m_hWnd) : nullptr;
}

std::string CFileDialog::GetPathName() const
{
    if (const HWND explorer = QueryWindow()) {
        std::string path(kPathBuffer, '\0');
        const auto length =
            ::SendMessageA(explorer, CDM_GETFILEPATH, static_cast<WPARAM>(path.size()), LPARAM(path.data()));
        if (length > 0) {
            path.resize(std::strlen(path.c_str()));
            return path;
        }
    }
    return m_ofn.lpstrFile;
}

std::string CFileDialog::GetFileName() const
{
    const std::string path = GetPathName();
    return path.substr(path.find_last_of("\\/:") + 1);
}

std::string CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
    return name.substr(0, name.find_last_of('.'));
}
