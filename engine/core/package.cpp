#include "engine/core/package.h"

#include "engine/core/setup_context.h"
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
