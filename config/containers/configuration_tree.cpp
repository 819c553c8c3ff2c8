#include "config/containers/configuration_tree.h"

#include "config/common/plateform_reg_info.h"
#include "config/containers/configuration_loader.h"
#include "foundation/core/per_process.h"

#include <algorithm>
#include <cstring>

namespace {

constinit KVProcessSlot<KVConfigurationManager> g_manager;

bool SameName(const KVString& stored, const char* name, KVNameMatch match)
{
    return match == KVNameMatch::ExactCase ? std::strcmp(stored, name) == 0 : stored.CompareNoCase(KVString(name)) == 0;
}

const char* Text(const unsigned char* name)
{
    return reinterpret_cast<const char*>(name);
}

template <typename Record>
Record* RecordAt(const KVListLPKVFirst& list, KVPosition& position)
{
    return static_cast<Record*>(list.GetNext(position));
}

} // namespace

KVCfgDataField::KVCfgDataField(const KVString& name, KVDataCtr* value) : m_name(name), m_value(value) {}

KVCfgDataField::~KVCfgDataField()
{
    delete m_value;
}

const KVString& KVCfgDataField::GetName() const
{
    return m_name;
}

KVDataCtr* KVCfgDataField::GetValue() const
{
    return m_value;
}

KVDataCtrType KVCfgDataField::GetKind() const
{
    return m_value ? m_value->GetType() : KVDataCtrType{};
}

KVSuccess KVCfgDataField::ReplaceValue(KVDataCtr* value)
{
    if (!value || !m_value || value->GetType() != m_value->GetType()) {
        delete value;
        return 0;
    }
    delete m_value;
    m_value = value;
    return 1;
}

KVCfgDataSection::KVCfgDataSection(const KVString& name, KVCfgDataSection* parent) : m_name(name), m_parent(parent) {}

KVCfgDataSection::~KVCfgDataSection()
{
    for (KVPlateformRegInfo* handle : m_handles)
        handle->Forget();
    RemoveAll();
}

const KVString& KVCfgDataSection::GetName() const
{
    return m_name;
}

KVListLPKVFirst* KVCfgDataSection::GetSubSectionRecords() const
{
    return m_children;
}

KVListLPKVFirst* KVCfgDataSection::GetFieldRecords() const
{
    return m_fields;
}

KVListLPKVFirst* KVCfgDataSection::Children()
{
    if (!m_children)
        m_children = new KVListLPKVFirst;
    return m_children;
}

KVListLPKVFirst* KVCfgDataSection::Fields()
{
    if (!m_fields)
        m_fields = new KVListLPKVFirst;
    return m_fields;
}

KVCfgDataSection* KVCfgDataSection::FindSubSection(const KVString& name) const
{
    if (!m_children)
        return nullptr;
    for (KVPosition position = m_children->GetHeadPosition(); position;) {
        KVCfgDataSection* child = RecordAt<KVCfgDataSection>(*m_children, position);
        if (child->GetName().CompareNoCase(name) == 0)
            return child;
    }
    return nullptr;
}

KVCfgDataSection* KVCfgDataSection::AddSubSection(const KVString& name)
{
    KVListLPKVFirst* children = Children();
    if (!children)
        return nullptr;
    auto* child = new KVCfgDataSection(name, this);
    if (!child)
        return nullptr;
    if (!children->AddTail(child)) {
        delete child;
        return nullptr;
    }
    SetModified(1);
    return child;
}

KVSuccess KVCfgDataSection::Unlink(KVListLPKVFirst* list, KVFirst* record)
{
    if (!list || !record)
        return 0;
    const KVPosition position = list->Find(record);
    if (!position)
        return 0;
    list->RemoveAt(position);
    delete record;
    SetModified(1);
    return 1;
}

KVSuccess KVCfgDataSection::RemoveSubSection(const KVString& name)
{
    return RemoveSubSection(FindSubSection(name));
}

KVSuccess KVCfgDataSection::RemoveSubSection(KVCfgDataSection* child)
{
    return Unlink(m_children, child);
}

KVDataCtrType KVCfgDataSection::GetFieldKind(const unsigned char* name) const
{
    const KVCfgDataField* field = FindField(name);
    return field ? field->GetKind() : KVDataCtrType{};
}

