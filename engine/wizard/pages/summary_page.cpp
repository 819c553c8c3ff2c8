/*
 * Drives the page from which the user installs, removes, and changes directories, source or
 * installation without leaving the wizard. Ticks in the two trees are turned into the install and
 * remove lists, and those lists decide which run buttons are enabled. Clicks and ticks arrive in
 * Notify, which hands them to one method per button or tree. After a completed run that keeps the
 * wizard open, or a switch of source or installation, OnEnter is called again to refill the page.
 * The removal tree and m_removalPackages belong together: a tree item's number is the index of its
 * package.
 */
#include "engine/wizard/pages/summary_page.h"

#include "config/common/configuration_names.h"
#include "config/common/registery_section.h"
#include "engine/actions/file_names.h"
#include "engine/actions/file_paths.h"
#include "engine/core/installed_product.h"
#include "engine/core/package.h"
#include "engine/core/product_package.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/run/install_run.h"
#include "engine/core/run/main_run.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/run/setup_app.h"
#include "engine/core/script/script_file.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_settings.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/dialogs/shared_settings_dialog.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/pages/directory_pages.h"
#include "engine/wizard/setup_wizards.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"
#include "gui/controls/button_controls.h"
#include "gui/controls/column_list.h"
#include "gui/controls/text_controls.h"
#include "gui/controls/tree/tree_list_control.h"
#include "gui/framework/file_dialogs.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"

#include <memory>

namespace {

constexpr const char* kSecuritySection = "Security";
// The directories of the shared settings, with their labels.
constexpr struct {
    std::int32_t index;
    int label;
} kSharedRows[] = {
    {KVShareDataDir, MSG_NAME_SHARED_DATA}, {KVDocumentDir, MSG_NAME_DOCUMENTS}, {KVHelpDir, MSG_NAME_HELP},
    {KVScriptDir, MSG_NAME_SCRIPTS},        {KVTemplateDir, MSG_NAME_TEMPLATES}, {KVUnivDir, MSG_NAME_UNIVERSES},
    {KVUserLibDir, MSG_NAME_USER_LIBRARY}};
// The security variables, in the order of the dialog's rows, with the field that keeps each.
constexpr struct {
    // StoreSharedSettings and ChangeDirectories index this table and their four flags alike, so
    // the order of the rows ties each flag to its variable and field.
    const char *variable, *field;
} kSecurity[] = {{"PDAC_LSI", "Personal Data Account"},
                 {"SDAC_LSI", "Shared Data Account"},
                 {"KORVEL_LSI", "Korvel"},
                 {"KVMAIN_KEY", "Security Domain"}};

KVSetupContext& Context()
{
    return *Get_SetupContext();
}

// Gives ApplyDownwardRule, ApplyUpwardRule and the walk in RebuildRemoveList one set of names for
// moving through the control. It keeps only a reference, so it must not outlive the tree.
struct ControlTree {
    KVCheckTreeList& tree;
    std::int32_t FirstChild(std::int32_t item) { return tree.GetFirstChild(item); }
    std::int32_t NextSibling(std::int32_t item) { return tree.GetNextSibling(item); }
    std::int32_t Parent(std::int32_t item) { return tree.GetParentItem(item); }
    int State(std::int32_t item) { return tree.GetCheck(item); }
    void SetState(std::int32_t item, int state) { tree.SetCheck(item, state, 1); }
};

bool IsDefined(const char* name)
{
    KVString text;
    return GetSetupVariable(name, text);
}

// A valid installed product in the setup directory of an installation, or null.
KVInstalledProduct* ReadInstallation(const KVDirectory* setup)
{
    KVFileSystem* files = Get_FileSystem();
    if (!setup || !files->DirectoryExist(setup))
        return nullptr;
    KVString name;
    GetSetupSectionName(name);
    // Held by a unique_ptr until the description has loaded, so the early return below deletes a
    // half-read product.
    auto installed = std::make_unique<KVInstalledProduct>(
        files->CreateKVFileDescriptor(setup, name, KVFileTypeInstalledDescription));
    // Declared after the product, so the reader is destroyed before the product that opened it.
    const std::unique_ptr<KVScriptFile> reader(installed->OpenDescription());
    if (!reader || installed->Load(*reader) != 1)
        return nullptr;
    // From here on the product belongs to the caller.
    return installed.release();
}

// False as well when there is no application object.
bool RestartAgreed()
{
    const CSetupApp* app = CSetupApp::Get();
    return app && app->IsRestartRequested();
}

} // namespace

