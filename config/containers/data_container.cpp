/*
 * Gives configuration values their default answers, their copying and their storage by kind. The
 * base class answers typed getters with zero or an empty object and setters with failure, so a
 * derived class overrides just the pair of its own kind. SaveDataCtr writes the kind and lets the
 * value write itself; LoadDataCtr reads the kind, has CreateDataCtr build the matching container
 * and lets that read the rest. SaveValue and LoadValue return nothing, so their errors travel in
 * the stream's state.
 */
#include "config/containers/data_container.h"

#include "foundation/core/streams/stream.h"

#include <cstring>

namespace {

// What a read of another kind answers. They belong to this library and nothing writes to them.
const KVString& EmptyString()
{
    // Built at the first call and kept until the program ends, so a reference handed out by a base
    // getter stays valid after its container is gone.
    static const KVString empty;
    return empty;
}

const KVMemory& EmptyMemory()
{
    static const KVMemory empty;
    return empty;
}

const KVFileDescriptor& EmptyFileDescriptor()
{
    static const KVFileDescriptor empty;
    return empty;
}

const KVDirectory& EmptyDirectory()
{
    static const KVDirectory empty;
    return empty;
}

bool Good(const KVVirtualStream& stream)
{
    return stream.GetState() == KVVirtualStream::Good;
}

} // namespace

KVDataCtrType KVDataCtr::GetType() const
{
    return m_kind;
}

KVSuccess KVDataCtr::CopyFrom(const KVDataCtr& other)
{
    if (other.GetType() != m_kind)
        return 0;
    switch (m_kind) {
    case KVUnknownDataType:
    case KVBinaryDataType: {
        unsigned long size = 0;
        const bool unknown = m_kind == KVUnknownDataType;
        // Asked with a null buffer, the getter fails but still reports the size, so its result is
        // dropped on purpose. For a 12-byte value this sets size to 12, and the second call below
        // fills a block of 12.
        static_cast<void>(unknown ? other.GetUnknown(nullptr, size) : other.GetBinary(nullptr, size));
        KVMemory bytes(static_cast<std::uint32_t>(size));
        // The constructor has no result to test, so a differing size is the sign that the block
        // could not be made.
        if (size != 0 && bytes.GetSize() != size)
            return 0;
        // A null buffer is refused even for no bytes; an empty value copies as empty.
        if (size != 0 &&
            (unknown ? other.GetUnknown(bytes.GetBuffer(), size) : other.GetBinary(bytes.GetBuffer(), size)) == 0)
            return 0;
        return unknown ? SetUnknown(bytes.GetBuffer(), size) : SetBinary(bytes.GetBuffer(), size);
    }
    case KVCharDataType:
        return SetChar(other.GetChar());
    case KVUCharDataType:
        return SetUChar(other.GetUChar());
    case KVByteDataType:
        return SetByte(other.GetByte());
    case KVUShortDataType:
        return SetUShort(other.GetUShort());
    case KVShortDataType:
        return SetShort(other.GetShort());
    case KVULongDataType:
        return SetULong(other.GetULong());
    case KVLongDataType:
        return SetLong(other.GetLong());
    case KVFloatDataType:
        return SetFloat(other.GetFloat());
    case KVDoubleDataType:
        return SetDouble(other.GetDouble());
    case KVStringDataType:
        return SetString(other.GetString());
    case KVMemoryDataType:
        return SetMemory(other.GetMemory());
    case KVFileDescDataType:
        return SetFileDesc(other.GetFileDesc());
    case KVDirectoryDataType:
        return SetDirectory(other.GetDirectory());
    case KVLongLittleEndianDataType:
        return SetLongLittleEndian(other.GetLongLittleEndian());
    case KVLongBigEndianDataType:
        return SetLongBigEndian(other.GetLongBigEndian());
    case KVListStringDataType: {
        KVListKVString texts;
        if (other.GetListString(texts) == 0)
            return 0;
        return SetListString(texts);
    }
    }
    // Reached for a kind without a case. A new kind needs one here and in CreateDataCtr, and must
    // lie within the upper bound in LoadDataCtr.
    return 0;
}

KVSuccess KVDataCtr::GetUnknown(void*, unsigned long&) const
{
    // The size stays as the caller set it, whereas the byte containers report the size they hold
    // even when they fail.
    return 0;
}

// A zero can be a held value or the answer of another kind; GetType tells them apart.
char KVDataCtr::GetChar() const
{
    return 0;
}