KVDataCtrType KVCfgDataSection::GetFieldKind(const KVString& name) const
{
    const KVCfgDataField* field = FindField(name);
    return field ? field->GetKind() : KVDataCtrType{};
}

KVCfgDataField* KVCfgDataSection::FindField(const char* name, KVNameMatch match) const
{
    if (!m_fields || !name)
        return nullptr;
    for (KVPosition position = m_fields->GetHeadPosition(); position;) {
        KVCfgDataField* field = RecordAt<KVCfgDataField>(*m_fields, position);
        if (SameName(field->GetName(), name, match))
            return field;
    }
    return nullptr;
}

KVCfgDataField* KVCfgDataSection::FindField(const unsigned char* name) const
{
    return FindField(Text(name), KVNameMatch::ExactCase);
}

KVCfgDataField* KVCfgDataSection::FindField(const KVString& name) const
{
    return FindField(name, KVNameMatch::AnyCase);
}

KVCfgDataField* KVCfgDataSection::PutField(const char* name, KVNameMatch match, KVDataCtr* value)
{
    if (!value || !name)
        return nullptr;
    if (KVCfgDataField* field = FindField(name, match))
        return field->ReplaceValue(value) == 1 ? field : nullptr;
    KVListLPKVFirst* fields = Fields();
    auto* field = fields ? new KVCfgDataField(KVString(name), value) : nullptr;
    if (!field) {
        delete value;
        return nullptr;
    }
    if (!fields->AddTail(field)) {
        delete field;
        return nullptr;
    }
    SetModified(1);
    return field;
}

KVCfgDataField* KVCfgDataSection::PutField(const unsigned char* name, KVDataCtr* value)
{
    return PutField(Text(name), KVNameMatch::ExactCase, value);
}

