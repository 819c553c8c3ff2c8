// The container build's side of a section handle: it stands on a node of a loaded tree, and every section operation
// goes to that node. A node taken out of the tree leaves its handles standing on nothing.

#include "config/containers/tree_section_handle.h"
#include "config/common/plateform_reg_info.h"
#include "config/containers/configuration_tree.h"
#include "foundation/core/containers/list.h"
#include "foundation/services/files/file_system.h"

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

// A typed write: a name that a container file cannot hold is refused, so that the tree stays savable.
KVSuccess Write(const KVPlateformRegInfo& handle, const char* name, KVNameMatch match, KVDataCtr* value)
{
    KVCfgDataSection* node = NodeOf(handle);
    if (!node || !IsStorableName(name)) {
        delete value;
        return 0;
    }
    const KVCfgDataField* field = node->PutField(name, match, value);
    node->SetModified(1);
    return field ? 1 : 0;
}

// A typed read: an absent field fails; the kind's getter answers for a field of any kind.
template <typename Read>
KVSuccess ReadField(const KVPlateformRegInfo& handle, const char* name, KVNameMatch match, Read read)
{
    const KVCfgDataField* field = Field(handle, name, match);
    if (!field || !field->GetValue())
        return 0;
    return read(*field->GetValue());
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

KVSuccess KVPlateformRegInfo::GetBinaryValue(const char* name, KVNameMatch match, void* buffer,
                                             unsigned long& size) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& value) { return value.GetBinary(buffer, size); });
}

KVSuccess KVPlateformRegInfo::SetBinaryValue(const char* name, KVNameMatch match, const void* buffer,
                                             unsigned long size)
{
    if (size != 0 && !buffer)
        return 0;
    auto* value = new KVBinaryDataCtr;
    if (!value || value->SetBinary(buffer, size) == 0) {
        delete value;
        return 0;
    }
    return Write(*this, name, match, value);
}

KVSuccess KVPlateformRegInfo::GetUnknownValue(const char* name, KVNameMatch match, void* buffer,
                                              unsigned long size) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& value) { return value.GetUnknown(buffer, size); });
}

KVSuccess KVPlateformRegInfo::SetUnknownValue(const char* name, KVNameMatch match, const void* buffer,
                                              unsigned long size)
{
    if (size != 0 && !buffer)
        return 0;
    auto* value = new KVUnknownDataCtr;
    if (!value || value->SetUnknown(buffer, size) == 0) {
        delete value;
        return 0;
    }
    return Write(*this, name, match, value);
}

KVSuccess KVPlateformRegInfo::GetLongValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return value = stored.GetULong(), 1; });
}

KVSuccess KVPlateformRegInfo::SetLongValue(const char* name, KVNameMatch match, unsigned long value)
{
    return Write(*this, name, match, new KVULongDataCtr(value));
}

KVSuccess KVPlateformRegInfo::GetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    return ReadField(*this, name, match,
                     [&](const KVDataCtr& stored) { return value = stored.GetLongLittleEndian(), 1; });
}

KVSuccess KVPlateformRegInfo::SetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long value)
{
    return Write(*this, name, match, new KVLongLittleEndianDataCtr(value));
}

KVSuccess KVPlateformRegInfo::GetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return value = stored.GetLongBigEndian(), 1; });
}

KVSuccess KVPlateformRegInfo::SetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long value)
{
    return Write(*this, name, match, new KVLongBigEndianDataCtr(value));
}

KVSuccess KVPlateformRegInfo::GetStringValue(const char* name, KVNameMatch match, KVString& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return value = stored.GetString(), 1; });
}

KVSuccess KVPlateformRegInfo::SetStringValue(const char* name, KVNameMatch match, const KVString& value)
{
    return Write(*this, name, match, new KVStringDataCtr(value));
}

// Unlike the other reads, a list read of another kind fails: there is no empty list to give that a caller could tell
// from the one it held.
KVSuccess KVPlateformRegInfo::GetListStringValue(const char* name, KVNameMatch match, KVListKVString& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return stored.GetListString(value); });
}

KVSuccess KVPlateformRegInfo::SetListStringValue(const char* name, KVNameMatch match, const KVListKVString& value)
{
    auto* stored = new KVListStringDataCtr;
    if (!stored || stored->SetListString(value) == 0) {
        delete stored;
        return 0;
    }
    return Write(*this, name, match, stored);
}

KVSuccess KVPlateformRegInfo::GetKVMemoryValue(const char* name, KVNameMatch match, KVMemory& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) {
        value = stored.GetMemory();
        return value.GetSize() == stored.GetMemory().GetSize() ? 1 : 0;
    });
}

KVSuccess KVPlateformRegInfo::SetKVMemoryValue(const char* name, KVNameMatch match, const KVMemory& value)
{
    auto* stored = new KVMemoryDataCtr;
    if (!stored || stored->SetMemory(value) == 0) {
        delete stored;
        return 0;
    }
    return Write(*this, name, match, stored);
}

KVSuccess KVPlateformRegInfo::GetKVFileDescValue(const char* name, KVNameMatch match, KVFileDescriptor& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return value = stored.GetFileDesc(), 1; });
}

KVSuccess KVPlateformRegInfo::SetKVFileDescValue(const char* name, KVNameMatch match, const KVFileDescriptor& value)
{
    return Write(*this, name, match, new KVFileDescDataCtr(value));
}

KVSuccess KVPlateformRegInfo::GetKVDirectoryValue(const char* name, KVNameMatch match, KVDirectory& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) {
        value = stored.GetDirectory();
        return Get_FileSystem()->DirectoryExist(&value) ? 1 : 0;
    });
}

KVSuccess KVPlateformRegInfo::GetKVDirectoryPath(const char* name, KVNameMatch match, KVString& path) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) {
        const KVDirectory directory(stored.GetDirectory());
        return directory.GetKVFileDescriptor().GetFullPath(path);
    });
}

KVSuccess KVPlateformRegInfo::SetKVDirectoryValue(const char* name, KVNameMatch match, const KVDirectory& value)
{
    return Write(*this, name, match, new KVDirectoryDataCtr(value));
}

bool IsStorableName(const char* name)
{
    constexpr std::size_t kLongestName = 30;
    if (!name)
        return false;
    const std::size_t length = std::strlen(name);
    return length != 0 && length <= kLongestName && std::strpbrk(name, "\\/:!") == nullptr;
}
