#include "engine/actions/action_registry.h"

#include "engine/actions/bitmap_actions.h"
#include "engine/actions/block_actions.h"
#include "engine/actions/config_actions.h"
#include "engine/actions/directory_actions.h"
#include "engine/actions/family_actions.h"
#include "engine/actions/file_actions.h"
#include "engine/actions/file_test_actions.h"
#include "engine/actions/message_actions.h"
#include "engine/actions/package_actions.h"
#include "engine/actions/package_query_actions.h"
#include "engine/actions/profile_actions.h"
#include "engine/actions/program_actions.h"
#include "engine/actions/program_group_actions.h"
#include "engine/actions/registry_actions.h"
#include "engine/actions/search_path_actions.h"
#include "engine/actions/variable_actions.h"
#include "engine/core/package.h"
#include "foundation/core/per_process.h"

#include <cstddef>

namespace {

constinit KVProcessSlot<KVActionRegistry> g_registry;

struct KVActionEntry {
    const char* m_keyword;
    KVActionFactory m_factory;
};

template <typename Action>
KVSetupAction* Make(KVPackage* package)
{
    return new Action(package);
}

// In the order of registration.
constexpr KVActionEntry kFirstActions[] = {
    {KVActionKeyword::Package, &Make<KVPackageAction>},
    {KVActionKeyword::File, &Make<KVFileAction>},
    {KVActionKeyword::DeleteFile, &Make<KVDeleteFileAction>},
    {KVActionKeyword::Set, &Make<KVSetAction>},
    {KVActionKeyword::SetNum, &Make<KVSetNumAction>},
    {KVActionKeyword::SetG, &Make<KVSetGAction>},
    {KVActionKeyword::SetP, &Make<KVSetPAction>},
    {KVActionKeyword::Unset, &Make<KVUnsetAction>},
    {KVActionKeyword::Abort, &Make<KVAbortAction>},
    {KVActionKeyword::MwSet, &Make<KVMwSetAction>},
    {KVActionKeyword::MwInit, &Make<KVMwInitAction>},
    {KVActionKeyword::MwFailed, &Make<KVMwFailedAction>},
    {KVActionKeyword::PackSetParam, &Make<KVPackSetParamAction>},
    {KVActionKeyword::PackGetVersion, &Make<KVPackGetVersionAction>},
    {KVActionKeyword::Substring, &Make<KVSubstringAction>},
    {KVActionKeyword::Directory, &Make<KVDirectoryAction>},
    {KVActionKeyword::DirExist, &Make<KVDirExistAction>},
    {KVActionKeyword::ShareDir, &Make<KVShareDirAction>},
    {KVActionKeyword::MessageBox, &Make<KVMessageBoxAction>},
    {KVActionKeyword::Confirm, &Make<KVConfirmAction>},
    {KVActionKeyword::GetText, &Make<KVGetTextAction>},
    {KVActionKeyword::PackIsInstalled, &Make<KVPackIsInstalledAction>},
    {KVActionKeyword::PackIsRemoved, &Make<KVPackIsRemovedAction>},
    {KVActionKeyword::PackIsPresent, &Make<KVPackIsPresentAction>},
    {KVActionKeyword::PackIsHereafter, &Make<KVPackIsHereafterAction>},
    {KVActionKeyword::PackAdd, &Make<KVPackAddAction>},
    {KVActionKeyword::PackSetParent, &Make<KVPackSetParentAction>},
    {KVActionKeyword::FileExist, &Make<KVFileExistAction>},
    {KVActionKeyword::FileIsWritable, &Make<KVFileIsWritableAction>},
    {KVActionKeyword::FileIsReadable, &Make<KVFileIsReadableAction>},
    {KVActionKeyword::FileDelete, &Make<KVFileDeleteAction>},
    {KVActionKeyword::FileGetDate, &Make<KVFileGetDateAction>},
    {KVActionKeyword::FileSetDate, &Make<KVFileSetDateAction>},
    {KVActionKeyword::FileGetSize, &Make<KVFileGetSizeAction>},
    {KVActionKeyword::Split, &Make<KVSplitAction>},
    {KVActionKeyword::AskPath, &Make<KVAskPathAction>},
    {KVActionKeyword::AskDisk, &Make<KVAskDiskAction>},
    {KVActionKeyword::Config, &Make<KVConfigAction>},
    {KVActionKeyword::DeleteConfig, &Make<KVDeleteConfigAction>},
    {KVActionKeyword::Pref, &Make<KVPrefAction>},
    {KVActionKeyword::DeletePref, &Make<KVDeletePrefAction>},
    {KVActionKeyword::GetConfig, &Make<KVGetConfigAction>},
    {KVActionKeyword::GetPref, &Make<KVGetPrefAction>},
    {KVActionKeyword::Agent, &Make<KVAgentAction>},
    {KVActionKeyword::Family, &Make<KVFamilyAction>},
    {KVActionKeyword::Call, &Make<KVCallAction>},
    {KVActionKeyword::Launch, &Make<KVLaunchAction>},
    {KVActionKeyword::FindLibrary, &Make<KVFindLibraryAction>},
    {KVActionKeyword::If, &Make<KVIfAction>},
    {KVActionKeyword::While, &Make<KVWhileAction>},
    {KVActionKeyword::SetProgress, &Make<KVSetProgressAction>},
    {KVActionKeyword::ShowProgress, &Make<KVShowProgressAction>},
    {KVActionKeyword::Log, &Make<KVLogAction>},
    {KVActionKeyword::Bitmap, &Make<KVBitmapAction>},
    {KVActionKeyword::CreateOdbc, &Make<KVCreateOdbcAction>},
    {KVActionKeyword::AppendPath, &Make<KVAppendPathAction>},
};

constexpr KVActionEntry kMoreActions[] = {
    {KVActionKeyword::ProgramGroup, &Make<KVProgramGroupAction>},
    {KVActionKeyword::Shortcut, &Make<KVShortcutAction>},
    {KVActionKeyword::GetProfileString, &Make<KVGetProfileStringAction>},
    {KVActionKeyword::WriteProfileString, &Make<KVWriteProfileStringAction>},
    {KVActionKeyword::GetSection, &Make<KVGetSectionAction>},
    {KVActionKeyword::GetDllVersion, &Make<KVGetDllVersionAction>},
    {KVActionKeyword::SetFile, &Make<KVSetFileAction>},
    {KVActionKeyword::SetDirectory, &Make<KVSetDirectoryAction>},
    {KVActionKeyword::Register, &Make<KVRegisterAction>},
    {KVActionKeyword::DeleteRegister, &Make<KVDeleteRegisterAction>},
    {KVActionKeyword::GetRegister, &Make<KVGetRegisterAction>},
    {KVActionKeyword::GetEnv, &Make<KVGetEnvAction>},
};

template <std::size_t Count>
void RegisterAll(KVActionRegistry& registry, const KVActionEntry (&entries)[Count])
{
    for (const KVActionEntry& entry : entries)
        registry.Register(entry.m_keyword, entry.m_factory);
}

} // namespace

