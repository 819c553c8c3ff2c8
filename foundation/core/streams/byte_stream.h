// The typed transfers of the streams that carry values as bytes: over a file, over a byte buffer and over a
// container item. A concrete stream gives one raw read or write; this gives every value its stored bytes over it
// (little-endian, fixed widths, a 16-bit length before a string and a 32-bit size before a block). A short transfer
// fails the stream, and a value that could not be read whole comes back zero or empty.
#pragma once

#include "foundation/core/streams/stream.h"

#include <cstdint>

class KVByteInputStream : public KVVirtualInputStream {
public:
    KVVirtualInputStream& operator>>(KVString& string) override;
    KVVirtualInputStream& operator>>(double& value) override;
    KVVirtualInputStream& operator>>(float& value) override;
    KVVirtualInputStream& operator>>(long& value) override;
    KVVirtualInputStream& operator>>(unsigned long& value) override;
    KVVirtualInputStream& operator>>(short& value) override;
    KVVirtualInputStream& operator>>(unsigned short& value) override;
    KVVirtualInputStream& operator>>(char& value) override;
    [[nodiscard]] KVSuccess ReadNBytes(void* buffer, unsigned long count) override;

    using KVVirtualInputStream::operator>>;

protected:
    // Moves up to count bytes into the buffer and answers how many came.
    virtual std::uint32_t ReadRaw(void* buffer, std::uint32_t count) = 0;

    // Reads exactly count bytes; otherwise zeroes the target and fails the stream.
    bool Take(void* target, std::uint32_t count);
    // The length before a string or the size before a block; zero, and the stream failed, when it is cut off.
    bool TakeSize(std::uint16_t& size);
    bool TakeSize(std::uint32_t& size);
    // Reads count bytes into the block at its position (its start when it has no storage) and moves its position
    // past them. When they do not all come or the block cannot grow, fails the stream and leaves the block as it was.
    bool TakeInto(KVMemory& memory, std::uint32_t count);

private:
    template <typename Value>
    bool TakeValue(Value& value);
    template <typename Value>
    KVVirtualInputStream& ReadValue(Value& value);
};

class KVByteOutputStream : public KVVirtualOutputStream {
public:
    // The whole block from its start, wherever its position stands.
    KVVirtualOutputStream& operator<<(const KVMemory& memory) override;
    KVVirtualOutputStream& operator<<(const KVString& string) override;
    KVVirtualOutputStream& operator<<(double value) override;
    KVVirtualOutputStream& operator<<(float value) override;
    KVVirtualOutputStream& operator<<(long value) override;
    KVVirtualOutputStream& operator<<(unsigned long value) override;
    KVVirtualOutputStream& operator<<(short value) override;
    KVVirtualOutputStream& operator<<(unsigned short value) override;
    KVVirtualOutputStream& operator<<(char value) override;
    [[nodiscard]] KVSuccess WriteNBytes(const void* buffer, unsigned long count) override;

    using KVVirtualOutputStream::operator<<;

protected:
    // Writes all count bytes, or answers false.
    virtual bool WriteRaw(const void* buffer, std::uint32_t count) = 0;

    // Writes count bytes, else fails the stream; no bytes always succeed.
    bool Give(const void* source, std::uint32_t count);
    bool GiveSize(std::uint16_t size);
    bool GiveSize(std::uint32_t size);

private:
    template <typename Value>
    bool GiveValue(Value value);
    template <typename Value>
    KVVirtualOutputStream& WriteValue(Value value);
};
