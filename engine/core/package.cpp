#include "engine/core/package.h"

#include "engine/actions/setup_action.h"
#include "engine/core/run/package_lists.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/progress_dialog.h"
#include "foundation/core/per_process.h"

namespace {

constinit KVProcessSlot<KVListLPKVFirst> g_packageList;

} // namespace

KVListLPKVFirst* Get_PackageList()
{
    return g_packageList.Get();
}

void Set_PackageList(KVListLPKVFirst* list)
{
    g_packageList.Set(list);
}

KVPackage::KVPackage(KVProductPackage* owner) : m_owner(owner)
{
    if (KVListLPKVFirst* list = Get_PackageList())
        list->AddTail(this);
}

KVPackage::~KVPackage()
{
    if (KVListLPKVFirst* list = Get_PackageList()) {
        if (const KVPosition position = list->Find(this))
            list->RemoveAt(position);
    }
}

KVBool KVPackage::GetText(const KVString&, KVString&)
{
    return KVFalse;
}

const KVString* KVPackage::FindText(const KVString&)
{
    return nullptr;
}

KVBool KVPackage::LookupVariable(const KVString& name, KVVariable*& value)
{
    const KVSetupContext* context = Get_SetupContext();
    return context ? context->GetVariableValue(name, &value) : KVFalse;
}

// The run's phases in their plainest form: every action of ACTIONS in order, no required packages and no INIT,
// BEFORE or AFTER lists, until the package's description reader gives it those.

void KVPackage::SelectForInstall(int)
{
    KVListLPKVFirst* list = Get_InstallList();
    if (list && !list->Find(this))
        list->AddTail(this);
}

void KVPackage::DeselectForInstall(int)
{
    if (KVListLPKVFirst* list = Get_InstallList()) {
        if (const KVPosition position = list->Find(this))
            list->RemoveAt(position);
    }
}

void KVPackage::SelectForRemoval(int)
{
    KVListLPKVFirst* list = Get_RemoveList();
    if (list && m_installedState != 0 && !list->Find(this))
        list->AddTail(this);
}

KVPackage* KVPackage::FindByClass(const KVString& name)
{
    return m_class == name ? this : nullptr;
}

void KVPackage::CollectTree(KVListLPKVFirst& packages)
{
    if (!packages.Find(this))
        packages.AddTail(this);
}

void KVPackage::GetBytesNeeded(std::uint32_t* counts)
{
    for (KVPosition position = m_actions.GetHeadPosition(); position;) {
        auto* action = static_cast<KVSetupAction*>(m_actions.GetNext(position));
        counts[KVSetupContext::DirectoryIndexFromName(action->GetDestDirName())] += action->GetBytesNeeded();
    }
}

unsigned long KVPackage::GetProgressSteps()
{
    unsigned long steps = 0;
    for (KVPosition position = m_actions.GetHeadPosition(); position;)
        steps += static_cast<KVSetupAction*>(m_actions.GetNext(position))->GetProgressSteps();
    return steps;
}

unsigned long KVPackage::GetRemoveSteps()
{
    return static_cast<unsigned long>(m_actions.GetCount());
}

KVSuccess KVPackage::CheckInitRemoveActions()
{
    SetRunAborted(false);
    return 1;
}

KVSuccess KVPackage::RunActions()
{
    for (KVPosition position = m_actions.GetHeadPosition(); position;) {
        if (KVProgressDialog* window = Get_ProgressWindow(); window && window->IsCancelled())
            return 0;
        if (!static_cast<KVSetupAction*>(m_actions.GetNext(position))->Install())
            return 0;
    }
    m_installedState = 2;
    return 1;
}

KVSuccess KVPackage::RemoveActions()
{
    if (m_installedState == 0)
        return 1;
    for (KVPosition position = m_actions.GetTailPosition(); position;) {
        if (KVProgressDialog* window = Get_ProgressWindow(); window && window->IsCancelled())
            return 0;
        if (!static_cast<KVSetupAction*>(m_actions.GetPrev(position))->Remove())
            return 0;
    }
    return 1;
}
