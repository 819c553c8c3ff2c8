// The handle through which every program of the family reads and writes its configuration: one named section of a
// configuration tree, with sub-sections and typed fields. Sections are passed by value; copies share the finder
// they came from and the back end's handle on the section, and the last holder of either deletes it.
#pragma once

#include "config/common/field_type.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

class KVDirectory;
class KVEntryPointFinder;
class KVFileDescriptor;
class KVListKVString;
class KVMemory;
class KVPlateformRegInfo;

class KVRegisterySection : public KVFirst {
public:
    // A null section: it stands for an absent one.
    KVRegisterySection();
    KVRegisterySection(const KVRegisterySection& other);
    // The root section of the finder, which it then shares; null when the finder is none or finds nothing.
    explicit KVRegisterySection(KVEntryPointFinder* finder);
    KVRegisterySection(KVEntryPointFinder* finder, KVPlateformRegInfo* handle, const KVString& name);
    ~KVRegisterySection() override;

    KVRegisterySection& operator=(const KVRegisterySection& other);

    KVBool IsNull() const;
    // The full path of the section: each level adds "#" and its own name.
    const KVString& GetName() const;
    KVEntryPointFinder* GetEntryPointFinder() const;
    KVPlateformRegInfo* GetPlateformRegInfo() const;

    KVRegisterySection GetSubSection(const KVString& name) const;
    KVRegisterySection GetSubSection(const unsigned char* name) const;
    KVRegisterySection CreateSubSection(const KVString& name);
    KVRegisterySection CreateSubSection(const unsigned char* name);
    KVSuccess RemoveSubSection(const KVString& name);
    KVSuccess RemoveSubSection(const unsigned char* name);
    unsigned long GetNbSubSection() const;
    unsigned long GetNbField() const;
    // Both append to the list without clearing it.
    void GetSubSectionList(KVListKVString& names) const;
    void GetFieldList(KVListKVString& names) const;

    KVRegisterySection GetTopSection() const;
    KVRegisterySection UpperFindSection(const KVString& name) const;
    KVRegisterySection UpperFindSectionForField(const KVString& name) const;
    KVRegisterySection DeepFindSection(const KVString& name) const;
    KVRegisterySection DeepFindSectionForField(const KVString& name) const;

    KVSuccess RemoveField(const KVString& name);
    KVSuccess RemoveField(const unsigned char* name);
    KVFieldType GetFieldType(const KVString& name) const;
    KVFieldType GetFieldType(const unsigned char* name) const;

    // Reads leave their output untouched when the field is absent; writes create the field when it is.
    KVSuccess GetBinaryValue(const KVString& name, void* buffer, unsigned long& size) const;
    KVSuccess GetBinaryValue(const unsigned char* name, void* buffer, unsigned long& size) const;
    KVSuccess SetBinaryValue(const KVString& name, const void* buffer, unsigned long size);
    KVSuccess SetBinaryValue(const unsigned char* name, const void* buffer, unsigned long size);
    KVSuccess GetUnknownValue(const KVString& name, void* buffer, unsigned long size) const;
    KVSuccess GetUnknownValue(const unsigned char* name, void* buffer, unsigned long size) const;
    KVSuccess SetUnknownValue(const KVString& name, const void* buffer, unsigned long size);
    KVSuccess SetUnknownValue(const unsigned char* name, const void* buffer, unsigned long size);
    KVSuccess GetLongValue(const KVString& name, unsigned long& value) const;
    KVSuccess GetLongValue(const unsigned char* name, unsigned long& value) const;
    KVSuccess SetLongValue(const KVString& name, unsigned long value);
    KVSuccess SetLongValue(const unsigned char* name, unsigned long value);
    // The endian forms only label the number differently; neither swaps its bytes.
    KVSuccess GetLongLittleEndianValue(const KVString& name, unsigned long& value) const;
    KVSuccess GetLongLittleEndianValue(const unsigned char* name, unsigned long& value) const;
    KVSuccess SetLongLittleEndianValue(const KVString& name, unsigned long value);
    KVSuccess SetLongLittleEndianValue(const unsigned char* name, unsigned long value);
    KVSuccess GetLongBigEndianValue(const KVString& name, unsigned long& value) const;
    KVSuccess GetLongBigEndianValue(const unsigned char* name, unsigned long& value) const;
    KVSuccess SetLongBigEndianValue(const KVString& name, unsigned long value);
    KVSuccess SetLongBigEndianValue(const unsigned char* name, unsigned long value);
    KVSuccess GetStringValue(const KVString& name, KVString& value) const;
    KVSuccess GetStringValue(const unsigned char* name, KVString& value) const;
    KVSuccess SetStringValue(const KVString& name, const KVString& value);
    KVSuccess SetStringValue(const unsigned char* name, const KVString& value);
    KVSuccess GetListStringValue(const KVString& name, KVListKVString& value) const;
    KVSuccess GetListStringValue(const unsigned char* name, KVListKVString& value) const;
    KVSuccess SetListStringValue(const KVString& name, const KVListKVString& value);
    KVSuccess SetListStringValue(const unsigned char* name, const KVListKVString& value);
    KVSuccess GetKVMemoryValue(const KVString& name, KVMemory& value) const;
    KVSuccess GetKVMemoryValue(const unsigned char* name, KVMemory& value) const;
    KVSuccess SetKVMemoryValue(const KVString& name, const KVMemory& value);
    KVSuccess SetKVMemoryValue(const unsigned char* name, const KVMemory& value);
    KVSuccess GetKVFileDescValue(const KVString& name, KVFileDescriptor& value) const;
    KVSuccess GetKVFileDescValue(const unsigned char* name, KVFileDescriptor& value) const;
    KVSuccess SetKVFileDescValue(const KVString& name, const KVFileDescriptor& value);
    KVSuccess SetKVFileDescValue(const unsigned char* name, const KVFileDescriptor& value);
    // Fails for a directory that no longer exists; the path form gives its path all the same.
    KVSuccess GetKVDirectoryValue(const KVString& name, KVDirectory& value) const;
    KVSuccess GetKVDirectoryValue(const unsigned char* name, KVDirectory& value) const;
    KVSuccess GetKVDirectoryValue(const KVString& name, KVString& path) const;
    KVSuccess GetKVDirectoryValue(const unsigned char* name, KVString& path) const;
    KVSuccess SetKVDirectoryValue(const KVString& name, const KVDirectory& value);
    KVSuccess SetKVDirectoryValue(const unsigned char* name, const KVDirectory& value);

private:
    void TakeFinder(KVEntryPointFinder* finder);
    void TakeHandle(KVPlateformRegInfo* handle);
    void LetGoOfFinder();
    void LetGoOfHandle();
    KVRegisterySection Child(KVPlateformRegInfo* handle, const char* name) const;

    KVString m_name;
    KVEntryPointFinder* m_finder;
    KVPlateformRegInfo* m_handle;
};
