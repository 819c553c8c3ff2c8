#include "engine/core/run/install_run.h"

#include "config/common/configuration_globals.h"
#include "config/common/configuration_start.h"
#include "config/common/mirror_entry.h"
#include "config/common/registery_section.h"
#include "config/common/root_accessors.h"
#include "engine/core/installed_product.h"
#include "engine/core/language_sets.h"
#include "engine/core/platform_info.h"
#include "engine/core/product_package.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/run/main_run.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/run/setup_app.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/core/setup_settings.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/disk.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/progress_dialog.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/time/date_time_object.h"
#include "gui/framework/window_services.h"
#include "media/messages/resource_ids.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

enum KVWaitCursorMode : int { kPushWaitCursor = 0, kPopWaitCursor = 1 };

// The wait cursor for a scope, restored on every way out of it.
class KVWaitCursor {
public:
    KVWaitCursor() { SetWaitCursor(kPushWaitCursor); }
    KVWaitCursor(const KVWaitCursor&) = delete;
    KVWaitCursor& operator=(const KVWaitCursor&) = delete;
    ~KVWaitCursor() { SetWaitCursor(kPopWaitCursor); }
};

template <typename Visit>
void ForEachPackage(const KVListLPKVFirst* list, Visit visit)
{
    if (!list)
        return;
    for (KVPosition position = list->GetHeadPosition(); position;)
        visit(*static_cast<KVPackage*>(list->GetNext(position)));
}

// Runs the phase on every package in order until one fails; true when none failed.
template <typename Phase>
bool AllSucceed(const KVListLPKVFirst* list, Phase phase)
{
    bool ok = true;
    ForEachPackage(list, [&](KVPackage& package) {
        if (ok && !phase(package))
            ok = false;
    });
    return ok;
}

// The phases of a package, as a yes or no.
template <void (KVPackage::*Phase)(KVSuccess&)>
bool Ran(KVPackage& package)
{
    KVSuccess result;
    (package.*Phase)(result);
    return result == 1;
}

// The context's current product is the installation's record: the one read from the installed description, or an
// empty one for a new install.
KVInstalledProduct* CurrentRecord(const KVSetupContext& context)
{
    return static_cast<KVInstalledProduct*>(context.GetProduct());
}

bool IsEmptyList(const KVListLPKVFirst* list)
{
    return !list || list->IsEmpty();
}

KVString Message(unsigned short number)
{
    return LoadResourceString(number);
}

void SetTextVariable(KVSetupContext& context, const char* name, const KVString& text)
{
    context.SetVariable(KVString(name), new KVStringVariable(text));
}

// Replaces the list in its slot by its sorted copy.
void SortInPlace(KVListLPKVFirst* (*get)(), void (*set)(KVListLPKVFirst*), int descending)
{
    KVListLPKVFirst* list = get();
    if (!list)
        return;
    set(SortPackageList(*list, descending));
    delete list;
}

void AskForRestart()
{
    const KVSetupContext* context = Get_SetupContext();
    if (!context || !context->IsRebootRequired())
        return;
    const int yes = AskYesNoByNumber(MSG_ASK_RESTART, MSG_BUTTON_YES, MSG_BUTTON_NO);
    if (CSetupApp* app = CSetupApp::Get())
        app->SetRestartRequested(yes ? 1 : 0);
}

// The preparation of a run shows its progress window, also when no install list was ever made (a removal).
void OpenProgress(unsigned short message)
{
    if (!Get_ProgressWindow()) {
        auto* window = new KVProgressDialog(0);
        Set_ProgressWindow(window);
        window->Run();
    }
    ShowProgress(0, 0, message);
}

int PrepareInstallRun(const KVString& report)
{
    KVSetupContext& context = *Get_SetupContext();
    KVWaitCursor cursor;
    OpenProgress(MSG_INSTALLING);
    SortInPlace(Get_InstallList, Set_InstallList, 1);
    RegisterKeptKeys(1);
    KVInstalledProduct* record = CurrentRecord(context);
    const int opened = record && OpenInstallLog(*record, report) == 1;
    context.SetRebootRequired(0);
    if (opened && !context.IsMaster() && context.IsNewInstall()) {
        const std::unique_ptr<KVRegisterySection> section(GetSetupSection(1));
        if (section) {
            (void)section->SetStringValue("Name", context.GetUserName());
            (void)section->SetStringValue("Organization", context.GetOrganization());
        }
    }
    return opened;
}

