/*
 * Lets the user choose the destination and shared data directories and carries dependent directory
 * texts along when the destination changes. The edits and browse buttons pass the old and new path
 * to OnDestinationChanged or OnSharedDataChanged, which rewrite the texts held by the setup
 * context. Going on runs Check, which questions the user, stores the texts, looks for an earlier
 * installation and sets the directory variables; finishing then prepares and runs the install. A
 * derived page reuses the controls for the default directories, but stores them unchecked. The
 * previous texts kept in the page must match what was last moved, or the dependent directories no
 * longer follow.
 */
#include "engine/wizard/pages/directory_pages.h"

#include "config/common/configuration_names.h"
#include "engine/actions/file_names.h"
#include "engine/actions/file_paths.h"
#include "engine/core/installed_product.h"
#include "engine/core/platform_info.h"
#include "engine/core/run/install_run.h"
#include "engine/core/run/main_run.h"
#include "engine/core/script/script_file.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_settings.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/dialogs/directory_list_dialog.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/setup_wizards.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/text_controls.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"

#include <memory>

namespace {

// Finding this file in the destination makes Check refuse the directory.
constexpr const char* kOldProgram = "Korvel.exe";
// Serves both as the section name given out by GetSetupSectionName and as the name of the
// installation's description file that Check opens.
constexpr const char* kSetupSectionName = "Setup";

// The directories that move with the destination, in the order in which they are moved.
constexpr std::int32_t kFollowers[] = {KVHelpDir,   KVSetupDir,    KVLocalDataDir, KVDocumentDir,
                                       KVScriptDir, KVTemplateDir, KVUnivDir,      KVUserLibDir};
// Has KVLanguageDir in addition to the entries of kFollowers: among the defaults the language
// directory is moved like the others, while Check derives the current one from the destination.
constexpr std::int32_t kDefaultFollowers[] = {KVLocalDataDir, KVSetupDir,    KVDocumentDir, KVHelpDir,   KVLanguageDir,
                                              KVScriptDir,    KVTemplateDir, KVUnivDir,     KVUserLibDir};

KVSetupContext& Context()
{
    return *Get_SetupContext();
}

KVString WithBackslash(const KVString& path)
{
    KVString text = path;
    if (text.IsEmpty() || text[text.GetLength() - 1] != '\\')
        text += "\\";
    return text;
}

// A path counts as existing when GetDirectory gives an object for it; an empty one is answered
// without asking.
bool DirectoryExists(const KVString& path)
{
    if (path.IsEmpty())
        return false;
    const KVLent<KVDirectory> directory(GetDirectory(path, 0));
    return directory != nullptr;
}

// Release gives the cursor back early, before a message box waits for the user. The held flag
// makes a second Release, or the destructor after it, do nothing, so that one push is met by one
// pop.
struct WaitCursor {
    WaitCursor() { SetWaitCursor(kWaitCursorPush); }
    ~WaitCursor() { Release(); }
    void Release()
    {
        if (held)
            SetWaitCursor(kWaitCursorPop);
        held = false;
    }
    bool held = true;
};

// A box of the directory checks: the text, titled as asked, with the error icon.
void ShowCheckError(const KVString& text, int title)
{
    ShowErrorMessage(text, KVMessageIconError, title);
}

} // namespace

// Replaces oldBase at the start of text by newBase and tells whether it did; otherwise text is
// unchanged. Both bases are closed with a backslash first, so that whole path parts are compared.
// Moving from C:\App to D:\New turns C:\App\Help into D:\New\Help, but leaves C:\Apple\Help and
// C:\App itself alone.
bool MoveUnder(KVString& text, const KVString& oldBase, const KVString& newBase)
{
    const KVString from = WithBackslash(oldBase), to = WithBackslash(newBase);
    const unsigned short length = from.GetLength();
    if (text.GetLength() < length || !text.NEqual(from, length))
        return false;
    // Put together in a string of its own, since the tail is still read from text.
    KVString moved = to;
    moved += static_cast<const char*>(text) + length;
    text = moved;
    return true;
}

