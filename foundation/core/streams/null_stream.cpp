/*
 * Accepts stream operations without moving any data. Typed operators answer the stream itself, so
 * chains run to their end, and raw transfers answer a fixed result: 1 for the null streams and 0
 * for the string sink. Nothing here calls SetState, so even the refused raw write leaves the state
 * as it was.
 */
#include "foundation/core/streams/null_stream.h"

// The inherited version would assemble a fresh directory from fields that were never filled and
// assign it over the caller's; this override leaves the caller's value alone.
KVVirtualInputStream& KVNullInputStream::operator>>(KVDirectory&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(KVFileDescriptor&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(KVMemory&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(KVString&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(double&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(float&)
{
    return *this;
}

// The variable keeps its earlier value, so a caller has to initialise it before reading.
KVVirtualInputStream& KVNullInputStream::operator>>(long&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(unsigned long&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(short&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(unsigned short&)
{
    return *this;
}

KVVirtualInputStream& KVNullInputStream::operator>>(char&)
{
    return *this;
}

// Success here does not mean that the buffer was filled; its bytes are whatever the caller left
// there.
KVSuccess KVNullInputStream::ReadNBytes(void*, unsigned long)
{
    return 1;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(const KVDirectory&)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(const KVFileDescriptor&)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(const KVMemory&)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(const KVString&)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(double)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(float)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(long)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(unsigned long)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(short)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(unsigned short)
{
    return *this;
}

KVVirtualOutputStream& KVNullOutputStream::operator<<(char)
{
    return *this;
}

KVSuccess KVNullOutputStream::WriteNBytes(const void*, unsigned long)
{
    return 1;
}

// The 0 is the only sign of the refusal, since GetState answers as before.
KVSuccess KVStringOutputStream::WriteNBytes(const void*, unsigned long)
{
    return 0;
}
