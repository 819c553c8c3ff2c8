/*
 * Holds the parts of the abstract streams that do not depend on a concrete stream: the state
 * setter, the default refusal of whole-block transfers, the free Get and Put functions, and the
 * byte-order helpers. The free functions only call the matching operator, whose virtual dispatch
 * picks the concrete stream's encoding. The byte-order helpers stand apart from the stream classes
 * and keep no state but the cached answer about the host.
 */
#include "foundation/core/streams/stream.h"

#include <cstring>

// Stored values have the same widths in both builds.
static_assert(sizeof(char) == 1 && sizeof(short) == 2 && sizeof(long) == 4 && sizeof(float) == 4 &&
              sizeof(double) == 8);

// Takes any value and does not hold on to an earlier failure, so setting Good clears one.
void KVVirtualStream::SetState(long state)
{
    m_state = state;
}

// Refuses without touching the block or the state; a caller has to look at the result.
KVSuccess KVVirtualInputStream::Get(KVMemory&)
{
    return 0;
}

KVSuccess KVVirtualOutputStream::Put(KVMemory&)
{
    return 0;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, KVDirectory& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, KVFileDescriptor& value)
{
    return stream >> value;
}

// This is the typed read through the operator, not the member Get, which takes the whole stream as
// one block.
KVVirtualInputStream& Get(KVVirtualInputStream& stream, KVMemory& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, KVString& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, double& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, float& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, long& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, unsigned long& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, short& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, unsigned short& value)
{
    return stream >> value;
}

KVVirtualInputStream& Get(KVVirtualInputStream& stream, char& value)
{
    return stream >> value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, const KVDirectory& value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, const KVFileDescriptor& value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, const KVMemory& value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, const KVString& value)
{
    return stream << value;
}

// The argument's static type picks the overload and so the stored width. A plain int matches none
// exactly and is ambiguous, so callers cast to the type they mean.
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, double value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, float value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, long value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, unsigned long value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, short value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, unsigned short value)
{
    return stream << value;
}

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, char value)
{
    return stream << value;
}

namespace {

// Needs sizeof(Value) readable bytes, at any alignment, since they are read one by one and the
// result is built with memcpy. On a little-endian host the bytes 12 34 (hex) become 34 12, which
// is the short 0x1234.
template <typename Value>
Value Reversed(const void* bytes)
{
    unsigned char reversed[sizeof(Value)];
    const auto* source = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < sizeof(Value); ++i)
        reversed[i] = source[sizeof(Value) - 1 - i];
    Value value;
    std::memcpy(&value, reversed, sizeof value);
    return value;
}

} // namespace

bool IsLittleEndian()
{
    // Asked once; the answer cannot change while the library is loaded.
    static const bool littleEndian = [] {
        // A long 1 is stored as 01 00 00 00 on a little-endian host and as 00 00 00 01 on a
        // big-endian one, so its first byte tells them apart.
        const unsigned long one = 1;
        unsigned char low;
        std::memcpy(&low, &one, 1);
        return low == 1;
    }();
    return littleEndian;
}

// Reverses on every host; whether a swap is needed is for the caller to find out from
// IsLittleEndian.
unsigned short SwapShort(const void* bytes)
{
    return Reversed<unsigned short>(bytes);
}

unsigned long SwapLong(const void* bytes)
{
    return Reversed<unsigned long>(bytes);
}

// Takes the stored bytes rather than a double, so a reversed pattern never has to be held as a
// floating-point value.
double SwapDouble(const void* bytes)
{
    return Reversed<double>(bytes);
}