// On a master the flags are not used: WriteSecuritySettings does the storing and nothing else is
// written. Otherwise the directories come from the context, so the caller must have put new ones
// there first. The two parts are independent: without a directory section the security fields are
// still written.
void StoreSharedSettings(const bool shared[4])
{
    KVSetupContext& context = Context();
    if (context.IsMaster()) {
        (void)WriteSecuritySettings();
        return;
    }
    // Under the sections that later runs read them from; a row without a directory keeps what is there.
    KVRegisterySection directories;
    if (GetDirectorySection(directories))
        for (const auto& entry : kSharedRows)
            if (const KVDirectory* directory = context.GetDirectory(entry.index))
                StoreDirectory(directories, DirectorySectionName(entry.index), directory);
    KVRegisterySection* root = Get_ConfigRoot();
    if (!root || root->IsNull())
        return;
    KVRegisterySection security = root->CreateSubSection(KVString(kSecuritySection));
    if (security.IsNull())
        return;
    // With flags true, false, false, false, "Personal Data Account" gets "Shared" and the other
    // three fields get "Local".
    for (int index = 0; index < 4; ++index)
        (void)security.SetStringValue(KVString(kSecurity[index].field), shared[index] ? "Shared" : "Local");
}

KVSummaryPage::KVSummaryPage() : KVComponentsPage(DLG_PAGE_SUMMARY) {}

// Replaces the numbered caption of the base with a fixed title, whatever step the wizard is on.
void KVSummaryPage::UpdateCaption()
{
    SetText(GetMessageText(MSG_SETUP_TITLE));
}

// The buttons for directories and for another installation are kept only in locals, because their
// state is not changed later; their clicks reach Notify by item number. The destination is bound
// without a message, since ShowDestination supplies its text.
int KVSummaryPage::OnInitDialog()
{
    KVStaticText* texts[4] = {};
    KVPushButton* directories = nullptr;
    KVPushButton* otherInstallation = nullptr;
    if (!BindText(m_title, IDC_PAGE_TITLE, kTextTitle, MSG_COMPONENTS_TITLE) ||
        !BindTree(m_tree, IDC_COMPONENTS_TREE) || !BindTree(m_removal, IDC_SUMMARY_REMOVE_TREE) ||
        !GetPushButton(m_otherSource, IDC_SUMMARY_OTHER_SOURCE, MSG_SUMMARY_OTHER_SOURCE) ||
        !GetPushButton(directories, IDC_SUMMARY_DIRECTORIES, MSG_SUMMARY_DIRECTORIES) ||
        !GetPushButton(otherInstallation, IDC_SUMMARY_OTHER_INSTALLATION, MSG_SUMMARY_OTHER_INSTALLATION) ||
        !GetPushButton(m_install, IDC_SUMMARY_INSTALL, MSG_SUMMARY_INSTALL) ||
        !GetPushButton(m_remove, IDC_SUMMARY_REMOVE, MSG_SUMMARY_REMOVE) ||
        !BindText(texts[0], IDC_COMPONENTS_SPACE, kTextExplanation, MSG_SUMMARY_INSTALL_NOTE) ||
        !BindText(texts[1], IDC_SUMMARY_REMOVE_NOTE, kTextExplanation, MSG_SUMMARY_REMOVE_NOTE) ||
        !BindText(texts[2], IDC_SUMMARY_DRIVES_NOTE, kTextExplanation, MSG_SUMMARY_DIRECTORIES_NOTE) ||
        !BindDriveList() ||
        !BindText(texts[3], IDC_SUMMARY_DESTINATION_LABEL, kTextExplanation, MSG_SUMMARY_DESTINATION) ||
        !BindText(m_destination, IDC_SUMMARY_DESTINATION, kTextDirectory))
        return 0;
    ShowDestination();
    return 1;
}

// Without a destination in the context the text becomes empty instead of keeping the old path.
void KVSummaryPage::ShowDestination()
{
    KVString path;
    if (const KVDirectory* destination = Context().GetDirectory(KVDestDir))
        GetDirectoryPath(destination, path);
    m_destination->SetText(path);
}

// The order matters: the removal tree is filled before RebuildRemoveList reads its ticks, and the
// lists stand before UpdateRunButtons looks at them. Filling starts each item unticked, so earlier
// removal ticks are lost on every entry.
void KVSummaryPage::OnEnter(int how)
{
    KVComponentsPage::OnEnter(how);
    FillRemovalTree();
    SetButtonState(kWizardCancel, kButtonHidden);
    SetButton(kWizardNext, kButtonEnabled, GetMessageText(MSG_SUMMARY_EXIT));
    RebuildRemoveList();
    UpdateRunButtons();
    m_otherSource->Enable(Context().IsShared() ? 0 : 1);
}

