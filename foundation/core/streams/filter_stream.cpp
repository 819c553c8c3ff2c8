/*
 * Passes stream operations on to an inner stream and then copies that stream's state into the
 * filter. Typed operators go through Forward, raw and whole-block transfers through Mirror. The
 * filter's state is thus a snapshot from its latest forwarded call: work done directly on the
 * inner stream shows in it only after the next one. The inner stream must stay valid for as long
 * as the filter is used.
 */
#include "foundation/core/streams/filter_stream.h"

// The filter's own state starts as Good whatever the inner stream's is, until the first forwarded
// call copies it.
KVFilterInputStream::KVFilterInputStream(KVVirtualInputStream* inner, int borrowed)
    : m_inner(inner), m_borrowed(borrowed)
{
}

KVFilterInputStream::~KVFilterInputStream()
{
    // With borrowed 0 the inner stream must come from new, since it is deleted here; with another
    // value it stays the caller's to delete.
    if (m_borrowed == 0)
        delete m_inner;
}

template <typename Value>
KVVirtualInputStream& KVFilterInputStream::Forward(Value& value)
{
    // In filter >> a >> b, with an inner stream that answers itself, the inner stream reads b
    // directly and the filter's state stays as a left it.
    KVVirtualInputStream& next = *m_inner >> value;
    SetState(m_inner->GetState());
    return next;
}

// Raw transfers carry their failure in the state too, so an archive sees what went wrong in the data of the values
// it holds.
KVSuccess KVFilterInputStream::Mirror(KVSuccess result)
{
    SetState(m_inner->GetState());
    return result;
}

// Overridden so that the inner stream reads the directory as a whole; the inherited version would
// send each field through the filter.
KVVirtualInputStream& KVFilterInputStream::operator>>(KVDirectory& directory)
{
    return Forward(directory);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(KVFileDescriptor& descriptor)
{
    return Forward(descriptor);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(KVMemory& memory)
{
    return Forward(memory);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(KVString& string)
{
    return Forward(string);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(double& value)
{
    return Forward(value);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(float& value)
{
    return Forward(value);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(long& value)
{
    return Forward(value);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(unsigned long& value)
{
    return Forward(value);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(short& value)
{
    return Forward(value);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(unsigned short& value)
{
    return Forward(value);
}

KVVirtualInputStream& KVFilterInputStream::operator>>(char& value)
{
    return Forward(value);
}

KVSuccess KVFilterInputStream::ReadNBytes(void* buffer, unsigned long count)
{
    // A count of 0 succeeds without reaching the inner stream and leaves the filter's state as it
    // was.
    return count == 0 ? KVSuccess(1) : Mirror(m_inner->ReadNBytes(buffer, count));
}

KVSuccess KVFilterInputStream::Get(KVMemory& memory)
{
    return Mirror(m_inner->Get(memory));
}

KVFilterOutputStream::KVFilterOutputStream(KVVirtualOutputStream* inner, int borrowed)
    : m_inner(inner), m_borrowed(borrowed)
{
}

KVFilterOutputStream::~KVFilterOutputStream()
{
    if (m_borrowed == 0)
        delete m_inner;
}

// Value is deduced from the operator's parameter type, so the inner overload of that same type is
// chosen and a short is not widened to a long.
template <typename Value>
KVVirtualOutputStream& KVFilterOutputStream::Forward(const Value& value)
{
    KVVirtualOutputStream& next = *m_inner << value;
    SetState(m_inner->GetState());
    return next;
}

KVSuccess KVFilterOutputStream::Mirror(KVSuccess result)
{
    SetState(m_inner->GetState());
    return result;
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(const KVDirectory& directory)
{
    return Forward(directory);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(const KVFileDescriptor& descriptor)
{
    return Forward(descriptor);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(const KVMemory& memory)
{
    return Forward(memory);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(const KVString& string)
{
    return Forward(string);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(double value)
{
    return Forward(value);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(float value)
{
    return Forward(value);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(long value)
{
    return Forward(value);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(unsigned long value)
{
    return Forward(value);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(short value)
{
    return Forward(value);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(unsigned short value)
{
    return Forward(value);
}

KVVirtualOutputStream& KVFilterOutputStream::operator<<(char value)
{
    return Forward(value);
}

KVSuccess KVFilterOutputStream::WriteNBytes(const void* buffer, unsigned long count)
{
    return count == 0 ? KVSuccess(1) : Mirror(m_inner->WriteNBytes(buffer, count));
}

// An inner stream that keeps the inherited Put answers 0 without changing its state, so only the
// result tells of that refusal.
KVSuccess KVFilterOutputStream::Put(KVMemory& memory)
{
    return Mirror(m_inner->Put(memory));
}
