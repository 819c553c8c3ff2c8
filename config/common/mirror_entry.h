// The registry mirror: a master installation records each configuration write it makes as an entry, so that
// workstations set up from it later can repeat the same writes. The engine keeps a run's entries in an array that
// it owns, saves them into a mirror file and loads them back; the entries own their values.
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "foundation/services/time/date_time_object.h"

#include <cstdint>

class KVDirectory;
class KVFileDescriptor;
class KVFileRead;
class KVFileWrite;
class KVListKVString;
class KVMemory;

enum KVMirrorRegOpType : std::uint32_t { KVMirrorRegSet = 0, KVMirrorRegDelete = 1 };

// The kind of value an entry holds; stored in mirror files, so the numbers never change.
enum KVMirrorRegKind : std::uint32_t {
    KVMirrorUnknown = 0,
    KVMirrorBinary = 1,
    KVMirrorLong = 2,
    KVMirrorLongLittleEndian = 3,
    KVMirrorLongBigEndian = 4,
    KVMirrorString = 5,
    KVMirrorListString = 6,
    KVMirrorInListString = 7, // one text added to, or removed from, a list of texts
    KVMirrorMemory = 8,
    KVMirrorFileDesc = 9,
    KVMirrorDirectory = 10,
};

class KVMirrorRegEntry : public KVFirst {
    KV_DECLARE_CLASS(KVMirrorRegEntry)
public:
    KVMirrorRegEntry();
    KVMirrorRegEntry(const KVMirrorRegEntry&) = delete;
    ~KVMirrorRegEntry() override;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
    // Copies every value the other entry holds; assigning an entry to itself changes nothing.
    virtual KVMirrorRegEntry& operator=(const KVMirrorRegEntry& other);

    // Each fill replaces whatever the entry held: the time stamp becomes now, and the path is a copy of the one
    // given. The two byte forms take the caller's block, which came from the counted allocation, and free it later.
    void SetUnknowData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name, unsigned long size,
                       unsigned char* bytes);
    void SetBinaryData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name, unsigned long size,
                       unsigned char* bytes);
    void SetLongData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name, unsigned long value);
    void SetLongLittleEndianData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name, long value);
    void SetLongBigEndianData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name, long value);
    void SetStringData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name, const KVString& value);
    void SetListStringData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                           const KVListKVString& value);
    void SetInListStringData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                             const KVString& value);
    void SetKVMemoryData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                         const KVMemory& value);
    void SetFileDescData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                         const KVFileDescriptor& value);
    void SetDirectoryData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                          const KVDirectory& value);

    const KVDateTime& GetTimeStamp() const { return m_timeStamp; }
    const KVArrayKVString& GetPath() const { return m_path; }
    const KVString& GetName() const { return m_name; }
    KVMirrorRegOpType GetOperation() const { return m_operation; }
    KVMirrorRegKind GetKind() const { return m_kind; }
    // The number of the number kinds, the byte count of the byte kinds.
    unsigned long GetNumber() const { return m_number; }
    const unsigned char* GetBytes() const { return m_bytes; }
    const KVString* GetText() const { return m_text; }
    const KVListKVString* GetList() const { return m_list; }
    const KVMemory* GetMemory() const { return m_memory; }
    const KVFileDescriptor* GetFileDescriptor() const { return m_descriptor; }
    const KVDirectory* GetDirectory() const { return m_directory; }

private:
    void FreeValue();
    void Fill(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name, KVMirrorRegKind kind);
    // Takes or copies one value; false when a copy could not be made.
    bool CopyValueFrom(const KVMirrorRegEntry& other);
    bool ReadValue(KVArchiveIn& archive);

    KVDateTime m_timeStamp;
    KVArrayKVString m_path;
    KVString m_name;
    KVMirrorRegOpType m_operation = KVMirrorRegSet;
    KVMirrorRegKind m_kind = KVMirrorUnknown;
    unsigned long m_number = 0;
    unsigned char* m_bytes = nullptr;
    KVFileDescriptor* m_descriptor = nullptr;
    KVDirectory* m_directory = nullptr;
    KVListKVString* m_list = nullptr;
    KVString* m_text = nullptr;
    KVMemory* m_memory = nullptr;
};

// One entry written as an archived instance, with its class.
KVArchiveIn& operator>>(KVArchiveIn& archive, KVMirrorRegEntry*& entry);

// The mirror file: the archive header "4.0", the number of entries and each entry. Both answer 0 when the file could
// not be written or read whole; a load keeps the complete entries read before the damage, which the caller owns.
// The stream closes the file; the file instance stays the caller's.
KVBool SaveMirrorFile(KVFileWrite* file, KVArrayLPKVFirst& entries);
KVBool LoadMirrorFile(KVFileRead* file, KVArrayLPKVFirst& entries);

// Stamps the product configuration with the time of the install; 0 when it is not available or the write failed.
KVBool SetTimeStamp(const KVDateTime& time);
