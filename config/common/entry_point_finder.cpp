#include "config/common/entry_point_finder.h"

#include "foundation/core/containers/list.h"

KVEntryPointFinder::KVEntryPointFinder(KVEntryPointFinder* parent) : m_parent(parent)
{
    if (parent)
        parent->AddUser();
}

KVEntryPointFinder::~KVEntryPointFinder()
{
    if (m_parent && m_parent->RemoveUser())
        delete m_parent;
}

KVRegisterySection KVEntryPointFinder::GetTopSection()
{
    return m_parent ? m_parent->GetTopSection() : KVRegisterySection();
}

KVRegisterySection KVEntryPointFinder::GetRootSection()
{
    return m_parent ? m_parent->GetRootSection() : KVRegisterySection();
}

KVRegisterySection KVEntryPointFinder::GetParentSection()
{
    return m_parent ? m_parent->GetRootSection() : KVRegisterySection();
}

KVEntryPointFinder* KVEntryPointFinder::GetParentEntryPointFinder()
{
    return m_parent;
}

KVRegisterySection KVEntryPointFinder::UpperFindSection(const KVString& name)
{
    KVRegisterySection child = GetRootSection().GetSubSection(name);
    if (!child.IsNull() || !m_parent)
        return child;
    return m_parent->UpperFindSection(name);
}

// The root section carries the finder it came from, the parent's for a finder below a root, so the search climbs.
KVRegisterySection KVEntryPointFinder::UpperFindSectionForField(const KVString& name)
{
    return GetRootSection().UpperFindSectionForField(name);
}

void KVEntryPointFinder::AddUser()
{
    ++m_users;
}

KVBool KVEntryPointFinder::RemoveUser()
{
    if (m_users == 0)
        return KVFalse;
    return --m_users == 0 ? KVTrue : KVFalse;
}

KVRegisterySection KVEntryPointFinder::GetSection(KVPlateformRegInfo* handle, const KVString& parentName,
                                                  const KVString& childName, KVEntryPointFinder* finder)
{
    KVString name(parentName);
    name += "#";
    name += childName;
    return KVRegisterySection(finder, handle, name);
}

KVRootEntryPointFinder::KVRootEntryPointFinder() : KVEntryPointFinder(nullptr) {}

KVRootEntryPointFinder::~KVRootEntryPointFinder() = default;

KVRegisterySection KVRootEntryPointFinder::GetRootSection()
{
    return GetTopSection();
}

KVRegisterySection KVRootEntryPointFinder::GetParentSection()
{
    return {};
}

KVRegisterySection KVRootEntryPointFinder::UpperFindSection(const KVString& name)
{
    return GetRootSection().GetSubSection(name);
}

KVRegisterySection KVRootEntryPointFinder::UpperFindSectionForField(const KVString& name)
{
    KVRegisterySection root = GetRootSection();
    KVListKVString fields;
    root.GetFieldList(fields);
    return fields.Find(name) ? root : KVRegisterySection();
}
