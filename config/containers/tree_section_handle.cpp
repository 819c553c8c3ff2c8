// The container build's side of a section handle: it stands on a node of a loaded tree, and every section operation
// goes to that node. A node taken out of the tree leaves its handles standing on nothing.

#include "config/containers/tree_section_handle.h"

#include "config/common/plateform_reg_info.h"
#include "config/containers/configuration_tree.h"
#include "foundation/core/containers/list.h"

#include <cstring>

namespace {

KVCfgDataSection* NodeOf(const KVPlateformRegInfo& handle)
{
    return static_cast<KVCfgDataSection*>(handle.GetKey());
}

KVPlateformRegInfo* HandleOn(KVCfgDataSection* node)
{
    return node ? NewHandleOn(node) : nullptr;
}

const KVCfgDataField* Field(const KVPlateformRegInfo& handle, const char* name, KVNameMatch match)
{
    const KVCfgDataSection* node = NodeOf(handle);
    return node ? node->FindField(name, match) : nullptr;
}

} // namespace

KVPlateformRegInfo* NewHandleOn(KVCfgDataSection* node)
{
    auto* handle = new KVPlateformRegInfo(node);
    if (handle && node)
        node->AddHandle(handle);
    return handle;
}

KVPlateformRegInfo::~KVPlateformRegInfo()
{
    if (KVCfgDataSection* node = NodeOf(*this))
        node->DropHandle(this);
}

KVPlateformRegInfo* KVPlateformRegInfo::GetSubSection(const char* name, KVNameMatch)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node && name ? HandleOn(node->FindSubSection(KVString(name))) : nullptr;
}

KVPlateformRegInfo* KVPlateformRegInfo::CreateSubSection(const char* name, KVNameMatch)
{
    KVCfgDataSection* node = NodeOf(*this);
    if (!node || !name)
        return nullptr;
    const KVString childName(name);
    if (KVCfgDataSection* child = node->FindSubSection(childName))
        return HandleOn(child);
    return IsStorableName(name) ? HandleOn(node->AddSubSection(childName)) : nullptr;
}

KVSuccess KVPlateformRegInfo::RemoveSubSection(const char* name, KVNameMatch)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node && name ? node->RemoveSubSection(KVString(name)) : KVSuccess(0);
}

std::uint32_t KVPlateformRegInfo::GetNbSubSection() const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetNbSubSection() : 0;
}

std::uint32_t KVPlateformRegInfo::GetNbField() const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetNbField() : 0;
}

void KVPlateformRegInfo::GetSubSectionList(KVListKVString& names) const
{
    if (const KVCfgDataSection* node = NodeOf(*this))
        node->GetSubSectionNames(names);
}

void KVPlateformRegInfo::GetFieldList(KVListKVString& names) const
{
    if (const KVCfgDataSection* node = NodeOf(*this))
        node->GetFieldNames(names);
}

KVSuccess KVPlateformRegInfo::RemoveField(const char* name)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node && name ? node->RemoveField(reinterpret_cast<const unsigned char*>(name)) : KVSuccess(0);
}

KVFieldType KVPlateformRegInfo::GetFieldType(const char* name, KVNameMatch match) const
{
    const KVCfgDataField* field = Field(*this, name, match);
    switch (field ? field->GetKind() : KVDataCtrType{}) {
    case KVUnknownDataType:
        return KVFieldUnknown;
    case KVULongDataType:
        return KVFieldLong;
    case KVStringDataType:
        return KVFieldString;
    case KVBinaryDataType:
        return KVFieldBinary;
    case KVLongBigEndianDataType:
        return KVFieldLongBigEndian;
    case KVListStringDataType:
        return KVFieldListString;
    default:
        return KVFieldAbsent;
    }
}

// Every typed value is the node's; a handle on nothing fails.

KVSuccess KVPlateformRegInfo::GetBinaryValue(const char* name, KVNameMatch match, void* buffer,
                                             unsigned long& size) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetBinaryValue(name, match, buffer, size) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetBinaryValue(const char* name, KVNameMatch match, const void* buffer,
                                             unsigned long size)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetBinaryValue(name, match, buffer, size) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetUnknownValue(const char* name, KVNameMatch match, void* buffer,
                                              unsigned long size) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetUnknownValue(name, match, buffer, size) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetUnknownValue(const char* name, KVNameMatch match, const void* buffer,
                                              unsigned long size)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetUnknownValue(name, match, buffer, size) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetLongValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetLongValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetLongValue(const char* name, KVNameMatch match, unsigned long value)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetLongValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetLongLittleEndianValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long value)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetLongLittleEndianValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetLongBigEndianValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long value)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetLongBigEndianValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetStringValue(const char* name, KVNameMatch match, KVString& value) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetStringValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetStringValue(const char* name, KVNameMatch match, const KVString& value)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetStringValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetListStringValue(const char* name, KVNameMatch match, KVListKVString& value) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetListStringValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetListStringValue(const char* name, KVNameMatch match, const KVListKVString& value)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetListStringValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetKVMemoryValue(const char* name, KVNameMatch match, KVMemory& value) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetKVMemoryValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetKVMemoryValue(const char* name, KVNameMatch match, const KVMemory& value)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetKVMemoryValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetKVFileDescValue(const char* name, KVNameMatch match, KVFileDescriptor& value) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetKVFileDescValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetKVFileDescValue(const char* name, KVNameMatch match, const KVFileDescriptor& value)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetKVFileDescValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetKVDirectoryValue(const char* name, KVNameMatch match, KVDirectory& value) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetKVDirectoryValue(name, match, value) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::GetKVDirectoryPath(const char* name, KVNameMatch match, KVString& path) const
{
    const KVCfgDataSection* node = NodeOf(*this);
    return node ? node->GetKVDirectoryValue(name, match, path) : KVSuccess(0);
}

KVSuccess KVPlateformRegInfo::SetKVDirectoryValue(const char* name, KVNameMatch match, const KVDirectory& value)
{
    KVCfgDataSection* node = NodeOf(*this);
    return node ? node->SetKVDirectoryValue(name, match, value) : KVSuccess(0);
}

bool IsStorableName(const char* name)
{
    constexpr std::size_t kLongestName = 30;
    if (!name)
        return false;
    const std::size_t length = std::strlen(name);
    return length != 0 && length <= kLongestName && std::strpbrk(name, "\\/:!") == nullptr;
}