// Climbs from path towards the root until GetDirectory gives an object: for C:\A\B where just C:\A
// exists, that is C:\A. The result is null for an empty path and can be null when the last try
// fails too.
KVDirectory* NearestExistingDirectory(const KVString& path)
{
    KVString folder = path;
    while (!folder.IsEmpty()) {
        if (KVDirectory* directory = GetDirectory(folder, 0))
            return directory;
        // When nothing more can be stripped, the rest is tried as a root. The backslash matters,
        // because C: alone means the current directory of that drive and not its root.
        if (!StripLastPathPart(folder))
            return GetDirectory(WithBackslash(folder), 0);
    }
    return nullptr;
}

void GetSetupSectionName(KVString& name)
{
    name = kSetupSectionName;
}

KVDirectoryPage::KVDirectoryPage() : KVSetupPage(DLG_PAGE_DIRECTORIES) {}

int KVDirectoryPage::BindItems()
{
    return BindText(m_texts[0], IDC_PAGE_TITLE, kTextTitle) &&
           BindText(m_texts[1], IDC_PAGE_SUBTITLE, kTextExplanation) &&
           BindText(m_texts[2], IDC_DIRS_DESTINATION_LABEL, kTextChoiceLine) &&
           BindText(m_texts[3], IDC_DIRS_SHARED_LABEL, kTextChoiceLine) &&
           BindText(m_texts[4], IDC_DIRS_FURTHER_LABEL, kTextExplanation) &&
           GetEditText(m_destination, IDC_DIRS_DESTINATION) && GetEditText(m_sharedData, IDC_DIRS_SHARED) &&
           GetPushButton(m_browseDestination, IDC_DIRS_BROWSE_DESTINATION, MSG_BROWSE_DESTINATION) &&
           GetPushButton(m_browseSharedData, IDC_DIRS_BROWSE_SHARED, MSG_BROWSE_SHARED_DATA) &&
           GetPushButton(m_further, IDC_DIRS_FURTHER, MSG_FURTHER_DIRECTORIES) && GetGroupBox(m_group, IDC_DIRS_GROUP);
}

int KVDirectoryPage::OnInitDialog()
{
    // FillEdits and the layout use the control pointers untested, so the page gives up here if one
    // of them was not bound.
    if (!BindItems())
        return 0;
    // The position of a message here is the index of its text in m_texts, as BindItems assigned
    // them.
    const int messages[] = {MSG_DIRECTORIES_TITLE, MSG_DIRECTORIES_SUBTITLE, MSG_DIRECTORIES_DESTINATION,
                            MSG_DIRECTORIES_SHARED_DATA, MSG_DIRECTORIES_FURTHER};
    for (int index = 0; index < 5; ++index)
        m_texts[index]->SetText(GetMessageText(messages[index]));
    FillEdits();

    StackBelow(nullptr);
    KeepOffset(nullptr, nullptr);
    StackBelow(m_texts[0]);
    StackBelow(m_texts[1]);
    StackBelow(m_texts[2]);
    KeepOffset(m_destination, m_browseDestination);
    StackBelow(m_texts[3]);
    KeepOffset(m_sharedData, m_browseSharedData);
    StackBelow(m_group);
    KeepOffset(m_texts[4], m_further);
    Align(2, m_browseSharedData, m_further);
    return 1;
}

