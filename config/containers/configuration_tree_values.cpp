// The typed values of a node: each write makes a value of its kind from a private copy of the argument and puts it
// under the name; each read takes the value of the field through the getter of its kind.

#include "config/containers/configuration_tree.h"
#include "config/containers/tree_section_handle.h"
#include "foundation/core/containers/list.h"
#include "foundation/services/files/file_system.h"

namespace {

const char* Text(const unsigned char* name)
{
    return reinterpret_cast<const char*>(name);
}

// A read: an absent field fails; the kind's getter answers for a field of any kind.
template <typename Read>
KVSuccess ReadField(const KVCfgDataSection& node, const char* name, KVNameMatch match, Read read)
{
    const KVCfgDataField* field = node.FindField(name, match);
    if (!field || !field->GetValue())
        return 0;
    return read(*field->GetValue());
}

// A value that must first take its bytes or texts, which can fail for want of memory.
template <typename Value, typename Fill>
Value* Filled(Fill fill)
{
    auto* value = new Value;
    if (value && fill(*value) == 0) {
        delete value;
        return nullptr;
    }
    return value;
}

} // namespace

// A name that a container file cannot hold is refused, so that the tree stays savable. A replaced value is a change
// too, though the field was there before.
KVSuccess KVCfgDataSection::Write(const char* name, KVNameMatch match, KVDataCtr* value)
{
    if (!value || !IsStorableName(name)) {
        delete value;
        return 0;
    }
    const KVCfgDataField* field = PutField(name, match, value);
    SetModified(1);
    return field ? 1 : 0;
}

KVSuccess KVCfgDataSection::GetBinaryValue(const char* name, KVNameMatch match, void* buffer, unsigned long& size) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& value) { return value.GetBinary(buffer, size); });
}

KVSuccess KVCfgDataSection::SetBinaryValue(const char* name, KVNameMatch match, const void* buffer, unsigned long size)
{
    if (size != 0 && !buffer)
        return 0;
    return Write(name, match,
                 Filled<KVBinaryDataCtr>([&](KVBinaryDataCtr& value) { return value.SetBinary(buffer, size); }));
}

KVSuccess KVCfgDataSection::GetUnknownValue(const char* name, KVNameMatch match, void* buffer, unsigned long size) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& value) { return value.GetUnknown(buffer, size); });
}

KVSuccess KVCfgDataSection::SetUnknownValue(const char* name, KVNameMatch match, const void* buffer, unsigned long size)
{
    if (size != 0 && !buffer)
        return 0;
    return Write(name, match,
                 Filled<KVUnknownDataCtr>([&](KVUnknownDataCtr& value) { return value.SetUnknown(buffer, size); }));
}

KVSuccess KVCfgDataSection::GetLongValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return value = stored.GetULong(), 1; });
}

KVSuccess KVCfgDataSection::SetLongValue(const char* name, KVNameMatch match, unsigned long value)
{
    return Write(name, match, new KVULongDataCtr(value));
}

KVSuccess KVCfgDataSection::GetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    return ReadField(*this, name, match,
                     [&](const KVDataCtr& stored) { return value = stored.GetLongLittleEndian(), 1; });
}

KVSuccess KVCfgDataSection::SetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long value)
{
    return Write(name, match, new KVLongLittleEndianDataCtr(value));
}

KVSuccess KVCfgDataSection::GetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return value = stored.GetLongBigEndian(), 1; });
}

KVSuccess KVCfgDataSection::SetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long value)
{
    return Write(name, match, new KVLongBigEndianDataCtr(value));
}

KVSuccess KVCfgDataSection::GetStringValue(const char* name, KVNameMatch match, KVString& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return value = stored.GetString(), 1; });
}

KVSuccess KVCfgDataSection::SetStringValue(const char* name, KVNameMatch match, const KVString& value)
{
    return Write(name, match, new KVStringDataCtr(value));
}

// Unlike the other reads, a list read of another kind fails: there is no empty list to give that a caller could tell
// from the one it held.
KVSuccess KVCfgDataSection::GetListStringValue(const char* name, KVNameMatch match, KVListKVString& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return stored.GetListString(value); });
}

