// The back end's reference to one configuration section: an open registry key in kitreg, a node of a loaded tree in
// kitstore. Sections share a handle and count their use of it; the one that lets go last deletes it. Only the use
// count is common code: every other operation is written by the back end that the library is linked with, so the
// section class runs unchanged over either.
#pragma once

#include "config/common/field_type.h"
#include "foundation/core/first.h"

#include <cstdint>

class KVDirectory;
class KVFileDescriptor;
class KVListKVString;
class KVMemory;
class KVString;

class KVPlateformRegInfo : public KVFirst {
public:
    // A handle that stands for nothing.
    KVPlateformRegInfo();
    // Takes ownership of what the back end refers to (kitreg: an open key, closed by the destructor).
    explicit KVPlateformRegInfo(void* reference);
    ~KVPlateformRegInfo() override;

    KVPlateformRegInfo(const KVPlateformRegInfo&) = delete;
    KVPlateformRegInfo& operator=(const KVPlateformRegInfo&) = delete;

    void AddUser();
    // True when the caller was the last user and must now delete the handle.
    KVBool RemoveUser();
    KVBool IsNull() const;
    void* GetKey() const;
    // From now on the handle stands for nothing: what it referred to is gone.
    void Forget();

    // Children. A new handle belongs to the caller (use count 0); none when there is no such child.
    KVPlateformRegInfo* GetSubSection(const char* name, KVNameMatch match);
    KVPlateformRegInfo* CreateSubSection(const char* name, KVNameMatch match);
    KVSuccess RemoveSubSection(const char* name, KVNameMatch match);
    std::uint32_t GetNbSubSection() const;
    std::uint32_t GetNbField() const;
    // Append; the list is not cleared first.
    void GetSubSectionList(KVListKVString& names) const;
    void GetFieldList(KVListKVString& names) const;

    // Fields. A read leaves its output untouched when the field is absent.
    KVSuccess RemoveField(const char* name);
    KVFieldType GetFieldType(const char* name, KVNameMatch match) const;
    KVSuccess GetBinaryValue(const char* name, KVNameMatch match, void* buffer, unsigned long& size) const;
    KVSuccess SetBinaryValue(const char* name, KVNameMatch match, const void* buffer, unsigned long size);
    KVSuccess GetUnknownValue(const char* name, KVNameMatch match, void* buffer, unsigned long size) const;
    KVSuccess SetUnknownValue(const char* name, KVNameMatch match, const void* buffer, unsigned long size);
    KVSuccess GetLongValue(const char* name, KVNameMatch match, unsigned long& value) const;
    KVSuccess SetLongValue(const char* name, KVNameMatch match, unsigned long value);
    KVSuccess GetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long& value) const;
    KVSuccess SetLongLittleEndianValue(const char* name, KVNameMatch match, unsigned long value);
    KVSuccess GetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long& value) const;
    KVSuccess SetLongBigEndianValue(const char* name, KVNameMatch match, unsigned long value);
    KVSuccess GetStringValue(const char* name, KVNameMatch match, KVString& value) const;
    KVSuccess SetStringValue(const char* name, KVNameMatch match, const KVString& value);
    KVSuccess GetListStringValue(const char* name, KVNameMatch match, KVListKVString& value) const;
    KVSuccess SetListStringValue(const char* name, KVNameMatch match, const KVListKVString& value);
    KVSuccess GetKVMemoryValue(const char* name, KVNameMatch match, KVMemory& value) const;
    KVSuccess SetKVMemoryValue(const char* name, KVNameMatch match, const KVMemory& value);
    KVSuccess GetKVFileDescValue(const char* name, KVNameMatch match, KVFileDescriptor& value) const;
    KVSuccess SetKVFileDescValue(const char* name, KVNameMatch match, const KVFileDescriptor& value);
    // The directory read succeeds only for a directory that exists; the path read does not look.
    KVSuccess GetKVDirectoryValue(const char* name, KVNameMatch match, KVDirectory& value) const;
    KVSuccess GetKVDirectoryPath(const char* name, KVNameMatch match, KVString& path) const;
    KVSuccess SetKVDirectoryValue(const char* name, KVNameMatch match, const KVDirectory& value);

private:
    void* m_reference;
    std::uint16_t m_users;
};