// Shows the shared or the own set of texts, depending on the mode. The same texts are noted as the
// previous ones, so that the first change is measured against what was shown, and m_filledShared
// records the set for the comparison in OnEnter.
void KVDirectoryPage::FillEdits()
{
    KVSetupContext& context = Context();
    const bool shared = context.IsShared() != 0;
    const KVString destination =
        shared ? context.GetSharedDirectoryText(KVDestDir) : context.GetDirectoryText(KVDestDir);
    const KVString sharedData =
        shared ? context.GetSharedDirectoryText(KVShareDataDir) : context.GetDirectoryText(KVShareDataDir);
    m_destination->SetValue(destination, 0);
    m_sharedData->SetValue(sharedData, 0);
    m_previousDestination = destination;
    m_previousSharedData = sharedData;
    m_filledShared = shared ? 1 : 0;
}

// Works in both directions: true hides the controls for the shared data and the further
// directories, false shows them again. The destination's controls are not touched.
void KVDirectoryPage::Hide(bool shared)
{
    for (KVControl* control : {static_cast<KVControl*>(m_texts[3]), static_cast<KVControl*>(m_sharedData),
                               static_cast<KVControl*>(m_browseSharedData), static_cast<KVControl*>(m_group),
                               static_cast<KVControl*>(m_texts[4]), static_cast<KVControl*>(m_further)})
        control->Show(shared ? 0 : 1);
}

void KVDirectoryPage::OnEnter(int how)
{
    KVSetupPage::OnEnter(how);
    if (IsLastPage())
        SetButton(kWizardNext, kButtonEnabled, GetMessageText(MSG_WIZARD_INSTALL));
    const bool shared = Context().IsShared() != 0;
    // The shared mode may have changed since the edits were filled; their texts come from the other set then.
    if (m_filledShared != (shared ? 1 : 0))
        FillEdits();
    Hide(shared);
}

// Hands back the text before the choice in previous and the picked path in chosen, the pair that
// the change methods need. On false the edit is unchanged and chosen must not be used.
bool KVDirectoryPage::Browse(KVEditText* edit, KVString& previous, KVString& chosen)
{
    edit->GetText(previous);
    // The typed path need not exist yet, so the dialog starts at its nearest existing ancestor.
    const KVLent<KVDirectory> start(NearestExistingDirectory(previous));
    const KVLent<KVDirectory> folder(ChooseDirectory(start.get(), GetMessageText(MSG_CHOOSE_DESTINATION)));
    if (!folder || !GetDirectoryPath(folder.get(), chosen))
        return false;
    edit->SetValue(chosen, 0);
    return true;
}

void KVDirectoryPage::OnDestinationChanged(const KVString& before, const KVString& after)
{
    KVSetupContext& context = Context();
    KVString sharedData;
    m_sharedData->GetText(sharedData);
    // MoveUnder overwrites sharedData, and OnSharedDataChanged needs the old path as well as the
    // new one.
    const KVString old = sharedData;
    if (MoveUnder(sharedData, before, after)) {
        OnSharedDataChanged(old, sharedData);
        m_sharedData->SetValue(sharedData, 0);
        m_previousSharedData = sharedData;
    }
    // The getters give references, so MoveUnder writes straight into the context. Both sets are
    // moved whatever the mode, so that either one fits the destination. A directory that lies
    // elsewhere does not match the old path and stays where it is.
    for (std::int32_t index : kFollowers) {
        MoveUnder(context.GetDirectoryText(index), before, after);
        MoveUnder(context.GetSharedDirectoryText(index), before, after);
    }
}

// The default follows the shared data directory as long as the two are equal. Once it has been set
// to another path, it is left alone.
void KVDirectoryPage::OnSharedDataChanged(const KVString& before, const KVString& after)
{
    KVString& text = Context().GetDefaultDirectoryText(KVShareDataDir);
    if (text.Compare(before) == 0)
        text = after;
}

