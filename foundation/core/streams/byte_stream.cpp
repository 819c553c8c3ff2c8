/*
 * Turns typed values into stored bytes and back, over the raw read or write that a derived stream
 * supplies. Input runs from operator>> through ReadValue and TakeValue to Take, output from
 * operator<< through WriteValue and GiveValue to Give. Take and Give alone call ReadRaw and
 * WriteRaw, and they turn a short transfer into the Failed state. Neither looks at the state
 * first, so a transfer after a failure still reaches the raw call.
 */
#include "foundation/core/streams/byte_stream.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/memory_place.h"
#include "foundation/core/text/string.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// A block's size comes from the medium and may be damaged, so its bytes are gathered a slice at a time: what is
// allocated never runs far ahead of what the medium really holds.
constexpr std::uint32_t kSlice = 0x10000;

// The stored form gives long four bytes; both Windows builds agree, and a host that did not would change the files.
static_assert(sizeof(long) == 4, "a long is stored in four bytes");

// The unsigned type whose bits carry a value of the given type.
template <typename Value>
using CarrierOf =
    std::conditional_t<sizeof(Value) == 1, std::uint8_t,
                       std::conditional_t<sizeof(Value) == 2, std::uint16_t,
                                          std::conditional_t<sizeof(Value) == 4, std::uint32_t, std::uint64_t>>>;

// The stored bytes are little-endian whatever the host.
template <typename Value>
void Encode(Value value, std::uint8_t (&bytes)[sizeof(Value)])
{
    // The bits are copied into an unsigned type because floating-point values cannot be shifted
    // and negative ones should not be. The short 0x1234 is stored as the bytes 34 12.
    CarrierOf<Value> carried;
    std::memcpy(&carried, &value, sizeof value);
    for (std::size_t i = 0; i < sizeof(Value); ++i)
        bytes[i] = static_cast<std::uint8_t>(carried >> (8 * i));
}

template <typename Value>
Value Decode(const std::uint8_t (&bytes)[sizeof(Value)])
{
    CarrierOf<Value> carried = 0;
    // Works from the highest byte down: for 34 12, carried becomes 0x12 and then 0x1234. For a
    // single byte the cast drops the shifted part and leaves the byte itself.
    for (std::size_t i = sizeof(Value); i-- > 0;)
        carried = static_cast<CarrierOf<Value>>((carried << 8) | bytes[i]);
    Value value;
    std::memcpy(&value, &carried, sizeof value);
    return value;
}

} // namespace

// ---- Input ----

bool KVByteInputStream::Take(void* target, std::uint32_t count)
{
    // A count of zero succeeds without a raw call, so the target is not touched.
    if (count == 0 || ReadRaw(target, count) == count)
        return true;
    // Bytes that did arrive are wiped too, so that a caller never sees part of a value.
    std::memset(target, 0, count);
    SetState(Failed);
    return false;
}

// Decoding after a failed Take is intended: the bytes are then all zero, and so is the value.
template <typename Value>
bool KVByteInputStream::TakeValue(Value& value)
{
    std::uint8_t stored[sizeof(Value)];
    const bool whole = Take(stored, sizeof stored);
    value = Decode<Value>(stored);
    return whole;
}

// The result of TakeValue is dropped because the stream's state keeps the failure; callers that
// chain reads look there.
template <typename Value>
KVVirtualInputStream& KVByteInputStream::ReadValue(Value& value)
{
    TakeValue(value);
    return *this;
}

bool KVByteInputStream::TakeSize(std::uint16_t& size)
{
    return TakeValue(size);
}

bool KVByteInputStream::TakeSize(std::uint32_t& size)
{
    return TakeValue(size);
}