int PrepareRemoveRun()
{
    KVSetupContext& context = *Get_SetupContext();
    SetTextVariable(context, "SPROFILE", "REMOVE");
    if (!AllSucceed(Get_RemoveList(), [](KVPackage& package) { return package.CheckInitRemoveActions(); }))
        return 0;
    KVWaitCursor cursor;
    OpenProgress(MSG_REMOVING);
    SortInPlace(Get_RemoveList, Set_RemoveList, 0);
    RegisterKeptKeys(0);
    KVInstalledProduct* record = CurrentRecord(context);
    const int opened = record && OpenInstallLog(*record, KVString()) == 1;
    context.SetRebootRequired(0);
    return opened;
}

void ShowFinalMessage(bool succeeded, const KVString& text)
{
    const KVSetupContext& context = *Get_SetupContext();
    KVMessageIcon icon = KVMessageIconError;
    if (context.HasFileWarning())
        icon = KVMessageIconWarning;
    else if (succeeded)
        icon = KVMessageIconInformation;
    ShowErrorMessage(text, icon, 0);
}

// The workstations take their configuration changes from this file, so a run that cannot write it has failed.
bool WriteMirrorFile(KVSetupContext& context)
{
    const KVFileTypeRegistry* types = Get_FileTypeRegistry();
    KVFileSystem* files = Get_FileSystem();
    KVString name;
    if (!types || !files || !types->GetInternalFileName(name, KVInternalFileConfiguration))
        return false;
    KVFileWrite* file = files->CreateKVFileWrite(context.GetDirectory(KVDestDir), name, KVFileTypeMirror);
    if (!file)
        return false;
    // The file holds the run's whole list, which includes what an earlier file held; so it is made anew.
    bool saved = false;
    // The file stream under the archive closes the file when it is let go.
    if (file->OpenWriteCreate())
        saved = SaveMirrorFile(file, context.GetMirrorEntries()) != KVFalse;
    files->DeleteKVFile(file);
    return saved;
}

// The installation keeps what the descriptions of its packages declared in their headers: their variables, which
// its actions may name when they are undone, and their disks. The record owns its copies, and a disk declared again
// under the same label replaces the older declaration.
void TakeOverHeaders(KVProductPackage& product, const std::vector<KVProductPackage*>& owners)
{
    for (KVProductPackage* owner : owners) {
        KVArrayKVString names;
        owner->GetHeaderVariableNames(names);
        for (std::int32_t index = 0; index < names.GetSize(); ++index) {
            KVVariable* value = nullptr;
            if (owner->LookupVariable(names.GetAt(index), value) && value)
                product.SetHeaderVariable(names.GetAt(index), new KVStringVariable(value->GetText()));
        }
        for (KVPosition position = owner->GetDisks().GetHeadPosition(); position;) {
            const auto* disk = static_cast<const KVDisk*>(owner->GetDisks().GetNext(position));
            auto* copy = new KVDisk(&product, *disk);
            KVListLPKVFirst& disks = product.GetDisks();
            KVPosition same = disks.GetHeadPosition();
            while (same && static_cast<KVDisk*>(disks.GetAt(same))->GetFirstText() != disk->GetFirstText())
                disks.GetNext(same);
            if (same) {
                delete static_cast<KVDisk*>(disks.GetAt(same));
                disks.SetAt(same, copy);
            } else {
                disks.AddTail(copy);
            }
        }
    }
}

} // namespace

KVListLPKVFirst* SortPackageList(const KVListLPKVFirst& list, int descending)
{
    auto* sorted = new KVListLPKVFirst;
    ForEachPackage(&list, [&](KVPackage& package) {
        const std::int32_t order = package.GetInstallOrder();
        for (KVPosition position = sorted->GetHeadPosition(); position;) {
            const KVPosition at = position;
            const std::int32_t other = static_cast<KVPackage*>(sorted->GetNext(position))->GetInstallOrder();
            if (descending ? other < order : other >= order) {
                sorted->InsertBefore(at, &package);
                return;
            }
        }
        sorted->AddTail(&package);
    });
    return sorted;
}