void KVDirectoryPage::EditChanged(KVEditText* edit, KVString& previous, bool destination)
{
    KVString text;
    edit->GetText(text);
    // Writing the text back can disturb the caret, so the selection is read before and restored
    // after.
    if (SanitizeFileName(text)) {
        short start = 0, end = 0;
        edit->GetSel(start, end);
        edit->SetValue(text, 0);
        edit->SetSel(start, end, 0);
    }
    // Copied before previous is overwritten, as the move needs both paths. Typing x after C:\App
    // moves C:\App\Help to C:\Appx\Help; the next letter then has to start from C:\Appx, or
    // nothing would match any more.
    const KVString before = previous;
    // Noted after every change, so that a paste moves the dependent directories as typing does.
    previous = text;
    if (destination)
        OnDestinationChanged(before, text);
    else
        OnSharedDataChanged(before, text);
}

int KVDirectoryPage::Notify(KVControlNotification* notification)
{
    const unsigned short item = notification->GetControlId();
    const int code = notification->GetCode();
    KVString previous, chosen;
    switch (item) {
    case IDC_DIRS_BROWSE_DESTINATION:
        if (code == kButtonClicked && Browse(m_destination, previous, chosen)) {
            OnDestinationChanged(previous, chosen);
            // Noted so that the next change in the edit starts from the chosen path and not from
            // the one before it.
            m_previousDestination = chosen;
        }
        break;
    case IDC_DIRS_BROWSE_SHARED:
        if (code == kButtonClicked && Browse(m_sharedData, previous, chosen)) {
            OnSharedDataChanged(previous, chosen);
            m_previousSharedData = chosen;
        }
        break;
    case IDC_DIRS_DESTINATION:
        // Read when the key goes down, while the edit still has its old text, which is the path to
        // move away from when the change is reported.
        if (code == kEditKeyDown)
            m_destination->GetText(m_previousDestination);
        else if (code == kEditChanged)
            EditChanged(m_destination, m_previousDestination, true);
        break;
    case IDC_DIRS_SHARED:
        if (code == kEditKeyDown)
            m_sharedData->GetText(m_previousSharedData);
        else if (code == kEditChanged)
            EditChanged(m_sharedData, m_previousSharedData, false);
        break;
    case IDC_DIRS_FURTHER:
        if (code == kButtonClicked)
            ShowDirectoryList(MSG_DIRECTORY_LIST_TITLE, false);
        break;
    default:
        break;
    }
    return 1;
}

// Lets the user edit six directories, from the default texts when defaults is true and from the
// current ones otherwise. The dialog's rows follow the order of the table, which both loops rely
// on. Nothing is stored unless the dialog answers 1.
void KVDirectoryPage::ShowDirectoryList(int title, bool defaults)
{
    KVSetupContext& context = Context();
    KVDirectoryListDialog dialog(title, this);
    const struct {
        std::int32_t index;
        int label;
    } rows[] = {{KVDocumentDir, MSG_NAME_DOCUMENTS}, {KVHelpDir, MSG_NAME_HELP},
                {KVScriptDir, MSG_NAME_SCRIPTS},     {KVTemplateDir, MSG_NAME_TEMPLATES},
                {KVUnivDir, MSG_NAME_UNIVERSES},     {KVUserLibDir, MSG_NAME_USER_LIBRARY}};
    // One flag for each entry of rows, so the size must grow with that table.
    bool editable[6];
    int row = 0;
    for (const auto& entry : rows) {
        KVString text = defaults ? context.GetDefaultDirectoryText(entry.index) : context.GetDirectoryText(entry.index);
        editable[row] = true;
        // A minimal workstation of a master installation uses the master's help files where they are.
        if (!defaults && entry.index == KVHelpDir && context.IsMinimalSetup() && context.HasMasterProduct() &&
            context.GetSharedDirectory(KVHelpDir)) {
            GetDirectoryPath(context.GetSharedDirectory(KVHelpDir), text);
            editable[row] = false;
        }
        dialog.AddRow(text, entry.label, editable[row] ? 1 : 0);
        ++row;
    }
    if (dialog.Run() != 1)
        return;
    row = 0;
    for (const auto& entry : rows) {
        // A row that was shown read-only holds the master's path; storing it would overwrite this
        // installation's own text.
        if (editable[row]) {
            const KVString text = dialog.GetRowText(row);
            if (defaults)
                context.SetDefaultDirectoryText(entry.index, text);
            else
                context.SetDirectoryText(entry.index, text);
        }
        ++row;
    }
}

