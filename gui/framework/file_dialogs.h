// The engine's two choosers: a file to save (or open) from a list of file types, and a folder. Both answer
// instances of the file-system manager, which the caller gives back to it; a cancelled dialog answers none.
#pragma once

#include "foundation/core/text/string.h"
#include "platform/windowing/controls.h"
#include "platform/windowing/file_dialog.h"

#include <string>
#include <vector>

class KVDirectory;
class KVFileDescriptor;

// The lines of a file dialog's type list: the filter text ("description|patterns|" per line and one more "|"),
// each line's default folder and each line's extensions joined by "|". The result flag is the extra check box's
// state after the last dialog.
class CGUIFileFilterList {
public:
    // One line for one type, or for several; the description is the first type's own when none is given.
    int AddFileType(int type, const KVString* description, const KVFileDescriptor* folder);
    int AddFilter(const std::vector<int>& types, const KVString* description, const KVFileDescriptor* folder);

    const std::string& GetFilter() const { return m_filter; }
    const std::vector<std::string>& GetFolders() const { return m_folders; }
    const std::vector<std::string>& GetExtensions() const { return m_extensions; }
    int GetResult() const { return m_result; }
    void SetResult(int result) { m_result = result; }

private:
    std::string m_filter;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_extensions;
    int m_result = 0;
};

class CGUIFileFilters : public CGUIFileFilterList {
public:
    static KVFileDescriptor* ChooseFile(CGUIFileFilters& filters, const KVString& defaultName,
                                        const KVDirectory* initialFolder, const KVString* title, int defaultType,
                                        const KVString* okText, int parentFromActive, int showCheckBox,
                                        int initialCheck);
    static KVFileDescriptor* ChooseOpenFile(CGUIFileFilterList& filters, const KVDirectory* initialFolder,
                                            const KVString* title, const KVString* okText, int mustExist);
};

class CGUIOpenFileFilters : public CGUIFileFilterList {};

// The message that describes a type when the caller gives no description; 0 for a type without one.
int FileTypeDescriptionMessage(int type);
// One line's pieces: the description on newer systems (platform code above 3) or the patterns on older ones, and
// the patterns: "*.*" for a type without extension, else "*." and the extension, joined by ";".
std::string FilterPatterns(const std::vector<std::string>& extensions);

// What the check of a chosen name decided, before any question is asked.
struct KVChosenName {
    enum Verdict : int { Accepted = 0, BareDrive, UniverseNameTooLong, ExtensionNotAllowed };
    Verdict verdict = Accepted;
    std::string path;      // the path to take, with the line's extension appended where one was missing
    std::string shownPath; // the path named in a refusal
    std::string extension; // lowered, as it stands now
};

// The rule of the file dialog's name check: the path that the dialog holds, the name typed, the dialog's idea of
// the extension, the lines' extensions, the selected line (-1 for none) and whether unknown extensions are refused
// outright (Win32s) or taken as part of the name.
KVChosenName CheckChosenName(const std::string& path, const std::string& typedName, const std::string& extension,
                             const std::vector<std::string>& lineExtensions, int selectedLine, bool win32s);

class CGUIFileDialog : public CFileDialog {
public:
    CGUIFileDialog(bool open, const std::string& fileName, const CGUIFileFilterList& filters, CWnd* parent);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIFileDialog;

    bool OnInitDialog() override;
    void OnInitDone() override;
    bool OnFileNameOK() override;
    void OnTypeChange() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    CButton m_checkBox;
    int m_showCheckBox = 0;
    int m_checkState = 0;
    int m_mustExist = 0;
    std::string m_defaultExt;
    std::string m_okText;

private:
    HWND Frame() const;
    int SelectedLine() const;
    void EnableCheckBox();
    bool Initialise();

    const std::vector<std::string>& m_folders;
    const std::vector<std::string>& m_extensions;
    bool m_initialised = false;
};

// The older systems' folder chooser: a file dialog of its own template that only picks a folder.
class CGUIDirectoryDialog : public CFileDialog {
public:
    CGUIDirectoryDialog(const KVString& title, const char* initialFolder, CWnd* owner);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIDirectoryDialog;

    bool OnInitDialog() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::string m_title;

private:
    std::string m_initialFolder;
};

KVDirectory* ChooseDirectory(const KVDirectory* initialFolder, const KVString& title);