void ShowProgress(unsigned long range, int buttonEnabled, unsigned short message)
{
    KVProgressDialog* window = Get_ProgressWindow();
    if (!window) {
        window = new KVProgressDialog(0);
        Set_ProgressWindow(window);
        if (Get_InstallList())
            window->Run();
    }
    window->SetPosition(0);
    window->SetRange(range);
    window->EnableButton(buttonEnabled);
    window->SetText(LoadResourceString(message));
    (void)window->IsCancelled();
}

int CloseProgress()
{
    KVProgressDialog* window = Get_ProgressWindow();
    if (!window)
        return 0;
    const int cancelled = window->IsCancelled() ? 1 : 0;
    window->End(-1);
    Set_ProgressWindow(nullptr);
    delete window;
    return cancelled;
}

void SetProfileVariables()
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return;
    const char* profile = context->IsMaster() ? "MASTER" : context->IsShared() ? "SHARED" : "STANDALONE";
    SetTextVariable(*context, "WPROFILE", profile);
    const char* setupType = !context->IsNewInstall()    ? "UPDATE"
                            : context->IsFullSetup()    ? "FULL"
                            : context->IsMinimalSetup() ? "MINIMAL"
                                                        : "CUSTOM";
    SetTextVariable(*context, "SPROFILE", setupType);
    // Typed or stored texts: their backslashes and dollar signs are the user's, not references.
    KVString user = context->GetUserName();
    EscapeScriptText(user);
    SetTextVariable(*context, "USER", user);
    KVString organization = context->GetOrganization();
    EscapeScriptText(organization);
    SetTextVariable(*context, "ORGANIZATION", organization);
    KVString code;
    (void)context->GetLanguageCode(context->GetLanguage(), code);
    SetTextVariable(*context, "DEFAULT_LANG", code);
    SetTextVariable(*context, "SILENT INSTALL", IsSilentRun() ? "YES" : "NO");
}

int PrepareInstall(int makeRemoveList)
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return 0;
    std::optional<KVWaitCursor> cursor(std::in_place);
    KVString missing;
    if (CheckInstallLanguage(Get_InstallList(), missing, 0) == 1) {
        KVString languages;
        const KVArrayKVString& chosen = context->GetChosenLanguages();
        for (std::int32_t i = 0; i < chosen.GetSize(); ++i)
            languages += chosen[i] + " ";
        KVString text;
        text.SPrintf(Message(MSG_LANGUAGE_NOT_OFFERED), missing, languages);
        cursor.reset();
        ShowErrorMessage(text, KVMessageIconError, MSG_SETUP_ERROR_TITLE);
        return 0;
    }
    SetProfileVariables();
    if (makeRemoveList)
        MakeRemoveList();
    KVProductPackage* product = context->GetProduct();
    KVListLPKVFirst none;
    KVListLPKVFirst& installed = product ? product->GetPackages() : none;
    KVListLPKVFirst* installList = Get_InstallList();
    return CheckVersions(installed) && CheckDiskSpace(installList ? *installList : none);
}

