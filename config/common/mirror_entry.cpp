#include "config/common/mirror_entry.h"

#include "config/common/configuration_names.h"
#include "config/common/root_accessors.h"
#include "foundation/core/containers/container_archive.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/memory.h"
#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/file_stream.h"
#include "foundation/services/files/file_system.h"

#include <algorithm>
#include <cstring>
#include <new>

KV_IMPLEMENT_CLASS(KVMirrorRegEntry, KVFirst, KVCreateObject<KVMirrorRegEntry>)

namespace {

const KVVersion kMirrorVersion(KVString("4.0"), KVString("4.0"), 4.0);

// Time stamp (12 bytes), path count (4), name length (2) and operation (4): no entry is shorter.
constexpr std::int32_t kSmallestEntry = 22;
// Byte values are read a slice at a time, so that a damaged count allocates only as much as the file holds.
constexpr std::uint32_t kSlice = 4096;

bool IsGood(const KVVirtualStream& stream)
{
    return stream.GetState() == KVVirtualStream::Good;
}

// A counted copy of count bytes; null for none or when the copy cannot be made.
unsigned char* CopyBytes(const unsigned char* bytes, unsigned long count)
{
    if (!bytes || count == 0)
        return nullptr;
    auto* copy = static_cast<unsigned char*>(KVAllocCounted(count));
    if (copy)
        std::memcpy(copy, bytes, count);
    return copy;
}

// Count bytes from the archive into a new counted block; null (with the archive failed) when fewer are there.
unsigned char* ReadBytes(KVArchiveIn& archive, std::uint32_t count)
{
    KVMemory bytes(0, kSlice);
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t slice = std::min(count - done, kSlice);
        if (!bytes.Reserve(slice, bytes.GetHead() + done) || archive.ReadNBytes(bytes.GetHead() + done, slice) == 0) {
            archive.SetState(KVVirtualStream::Failed);
            return nullptr;
        }
        done += slice;
    }
    return CopyBytes(bytes.GetHead(), count);
}

KVString* NewCopy(const KVString* text)
{
    return text ? new (std::nothrow) KVString(*text) : nullptr;
}

// Instances come from the library's heap, whose allocation answers null instead of throwing.
KVMemory* NewCopy(const KVMemory* memory)
{
    return memory ? new KVMemory(*memory) : nullptr;
}

KVListKVString* CopyList(const KVListKVString& list)
{
    auto* copy = new KVListKVString;
    if (copy)
        copy->AddTail(&list);
    return copy;
}

} // namespace

KVMirrorRegEntry::KVMirrorRegEntry() : KVFirst(KVTrue) {}

KVMirrorRegEntry::~KVMirrorRegEntry()
{
    FreeValue();
}

void KVMirrorRegEntry::FreeValue()
{
    KVFreeCounted(m_bytes);
    m_bytes = nullptr;
    KVFileSystem* files = Get_FileSystem();
    if (m_descriptor && files)
        files->DeleteKVFileDescriptor(m_descriptor);
    else
        delete m_descriptor;
    m_descriptor = nullptr;
    if (m_directory && files)
        files->DeleteKVDirectory(m_directory);
    else
        delete m_directory;
    m_directory = nullptr;
    delete m_list;
    m_list = nullptr;
    delete m_text;
    m_text = nullptr;
    delete m_memory;
    m_memory = nullptr;
    m_number = 0;
}

void KVMirrorRegEntry::Fill(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                            KVMirrorRegKind kind)
{
    FreeValue();
    m_timeStamp = KVDateTime::Now();
    m_name = name;
    m_operation = operation;
    m_kind = kind;
    if (&path != &m_path) {
        m_path.RemoveAll();
        m_path.InsertAt(0, &path);
    }
}

void KVMirrorRegEntry::SetUnknowData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                     unsigned long size, unsigned char* bytes)
{
    Fill(operation, path, name, KVMirrorUnknown);
    m_bytes = bytes;
    m_number = bytes ? size : 0;
}

void KVMirrorRegEntry::SetBinaryData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                     unsigned long size, unsigned char* bytes)
{
    Fill(operation, path, name, KVMirrorBinary);
    m_bytes = bytes;
    m_number = bytes ? size : 0;
}

void KVMirrorRegEntry::SetLongData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                   unsigned long value)
{
    Fill(operation, path, name, KVMirrorLong);
    m_number = value;
}

void KVMirrorRegEntry::SetLongLittleEndianData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                               long value)
{
    Fill(operation, path, name, KVMirrorLongLittleEndian);
    m_number = static_cast<unsigned long>(value);
}

void KVMirrorRegEntry::SetLongBigEndianData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                            long value)
{
    Fill(operation, path, name, KVMirrorLongBigEndian);
    m_number = static_cast<unsigned long>(value);
}