// A missing list counts as an empty one. It has to be called after each change to either list, or
// the buttons show the state of the previous selection.
void KVSummaryPage::UpdateRunButtons()
{
    const KVListLPKVFirst* install = Get_InstallList();
    const KVListLPKVFirst* remove = Get_RemoveList();
    m_install->Enable(install && !install->IsEmpty() ? 1 : 0);
    m_remove->Enable(remove && !remove->IsEmpty() ? 1 : 0);
}

// Adds the package and, beneath it, the installed packages it requires. A package that is skipped
// takes its whole branch with it, even if something it requires is installed. One required by two
// packages appears under both, with two items that point to the same package. A negative parent
// means the top level.
void KVSummaryPage::AddInstalled(KVPackage* package, std::int32_t parent)
{
    if (!package || !package->IsUserEntity() || package->GetInstalledState() == KVNothingInstalled)
        return;
    const std::int32_t item = parent < 0 ? m_removal->AddSibling(package->GetDisplayName(), -1)
                                         : m_removal->AddChild(package->GetDisplayName(), parent);
    if (item < 0)
        return;
    SetPackageImage(*m_removal, item, *package);
    m_removal->SetCheck(item, kUnchecked, 1);
    // The vector grows to fit the item number: item 5 with 3 entries gives 6, and the slots in
    // between stay null until their items are added.
    if (static_cast<std::size_t>(item) >= m_removalPackages.size())
        m_removalPackages.resize(static_cast<std::size_t>(item) + 1, nullptr);
    m_removalPackages[static_cast<std::size_t>(item)] = package;
    KVListLPKVFirst& required = package->GetRequiredPackages();
    for (KVPosition at = required.GetHeadPosition(); at;)
        AddInstalled(static_cast<KVPackage*>(required.GetNext(at)), item);
}

void KVSummaryPage::FillRemovalTree()
{
    // The control stays frozen from emptying to the last image, so the half-built tree is not
    // drawn. The package vector is cleared along with it, because old item numbers no longer mean
    // anything.
    m_removal->Freeze(1);
    m_removal->DeleteAll();
    m_removalPackages.clear();
    if (KVProductPackage* product = Context().GetProduct()) {
        KVListLPKVFirst& packages = product->GetPackages();
        for (KVPosition at = packages.GetHeadPosition(); at;)
            AddInstalled(static_cast<KVPackage*>(packages.GetNext(at)), -1);
    }
    m_removal->SetMultiSelect(0);
    // Asking for the sibling after -1 gives the first top-level item; only top-level items that
    // have children are passed to Expand.
    for (std::int32_t item = m_removal->GetNextSibling(-1); item >= 0; item = m_removal->GetNextSibling(item))
        if (m_removal->GetFirstChild(item) >= 0)
            m_removal->Expand(item, 0, 0);
    SetAllImages(*m_removal);
    m_removal->Freeze(0);
}

// Works the removal selection out from all ticks anew, so it does not depend on which item changed
// last. An unticked item is passed over together with its children.
void KVSummaryPage::RebuildRemoveList()
{
    MakeRemoveList();
    ControlTree tree{*m_removal};
    // A ticked package goes with what it requires; a partly ticked one alone, and its children are looked at.
    const auto walk = [&](auto& self, std::int32_t first) -> void {
        // With A partly ticked above B ticked and C unticked, A is selected with 0, B with 1 and C
        // not at all. The lambda is handed itself as self, since it cannot call itself by name. A
        // first item of -1, for no children, ends the loop at once.
        for (std::int32_t item = first; item >= 0; item = tree.NextSibling(item)) {
            const int state = tree.State(item);
            // An item beyond the vector counts as having no package, like one with a null slot.
            KVPackage* package =
                static_cast<std::size_t>(item) < m_removalPackages.size() ? m_removalPackages[item] : nullptr;
            if (state == kChecked && package) {
                package->SelectForRemoval(1);
            } else if (state == kPartlyChecked) {
                if (package)
                    package->SelectForRemoval(0);
                self(self, tree.FirstChild(item));
            }
        }
    };
    walk(walk, m_removal->GetNextSibling(-1));
}