KVSuccess KVCfgDataSection::SetListStringValue(const char* name, KVNameMatch match, const KVListKVString& value)
{
    return Write(name, match,
                 Filled<KVListStringDataCtr>([&](KVListStringDataCtr& stored) { return stored.SetListString(value); }));
}

// A block that could not be copied for want of memory is a failed read, not an empty value.
KVSuccess KVCfgDataSection::GetKVMemoryValue(const char* name, KVNameMatch match, KVMemory& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) {
        value = stored.GetMemory();
        return value.GetSize() == stored.GetMemory().GetSize() ? 1 : 0;
    });
}

KVSuccess KVCfgDataSection::SetKVMemoryValue(const char* name, KVNameMatch match, const KVMemory& value)
{
    return Write(name, match,
                 Filled<KVMemoryDataCtr>([&](KVMemoryDataCtr& stored) { return stored.SetMemory(value); }));
}

KVSuccess KVCfgDataSection::GetKVFileDescValue(const char* name, KVNameMatch match, KVFileDescriptor& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) { return value = stored.GetFileDesc(), 1; });
}

KVSuccess KVCfgDataSection::SetKVFileDescValue(const char* name, KVNameMatch match, const KVFileDescriptor& value)
{
    return Write(name, match, new KVFileDescDataCtr(value));
}

KVSuccess KVCfgDataSection::GetKVDirectoryValue(const char* name, KVNameMatch match, KVDirectory& value) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) {
        value = stored.GetDirectory();
        return Get_FileSystem()->DirectoryExist(&value) ? 1 : 0;
    });
}

KVSuccess KVCfgDataSection::GetKVDirectoryValue(const char* name, KVNameMatch match, KVString& path) const
{
    return ReadField(*this, name, match, [&](const KVDataCtr& stored) {
        const KVDirectory directory(stored.GetDirectory());
        return directory.GetKVFileDescriptor().GetFullPath(path);
    });
}

KVSuccess KVCfgDataSection::SetKVDirectoryValue(const char* name, KVNameMatch match, const KVDirectory& value)
{
    return Write(name, match, new KVDirectoryDataCtr(value));
}

// The same, by a KVString name (without regard to case) and by a text (with regard to it).
KVSuccess KVCfgDataSection::GetBinaryValue(const KVString& name, void* buffer, unsigned long& size) const
{
    return GetBinaryValue(name, KVNameMatch::AnyCase, buffer, size);
}

KVSuccess KVCfgDataSection::GetBinaryValue(const unsigned char* name, void* buffer, unsigned long& size) const
{
    return GetBinaryValue(Text(name), KVNameMatch::ExactCase, buffer, size);
}

KVSuccess KVCfgDataSection::SetBinaryValue(const KVString& name, const void* buffer, unsigned long size)
{
    return SetBinaryValue(name, KVNameMatch::AnyCase, buffer, size);
}

KVSuccess KVCfgDataSection::SetBinaryValue(const unsigned char* name, const void* buffer, unsigned long size)
{
    return SetBinaryValue(Text(name), KVNameMatch::ExactCase, buffer, size);
}

KVSuccess KVCfgDataSection::GetUnknownValue(const KVString& name, void* buffer, unsigned long size) const
{
    return GetUnknownValue(name, KVNameMatch::AnyCase, buffer, size);
}

KVSuccess KVCfgDataSection::GetUnknownValue(const unsigned char* name, void* buffer, unsigned long size) const
{
    return GetUnknownValue(Text(name), KVNameMatch::ExactCase, buffer, size);
}

KVSuccess KVCfgDataSection::SetUnknownValue(const KVString& name, const void* buffer, unsigned long size)
{
    return SetUnknownValue(name, KVNameMatch::AnyCase, buffer, size);
}

KVSuccess KVCfgDataSection::SetUnknownValue(const unsigned char* name, const void* buffer, unsigned long size)
{
    return SetUnknownValue(Text(name), KVNameMatch::ExactCase, buffer, size);
}