// The bytes are collected in a local block and copied to the caller's only when all have come,
// which is what leaves that block unchanged on failure.
bool KVByteInputStream::TakeInto(KVMemory& memory, std::uint32_t count)
{
    KVMemory bytes(0, kSlice);
    for (std::uint32_t done = 0; done < count;) {
        // A count of 0x18000 is read as 0x10000 bytes and then 0x8000. A damaged size therefore
        // stops at the first slice the medium cannot fill.
        const std::uint32_t slice = std::min<std::uint32_t>(count - done, kSlice);
        // GetHead is asked again after Reserve, in case growing the block has moved its storage.
        if (!bytes.Reserve(slice, bytes.GetHead() + done) || !Take(bytes.GetHead() + done, slice)) {
            SetState(Failed);
            return false;
        }
        done += slice;
    }
    if (!KVCopyInAtPosition(memory, bytes.GetHead(), count)) {
        SetState(Failed);
        return false;
    }
    return true;
}

KVVirtualInputStream& KVByteInputStream::operator>>(double& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVByteInputStream::operator>>(float& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVByteInputStream::operator>>(long& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVByteInputStream::operator>>(unsigned long& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVByteInputStream::operator>>(short& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVByteInputStream::operator>>(unsigned short& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVByteInputStream::operator>>(char& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVByteInputStream::operator>>(KVString& string)
{
    std::uint16_t length = 0;
    // A length that was cut off has already failed the stream, while a stored length of zero is a
    // valid empty string and leaves the state alone.
    if (!TakeSize(length) || length == 0) {
        string.Empty();
        return *this;
    }
    // The text ends at its first NUL, though every byte is consumed.
    char* text = string.GetBuffer(length);
    if (!text) {
        string.Empty();
        SetState(Failed);
        return *this;
    }
    const bool whole = Take(text, length);
    // The stored bytes carry no terminator, so one is added before ReleaseBuffer; the buffer
    // therefore needs room for length + 1 characters.
    text[length] = '\0';
    string.ReleaseBuffer();
    if (!whole)
        string.Empty();
    return *this;
}

// Returns 1 when every byte came. Otherwise the whole buffer is zeroed, including the part that
// was read. The count fits 32 bits because of the size check on long above.
KVSuccess KVByteInputStream::ReadNBytes(void* buffer, unsigned long count)
{
    return Take(buffer, count) ? 1 : 0;
}

// ---- Output ----

bool KVByteOutputStream::Give(const void* source, std::uint32_t count)
{
    if (count == 0 || WriteRaw(source, count))
        return true;
    SetState(Failed);
    return false;
}

template <typename Value>
bool KVByteOutputStream::GiveValue(Value value)
{
    std::uint8_t stored[sizeof(Value)];
    Encode(value, stored);
    return Give(stored, sizeof stored);
}

// As in ReadValue, a failure is kept only in the stream's state.
template <typename Value>
KVVirtualOutputStream& KVByteOutputStream::WriteValue(Value value)
{
    GiveValue(value);
    return *this;
}

bool KVByteOutputStream::GiveSize(std::uint16_t size)
{
    return GiveValue(size);
}

bool KVByteOutputStream::GiveSize(std::uint32_t size)
{
    return GiveValue(size);
}

KVVirtualOutputStream& KVByteOutputStream::operator<<(double value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVByteOutputStream::operator<<(float value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVByteOutputStream::operator<<(long value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVByteOutputStream::operator<<(unsigned long value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVByteOutputStream::operator<<(short value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVByteOutputStream::operator<<(unsigned short value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVByteOutputStream::operator<<(char value)
{
    return WriteValue(value);
}

// The string "abc" becomes 03 00 61 62 63, with no terminator. When the length cannot be written
// the text is not attempted.
KVVirtualOutputStream& KVByteOutputStream::operator<<(const KVString& string)
{
    const std::uint16_t length = string.GetLength();
    if (GiveSize(length))
        Give(static_cast<const char*>(string), length);
    return *this;
}

// The size takes four bytes here, not two: a block of five bytes is stored as 05 00 00 00 and then
// its contents.
KVVirtualOutputStream& KVByteOutputStream::operator<<(const KVMemory& memory)
{
    if (GiveSize(memory.GetSize()))
        Give(memory.GetHead(), memory.GetSize());
    return *this;
}

KVSuccess KVByteOutputStream::WriteNBytes(const void* buffer, unsigned long count)
{
    return Give(buffer, count) ? 1 : 0;
}
