/*
 * Runs the common dialogs that choose a file to open or save, and the ones that choose a folder. A
 * filter list builds the platform's filter string together with one extension entry and one folder
 * per filter line, so the index selected in the type combo finds all three. While the dialog is
 * up, a change of type rewrites the typed name and may move to that line's folder. On OK,
 * CheckChosenName decides on the name before the dialog may close, and RunFileDialog then turns
 * the accepted path into a descriptor. Folder choice uses a templated older dialog or the shell's
 * browser, depending on the platform id.
 */
#include "gui/framework/file_dialogs.h"

#include "foundation/core/libraries/resource_module.h"
#include "foundation/services/files/file_descriptor.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"
#include "gui/framework/message_box.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <shlobj.h>

namespace {

constexpr std::size_t kNameBuffer = MAX_PATH;
constexpr int kTypeCombo = cmb1;
constexpr int kNameEdit = edt1;
constexpr int kFolderLabel = stc4;
constexpr int kUnnumberedStatic = 0xFFFF;
constexpr unsigned kCheckBoxId = 500;
constexpr int kHelpContextDirectory = 778;

// Pairs a file type with the message that describes it in the filter combo; a type that is not
// listed gets message 0 and so no description of its own.
constexpr struct {
    int type;
    int message;
} kTypeDescriptions[] = {
    {KVFileTypeAny, MSG_FILES_ALL},
    {KVFileTypeUnv, MSG_FILES_UNIVERSES},
    {KVFileTypeCpr, MSG_FILES_CPR},
    {KVFileTypeRet, MSG_FILES_RET},
    {71, MSG_FILES_SCRIPTS},
    {72, MSG_FILES_REPORTS},
    {76, MSG_FILES_ZEP},
    {121, MSG_FILES_TEXTS},
    {170, MSG_FILES_REQUESTS},
    {175, MSG_FILES_PROCEDURES},
    {300, MSG_FILES_XLS},
    {301, MSG_FILES_WK},
    {303, MSG_FILES_DBF},
};

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The result has at least one element, since even an empty string gives one empty part; callers
// rely on this when they take front(). "unv|rep" gives "unv" and "rep". For the last part the
// count passed to substr is far too large, and substr cuts it to what is left.
std::vector<std::string> Split(const std::string& joined)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = joined.find('|', start);
        parts.push_back(joined.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

// The extension comes without a dot. It stays empty for KVFileTypeAny and when there is no
// registry, and FilterPatterns turns an empty one into "*.*".
std::string ExtensionOf(int type)
{
    KVString extension;
    if (KVFileTypeRegistry* registry = Get_FileTypeRegistry(); registry && type != KVFileTypeAny)
        (void)registry->GetExtension(extension, static_cast<KVInternalFileType>(type));
    return static_cast<const char*>(extension);
}

// Strips blanks only, not tabs; a text of nothing but blanks becomes empty.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsCheckBoxType(const std::string& extensions)
{
    return extensions == "unv" || extensions == "rep";
}

std::string PathOf(const KVDirectory* folder)
{
    KVString path;
    if (folder)
        (void)folder->GetFullPath(path);
    return static_cast<const char*>(path);
}

} // namespace

int FileTypeDescriptionMessage(int type)
{
    for (const auto& [known, message] : kTypeDescriptions)
        if (known == type)
            return message;
    return 0;
}

// Joins the patterns of one filter line with semicolons: the extensions "unv" and "" give
// "*.unv;*.*".
std::string FilterPatterns(const std::vector<std::string>& extensions)
{
    std::string patterns;
    for (const std::string& extension : extensions) {
        if (!patterns.empty())
            patterns += ';';
        patterns += extension.empty() ? "*.*" : "*." + extension;
    }
    return patterns;
}

int CGUIFileFilterList::AddFileType(int type, const KVString* description, const KVFileDescriptor* folder)
{
    return AddFilter({type}, description, folder);
}

// Adds one line to the filter string, one entry to m_extensions and one to m_folders. The three
// must grow together, as the dialog uses the combo's index for both lists; a missing folder is
// therefore stored as an empty string.
int CGUIFileFilterList::AddFilter(const std::vector<int>& types, const KVString* description,
                                  const KVFileDescriptor* folder)
{
    // The filter ends in two bars, the second closing the whole list. Dropping it lets the next
    // line follow: "A|*.a||" becomes "A|*.a|", then "A|*.a|B|*.b||".
    if (!m_filter.empty())
        m_filter.pop_back();
    std::vector<std::string> extensions;
    for (int type : types)
        extensions.push_back(ExtensionOf(type));
    const std::string patterns = FilterPatterns(extensions);
    if (GetPlatformId() > 3) {
        if (description)
            m_filter += static_cast<const char*>(*description);
        else if (const int message = types.empty() ? 0 : FileTypeDescriptionMessage(types.front()))
            m_filter += static_cast<const char*>(LoadResourceString(message));
    } else {
        m_filter += patterns;
    }
    // The dialog shows the part before the bar and filters by the part after it. On the lower
    // platform ids the patterns themselves stand in for the description, giving for example
    // "*.unv|*.unv||".
    m_filter += "|" + patterns + "||";
    std::string joined;
    for (std::size_t i = 0; i < extensions.size(); ++i)
        joined += (i ? "|" : "") + extensions[i];
    m_extensions.push_back(joined);
    KVString path;
    if (folder)
        (void)folder->GetFullPath(path);
    m_folders.emplace_back(static_cast<const char*>(path));
    return 1;
}

// Works on strings alone, so it shows nothing and touches no disk. The path in the result may have
// gained an extension, while shownPath is the form meant for messages. An index outside the lines,
// such as -1, means that no line is selected.
KVChosenName CheckChosenName(const std::string& path, const std::string& typedName, const std::string& extension,
                             const std::vector<std::string>& lineExtensions, int selectedLine, bool win32s)
{
    KVChosenName chosen;
    chosen.path = path;
    chosen.shownPath = path;
    // Two characters ending in a colon, such as "C:", name a drive and no file.
    if (typedName.size() == 2 && typedName[1] == ':') {
        chosen.verdict = KVChosenName::BareDrive;
        return chosen;
    }
    const bool selected = selectedLine >= 0 && selectedLine < static_cast<int>(lineExtensions.size());
    std::string ext = Lowered(extension);
    // A typed extension that no line knows is not refused here but treated as part of the name.
    // With the line "rep" selected, "sales.v2" has the unknown extension "v2" and ends up as
    // "sales.v2.rep". On Win32s the unknown extension is kept, so the last test can refuse it.
    if (!win32s && !ext.empty()) {
        const bool known = std::any_of(lineExtensions.begin(), lineExtensions.end(), [&](const std::string& line) {
            const auto parts = Split(line);
            return std::any_of(parts.begin(), parts.end(), [&](const std::string& e) { return Lowered(e) == ext; });
        });
        if (!known) {
            // Taken as part of the name: the line's extension follows it.
            ext.clear();
            if (selected)
                chosen.shownPath += "." + lineExtensions[static_cast<std::size_t>(selectedLine)];
        }
    }
    // Completes the name with the first extension of the selected line. A line for all files, "*"
    // or empty, adds nothing.
    if (ext.empty() && selected) {
        const std::string first = Split(lineExtensions[static_cast<std::size_t>(selectedLine)]).front();
        chosen.path = Trimmed(chosen.path);
        // The sum counts the path, the dot and the extension; staying below kNameBuffer leaves
        // room for the terminating zero.
        if (first != "*" && !first.empty() && chosen.path.size() + 1 + first.size() < kNameBuffer)
            chosen.path += "." + first;
        ext = first;
    }
    chosen.extension = ext;
    // The length rule is for a file that has a name of its own before its extension.
    const std::string fileName = path.substr(path.find_last_of("\\/:") + 1);
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
    // the file name. A name such as ".unv" has nothing before its last dot and escapes the length
    // rule.
    const bool hasTitle = !fileName.substr(0, fileName.find_last_of('.')).empty();
    if (ext == "unv" && hasTitle) {
        const std::string name = Lowered(typedName);
        const auto at = name.find(".unv");
        // Counts the characters before ".unv", or all of them when it was not typed: "sales.unv"
        // counts 5 and passes, "salesdata.unv" counts 9 and is refused.
        if ((at == std::string::npos ? name.size() : at) > 8) {
            chosen.verdict = KVChosenName::UniverseNameTooLong;
            return chosen;
        }
    }
    // The extension may belong to whichever line has it, not just to the selected one. A single
    // line for all files therefore lets every extension through.
    const bool allowed = std::any_of(lineExtensions.begin(), lineExtensions.end(), [&](const std::string& line) {
        if (line.empty())
            return true;
        const auto parts = Split(line);
        return std::any_of(parts.begin(), parts.end(), [&](const std::string& e) {
            const std::string lowered = Lowered(e);
            return lowered == ext || lowered == "*" || lowered.empty();
        });
    });
    if (!allowed)
        chosen.verdict = KVChosenName::ExtensionNotAllowed;
    return chosen;
}

const CRuntimeClass CGUIFileDialog::classCGUIFileDialog =
    windowing::DescribedClass<CGUIFileDialog>("CGUIFileDialog", &CFileDialog::classCFileDialog);

const CRuntimeClass* CGUIFileDialog::GetRuntimeClass() const
{
    return &classCGUIFileDialog;
}

CGUIFileDialog::CGUIFileDialog(bool open, const std::string& fileName, const CGUIFileFilterList& filters, CWnd* parent)
    : CFileDialog(open, nullptr, fileName.c_str(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                  filters.GetFilter().empty() ? nullptr : filters.GetFilter().c_str(), parent),
      m_folders(filters.GetFolders()), m_extensions(filters.GetExtensions())
{
}

// In the Explorer layout m_hWnd is a child dialog inside the real one, so the standard controls
// and the OK button must be looked up in the parent. In the older layout the dialog holds them
// itself.
HWND CGUIFileDialog::Frame() const
{
    return IsExplorer() ? ::GetParent(m_hWnd) : m_hWnd;
}

// Gives -1 when the combo is missing, and CB_ERR, also -1, when nothing is selected, so callers
// check the range before they index a list with it.
int CGUIFileDialog::SelectedLine() const
{
    const HWND combo = ::GetDlgItem(Frame(), kTypeCombo);
    return combo ? static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)) : -1;
}