int RunInstall(int withRemoval)
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return 0;
    if (IsEmptyList(Get_InstallList()) && (!withRemoval || IsEmptyList(Get_RemoveList()))) {
        ShowErrorMessage(Message(MSG_NOTHING_SELECTED), KVMessageIconError, MSG_SETUP_ERROR_TITLE);
        return 0;
    }
    KVProductPackage* product = context->GetProduct();
    if (context->IsMinimalSetup() && product && product->IsMaster()) {
        KVString path;
        if (const KVDirectory* help = context->GetSharedDirectory(KVHelpDir); help && help->GetFullPath(path))
            context->SetDirectoryText(KVHelpDir, path);
    }

    context->SetFileWarning(0);
    KVString report;
    if (!ResolveDirectories(report))
        return 0;
    // A record that could not be read goes now that a new install really starts; its release also clears the
    // configuration's directories, so it comes before they are set.
    if (context->IsNewInstall() && !context->IsMaster())
        ForgetDeferredInstallation();
    KVFileSystem* files = Get_FileSystem();
    if (!Get_GlobalConfigDirectory() && context->GetDirectory(KVSetupDir))
        Set_GlobalConfigDirectory(files->CreateKVDirectory(*context->GetDirectory(KVSetupDir)));
    if (!Get_GlobalPrefDirectory() && context->GetDirectory(KVSetupDir))
        Set_GlobalPrefDirectory(files->CreateKVDirectory(*context->GetDirectory(KVSetupDir)));
    if (!Get_ConfigRoot() && !context->IsMaster()) {
        (void)ConfigurationInitialisations(0);
        auto* root = new KVRegisterySection(KVCfg_GetRootSection());
        Set_ConfigRoot(root);
        if (root->IsNull())
            return 0;
    }
    if (!PrepareInstallRun(report)) {
        CloseProgress();
        ShowErrorMessage(Message(MSG_INSTALL_INCOMPLETE), KVMessageIconError, 0);
        return 0;
    }

    bool ok = true;
    const unsigned long installSteps = CountInstallSteps();
    if (withRemoval) {
        ShowProgress(installSteps + CountRemoveSteps(), 0, MSG_INSTALLING);
        KVListLPKVFirst* removeList = Get_RemoveList();
        ForEachPackage(removeList, [](KVPackage& package) { package.PrepareRemoval(); });
        ForEachPackage(removeList, [](KVPackage& package) { (void)Ran<&KVPackage::RemoveBeforeActions>(package); });
        ok = AllSucceed(removeList, [](KVPackage& package) {
            if (!Ran<&KVPackage::RemoveActions>(package))
                return false;
            package.SetInstalled(KVNothingInstalled);
            return true;
        });
        if (ok)
            ForEachPackage(removeList, [](KVPackage& package) { (void)Ran<&KVPackage::RemoveAfterActions>(package); });
        if (removeList)
            removeList->RemoveAll();
        if (KVProgressDialog* window = Get_ProgressWindow())
            window->EnableButton(1);
    } else {
        ShowProgress(installSteps, 1, MSG_INSTALLING);
    }

    // Only the packages whose ACTIONS ran are recorded as installed.
    KVListLPKVFirst ran;
    KVListLPKVFirst* installList = Get_InstallList();
    if (ok && !IsEmptyList(installList)) {
        ok = AllSucceed(installList, Ran<&KVPackage::RunBeforeActions>);
        if (ok) {
            ok = AllSucceed(installList, [&](KVPackage& package) {
                if (!Ran<&KVPackage::RunActions>(package))
                    return false;
                // An unavailable package succeeds without running and is not recorded as installed.
                if (package.HasRunActions())
                    ran.AddTail(&package);
                context->SetCommitted(1);
                return true;
            });
        }
        if (ok)
            ForEachPackage(installList, [](KVPackage& package) { (void)Ran<&KVPackage::RunAfterActions>(package); });
    }
    std::vector<KVProductPackage*> owners;
    if (ok && product) {
        ForEachPackage(installList, [&](KVPackage& package) {
            KVProductPackage* owner = package.GetOwner();
            if (owner && owner != product && std::find(owners.begin(), owners.end(), owner) == owners.end())
                owners.push_back(owner);
            (void)product->MergePackageUnder(package, KVString());
        });
        ForEachPackage(&ran, [&](KVPackage& package) {
            if (KVPackage* merged = product->FindPackage(package.GetClass()))
                merged->SetInstalled(KVFullyInstalled);
        });
        KVSuccess linked;
        product->LinkPackages(linked);
    }
    const int cancelled = CloseProgress();

    KVString text;
    if (ok && product)
        TakeOverHeaders(*product, owners);
    if (ok && !EndOfInstall())
        ok = false;
    if (!ok) {
        text = Message(cancelled ? MSG_INSTALL_INCOMPLETE : MSG_INSTALL_FAILED);
    } else if (context->HasFileWarning()) {
        text = Message(MSG_INSTALLED_WITH_WARNINGS) + Message(MSG_INSTALLED_WARNINGS_LOGGED);
    } else {
        text = Message(MSG_INSTALL_SUCCEEDED);
    }
    if (ok && !IsSilentRun())
        ShowCheckReport();
    if (!IsSilentRun()) {
        ShowFinalMessage(ok, text);
        AskForRestart();
    }
    return ok ? 1 : 0;
}

