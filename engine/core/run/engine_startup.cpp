/*
 * Brings the engine from a bare process to the point where the main run can start, and takes its
 * per-process records down again. EngineStartup fills the platform information and the setup
 * context, looks for an earlier installation and uses, defers or clears its record, then loads
 * product descriptions into the context. The dialog, message library and removal flags live in
 * process-wide state that the accessors here read and change. The platform information and context
 * must be in their slots before the later steps, which fetch them from there. ReleaseEngineRecords
 * undoes the start-up, also one that stopped half-way.
 */
#include "engine/core/run/engine_startup.h"

#include "config/common/configuration_globals.h"
#include "config/common/configuration_names.h"
#include "config/common/configuration_start.h"
#include "config/common/registery_section.h"
#include "config/common/root_accessors.h"
#include "engine/actions/action_registry.h"
#include "engine/actions/file_copy.h"
#include "engine/actions/file_names.h"
#include "engine/actions/file_paths.h"
#include "engine/core/installed_product.h"
#include "engine/core/platform_info.h"
#include "engine/core/product_package.h"
#include "engine/core/run/install_run.h"
#include "engine/core/run/main_run.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/run/setup_app.h"
#include "engine/core/script/script_file.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/core/setup_settings.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/startup_dialog.h"
#include "foundation/core/libraries/component.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/directory_scanner.h"
#include "foundation/services/files/file_system.h"
#include "gui/framework/message_box.h"
#include "media/messages/resource_ids.h"
#include "platform/windowing/application.h"

#include <memory>
#include <string>

namespace {

// Owned through the slot: ReleaseMessageLibrary deletes what is set here, while Set_MessageLibrary
// merely replaces the pointer.
constinit KVProcessSlot<KVLibrary> g_messageLibrary;
constinit KVProcessSlot<KVStartupDialog> g_startupDialog;
// Set when the configuration names an installation that this run could not read.
int g_forgettingDeferred = 0;
// Set at the end of FinishRemoval and not cleared here, so HasFinishedRemoval keeps answering 1
// for the rest of the process.
int g_removalFinished = 0;

constexpr char kMessageLibraryStem[] = "kvimsg";
constexpr char kCompressedDescriptionExtension[] = "in_";
constexpr int kStartupDialogEnd = -1;

// Directory instances of the start-up, each given back to the file-system manager at the end of its scope.
class KVLentDirectory {
public:
    KVLentDirectory() = default;
    explicit KVLentDirectory(KVDirectory* directory) : m_directory(directory) {}
    KVLentDirectory(const KVLentDirectory&) = delete;
    KVLentDirectory& operator=(const KVLentDirectory&) = delete;
    ~KVLentDirectory() { Reset(nullptr); }