void KVSummaryPage::OnRemovalCheckChanged(std::int32_t item)
{
    ControlTree tree{*m_removal};
    // Setting the children's ticks can raise further check notifications; while the guard is set,
    // Notify lets them pass without acting on them.
    m_guard = 1;
    ApplyDownwardRule(tree, item, m_removal->GetCheck(item));
    m_guard = 0;
    if (item > 0)
        ApplyUpwardRule(tree, m_removal->GetParentItem(item));
    // The list is rebuilt only after both rules have settled the ticks, and the drives are
    // refreshed after that.
    RebuildRemoveList();
    RefreshDrives(0);
}

// The timer is stopped only once the wizard may really close; a refusal leaves it running.
int KVSummaryPage::CanFinish()
{
    if (KeepWizardOpen())
        return 0;
    StopTimer();
    return 1;
}

// Runs the installation or the removal from within the page. PrepareInstall comes before the
// window is touched, so when it does not return 1 the page stays as it was. Afterwards the wizard
// either ends or gets its window back and refills the page.
void KVSummaryPage::RunNow(bool install)
{
    if (install && PrepareInstall(1) != 1)
        return;
    KVWizardDialog* wizard = GetWizard();
    CWnd* frame = wizard ? wizard->GetWnd() : nullptr;
    if (!frame)
        return;
    // Kept so that the frame can return to its exact place and size after the run.
    const CRect was = frame->GetWindowRect();
    // The frame takes no input while the run works.
    frame->EnableWindow(false);
    // Shrinks the frame to nothing at its own centre: a frame from 100 to 700 across and 50 to 450
    // down goes to 400, 250 with width and height 0.
    frame->SetWindowPos(nullptr, (was.left + was.right) / 2, (was.top + was.bottom) / 2, 0, 0,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    StopTimer();
    if (install)
        RunInstall(1);
    else
        RunRemove();
    // The wizard ends when a restart is requested, or after a removal in a new install. The return
    // follows at once, because the page's window goes with the wizard.
    if (RestartAgreed() || (!install && Context().IsNewInstall())) {
        wizard->End(KVWizardEndedAfterRun);
        wizard->Destroy();
        return;
    }
    // Enabled again before SetFocus, as a disabled window cannot take the keyboard focus.
    frame->EnableWindow(true);
    frame->SetWindowPos(nullptr, was.left, was.top, was.Width(), was.Height(), SWP_NOZORDER);
    frame->RedrawWindow();
    // The run may have changed what is installed, so trees, lists and buttons are built again.
    OnEnter(kEnteredNext);
    frame->SetFocus();
}

// Rows go into the dialog in the order of kSharedRows and are read back in that order by a running
// number, so both loops must walk the same table. Cancelling returns before anything in the
// context has changed.
void KVSummaryPage::ChangeDirectories()
{
    KVSetupContext& context = Context();
    KVSharedSettingsDialog dialog(this);
    for (const auto& row : kSharedRows)
        dialog.AddRow(context.GetDirectory(row.index), row.label);
    bool flags[4] = {};
    for (int index = 0; index < 4; ++index)
        flags[index] = IsDefined(kSecurity[index].variable) &&
                       std::string(ClientProfileWord(kSecurity[index].variable)) == "Shared";
    dialog.SetSecurityFlags(flags[0], flags[1], flags[2], flags[3]);
    if (dialog.Run() != 1)
        return;
    context.SetCommitted(1);
    int row = 0;
    // A row left without a directory stores null and an empty text, so the old entry does not
    // survive in the context.
    for (const auto& entry : kSharedRows) {
        KVDirectory* directory = dialog.GetRowDirectory(row++);
        KVString path;
        if (directory)
            GetDirectoryPath(directory, path);
        context.SetDirectory(entry.index, directory);
        context.SetDirectoryText(entry.index, path);
    }
    dialog.GetSecurityFlags(flags[0], flags[1], flags[2], flags[3]);
    for (int index = 0; index < 4; ++index)
        SetDefinedVariable(kSecurity[index].variable, flags[index] ? "Share" : "Local");
    // Must come last, since it reads the new directories from the context.
    StoreSharedSettings(flags);
}

// Asks again after each folder without usable descriptions, until one loads or the user cancels.
// The old products are deleted only after a successful load.
void KVSummaryPage::UseOtherSource()
{
    KVSetupContext& context = Context();
    for (;;) {
        const KVProductPackage* first = context.GetProductList().IsEmpty()
                                            ? nullptr
                                            : static_cast<KVProductPackage*>(context.GetProductList().GetHead());
        const KVLent<KVDirectory> chosen(
            ChooseDirectory(first ? first->GetSetupDirectory() : nullptr, GetMessageText(MSG_CHOOSE_SOURCE)));
        if (!chosen)
            return;
        if (KVWizardDialog* wizard = GetWizard(); wizard && wizard->GetWnd())
            wizard->GetWnd()->RedrawWindow();
        const int before = context.GetProductList().GetCount();
        if (LoadProductDescriptions(chosen.get()) == 1) {
            // Relies on the load adding behind the old entries: with 2 before and 3 loaded, the
            // list holds 5, the first 2 are deleted and the 3 new ones remain.
            for (int count = 0; count < before && !context.GetProductList().IsEmpty(); ++count)
                delete context.GetProductList().RemoveHead();
            OnEnter(kEnteredNext);
            return;
        }
        ShowErrorMessage(GetMessageText(MSG_NO_DESCRIPTIONS), KVMessageIconError, 0);
    }
}

// Makes an installation the user points to the current one. The chosen directory is deleted by
// hand when the folder holds no valid installation, and otherwise handed to the context; the setup
// directory beneath it is only borrowed for one pass of the loop.
void KVSummaryPage::UseOtherInstallation()
{
    KVSetupContext& context = Context();
    KVFileSystem* files = Get_FileSystem();
    for (;;) {
        KVDirectory* chosen = ChooseDirectory(nullptr, GetMessageText(MSG_CHOOSE_INSTALLATION));
        if (!chosen)
            return;
        const KVLent<KVDirectory> setup(files->CreateKVDirectory(chosen, NameText(lpSetUpDirName)));
        KVInstalledProduct* installed = ReadInstallation(setup.get());
        if (!installed) {
            files->DeleteKVDirectory(chosen);
            ShowErrorMessage(GetMessageText(MSG_NOT_AN_INSTALLATION), KVMessageIconError, 0);
            continue;
        }
        // The path is kept as text before the directory goes to the context, so that the
        // destination can be made again if UseMasterInstallation leaves none.
        KVString path;
        GetDirectoryPath(chosen, path);
        context.SetProduct(installed);
        context.SetDirectory(KVDestDir, chosen);
        UseMasterInstallation(setup.get());
        // An installation without shared settings names no directories of its own; it stays where it was chosen.
        if (!context.GetDirectory(KVDestDir)) {
            context.SetDirectory(KVDestDir, GetDirectory(path, 0));
            SetDirectoryVariables();
        }
        (void)PrepareRemovalOfProduct(*installed);
        // Drops other products that were read from the same description file as the installed one;
        // the installed product itself is kept if it is in the list.
        KVListLPKVFirst& products = context.GetProductList();
        for (KVPosition at = products.GetHeadPosition(); at;) {
            // GetNext moves at onward before the entry is removed through here, so the walk does
            // not continue from a removed position.
            const KVPosition here = at;
            auto* product = static_cast<KVProductPackage*>(products.GetNext(at));
            if (product != installed && IsSameFile(product->GetDescriptionFile(), installed->GetDescriptionFile())) {
                products.RemoveAt(here);
                delete product;
            }
        }
        ShowDestination();
        OnEnter(kEnteredNext);
        return;
    }
}

// A tick first updates its list and then the run buttons, which depend on it. Ticks that arrive
// under the guard fall through to the button test and are ignored there. The result is 1 on every
// path.
int KVSummaryPage::Notify(KVControlNotification* notification)
{
    const unsigned short item = notification->GetControlId();
    const int code = notification->GetCode();
    if (code == kTreeCheckChanged && m_guard == 0) {
        if (item == IDC_COMPONENTS_TREE) {
            OnPackageCheckChanged(notification->GetValue());
            UpdateRunButtons();
        } else if (item == IDC_SUMMARY_REMOVE_TREE) {
            OnRemovalCheckChanged(notification->GetValue());
            UpdateRunButtons();
        }
        return 1;
    }
    if (code != kButtonClicked)
        return 1;
    switch (item) {
    // A run may destroy the wizard, so nothing of the page is used after the switch.
    case IDC_SUMMARY_INSTALL:
        RunNow(true);
        break;
    case IDC_SUMMARY_REMOVE:
        RunNow(false);
        break;
    case IDC_SUMMARY_DIRECTORIES:
        ChangeDirectories();
        break;
    case IDC_SUMMARY_OTHER_SOURCE:
        UseOtherSource();
        break;
    case IDC_SUMMARY_OTHER_INSTALLATION:
        UseOtherInstallation();
        break;
    default:
        break;
    }
    return 1;
}