unsigned char KVDataCtr::GetUChar() const
{
    return 0;
}

std::uint8_t KVDataCtr::GetByte() const
{
    return 0;
}

unsigned short KVDataCtr::GetUShort() const
{
    return 0;
}

short KVDataCtr::GetShort() const
{
    return 0;
}

unsigned long KVDataCtr::GetULong() const
{
    return 0;
}

long KVDataCtr::GetLong() const
{
    return 0;
}

float KVDataCtr::GetFloat() const
{
    return 0;
}

double KVDataCtr::GetDouble() const
{
    return 0;
}

const KVString& KVDataCtr::GetString() const
{
    return EmptyString();
}

const KVMemory& KVDataCtr::GetMemory() const
{
    return EmptyMemory();
}

const KVFileDescriptor& KVDataCtr::GetFileDesc() const
{
    return EmptyFileDescriptor();
}

const KVDirectory& KVDataCtr::GetDirectory() const
{
    return EmptyDirectory();
}

KVSuccess KVDataCtr::GetBinary(void*, unsigned long&) const
{
    return 0;
}

// A kind of its own, although the value is an unsigned long as well: GetULong answers 0 on such a
// container, and this getter answers 0 on a KVULongDataType one.
unsigned long KVDataCtr::GetLongLittleEndian() const
{
    return 0;
}

unsigned long KVDataCtr::GetLongBigEndian() const
{
    return 0;
}

KVSuccess KVDataCtr::GetListString(KVListKVString&) const
{
    return 0;
}

KVSuccess KVDataCtr::SetUnknown(const void*, unsigned long)
{
    return 0;
}

KVSuccess KVDataCtr::SetChar(char)
{
    return 0;
}

KVSuccess KVDataCtr::SetUChar(unsigned char)
{
    return 0;
}

KVSuccess KVDataCtr::SetByte(std::uint8_t)
{
    return 0;
}

KVSuccess KVDataCtr::SetUShort(unsigned short)
{
    return 0;
}

KVSuccess KVDataCtr::SetShort(short)
{
    return 0;
}

KVSuccess KVDataCtr::SetULong(unsigned long)
{
    return 0;
}

KVSuccess KVDataCtr::SetLong(long)
{
    return 0;
}

KVSuccess KVDataCtr::SetFloat(float)
{
    return 0;
}

KVSuccess KVDataCtr::SetDouble(double)
{
    return 0;
}

KVSuccess KVDataCtr::SetString(const KVString&)
{
    return 0;
}

KVSuccess KVDataCtr::SetMemory(const KVMemory&)
{
    return 0;
}

KVSuccess KVDataCtr::SetFileDesc(const KVFileDescriptor&)
{
    return 0;
}

KVSuccess KVDataCtr::SetDirectory(const KVDirectory&)
{
    return 0;
}

KVSuccess KVDataCtr::SetBinary(const void*, unsigned long)
{
    return 0;
}

KVSuccess KVDataCtr::SetLongLittleEndian(unsigned long)
{
    return 0;
}

KVSuccess KVDataCtr::SetLongBigEndian(unsigned long)
{
    return 0;
}

KVSuccess KVDataCtr::SetListString(const KVListKVString&)
{
    return 0;
}

KVSuccess KVMemoryDataCtr::SetMemory(const KVMemory& value)
{
    // The copy is tried on the side first, so if it comes out with another size, m_value is still
    // untouched. The assignment is then checked by size too.
    KVMemory copy(value);
    if (copy.GetSize() != value.GetSize())
        return 0;
    m_value = copy;
    return m_value.GetSize() == value.GetSize() ? 1 : 0;
}

KVListStringDataCtr::KVListStringDataCtr() : KVDataCtr(KVListStringDataType) {}

KVListStringDataCtr::KVListStringDataCtr(const KVListKVString& value) : KVDataCtr(KVListStringDataType)
{
    // A constructor cannot return a failure; if a text cannot be copied, the container starts with
    // an empty list.
    static_cast<void>(SetListString(value));
}

KVListStringDataCtr::KVListStringDataCtr(const KVListStringDataCtr& other) : KVDataCtr(KVListStringDataType)
{
    static_cast<void>(SetListString(other.m_value));
}

KVListStringDataCtr& KVListStringDataCtr::operator=(const KVListStringDataCtr& other)
{
    if (this != &other)
        static_cast<void>(SetListString(other.m_value));
    return *this;
}