// Asks a yes or no question and answers true for button 2, Yes; cancelling counts as button 3, No.
// A path is put into the message by its format, while an empty one means that the message is used
// as it stands.
bool KVDirectoryPage::Ask(int message, const KVString& path, int title)
{
    KVProgressMessageBox box;
    box.ShowButton(0, 0);
    box.ShowButton(1, 0);
    box.ShowButton(2, 1);
    box.ShowButton(3, 1);
    box.SetButton(2, kButtonYes);
    box.SetButton(3, kButtonNo);
    box.SetDefaultButton(2);
    box.SetCancelButton(3);
    box.SetIcon(kIconInformation);
    KVString text;
    if (path.IsEmpty())
        text = GetMessageText(message);
    else
        text.SPrintf(GetMessageText(message), path);
    return ShowHidingProgress(box, text, GetMessageText(title), 0) == 2;
}

int KVDirectoryPage::CanGoNext()
{
    return Check();
}

// Answers 1 when the wizard may go on. The steps run from cheap to costly: empty texts, questions
// about new directories, a write test, then the search for an earlier installation. The wait
// cursor is released before each box. The answer is also 0 after an installation has been taken
// over, though the wizard has then been ended.
int KVDirectoryPage::Check()
{
    WaitCursor wait;
    KVSetupContext& context = Context();
    KVString destination, sharedData;
    m_destination->GetText(destination);
    m_sharedData->GetText(sharedData);

    // Holds pointers to the two local texts and to the context's own, so the further directories
    // are checked even if their list was never opened.
    const struct {
        const KVString* text;
        int name;
    } required[] = {{&destination, MSG_NAME_DESTINATION},
                    {&sharedData, MSG_NAME_SHARED_DATA},
                    {&context.GetDirectoryText(KVDocumentDir), MSG_NAME_DOCUMENTS},
                    {&context.GetDirectoryText(KVHelpDir), MSG_NAME_HELP},
                    {&context.GetDirectoryText(KVScriptDir), MSG_NAME_SCRIPTS},
                    {&context.GetDirectoryText(KVTemplateDir), MSG_NAME_TEMPLATES},
                    {&context.GetDirectoryText(KVUnivDir), MSG_NAME_UNIVERSES},
                    {&context.GetDirectoryText(KVUserLibDir), MSG_NAME_USER_LIBRARY}};
    // A message number, with 0 for nothing missing.
    int missing = 0;
    for (const auto& entry : required)
        if (entry.text->IsEmpty())
            missing = entry.name;
    if (missing) {
        wait.Release();
        KVString text;
        text.SPrintf(GetMessageText(MSG_DIRECTORY_MISSING), GetMessageText(missing));
        ShowCheckError(text, MSG_DIRECTORY_CHECKS_TITLE);
        if (destination.IsEmpty())
            m_destination->SetFocus();
        if (sharedData.IsEmpty())
            m_sharedData->SetFocus();
        return 0;
    }

    // Kept for the search further down, which is made just for a destination that was there
    // before; a new directory cannot hold an earlier installation.
    const bool destinationExisted = DirectoryExists(destination);
    if (!destinationExisted) {
        wait.Release();
        if (!Ask(MSG_ASK_CREATE_DIRECTORY, destination, MSG_DIRECTORY_CHECKS_TITLE))
            return 0;
    }
    // Compared in capitals, so that case plays no part. With C:\App as the destination, the shared
    // data path c:\app\Data contains it and is not asked about separately. In shared mode the
    // question is left out too, as the edit is hidden then.
    KVString upperShared = sharedData, upperDestination = destination;
    upperShared.MakeUpper();
    upperDestination.MakeUpper();
    if (!DirectoryExists(sharedData) && upperShared.Find(static_cast<const char*>(upperDestination)) < 0 &&
        !context.IsShared()) {
        wait.Release();
        if (!Ask(MSG_ASK_CREATE_DIRECTORY, sharedData, MSG_DIRECTORY_CHECKS_TITLE))
            return 0;
    }

    // Stored before the tests that follow, so the context keeps these texts even when one of them
    // answers 0. The language directory is not asked for but put together from the destination and
    // its fixed name.
    context.SetDirectoryText(KVShareDataDir, sharedData);
    context.SetDirectoryText(KVDestDir, destination);
    context.SetDirectoryText(KVLanguageDir, WithBackslash(destination) + GetLanguageDirName());
    context.SetSharedDirectoryText(KVShareDataDir, sharedData);
    context.SetSharedDirectoryText(KVDestDir, destination);

    // The write test fills problem with the text that the box shows on failure.
    KVString tested, problem;
    if (!CanWriteToDirectory(destination, tested, problem)) {
        wait.Release();
        ShowCheckError(problem, MSG_SETUP_ERROR_TITLE);
        return 0;
    }

    if (destinationExisted) {
        KVFileSystem* files = Get_FileSystem();
        const KVLent<KVDirectory> folder(GetDirectory(destination, 0));
        if (folder && FileExistsIn(folder.get(), kOldProgram, 0)) {
            wait.Release();
            ShowCheckError(GetMessageText(MSG_PROGRAM_IN_DESTINATION), MSG_SETUP_ERROR_TITLE);
            return 0;
        }
        // Stays null when the destination could not be opened, and the search for an installation
        // is then skipped.
        const KVLent<KVDirectory> setup(folder ? files->CreateKVDirectory(folder.get(), NameText(lpSetUpDirName))
                                               : nullptr);
        if (setup && files->DirectoryExist(setup.get())) {
            auto installed = std::make_unique<KVInstalledProduct>(
                files->CreateKVFileDescriptor(setup.get(), kSetupSectionName, KVFileTypeInstalledDescription));
            // A setup directory alone proves nothing: the description must also open and load. If
            // it does not, the destination is treated as free and the checks go on.
            const std::unique_ptr<KVScriptFile> reader(installed->OpenDescription());
            if (reader && installed->Load(*reader) == 1) {
                wait.Release();
                // An existing installation is an error for an ordinary run; a master run may take
                // it over if the user agrees.
                if (!context.IsMaster()) {
                    ShowCheckError(GetMessageText(MSG_PREVIOUS_INSTALLATION), MSG_SETUP_ERROR_TITLE);
                    return 0;
                }
                if (!Ask(MSG_ASK_TAKE_OVER, KVString(), MSG_SETUP_TITLE))
                    return 0;
                // From here the product belongs to the context. On the returns above, the
                // unique_ptr still destroys it.
                context.SetProduct(installed.release());
                context.SetDirectory(KVDestDir, GetDirectory(destination, 0));
                UseMasterInstallation(setup.get());
                SetLastPage(1);
                if (KVWizardDialog* wizard = GetWizard()) {
                    wizard->End(KVWizardMasterChosen);
                    wizard->Destroy();
                }
                // The wizard ends here; going on would run the install over the end code.
                return 0;
            }
        }
    }

    // Reached when the checks have passed. A directory that cannot be opened, such as one not
    // created yet, gets no variable, and one left from an earlier pass is removed so that no
    // outdated path remains.
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        const char* name = KVSetupContext::DirectoryNameFromIndex(index);
        KVDirectory* directory = GetDirectory(context.GetDirectoryText(index), 0);
        if (directory)
            context.SetVariable(name, new KVDirectoryVariable(directory));
        else
            context.RemoveVariable(name);
    }
    return 1;
}