    // Takes ownership of the new directory and gives the held one back first, so it must not be
    // passed the directory it already holds.
    void Reset(KVDirectory* directory)
    {
        if (m_directory && Get_FileSystem())
            Get_FileSystem()->DeleteKVDirectory(m_directory);
        m_directory = directory;
    }
    KVDirectory* Get() const { return m_directory; }
    explicit operator bool() const { return m_directory != nullptr; }

private:
    KVDirectory* m_directory = nullptr;
};

// The start-up dialog is closed on every way out of the start-up.
class KVStartupDialogScope {
public:
    // Showing does nothing while a dialog is up and closing does nothing once it is gone, so the
    // start-up may close the dialog early, before a message box, and still leave through this
    // scope.
    KVStartupDialogScope(KVCommandTarget* root, int value) { ShowStartupDialog(root, value); }
    KVStartupDialogScope(const KVStartupDialogScope&) = delete;
    KVStartupDialogScope& operator=(const KVStartupDialogScope&) = delete;
    ~KVStartupDialogScope() { CloseStartupDialog(); }
};

bool ConfigurationNamesInstallation()
{
    KVString stored;
    return Get_ConfigRoot() && ReadDirectoryText(NameText(lpLocalKelvoDirSection), stored) && !stored.IsEmpty();
}

// Asks with buttons 2 and 3; buttons 0 and 1 are hidden. Cancelling counts as No, so the
// workstation is removed on an explicit Yes alone.
bool AskToRemoveWorkstation(const KVDirectory& previous)
{
    KVString path, text;
    (void)GetDirectoryPath(&previous, path);
    text.SPrintf(LoadResourceString(MSG_SHARED_WORKSTATION), path);
    text += LoadResourceString(MSG_SHARED_WORKSTATION_REMOVE);
    KVMessageBox box;
    box.SetIcon(kIconError);
    box.SetButton(2, kButtonYes);
    box.SetButton(3, kButtonNo);
    box.ShowButton(0, 0);
    box.ShowButton(1, 0);
    box.SetDefaultButton(2);
    box.SetCancelButton(3);
    return box.Show(text, LoadResourceString(MSG_SETUP_TITLE), 0) == kButtonYes;
}

// A null parent gives null, so a missing installation carries through to a missing setup directory
// without a check at each step.
KVDirectory* SubDirectory(const KVDirectory* parent, const unsigned char* name)
{
    return parent ? Get_FileSystem()->CreateKVDirectory(parent, NameText(name)) : nullptr;
}

// Whether the recorded directory, or the parent that it was removed from, is there to look at.
bool PlaceReachable(const KVDirectory* previous)
{
    KVString path;
    if (!previous || !GetDirectoryPath(previous, path))
        return false;
    std::string place = static_cast<const char*>(path);
    // Trailing backslashes are cut, but three characters stay: "C:\" must keep its backslash,
    // since "C:" alone means the current directory of that drive.
    while (place.size() > 3 && place.back() == '\\')
        place.pop_back();
    const auto isDirectory = [](const std::string& candidate) {
        const DWORD attributes = ::GetFileAttributesA(candidate.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    if (isDirectory(place))
        return true;
    // The recorded directory is gone, so its parent is tried. "C:\APPS\KELVO" is cut at 7 and
    // tests "C:\APPS"; "C:\KELVO" is cut at 2, where three characters are kept so that the root
    // "C:\" is tested.
    const std::size_t cut = place.rfind('\\');
    return cut != std::string::npos && cut > 0 && isDirectory(place.substr(0, cut == 2 ? 3 : cut));
}

// Whether the setup directory holds a description of any product, or one set aside while it was replaced.
bool DescriptionLeft(KVDirectory* setup)
{
    KVFileSystem* files = Get_FileSystem();
    if (!setup || !files->DirectoryExist(setup))
        return false;
    KVDirectoryScanner scanner(*setup);
    scanner.AddTypeFilter(KVFileTypeInstalledDescription);
    scanner.AddTypeFilter(SetAsideDescriptionType());
    KVListLPKVFirst found;
    scanner.Scan(found);
    // The answer is taken before ReleaseResults gives the found descriptors back.
    const bool left = !found.IsEmpty();
    scanner.ReleaseResults(found);
    return left;
}

// What a removal that was ended after its description went had still to do: take away the directories that are
// empty now, and the record. The run then goes on as a new install.
void FinishRemoval(KVSetupContext& context, const KVDirectory* previousSetup)
{
    // The steps below work on the stored configuration, which is opened here unless an earlier
    // step has done so.
    if (!Get_ConfigRoot()) {
        (void)ConfigurationInitialisations(0);
        Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
    }
    LoadDirectories();
    ReturnSharedDllCounts();
    // Where the configuration lives in files of the setup directory, that directory and those above it empty only
    // once the record has gone; so the empty directories are taken on both sides of it.
    RemoveEmptyStandardDirectories(false);
    ForgetPreviousInstallation(previousSetup);
    RemoveDirectories();
    DeletePreviousDirectoryIni();
    g_removalFinished = 1;
    // The run continues as a new install, so the directory texts of the removed installation,
    // shared ones included, are blanked and cannot become its destinations.
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        context.SetDirectoryText(index, KVString());
        context.SetSharedDirectoryText(index, KVString());
    }
}

} // namespace

KVLibrary* Get_MessageLibrary()
{
    return g_messageLibrary.Get();
}

void Set_MessageLibrary(KVLibrary* library)
{
    g_messageLibrary.Set(library);
}

// Decides from the five answers alone and touches nothing. A readable installation wins over the
// rest. A directory that is found and reachable but holds no description means an interrupted
// removal; the same directory with a description left gives Defer. With no directory found, a
// record that names one still gives Defer, and Forget remains when there is neither.
KVPreviousRecord DecidePreviousRecord(bool installedFound, bool directoryFound, bool recordNamesDirectory,
                                      bool placeReachable, bool descriptionLeft)
{
    if (installedFound)
        return KVPreviousRecord::Use;
    if (directoryFound && placeReachable && !descriptionLeft)
        return KVPreviousRecord::FinishRemoval;
    // An unreachable directory or an unreadable description is no proof that nothing is installed.
    return directoryFound || recordNamesDirectory ? KVPreviousRecord::Defer : KVPreviousRecord::Forget;
}

int HasFinishedRemoval()
{
    return g_removalFinished;
}

int IsForgettingDeferred()
{
    return g_forgettingDeferred;
}

void ForgetDeferredInstallation()
{
    if (!g_forgettingDeferred)
        return;
    // Cleared before the record is deleted, so a second call does nothing.
    g_forgettingDeferred = 0;
    ForgetPreviousInstallation(nullptr);
}

void ShowStartupDialog(KVCommandTarget* root, int value)
{
    if (g_startupDialog.Get())
        return;
    auto* dialog = new KVStartupDialog(root, value);
    // The slot is filled before the dialog runs, so a call arriving meanwhile finds it and does
    // not open a second one.
    g_startupDialog.Set(dialog);
    dialog->Run();
    if (CSetupApp* app = CSetupApp::Get())
        app->PumpPendingMessages();
}

void CloseStartupDialog()
{
    KVStartupDialog* dialog = g_startupDialog.Get();
    if (!dialog)
        return;
    // The slot is emptied first, so nothing that runs while the dialog ends can reach it through
    // the slot or delete it twice.
    g_startupDialog.Set(nullptr);
    dialog->End(kStartupDialogEnd);
    delete dialog;
}

// Returns 0 when the main run must not follow: after an error, or when a shared workstation was
// handled here. What it has put in the slots by then stays there for ReleaseEngineRecords.
int EngineStartup(KVCommandTarget* root, int value)
{
    CreateActionRegistry();
    auto* platform = new KVPlatformInfo;
    // Stored before Fill, so the object is released at shut-down even when the platform is not
    // recognised.
    Set_PlatformInfo(platform);
    if (!platform->Fill()) {
        ShowErrorMessage(LoadResourceString(MSG_PLATFORM_UNKNOWN), KVMessageIconError, 0);
        return 0;
    }
    KVStartupDialogScope startupDialog(root, value);

    auto* context = new KVSetupContext;
    context->SetLanguage(GetLanguageLongName());
    context->AddChosenLanguage(GetLanguageLongName());
    Set_SetupContext(context);

    KVFileSystem* files = Get_FileSystem();
    // These instances go back to the file-system manager when this function returns; whatever must
    // outlive it needs its own instance.
    KVLentDirectory application(files->CreateKVDirectory(KVInternalDirectoryApplication));
    KVLentDirectory mediaSetup(SubDirectory(application.Get(), lpSetUpDirName));

    KVLentDirectory previous(FindPreviousInstallation());
    KVLentDirectory previousSetup(SubDirectory(previous.Get(), lpSetUpDirName));
    KVInstalledProduct* installed = previousSetup ? FindInstalledProduct(previousSetup.Get()) : nullptr;

    if (!installed) {
        context->SetNewInstall(1);
        // A new install gets an empty record, so later code finds a current product in the context
        // in either case.
        context->SetProduct(new KVInstalledProduct(nullptr));
    } else {
        context->SetProduct(installed);
        KVString path;
        (void)GetDirectoryPath(previous.Get(), path);
        // The context gets a copy, because the instance in previous is given back at the end of
        // this function.
        context->SetDirectory(KVDestDir, files->CreateKVDirectory(*previous.Get()));
        context->SetDirectoryText(KVDestDir, path);
        context->SetNewInstall(0);
    }

    KVSuccess variables = 0;
    if (!SetSystemVariables(variables, *context))
        return 0;
    InitProfileVariables();

    KVLentDirectory server;
    if (installed) {
        if (!Get_ConfigRoot()) {
            (void)ConfigurationInitialisations(0);
            Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
        }
        context->SetLanguageFromLibrary();
        LoadDirectories();
        // Repeated because the language and the directories have been loaded from the stored
        // installation since the first call.
        InitProfileVariables();
        // These are the two values that PrepareInstallRun stores for a new install that is not a
        // master.
        if (const std::unique_ptr<KVRegisterySection> setup(GetSetupSection(0)); setup) {
            KVString text;
            if (setup->GetStringValue("Name", text))
                context->SetUserName(text);
            if (setup->GetStringValue("Organization", text))
                context->SetOrganization(text);
        }
        // The lent directory takes over the server's directory and gives it back at the end.
        if (installed->GetServerLocation().IsSet())
            server.Reset(installed->GetServerLocation().GetDirectory());
    } else {
        switch (DecidePreviousRecord(false, static_cast<bool>(previous), ConfigurationNamesInstallation(),
                                     PlaceReachable(previous.Get()), DescriptionLeft(previousSetup.Get()))) {
        // Releasing the configuration leaves the stored record in place; the flag lets
        // ForgetDeferredInstallation delete it once a new install really starts, so a run that is
        // cancelled loses nothing.
        case KVPreviousRecord::Defer:
            (void)SaveAndReleaseConfiguration();
            g_forgettingDeferred = 1;
            break;
        case KVPreviousRecord::FinishRemoval:
            FinishRemoval(*context, previousSetup.Get());
            break;
        default:
            // Typically what an install that was ended before it stored its directories leaves: its shared
            // counts go with its record, or its next install would count the same files again.
            ReturnSharedDllCounts();
            ForgetPreviousInstallation(nullptr);
            break;
        }
    }

    // True when setup was started from the very server that the installation is recorded against;
    // a missing directory on either side counts as false.
    const bool fromServer = mediaSetup && server && IsSameDirectory(mediaSetup.Get(), server.Get());
    // A shared workstation whose setup was started from elsewhere can only be removed here, so
    // each way out of this block returns 0. A silent run cannot be asked and leaves at once.
    if (installed && context->IsShared() && !fromServer) {
        if (IsSilentRun())
            return 0;
        CloseStartupDialog();
        if (AskToRemoveWorkstation(*previous.Get())) {
            // Fills the remove list that RunRemove then works through.
            SelectAllForRemoval();
            (void)RunRemove();
        }
        return 0;
    }

    // The places are tried in order: the application directory, its setup directory, then the
    // server. The first that yields a product ends the search, so products from two places are not
    // mixed.
    int added = 0;
    if (application)
        added = LoadProductDescriptions(application.Get());
    if (!added && mediaSetup)
        added = LoadProductDescriptions(mediaSetup.Get());
    if (!added && server)
        added = LoadProductDescriptions(server.Get());

    KVListLPKVFirst products;
    context->CollectProducts(products);
    // With an installation present an empty list is no error, since the run can still work on the
    // installed product.
    if (!installed && products.IsEmpty()) {
        CloseStartupDialog();
        ShowErrorMessage(LoadResourceString(MSG_NO_PRODUCT), KVMessageIconError, 0);
        return 0;
    }
    return 1;
}

int LoadProductDescriptions(const KVDirectory* directory)
{
    if (!directory)
        return 0;
    KVDirectoryScanner scanner(*directory);
    scanner.AddTypeFilter(KVFileTypeInstalledDescription);
    // Compressed descriptions carry their own extension, which has to be registered to give the
    // scanner a type to filter by.
    scanner.AddTypeFilter(RegisterFileExtension(kCompressedDescriptionExtension));
    KVListLPKVFirst found;
    scanner.Scan(found);
    int added = 0;
    // Each descriptor passes to the product or back to the file-system manager.
    for (KVPosition position = found.GetHeadPosition(); position;) {
        if (LoadProductDescription(directory, static_cast<KVFileDescriptor*>(found.GetNext(position))))
            added = 1;
    }
    // Empties the list without giving the descriptors back, as ReleaseResults would; the loop has
    // already handed them on.
    found.RemoveAll();
    return added;
}

int LoadProductDescription(const KVDirectory* directory, KVFileDescriptor* descriptor)
{
    KVSetupContext* context = Get_SetupContext();
    KVFileSystem* files = Get_FileSystem();
    if (!context || !descriptor)
        return 0;
    // Compares description files, not names: the same file reached through another directory
    // instance counts as known.
    const auto duplicate = [descriptor](const KVProductPackage* product) {
        return product && product->GetDescriptionFile() && IsSameFile(product->GetDescriptionFile(), descriptor);
    };
    bool known = duplicate(context->GetProduct());
    KVListLPKVFirst products;
    context->CollectProducts(products);
    for (KVPosition position = products.GetHeadPosition(); position && !known;)
        known = duplicate(static_cast<KVProductPackage*>(products.GetNext(position)));
    if (known) {
        files->DeleteKVFileDescriptor(descriptor);
        return 0;
    }

    // The product owns the descriptor from here on, so deleting the product on a failure below
    // also gives the descriptor back.
    auto* product = new KVProductPackage(descriptor);
    std::unique_ptr<KVScriptFile> reader(product->OpenDescription());
    if (!reader) {
        delete product;
        return 0;
    }
    int result = 0;
    // A description that names a server location belongs to a workstation set up from that server,
    // and is taken as a product only when it is a master.
    const bool taken = product->IsMaster() || !product->GetServerLocation().IsSet();
    if (taken && product->Load(*reader).Succeeded()) {
        if (product->IsMaster()) {
            context->SetMasterProductFound(1);
            SetMasterDefaultDirectories();
            (void)ReadSecuritySettings(directory);
        }
        context->AddProduct(product);
        result = 1;
    }
    // The reader reads from the product's descriptor, so it goes first.
    reader.reset();
    // After AddProduct the product belongs to the context, so just a product that was not added is
    // deleted.
    if (!result)
        delete product;
    return result;
}

void LoadMessageLibrary(KVSuccess& result)
{
    KVResourceModule* module = nullptr;
    KVLibrary* library = nullptr;
    result = LoadComponent(KVString(kMessageLibraryStem), module, library);
    if (!result)
        return;
    // Both go into their slots, from where ReleaseMessageLibrary deletes them; on a failed load
    // the slots stay as they were.
    Set_ResourceModule(module);
    Set_MessageLibrary(library);
    KVString file = module->GetName();
    file += ".dll";
    // GetModuleHandleA finds the library that is already loaded and does not raise its reference
    // count, so the handle is good only as long as the module stays loaded.
    if (HMODULE loaded = ::GetModuleHandleA(file))
        SetResourceModule(loaded);
}

void ReleaseMessageLibrary()
{
    if (KVResourceModule* module = Get_ResourceModule()) {
        // Both references are cleared before the module is deleted, so no resource is looked up
        // through a handle that has gone.
        Set_ResourceModule(nullptr);
        SetResourceModule(nullptr);
        delete module;
    }
    delete Get_MessageLibrary();
    Set_MessageLibrary(nullptr);
}

KVSuccess SaveAndReleaseConfiguration()
{
    // Without a root there is nothing to save, which counts as success; a second call is therefore
    // harmless.
    if (!Get_ConfigRoot())
        return 1;
    // The root section goes before the configuration that it was opened on.
    DeleteConfigRoot();
    return ConfigurationRelease();
}

// Copes with a start-up that stopped early: deleting a null record does nothing, and each slot is
// cleared after its record. The message library goes last, so texts can still be loaded while the
// other records are released.
void ReleaseEngineRecords()
{
    CloseStartupDialog();
    CloseProgress();
    DeleteRunLists();
    delete Get_SetupContext();
    Set_SetupContext(nullptr);
    delete Get_PlatformInfo();
    Set_PlatformInfo(nullptr);
    (void)SaveAndReleaseConfiguration();
    // The directories are given back after the configuration has been saved, and their slots are
    // cleared below even without a file-system manager.
    if (KVFileSystem* files = Get_FileSystem()) {
        if (KVDirectory* directory = Get_GlobalConfigDirectory())
            files->DeleteKVDirectory(directory);
        if (KVDirectory* directory = Get_GlobalPrefDirectory())
            files->DeleteKVDirectory(directory);
    }
    Set_GlobalConfigDirectory(nullptr);
    Set_GlobalPrefDirectory(nullptr);
    ReleaseActionRegistry();
    ReleaseMessageLibrary();
}

void FormatSize(std::uint32_t value, KVString& text, int withUnit)
{
    constexpr std::uint32_t kThousand = 1000;
    std::string number = std::to_string(value);
    // 1000 itself stays "1000". Above it, the rest is padded to three digits: 12005 gives 12 and
    // "5", which becomes "12 005". There is one blank at most, so 1234567 gives "1234 567".
    if (value > kThousand) {
        std::string rest = std::to_string(value % kThousand);
        number = std::to_string(value / kThousand) + " " + std::string(3 - rest.size(), '0') + rest;
    }
    if (withUnit)
        text.SPrintf(LoadResourceString(MSG_SIZE_KB), KVString(number.c_str()));
    else
        text = number.c_str();
}
