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
    windowing::DescribedClass<CFileDialog>("CFileDialog", &CCommonDialog::classCCommonDialog);

CFileDialog::CFileDialog(bool open, const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(open), m_file(kPathBuffer, '\0')
{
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
    m_ofn.hwndOwner = Owner();
    const bool chosen =
        RunModal([this] { return m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn); });
    return chosen ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CFileDialog* instance = nullptr;
    if (message == WM_INITDIALOG)
        instance = reinterpret_cast<CFileDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
    // The older layout asks its hook about the name by a registered message.
    static const UINT fileOk = ::RegisterWindowMessageA(FILEOKSTRINGA);
    if (message == fileOk)
        if (auto* const dialog = dynamic_cast<CFileDialog*>(FromHandlePermanent(window));
            dialog && !dialog->IsExplorer())
            return dialog->OnFileNameOK();
    return Hook(instance, window, message, wParam, lParam);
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
        return CCommonDialog::OnNotify(wParam, lParam, result);
    }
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