KVCfgDataField* KVCfgDataSection::PutField(const KVString& name, KVDataCtr* value)
{
    return PutField(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::RemoveField(const KVString& name)
{
    return RemoveField(FindField(name, KVNameMatch::ExactCase));
}

KVSuccess KVCfgDataSection::RemoveField(const unsigned char* name)
{
    return RemoveField(FindField(Text(name), KVNameMatch::ExactCase));
}

KVSuccess KVCfgDataSection::RemoveField(KVCfgDataField* field)
{
    return Unlink(m_fields, field);
}

void KVCfgDataSection::SetModified(int flag)
{
    if (m_parent)
        m_parent->SetModified(flag);
}

int KVCfgDataSection::IsModified() const
{
    return m_parent ? m_parent->IsModified() : 0;
}

void KVCfgDataSection::RemoveAll()
{
    RemoveAllSubSections();
    RemoveAllFields();
}

void KVCfgDataSection::RemoveAllSubSections()
{
    if (!m_children)
        return;
    for (KVPosition position = m_children->GetHeadPosition(); position;)
        delete RecordAt<KVCfgDataSection>(*m_children, position);
    delete m_children;
    m_children = nullptr;
    SetModified(1);
}

void KVCfgDataSection::RemoveAllFields()
{
    if (!m_fields)
        return;
    for (KVPosition position = m_fields->GetHeadPosition(); position;)
        delete RecordAt<KVCfgDataField>(*m_fields, position);
    delete m_fields;
    m_fields = nullptr;
    SetModified(1);
}

void KVCfgDataSection::GetSubSectionNames(KVListKVString& names) const
{
    if (!m_children)
        return;
    for (KVPosition position = m_children->GetHeadPosition(); position;)
        names.AddTail(RecordAt<KVCfgDataSection>(*m_children, position)->GetName());
}

void KVCfgDataSection::GetFieldNames(KVListKVString& names) const
{
    if (!m_fields)
        return;
    for (KVPosition position = m_fields->GetHeadPosition(); position;)
        names.AddTail(RecordAt<KVCfgDataField>(*m_fields, position)->GetName());
}

std::uint32_t KVCfgDataSection::GetNbSubSection() const
{
    return m_children ? static_cast<std::uint32_t>(m_children->GetCount()) : 0;
}

std::uint32_t KVCfgDataSection::GetNbField() const
{
    return m_fields ? static_cast<std::uint32_t>(m_fields->GetCount()) : 0;
}

void KVCfgDataSection::AddHandle(KVPlateformRegInfo* handle)
{
    m_handles.push_back(handle);
}

void KVCfgDataSection::DropHandle(KVPlateformRegInfo* handle)
{
    std::erase(m_handles, handle);
}

KVCfgRootDataSection::KVCfgRootDataSection(KVCfgLoader* loader)
    : KVCfgDataSection(KVString("root"), nullptr), m_loader(loader)
{
}

// The nodes go before the loader, and unmodified: nothing is saved from here.
KVCfgRootDataSection::~KVCfgRootDataSection()
{
    RemoveAll();
    delete m_loader;
}

void KVCfgRootDataSection::SetModified(int flag)
{
    m_modified = flag;
}

int KVCfgRootDataSection::IsModified() const
{
    return m_modified;
}

KVBool KVCfgRootDataSection::IsSameLoader(const KVCfgLoader& loader) const
{
    return m_loader && *m_loader == loader ? KVTrue : KVFalse;
}

unsigned long KVCfgRootDataSection::GetUserCount() const
{
    return m_users;
}

void KVCfgRootDataSection::AddUser()
{
    ++m_users;
}

KVBool KVCfgRootDataSection::RemoveUser()
{
    if (m_users == 0)
        return KVFalse;
    return --m_users == 0 ? KVTrue : KVFalse;
}

KVSuccess KVCfgRootDataSection::SaveIfModified()
{
    if (!m_modified)
        return 1;
    if (!m_loader || m_loader->SaveConfiguration(this) == 0)
        return 0;
    m_modified = 0;
    return 1;
}

KVSuccess KVCfgRootDataSection::Unload(int save)
{
    KVSuccess result = 1;
    if (save == 1)
        result = SaveIfModified();
    if (result == 0 || !m_loader)
        return 0;
    return m_loader->UnloadTree(this);
}

KVCfgLoader* KVCfgRootDataSection::GetLoader() const
{
    return m_loader;
}

KVCfgLoader* KVCfgRootDataSection::TakeLoader()
{
    KVCfgLoader* const loader = m_loader;
    m_loader = nullptr;
    return loader;
}

KVConfigurationManager::KVConfigurationManager() : m_roots(new KVListLPKVFirst) {}

KVConfigurationManager::~KVConfigurationManager()
{
    delete m_roots;
}

KVCfgRootDataSection* KVConfigurationManager::LoadTree(KVCfgLoader* loader)
{
    if (!loader)
        return nullptr;
    if (!m_roots) {
        delete loader;
        return nullptr;
    }
    for (KVPosition position = m_roots->GetHeadPosition(); position;) {
        KVCfgRootDataSection* root = RecordAt<KVCfgRootDataSection>(*m_roots, position);
        if (root->IsSameLoader(*loader)) {
            delete loader;
            root->AddUser();
            return root;
        }
    }
    KVCfgRootDataSection* root = loader->LoadConfiguration();
    if (!root) {
        delete loader;
        return nullptr;
    }
    if (!m_roots->AddTail(root)) {
        delete root;
        return nullptr;
    }
    return root;
}

KVSuccess KVConfigurationManager::ReleaseTree(KVCfgRootDataSection* root, int save)
{
    if (!root)
        return 0;
    const KVSuccess saved = save == 1 ? root->SaveIfModified() : KVSuccess(1);
    if (!root->RemoveUser())
        return saved;
    const KVPosition position = m_roots ? m_roots->Find(root) : nullptr;
    if (!position)
        return 0;
    m_roots->RemoveAt(position);
    static_cast<void>(root->Unload(0));
    delete root;
    return saved;
}

KVSuccess KVConfigurationManager::SaveModifiedTrees()
{
    KVSuccess saved = 1;
    for (KVPosition position = m_roots ? m_roots->GetHeadPosition() : nullptr; position;) {
        if (RecordAt<KVCfgRootDataSection>(*m_roots, position)->SaveIfModified() == 0)
            saved = 0;
    }
    return saved;
}

KVConfigurationManager* Get_GlobalConfigurationManager()
{
    return g_manager.Get();
}

void Set_GlobalConfigurationManager(KVConfigurationManager* manager)
{
    g_manager.Set(manager);
}
