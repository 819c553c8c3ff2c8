// The system's dialog for choosing a file to open or save. The instance drives the dialog while it is up: its
// handlers see the dialog's messages through the dialog's hook, and the name check and the type change reach
// OnFileNameOK and OnTypeChange in both the Explorer and the older layout.
#pragma once

#include "platform/windowing/common_dialog.h"

#include <string>

class CFileDialog : public CCommonDialog {
public:
    // The filter is a list of "description|patterns|" pairs, ending in one more "|".
    CFileDialog(bool open, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCFileDialog;

    // IDOK when a name was chosen, IDCANCEL otherwise.
    INT_PTR DoModal() override;

    // The chosen path and its parts; while the dialog is up, what it shows now.
    std::string GetPathName() const;
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;
    bool IsExplorer() const { return (m_ofn.Flags & OFN_EXPLORER) != 0; }

    // The name in the dialog's buffer is about to be taken; true rejects it and keeps the dialog open.
    virtual bool OnFileNameOK();
    virtual void OnTypeChange();
    virtual void OnInitDone();

    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    OPENFILENAMEA m_ofn{};
    bool m_bOpenFileDialog;

private:
    static UINT_PTR CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The window that answers the Explorer layout's queries: the parent of the hooked dialog.
    HWND QueryWindow() const;

    std::string m_filter, m_defaultExtension, m_file;
    bool m_checkingName = false;
};