KVActionRegistry* Get_ActionRegistry()
{
    return g_registry.Get();
}

void Set_ActionRegistry(KVActionRegistry* registry)
{
    g_registry.Set(registry);
}

void KVActionRegistry::Register(const char* keyword, KVActionFactory factory)
{
    m_factories.SetAt(keyword, reinterpret_cast<void*>(factory));
}

KVSetupAction* KVActionRegistry::CreateAction(const KVString& keyword, KVPackage* package) const
{
    void* factory = nullptr;
    if (!m_factories.Lookup(keyword, factory) || !factory)
        return nullptr;
    return reinterpret_cast<KVActionFactory>(factory)(package);
}

void CreateActionRegistry()
{
    auto* registry = new KVActionRegistry;
    Set_ActionRegistry(registry);
    Set_PackageList(new KVListLPKVFirst);
    if (!registry)
        return;
    RegisterAll(*registry, kFirstActions);
    RegisterMoreActions(*registry);
}

void RegisterMoreActions(KVActionRegistry& registry)
{
    RegisterAll(registry, kMoreActions);
}

void ReleaseActionRegistry()
{
    ReleaseReplacedActions();
    if (KVActionRegistry* registry = Get_ActionRegistry()) {
        delete registry;
        Set_ActionRegistry(nullptr);
    }
    if (KVListLPKVFirst* list = Get_PackageList()) {
        delete list;
        Set_PackageList(nullptr);
    }
}