KVSuccess KVListStringDataCtr::GetListString(KVListKVString& list) const
{
    // What the caller's list held is dropped first, and if a text cannot be added, the list keeps
    // the ones before it.
    list.RemoveAll();
    for (KVPosition position = m_value.GetHeadPosition(); position;) {
        if (!list.AddTail(m_value.GetNext(position)))
            return 0;
    }
    return 1;
}

KVSuccess KVListStringDataCtr::SetListString(const KVListKVString& value)
{
    if (&value == &m_value)
        return 1;
    // The texts are gathered on the side, so a failure at the third of five leaves the old list
    // whole.
    KVListKVString copy;
    for (KVPosition position = value.GetHeadPosition(); position;) {
        if (!copy.AddTail(value.GetNext(position)))
            return 0;
    }
    m_value.RemoveAll();
    m_value.AddTail(&copy);
    // The old texts are gone by now; a differing count shows that the append fell short.
    return m_value.GetCount() == copy.GetCount() ? 1 : 0;
}

void KVListStringDataCtr::SaveValue(KVVirtualOutputStream& stream) const
{
    stream << static_cast<unsigned long>(m_value.GetCount());
    for (KVPosition position = m_value.GetHeadPosition(); position;)
        stream << m_value.GetNext(position);
}

// A damaged count ends at the first text that is not there.
void KVListStringDataCtr::LoadValue(KVVirtualInputStream& stream)
{
    unsigned long count = 0;
    stream >> count;
    m_value.RemoveAll();
    // The count is only a limit and reserves nothing: with 4000000000 stored but three texts
    // present, the fourth read fails the stream and ends the loop.
    for (unsigned long index = 0; index < count && Good(stream); ++index) {
        KVString text;
        stream >> text;
        // A text that was not read whole is not added, and a failed add goes into the stream's
        // state because LoadDataCtr checks only that.
        if (Good(stream) && !m_value.AddTail(text))
            stream.SetState(KVVirtualStream::Failed);
    }
}

KVDataCtr* CreateDataCtr(KVDataCtrType kind)
{
    switch (kind) {
    case KVUnknownDataType:
        return new KVUnknownDataCtr;
    case KVCharDataType:
        return new KVCharDataCtr;
    case KVUCharDataType:
        return new KVUCharDataCtr;
    case KVByteDataType:
        return new KVByteDataCtr;
    case KVUShortDataType:
        return new KVUShortDataCtr;
    case KVShortDataType:
        return new KVShortDataCtr;
    case KVULongDataType:
        return new KVULongDataCtr;
    case KVLongDataType:
        return new KVLongDataCtr;
    case KVFloatDataType:
        return new KVFloatDataCtr;
    case KVDoubleDataType:
        return new KVDoubleDataCtr;
    case KVStringDataType:
        return new KVStringDataCtr;
    case KVMemoryDataType:
        return new KVMemoryDataCtr;
    case KVFileDescDataType:
        return new KVFileDescDataCtr;
    case KVDirectoryDataType:
        return new KVDirectoryDataCtr;
    case KVBinaryDataType:
        return new KVBinaryDataCtr;
    case KVLongLittleEndianDataType:
        return new KVLongLittleEndianDataCtr;
    case KVLongBigEndianDataType:
        return new KVLongBigEndianDataCtr;
    case KVListStringDataType:
        return new KVListStringDataCtr;
    }
    return nullptr;
}

void SaveDataCtr(KVVirtualOutputStream& stream, const KVDataCtr& value)
{
    stream << static_cast<unsigned long>(value.GetType());
    value.SaveValue(stream);
}

KVDataCtr* LoadDataCtr(KVVirtualInputStream& stream)
{
    unsigned long kind = 0;
    stream >> kind;
    // Compared as unsigned before the cast, so a stored 19 or 4294967295 is refused here; 0 passes
    // and gets no container from CreateDataCtr.
    if (!Good(stream) || kind > KVListStringDataType)
        return nullptr;
    KVDataCtr* value = CreateDataCtr(static_cast<KVDataCtrType>(kind));
    if (!value)
        return nullptr;
    value->LoadValue(stream);
    // The partly loaded value has no other owner yet, so it must be deleted here; on success it
    // passes to the caller.
    if (!Good(stream)) {
        delete value;
        return nullptr;
    }
    return value;
}