KVSuccess KVCfgDataSection::GetLongValue(const KVString& name, unsigned long& value) const
{
    return GetLongValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::GetLongValue(const unsigned char* name, unsigned long& value) const
{
    return GetLongValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::SetLongValue(const KVString& name, unsigned long value)
{
    return SetLongValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::SetLongValue(const unsigned char* name, unsigned long value)
{
    return SetLongValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::GetLongLittleEndianValue(const KVString& name, unsigned long& value) const
{
    return GetLongLittleEndianValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::GetLongLittleEndianValue(const unsigned char* name, unsigned long& value) const
{
    return GetLongLittleEndianValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::SetLongLittleEndianValue(const KVString& name, unsigned long value)
{
    return SetLongLittleEndianValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::SetLongLittleEndianValue(const unsigned char* name, unsigned long value)
{
    return SetLongLittleEndianValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::GetLongBigEndianValue(const KVString& name, unsigned long& value) const
{
    return GetLongBigEndianValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::GetLongBigEndianValue(const unsigned char* name, unsigned long& value) const
{
    return GetLongBigEndianValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::SetLongBigEndianValue(const KVString& name, unsigned long value)
{
    return SetLongBigEndianValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::SetLongBigEndianValue(const unsigned char* name, unsigned long value)
{
    return SetLongBigEndianValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::GetStringValue(const KVString& name, KVString& value) const
{
    return GetStringValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::GetStringValue(const unsigned char* name, KVString& value) const
{
    return GetStringValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::SetStringValue(const KVString& name, const KVString& value)
{
    return SetStringValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::SetStringValue(const unsigned char* name, const KVString& value)
{
    return SetStringValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::GetListStringValue(const KVString& name, KVListKVString& value) const
{
    return GetListStringValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::GetListStringValue(const unsigned char* name, KVListKVString& value) const
{
    return GetListStringValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::SetListStringValue(const KVString& name, const KVListKVString& value)
{
    return SetListStringValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::SetListStringValue(const unsigned char* name, const KVListKVString& value)
{
    return SetListStringValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::GetKVMemoryValue(const KVString& name, KVMemory& value) const
{
    return GetKVMemoryValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::GetKVMemoryValue(const unsigned char* name, KVMemory& value) const
{
    return GetKVMemoryValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::SetKVMemoryValue(const KVString& name, const KVMemory& value)
{
    return SetKVMemoryValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::SetKVMemoryValue(const unsigned char* name, const KVMemory& value)
{
    return SetKVMemoryValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::GetKVFileDescValue(const KVString& name, KVFileDescriptor& value) const
{
    return GetKVFileDescValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::GetKVFileDescValue(const unsigned char* name, KVFileDescriptor& value) const
{
    return GetKVFileDescValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::SetKVFileDescValue(const KVString& name, const KVFileDescriptor& value)
{
    return SetKVFileDescValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::SetKVFileDescValue(const unsigned char* name, const KVFileDescriptor& value)
{
    return SetKVFileDescValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::GetKVDirectoryValue(const KVString& name, KVDirectory& value) const
{
    return GetKVDirectoryValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::GetKVDirectoryValue(const unsigned char* name, KVDirectory& value) const
{
    return GetKVDirectoryValue(Text(name), KVNameMatch::ExactCase, value);
}

KVSuccess KVCfgDataSection::GetKVDirectoryValue(const KVString& name, KVString& path) const
{
    return GetKVDirectoryValue(name, KVNameMatch::AnyCase, path);
}

KVSuccess KVCfgDataSection::GetKVDirectoryValue(const unsigned char* name, KVString& path) const
{
    return GetKVDirectoryValue(Text(name), KVNameMatch::ExactCase, path);
}

KVSuccess KVCfgDataSection::SetKVDirectoryValue(const KVString& name, const KVDirectory& value)
{
    return SetKVDirectoryValue(name, KVNameMatch::AnyCase, value);
}

KVSuccess KVCfgDataSection::SetKVDirectoryValue(const unsigned char* name, const KVDirectory& value)
{
    return SetKVDirectoryValue(Text(name), KVNameMatch::ExactCase, value);
}
