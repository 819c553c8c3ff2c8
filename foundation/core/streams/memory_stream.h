// Streams over a byte buffer that the caller owns and keeps alive for the stream's life. The buffer's position is the
// stream's position: reads take their bytes there and writes put them there, growing the buffer, and both move it
// on. A read past the end or a write that cannot grow the buffer fails the stream and leaves the position inside
// the buffer.
#pragma once

#include "foundation/core/streams/byte_stream.h"

#include <cstdint>

class KVMemoryInputStream : public KVByteInputStream {
public:
    explicit KVMemoryInputStream(KVMemory* memory);

    // The bytes go to the target at its position, which stays; only the stream moves on.
    KVVirtualInputStream& operator>>(KVMemory& memory) override;

    using KVByteInputStream::operator>>;

protected:
    // All or nothing, so that a read past the end leaves the position where it was.
    std::uint32_t ReadRaw(void* buffer, std::uint32_t count) override;

private:
    std::uint32_t Remaining() const;

    KVMemory* m_memory;
};

class KVMemoryOutputStream : public KVByteOutputStream {
public:
    explicit KVMemoryOutputStream(KVMemory* memory);

    KVVirtualOutputStream& operator<<(const KVMemory& memory) override;

    using KVByteOutputStream::operator<<;

protected:
    // Copies the bytes in at the position and moves past them; false when the buffer cannot grow.
    bool WriteRaw(const void* buffer, std::uint32_t count) override;

private:
    KVMemory* m_memory;
};