void KVMirrorRegEntry::SetStringData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                     const KVString& value)
{
    Fill(operation, path, name, KVMirrorString);
    m_text = new (std::nothrow) KVString(value);
}

void KVMirrorRegEntry::SetListStringData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                         const KVListKVString& value)
{
    Fill(operation, path, name, KVMirrorListString);
    m_list = CopyList(value);
}

void KVMirrorRegEntry::SetInListStringData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                           const KVString& value)
{
    Fill(operation, path, name, KVMirrorInListString);
    m_text = new (std::nothrow) KVString(value);
}

void KVMirrorRegEntry::SetKVMemoryData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                       const KVMemory& value)
{
    Fill(operation, path, name, KVMirrorMemory);
    m_memory = new KVMemory(value);
}

void KVMirrorRegEntry::SetFileDescData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                       const KVFileDescriptor& value)
{
    Fill(operation, path, name, KVMirrorFileDesc);
    m_descriptor = Get_FileSystem()->CreateKVFileDescriptor(value);
}

void KVMirrorRegEntry::SetDirectoryData(KVMirrorRegOpType operation, KVArrayKVString& path, const KVString& name,
                                        const KVDirectory& value)
{
    Fill(operation, path, name, KVMirrorDirectory);
    m_directory = Get_FileSystem()->CreateKVDirectory(value);
}

bool KVMirrorRegEntry::CopyValueFrom(const KVMirrorRegEntry& other)
{
    m_number = other.m_number;
    if (other.m_bytes) {
        m_bytes = CopyBytes(other.m_bytes, other.m_number);
        if (!m_bytes)
            m_number = 0;
    }
    if (other.m_descriptor)
        m_descriptor = Get_FileSystem()->CreateKVFileDescriptor(*other.m_descriptor);
    if (other.m_directory)
        m_directory = Get_FileSystem()->CreateKVDirectory(*other.m_directory);
    if (other.m_list)
        m_list = CopyList(*other.m_list);
    m_text = NewCopy(other.m_text);
    m_memory = NewCopy(other.m_memory);
    return (!other.m_bytes || m_bytes) && (!other.m_descriptor || m_descriptor) &&
           (!other.m_directory || m_directory) && (!other.m_list || m_list) && (!other.m_text || m_text) &&
           (!other.m_memory || m_memory);
}

KVMirrorRegEntry& KVMirrorRegEntry::operator=(const KVMirrorRegEntry& other)
{
    if (&other == this)
        return *this;
    FreeValue();
    m_timeStamp = other.m_timeStamp;
    m_path.RemoveAll();
    m_path.InsertAt(0, &other.m_path);
    m_name = other.m_name;
    m_operation = other.m_operation;
    m_kind = other.m_kind;
    static_cast<void>(CopyValueFrom(other));
    return *this;
}

void KVMirrorRegEntry::SerializeOut(KVArchiveOut& archive)
{
    m_timeStamp.SerializeOut(archive);
    m_path.SerializeOut(archive);
    archive << m_name;
    archive << static_cast<unsigned long>(m_operation);
    if (m_operation != KVMirrorRegSet)
        return;
    archive << static_cast<unsigned long>(m_kind);
    switch (m_kind) {
    case KVMirrorLong:
        archive << static_cast<long>(m_number);
        break;
    case KVMirrorLongLittleEndian:
    case KVMirrorLongBigEndian:
        archive << m_number;
        break;
    case KVMirrorString:
    case KVMirrorInListString:
        archive << (m_text ? *m_text : KVString());
        break;
    case KVMirrorListString:
        if (m_list)
            m_list->SerializeOut(archive);
        else
            KVListKVString().SerializeOut(archive);
        break;
    case KVMirrorMemory:
        archive << (m_memory ? *m_memory : KVMemory());
        break;
    case KVMirrorFileDesc:
        archive << (m_descriptor ? *m_descriptor : KVFileDescriptor());
        break;
    case KVMirrorDirectory:
        archive << (m_directory ? *m_directory : KVDirectory());
        break;
    default: {
        const unsigned long count = m_bytes ? m_number : 0;
        archive << static_cast<long>(count);
        for (unsigned long index = 0; index < count; ++index)
            archive << static_cast<char>(m_bytes[index]);
        break;
    }
    }
}

void KVMirrorRegEntry::SerializeIn(KVArchiveIn& archive)
{
    FreeValue();
    m_kind = KVMirrorUnknown;
    m_timeStamp.SerializeIn(archive);
    m_path.SerializeIn(archive);
    archive >> m_name;
    unsigned long operation = 0, kind = 0;
    archive >> operation;
    if (!IsGood(archive))
        return;
    m_operation = static_cast<KVMirrorRegOpType>(operation);
    if (m_operation != KVMirrorRegSet)
        return;
    archive >> kind;
    if (!IsGood(archive))
        return;
    m_kind = static_cast<KVMirrorRegKind>(kind);
    if (!ReadValue(archive))
        archive.SetState(KVVirtualStream::Failed);
}

