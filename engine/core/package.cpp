#include "engine/core/package.h"

#include "engine/core/product_package.h"
#include "engine/core/setup_context.h"
#include "foundation/core/per_process.h"

namespace {

constinit KVProcessSlot<KVListLPKVFirst> g_packageList;
constinit KVProcessSlot<KVDictionaryLPKVFirst> g_packageMap;

} // namespace

KVListLPKVFirst* Get_PackageList()
{
    return g_packageList.Get();
}

void Set_PackageList(KVListLPKVFirst* list)
{
    g_packageList.Set(list);
}

KVDictionaryLPKVFirst* Get_PackageMap()
{
    return g_packageMap.Get();
}

void Set_PackageMap(KVDictionaryLPKVFirst* map)
{
    g_packageMap.Set(map);
}

KVPackage::KVPackage(KVProductPackage* owner) : m_owner(owner)
{
    if (KVListLPKVFirst* list = Get_PackageList())
        list->AddTail(this);
}

KVPackage::~KVPackage()
{
    for (KVListLPKVFirst& list : m_lists) {
        for (KVPosition position = list.GetHeadPosition(); position;)
            delete list.GetNext(position);
        list.RemoveAll();
    }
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
    if (m_owner)
        return m_owner->LookupVariable(name, value);
    const KVSetupContext* context = Get_SetupContext();
    return context ? context->GetVariableValue(name, &value) : KVFalse;
}

void KVPackage::SetVariable(const KVString& name, KVVariable* value)
{
    if (m_owner)
        m_owner->SetVariable(name, value);
    else
        delete value;
}

KVListLPKVFirst& KVPackage::GetActionList(std::int32_t kind)
{
    return kind > KVListActions && kind <= KVListInitRemoveActions ? m_lists[kind] : m_lists[KVListActions];
}

KVDirectory* KVPackage::GetProductSetupDirectory() const
{
    return m_owner ? m_owner->GetSetupDirectory() : nullptr;
}
