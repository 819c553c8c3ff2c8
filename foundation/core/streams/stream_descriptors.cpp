// The stream form of descriptors and directories, composed from the other typed operations of whichever stream
// carries them, so that each stream's encoding applies to every field.
#include "foundation/core/streams/stream.h"

#include "foundation/services/files/file_descriptor.h"

KVVirtualOutputStream& KVVirtualOutputStream::operator<<(const KVFileDescriptor& descriptor)
{
    *this << descriptor.m_name;
    *this << static_cast<long>(descriptor.m_type);
    static_cast<void>(descriptor.m_path.WriteTo(*this));
    return *this;
}

KVVirtualInputStream& KVVirtualInputStream::operator>>(KVFileDescriptor& descriptor)
{
    KVString name;
    long type = 0;
    KVPathName path;
    *this >> name;
    *this >> type;
    static_cast<void>(path.ReadFrom(*this));
    descriptor =
        GetState() == Good ? KVFileDescriptor(name, static_cast<KVInternalFileType>(type), path) : KVFileDescriptor();
    return *this;
}

// A directory's entry count and entry storage are stored as their low 16 bits; both are 0 in every directory made.
KVVirtualOutputStream& KVVirtualOutputStream::operator<<(const KVDirectory& directory)
{
    *this << directory.m_descriptor;
    *this << static_cast<unsigned short>(directory.m_entryCount);
    *this << static_cast<unsigned short>(reinterpret_cast<std::uintptr_t>(directory.m_entries));
    *this << static_cast<long>(directory.m_growBy);
    *this << directory.m_pattern;
    return *this;
}

KVVirtualInputStream& KVVirtualInputStream::operator>>(KVDirectory& directory)
{
    KVDirectory read;
    unsigned short entryCount = 0, entries = 0;
    long growBy = 0;
    *this >> read.m_descriptor;
    *this >> entryCount;
    *this >> entries;
    *this >> growBy;
    *this >> read.m_pattern;
    if (GetState() != Good) {
        directory = KVDirectory();
        return *this;
    }
    read.m_entryCount = entryCount;
    read.m_entries = reinterpret_cast<void*>(std::uintptr_t{entries});
    read.m_growBy = growBy;
    directory = read;
    return *this;
}