// The whole entry of the line is compared, so the box is enabled for a line that is exactly "unv"
// or "rep" and not for a joined one such as "unv|rep".
void CGUIFileDialog::EnableCheckBox()
{
    if (!m_showCheckBox || !m_checkBox.m_hWnd)
        return;
    const int line = SelectedLine();
    m_checkBox.EnableWindow(line >= 0 && line < static_cast<int>(m_extensions.size()) &&
                            IsCheckBoxType(m_extensions[static_cast<std::size_t>(line)]));
}

bool CGUIFileDialog::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    // The Explorer frame is complete only once it says so.
    if (!IsExplorer())
        return Initialise();
    return true;
}

void CGUIFileDialog::OnInitDone()
{
    // This notification has no way to report a failure, so a failed set-up cancels the dialog. The
    // message is posted, not sent, so that it is handled after the current one has returned.
    if (!Initialise())
        ::PostMessageA(Frame(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Sets up the controls once, from OnInitDialog in the older layout and from OnInitDone in the
// Explorer one. False means that the check box could not be created; a dialog without a type combo
// counts as done.
bool CGUIFileDialog::Initialise()
{
    if (std::exchange(m_initialised, true))
        return true;
    const HWND frame = Frame();
    if (!m_okText.empty())
        ::SetDlgItemTextA(frame, IDOK, m_okText.c_str());
    const HWND combo = ::GetDlgItem(frame, kTypeCombo);
    if (!combo)
        return true;
    // The default must equal a line's whole joined entry to be found. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so this selection does not run OnTypeChange through the combo's notification.
    if (!m_defaultExt.empty()) {
        const auto line = std::find(m_extensions.begin(), m_extensions.end(), m_defaultExt);
        if (line != m_extensions.end())
            ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(line - m_extensions.begin()), 0);
    }
    if (m_showCheckBox) {
        // These are dialog units, which MapDialogRect turns into pixels for the frame's font. The
        // older frame is first made taller by the height of a caption to make room for the box.
        RECT place{6, IsExplorer() ? 146 : 132, 140, 0};
        place.bottom = place.top + 10;
        if (!IsExplorer()) {
            RECT window;
            ::GetWindowRect(frame, &window);
            ::SetWindowPos(frame, nullptr, 0, 0, window.right - window.left,
                           window.bottom - window.top + ::GetSystemMetrics(SM_CYCAPTION), SWP_NOMOVE | SWP_NOZORDER);
        }
        ::MapDialogRect(frame, &place);
        const KVString label = LoadResourceString(MSG_FILES_CHECK_BOX);
        if (!m_checkBox.CreateEx(0, "button", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, place, frame,
                                 kCheckBoxId))
            return false;
        m_checkBox.SetFont(reinterpret_cast<HFONT>(::SendMessageA(frame, WM_GETFONT, 0, 0)), false);
        // Has to follow the selection of the default line above, because the state depends on the
        // line that is selected now.
        EnableCheckBox();
        if (m_checkState == 1)
            m_checkBox.SetCheck(BST_CHECKED);
    }
    return true;
}

// Adapts the name field to the newly selected line. Nothing happens without a name field or for a
// line outside m_extensions, which also guards the index into m_folders.
void CGUIFileDialog::OnTypeChange()
{
    const HWND frame = Frame();
    // Some Explorer dialogs have a combo box, cmb13, in place of the plain edit field, so that is
    // tried second.
    const HWND edit = ::GetDlgItem(frame, kNameEdit) ? ::GetDlgItem(frame, kNameEdit) : ::GetDlgItem(frame, cmb13);
    const int line = SelectedLine();
    if (!edit || line < 0 || line >= static_cast<int>(m_extensions.size()))
        return;
    EnableCheckBox();
    char typed[kNameBuffer] = {};
    ::GetWindowTextA(edit, typed, sizeof typed);
    std::string name = typed;
    // Swaps the extension for the line's first one: with "rep|txt" selected, "sales.unv" becomes
    // "sales.rep". An empty entry leaves just "sales".
    if (!GetFileExt().empty()) {
        if (const auto dot = name.find_last_of('.'); dot != std::string::npos)
            name.erase(dot);
        const std::string& extensions = m_extensions[static_cast<std::size_t>(line)];
        if (!extensions.empty())
            name += "." + Split(extensions).front();
        ::SetWindowTextA(edit, name.c_str());
    }
    const std::string& folder = m_folders[static_cast<std::size_t>(line)];
    // The dialog changes folder when a folder name is confirmed, so the folder is put into the
    // name field and OK is triggered. The messages are sent, not posted: the dialog must have
    // dealt with the folder before the real name is put back.
    if (!folder.empty()) {
        ::SetWindowTextA(edit, folder.c_str());
        switch (GetPlatformId()) {
        case kPlatformWin32s: {
            const HWND ok = ::GetDlgItem(frame, IDOK);
            ::SendMessageA(ok, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            ::SendMessageA(ok, WM_LBUTTONUP, 0, 0);
            break;
        }
        default:
            ::SendMessageA(frame, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            break;
        }
        ::SetWindowTextA(edit, name.c_str());
    }
}

bool CGUIFileDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The older layout tells of a new type only through its combo box.
    if (!IsExplorer() && LOWORD(wParam) == kTypeCombo && HIWORD(wParam) == CBN_SELCHANGE)
        OnTypeChange();
    return CFileDialog::OnCommand(wParam, lParam);
}

// The answer is reversed from what the name suggests: true keeps the dialog open and false lets it
// close with the name in m_ofn.lpstrFile.
bool CGUIFileDialog::OnFileNameOK()
{
    const HWND frame = Frame();
    const HWND edit = ::GetDlgItem(frame, kNameEdit) ? ::GetDlgItem(frame, kNameEdit) : ::GetDlgItem(frame, cmb13);
    char typed[kNameBuffer] = {};
    if (edit)
        ::GetWindowTextA(edit, typed, sizeof typed);
    if (m_showCheckBox && m_checkBox.m_hWnd && m_checkBox.GetCheck() == BST_CHECKED)
        m_checkState = 1;
    const std::string path = m_ofn.lpstrFile;
    // When the field is empty or absent, the file name known to the dialog takes the place of the
    // typed text.
    const KVChosenName chosen = CheckChosenName(path, typed[0] ? typed : GetFileName(), GetFileExt(), m_extensions,
                                                SelectedLine(), GetPlatformId() == kPlatformWin32s);
    switch (chosen.verdict) {
    // The dialog stays open without any message.
    case KVChosenName::BareDrive:
        return true;
    case KVChosenName::UniverseNameTooLong: {
        KVMessageBox box;
        box.ShowInfo(LoadResourceString(MSG_FILES_NAME_TOO_LONG), typed, 0, KVString());
        return true;
    }
    case KVChosenName::ExtensionNotAllowed: {
        KVMessageBox box;
        box.ShowInfo(LoadResourceString(MSG_FILES_TYPE_NOT_ALLOWED), chosen.shownPath.c_str(), 0, KVString());
        return true;
    }
    case KVChosenName::Accepted:
        break;
    }
    // The checked path can be longer than the one the dialog delivered, so the copy is bounded by
    // the buffer's size. strncpy writes no terminator when it fills its count, hence the next
    // line.
    std::strncpy(m_ofn.lpstrFile, chosen.path.c_str(), m_ofn.nMaxFile - 1);
    m_ofn.lpstrFile[m_ofn.nMaxFile - 1] = '\0';
    // Asked only now, so that the test is made on the completed name: "sales" may have become
    // "sales.rep". A folder of that name does not count as an existing file.
    const DWORD attributes = ::GetFileAttributesA(m_ofn.lpstrFile);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // Saving over an existing file needs a yes; any other answer returns to the dialog. Opening is
    // held back only when the file must exist and does not.
    if (!m_bOpenFileDialog && exists) {
        KVYesNoBox box;
        const int answer =
            box.Ask(LoadResourceString(MSG_FILES_REPLACE), LoadResourceString(MSG_BUTTON_YES), m_ofn.lpstrFile, 0);
        return answer != kButtonYes;
    }
    return m_bOpenFileDialog && m_mustExist && !exists;
}

namespace {

// Shared end of both choosers. It gives null when the user cancels or when there is no file
// system, and the filter list receives the check state only after OK.
KVFileDescriptor* RunFileDialog(CGUIFileDialog& dialog, CGUIFileFilterList& filters, const KVDirectory* initialFolder,
                                const KVString* title)
{
    // The caller's folder wins; otherwise the folder of the first filter line is used, which may
    // itself be empty and then leaves the choice to the platform.
    std::string folder = PathOf(initialFolder);
    if (folder.empty() && !filters.GetFolders().empty())
        folder = filters.GetFolders().front();
    const std::string caption = title ? static_cast<const char*>(*title) : "";
    // The structure holds bare pointers into the two local strings, so both must stay alive and
    // unchanged until DoModal has returned.
    dialog.m_ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.m_ofn.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
    if (dialog.DoModal() != IDOK)
        return nullptr;
    filters.SetResult(dialog.m_checkState);
    KVFileSystem* files = Get_FileSystem();
    return files ? files->CreateKVFileDescriptorFromPath(KVString(dialog.m_ofn.lpstrFile)) : nullptr;
}

} // namespace

// Chooses a name to save under. The default type's extension is added to the proposed name and
// also selects the matching filter line when the dialog is set up.
KVFileDescriptor* CGUIFileFilters::ChooseFile(CGUIFileFilters& filters, const KVString& defaultName,
                                              const KVDirectory* initialFolder, const KVString* title, int defaultType,
                                              const KVString* okText, int parentFromActive, int showCheckBox,
                                              int initialCheck)
{
    std::string name = static_cast<const char*>(defaultName);
    std::string defaultExt;
    if (defaultType != KVFileTypeNone) {
        defaultExt = ExtensionOf(defaultType);
        name += "." + defaultExt;
    }
    CGUIFileDialog dialog(false, name, filters, parentFromActive ? CWnd::GetActiveWindow() : nullptr);
    dialog.m_defaultExt = defaultExt;
    dialog.m_okText = okText ? static_cast<const char*>(*okText) : "";
    dialog.m_checkState = initialCheck;
    dialog.m_showCheckBox = showCheckBox;
    return RunFileDialog(dialog, filters, initialFolder, title);
}

// Chooses a file to open, starting with an empty name. With mustExist set, OnFileNameOK keeps the
// dialog open until an existing file is named.
KVFileDescriptor* CGUIFileFilters::ChooseOpenFile(CGUIFileFilterList& filters, const KVDirectory* initialFolder,
                                                  const KVString* title, const KVString* okText, int mustExist)
{
    CGUIFileDialog dialog(true, std::string(), filters, nullptr);
    dialog.m_okText = okText ? static_cast<const char*>(*okText) : "";
    dialog.m_mustExist = mustExist;
    return RunFileDialog(dialog, filters, initialFolder, title);
}

const CRuntimeClass CGUIDirectoryDialog::classCGUIDirectoryDialog =
    windowing::DescribedClass<CGUIDirectoryDialog>("CGUIDirectoryDialog", &CFileDialog::classCFileDialog);

const CRuntimeClass* CGUIDirectoryDialog::GetRuntimeClass() const
{
    return &classCGUIDirectoryDialog;
}

namespace {

// The dummy name that lets the older dialog accept a folder; one buffer for the process.
char g_dummyName[kNameBuffer] = "zombolo.zzz";

} // namespace

CGUIDirectoryDialog::CGUIDirectoryDialog(const KVString& title, const char* initialFolder, CWnd* owner)
    : CFileDialog(false, nullptr, g_dummyName,
                  OFN_NOTESTFILECREATE | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_SHOWHELP | OFN_NOCHANGEDIR,
                  nullptr, owner),
      m_title(static_cast<const char*>(title)), m_initialFolder(initialFolder ? initialFolder : "")
{
    // Clearing the Explorer flag gives the older layout, whose controls OnInitDialog addresses by
    // their ids. The title and folder pointers set below refer to members, so these must not
    // change while the dialog is in use.
    m_ofn.Flags &= ~OFN_EXPLORER;
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(DLG_CHOOSE_FOLDER);
    m_ofn.lpstrTitle = m_title.c_str();
    m_ofn.lpstrInitialDir = m_initialFolder.empty() ? nullptr : m_initialFolder.c_str();
}

bool CGUIDirectoryDialog::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    if (const HWND label = ::GetDlgItem(m_hWnd, kUnnumberedStatic))
        ::SetWindowTextA(label, LoadResourceString(MSG_FOLDER_LIST_LABEL));
    ::SetDlgItemTextA(m_hWnd, kFolderLabel, LoadResourceString(MSG_FOLDER_DRIVES_LABEL));
    ::SetDlgItemTextA(m_hWnd, IDOK, LoadResourceString(MSG_BUTTON_OK));
    ::SetDlgItemTextA(m_hWnd, IDCANCEL, LoadResourceString(MSG_BUTTON_CANCEL));
    ::SetDlgItemTextA(m_hWnd, pshHelp, LoadResourceString(MSG_BUTTON_HELP));
    ::SetWindowTextA(m_hWnd, LoadResourceString(MSG_FOLDER_CAPTION));
    return true;
}

bool CGUIDirectoryDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The Help button is dealt with here and never reaches the base class, even when there is no
    // application object to open the help.
    if (LOWORD(wParam) == pshHelp) {
        if (CWinApp* app = AppObject())
            app->WinHelp(kHelpContextDirectory, HELP_CONTEXT);
        return true;
    }
    return CFileDialog::OnCommand(wParam, lParam);
}

namespace {

// The selection can be set only once the browser's window exists, which BFFM_INITIALIZED reports.
// TRUE says that the last argument is a path string and not an item list.
int CALLBACK SelectInitialFolder(HWND window, UINT message, LPARAM, LPARAM folder)
{
    if (message == BFFM_INITIALIZED)
        ::SendMessageA(window, BFFM_SETSELECTIONA, TRUE, folder);
    return 0;
}

// An empty path or a missing file system gives null, which callers cannot tell from a cancelled
// choice.
KVDirectory* DirectoryFromPath(const std::string& path)
{
    KVFileSystem* files = Get_FileSystem();
    return files && !path.empty() ? files->CreateKVDirectoryFromPath(KVString(path.c_str()), 0) : nullptr;
}

} // namespace

// Gives null when the user cancels or when the choice has no path in the file system. Platform ids
// below kPlatformWindows95 use the templated file dialog, the others the shell's folder browser.
KVDirectory* ChooseDirectory(const KVDirectory* initialFolder, const KVString& title)
{
    const std::string initial = PathOf(initialFolder);
    if (GetPlatformId() < kPlatformWindows95) {
        CGUIDirectoryDialog dialog(title, initial.empty() ? nullptr : initial.c_str(), nullptr);
        if (dialog.DoModal() != IDOK)
            return nullptr;
        // nFileOffset is where the file name starts, so the characters before it are the folder.
        // For "C:\data\zombolo.zzz" it is 8 and leaves "C:\data\".
        return DirectoryFromPath(std::string(dialog.m_ofn.lpstrFile, dialog.m_ofn.nFileOffset));
    }
    BROWSEINFOA browse{};
    browse.hwndOwner = ModalOwnerOf(nullptr);
    if (!browse.hwndOwner)
        browse.hwndOwner = ::GetActiveWindow();
    char display[kNameBuffer] = {};
    browse.pszDisplayName = display;
    const std::string caption = static_cast<const char*>(title);
    browse.lpszTitle = caption.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    // The callback receives a pointer into initial, which therefore has to outlive the call.
    // Without a starting folder no callback is set and the browser opens at its own default.
    if (!initial.empty()) {
        browse.lpfn = &SelectInitialFolder;
        browse.lParam = reinterpret_cast<LPARAM>(initial.c_str());
    }
    LPITEMIDLIST item = ::SHBrowseForFolderA(&browse);
    if (!item)
        return nullptr;
    char path[kNameBuffer] = {};
    const bool found = ::SHGetPathFromIDListA(item, path);
    IMalloc* allocator = nullptr;
    // The item list belongs to the caller and comes from the shell's allocator, so it is given
    // back there, whether or not a path was found. The path has already been copied out by then.
    if (SUCCEEDED(::SHGetMalloc(&allocator)) && allocator) {
        allocator->Free(item);
        allocator->Release();
    }
    return found ? DirectoryFromPath(path) : nullptr;
}