// Evaluated from left to right: nothing is prepared unless the checks pass, and nothing runs
// unless PrepareInstall answers 1.
int KVDirectoryPage::CanFinish()
{
    return CanGoNext() && PrepareInstall(0) == 1 && RunInstall(0) == 1;
}

KVSharedDirectoryPage::KVSharedDirectoryPage() = default;

// The base binds the controls and sets its own captions first; these are then replaced, so the
// messages must keep the order of m_texts that the base uses.
int KVSharedDirectoryPage::OnInitDialog()
{
    if (!KVDirectoryPage::OnInitDialog())
        return 0;
    const int messages[] = {MSG_DEFAULTS_TITLE, MSG_DEFAULTS_SUBTITLE, MSG_DEFAULTS_DESTINATION,
                            MSG_DEFAULTS_SHARED_DATA, MSG_DEFAULTS_FURTHER};
    for (int index = 0; index < 5; ++index)
        m_texts[index]->SetText(GetMessageText(messages[index]));
    return 1;
}

// Takes the default texts in either mode. They are noted as the previous ones too, so that a first
// change finds the right path to move from.
void KVSharedDirectoryPage::FillEdits()
{
    KVSetupContext& context = Context();
    m_destination->SetValue(context.GetDefaultDirectoryText(KVDestDir), 0);
    m_sharedData->SetValue(context.GetDefaultDirectoryText(KVShareDataDir), 0);
    m_previousDestination = context.GetDefaultDirectoryText(KVDestDir);
    m_previousSharedData = context.GetDefaultDirectoryText(KVShareDataDir);
    m_filledShared = context.IsShared() ? 1 : 0;
}