int RunRemove()
{
    KVSetupContext* context = Get_SetupContext();
    if (!context)
        return 0;
    if (!PrepareRemoveRun()) {
        CloseProgress();
        return 0;
    }
    ShowProgress(CountRemoveSteps(), 0, MSG_REMOVING);
    bool allRemoved = true;
    KVListLPKVFirst* removeList = Get_RemoveList();
    if (!IsEmptyList(removeList)) {
        for (KVPosition position = removeList->GetTailPosition(); position;)
            static_cast<KVPackage*>(removeList->GetPrev(position))->PrepareRemoval();
        ForEachPackage(removeList, [](KVPackage& package) { (void)Ran<&KVPackage::RemoveBeforeActions>(package); });
        // A package whose removal failed keeps its state, so that its record and its files stay together.
        ForEachPackage(removeList, [&](KVPackage& package) {
            if (Ran<&KVPackage::RemoveActions>(package))
                package.SetInstalled(KVNothingInstalled);
            else
                allRemoved = false;
            context->SetCommitted(1);
        });
        ForEachPackage(removeList, [](KVPackage& package) { (void)Ran<&KVPackage::RemoveAfterActions>(package); });
        removeList->RemoveAll();
    }
    CloseProgress();
    const bool recorded = EndOfInstall() != 0;
    const bool ok = allRemoved && recorded;
    if (!IsSilentRun()) {
        ShowErrorMessage(Message(ok ? MSG_REMOVE_SUCCEEDED : MSG_INSTALL_FAILED),
                         ok ? KVMessageIconInformation : KVMessageIconError, 0);
        AskForRestart();
    }
    return ok ? 1 : 0;
}

int EndOfInstall()
{
    KVSetupContext& context = *Get_SetupContext();
    KVInstalledProduct* product = CurrentRecord(context);
    if (!product)
        return 0;
    KVWaitCursor cursor;
    KVSuccess linked;
    product->LinkPackages(linked);
    KVListLPKVFirst tree;
    ForEachPackage(&product->GetPackages(), [&](KVPackage& package) { package.CollectTree(tree); });
    ForEachPackage(&tree, [&](KVPackage& package) {
        if (package.GetVirtual().IsEmpty())
            return;
        if (const KVPackage* real = product->FindPackage(package.GetVirtual()))
            package.SetInstalled(real->GetInstalledState());
    });
    product->ComputeStates();
    // A product with nothing left installed loses its description below; writing it first would only leave a
    // record of nothing to a run that is ended in between.
    bool anyLeft = false;
    ForEachPackage(&product->GetPackages(), [&](KVPackage& package) {
        if (package.GetInstalledState() != 0)
            anyLeft = true;
    });
    // What the next run reads to find this installation again: a run that could not store it has failed.
    bool stored = true;
    if (!context.IsMaster()) {
        (void)SetTimeStamp(KVDateTime::Now());
        KVListLPKVFirst installed;
        ForEachPackage(&tree, [&](KVPackage& package) {
            if (package.GetInstalledState() != 0)
                installed.AddTail(&package);
        });
        SaveLanguageSets(&installed);
        // The settings that the next run reads with the description go first: a run ended right after the new
        // description took its place would otherwise leave it without its directories, and no later run could
        // use it. Stored without a description, they read as a removal to finish, which gives back what it held.
        if (anyLeft)
            stored = StoreInstallationSettings();
    }
    const bool written = !anyLeft || WriteInstalledDescription(*product, 0).Succeeded();
    const bool mirrored = !context.IsMaster() || context.IsNewInstall() || WriteMirrorFile(context);
    const int finished = FinishProduct(*product) == 1;

    context.SetNewInstall(0);
    // A complete removal has cleared the destination; there is no Setup.mes left to correct then.
    if (!context.IsShared() && context.GetDirectory(KVDestDir))
        UpdateSetupMesLanguage(context.GetDirectory(KVDestDir));

    if (!anyLeft) {
        context.SetProduct(new KVInstalledProduct(nullptr));
        context.SetNewInstall(1);
    } else if (context.IsMaster() && !WriteSecuritySettings()) {
        return 0;
    }
    // Where the configuration lives in files, what the run changed in it is written now, while the run can still
    // tell a save that fails; the release at the engine's end then finds nothing left to write.
    const bool saved = ConfigurationSave() == 1;
    return finished && stored && written && mirrored && saved ? 1 : 0;
}