bool KVMirrorRegEntry::ReadValue(KVArchiveIn& archive)
{
    KVFileSystem* files = Get_FileSystem();
    switch (m_kind) {
    case KVMirrorLong: {
        long value = 0;
        archive >> value;
        m_number = static_cast<unsigned long>(value);
        return IsGood(archive);
    }
    case KVMirrorLongLittleEndian:
    case KVMirrorLongBigEndian:
        archive >> m_number;
        return IsGood(archive);
    case KVMirrorString:
    case KVMirrorInListString:
        m_text = new (std::nothrow) KVString;
        if (m_text)
            archive >> *m_text;
        return m_text && IsGood(archive);
    case KVMirrorListString:
        m_list = new KVListKVString;
        if (m_list)
            m_list->SerializeIn(archive);
        return m_list && IsGood(archive);
    case KVMirrorMemory:
        m_memory = new KVMemory(0);
        if (m_memory)
            archive >> *m_memory;
        return m_memory && IsGood(archive);
    case KVMirrorFileDesc:
        m_descriptor = files->CreateKVFileDescriptor(KVFileDescriptor());
        if (m_descriptor)
            archive >> *m_descriptor;
        return m_descriptor && IsGood(archive);
    case KVMirrorDirectory:
        m_directory = files->CreateKVDirectory(KVDirectory());
        if (m_directory)
            archive >> *m_directory;
        return m_directory && IsGood(archive);
    default: {
        long count = 0;
        archive >> count;
        if (!IsGood(archive) || count < 0)
            return false;
        m_bytes = ReadBytes(archive, static_cast<std::uint32_t>(count));
        m_number = m_bytes ? static_cast<unsigned long>(count) : 0;
        return count == 0 || m_bytes;
    }
    }
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVMirrorRegEntry*& entry)
{
    return containers::ReadObjectOf(archive, entry, KVMirrorRegEntry::classKVMirrorRegEntry);
}

KVBool SaveMirrorFile(KVFileWrite* file, KVArrayLPKVFirst& entries)
{
    if (!file)
        return KVFalse;
    KVFileOutputStream stream(file);
    KVArchiveOut archive(&stream, kMirrorVersion);
    // Only entries are written; the count says how many.
    unsigned long count = 0;
    for (std::int32_t index = 0; index < entries.GetSize(); ++index) {
        const KVFirst* entry = entries.GetAt(index);
        count += entry && entry->IsKindOf(&KVMirrorRegEntry::classKVMirrorRegEntry) ? 1 : 0;
    }
    archive << count;
    for (std::int32_t index = 0; index < entries.GetSize() && IsGood(archive); ++index) {
        KVFirst* entry = entries.GetAt(index);
        if (entry && entry->IsKindOf(&KVMirrorRegEntry::classKVMirrorRegEntry))
            static_cast<KVMirrorRegEntry*>(entry)->SerializeOut(archive);
    }
    return IsGood(archive) && IsGood(stream) ? KVTrue : KVFalse;
}

KVBool LoadMirrorFile(KVFileRead* file, KVArrayLPKVFirst& entries)
{
    if (!file)
        return KVFalse;
    KVFileInputStream stream(file);
    KVArchiveIn archive(&stream, kMirrorVersion);
    unsigned long count = 0;
    archive >> count;
    if (!IsGood(archive))
        return KVFalse;
    const std::int32_t size = file->Size(), position = file->GetPosition();
    if (size < 0 || position < 0 || count > static_cast<unsigned long>(size - position) / kSmallestEntry)
        return KVFalse;
    for (unsigned long index = 0; index < count; ++index) {
        auto* entry = new KVMirrorRegEntry;
        if (!entry)
            return KVFalse;
        entry->SerializeIn(archive);
        if (!IsGood(archive)) {
            delete entry;
            return KVFalse;
        }
        entries.Add(entry);
    }
    return KVTrue;
}

KVBool SetTimeStamp(const KVDateTime& time)
{
    KVRegisterySection top = KVCfg_GetRootSection();
    if (top.IsNull())
        return KVFalse;
    const std::uint32_t numbers[] = {static_cast<std::uint32_t>(time.GetDayNumber()),
                                     static_cast<std::uint32_t>(time.GetSeconds())};
    return top.SetBinaryValue(KVString(config_names::kTimeStamp), numbers, sizeof numbers) == 1 ? KVTrue : KVFalse;
}