// Calls KVSetupPage directly and passes over the directory page's OnEnter. The edits are refilled
// at every entry, because changes on the directory page can alter the default shared data path in
// the meantime.
void KVSharedDirectoryPage::OnEnter(int how)
{
    KVSetupPage::OnEnter(how);
    if (IsLastPage())
        SetButton(kWizardNext, kButtonEnabled, GetMessageText(MSG_WIZARD_INSTALL));
    Hide(Context().IsShared() != 0);
    FillEdits();
}

// Stores both defaults as typed and always answers 1; the questions and tests of Check are not
// made for them.
int KVSharedDirectoryPage::CanGoNext()
{
    KVString destination, sharedData;
    m_destination->GetText(destination);
    m_sharedData->GetText(sharedData);
    Context().SetDefaultDirectoryText(KVDestDir, destination);
    Context().SetDefaultDirectoryText(KVShareDataDir, sharedData);
    return 1;
}

// CanGoNext comes first so that the defaults are in the context before the install is prepared.
int KVSharedDirectoryPage::CanFinish()
{
    return CanGoNext() && PrepareInstall(0) == 1 && RunInstall(0) == 1;
}

// Handles the button for further directories itself, to list the default texts, and returns before
// the base could open its list of current ones. Everything else is left to the base.
int KVSharedDirectoryPage::Notify(KVControlNotification* notification)
{
    if (notification->GetControlId() == IDC_DIRS_FURTHER) {
        if (notification->GetCode() == kButtonClicked)
            ShowDirectoryList(MSG_DEFAULT_LIST_TITLE, true);
        return 1;
    }
    return KVDirectoryPage::Notify(notification);
}

// Moves the default texts and leaves the installation's current ones alone. The shared data path
// is changed just in the edit here; CanGoNext brings it into the context.
void KVSharedDirectoryPage::OnDestinationChanged(const KVString& before, const KVString& after)
{
    KVSetupContext& context = Context();
    KVString sharedData;
    m_sharedData->GetText(sharedData);
    if (MoveUnder(sharedData, before, after)) {
        m_sharedData->SetValue(sharedData, 0);
        m_previousSharedData = sharedData;
    }
    for (std::int32_t index : kDefaultFollowers)
        MoveUnder(context.GetDefaultDirectoryText(index), before, after);
}
