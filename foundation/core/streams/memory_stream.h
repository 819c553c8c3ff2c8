// Streams over a byte buffer that the caller owns and keeps alive for the stream's life. The buffer's position is the
// stream's position: reads take their bytes there and writes put them there, growing the buffer, and both move it
// on. A read past the end or a write that cannot grow the buffer fails the stream and leaves the position inside
// the buffer.
#pragma once

#include "foundation/core/streams/stream.h"

#include <cstdint>

class KVMemoryInputStream : public KVVirtualInputStream {
public:
    explicit KVMemoryInputStream(KVMemory* memory);

    KVVirtualInputStream& operator>>(KVMemory& memory) override;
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

private:
    std::uint32_t Remaining() const;
    // Copies count bytes from the position and moves past them; when fewer remain, zeroes the target and fails.
    bool Take(void* target, std::uint32_t count);
    template <typename Value>
    KVVirtualInputStream& ReadValue(Value& value);

    KVMemory* m_memory;
};

class KVMemoryOutputStream : public KVVirtualOutputStream {
public:
    explicit KVMemoryOutputStream(KVMemory* memory);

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

private:
    // Copies count bytes in at the position and moves past them; fails the stream when the buffer cannot grow.
    bool Append(const void* source, std::uint32_t count);
    template <typename Value>
    KVVirtualOutputStream& WriteValue(Value value);

    KVMemory* m_memory;
};
