// The typed streams over a container item: over a compound-file stream and over a Bento value. Both give every value
// the same little-endian bytes, so an item reads back the same on any host. A stream lives from its item's open call
// to the matching close; an output stream always starts from an empty item.
//
// Any short or failed transfer sets the stream's state to failed, and the four operations that answer a KVSuccess
// then fail too. A stored size that is larger than what is left of the item fails the read before anything is
// allocated for it.
#pragma once

#include "foundation/core/streams/byte_stream.h"
#include "platform/bento/bento.h"
#include "platform/win32/win32.h"

#include <cstdint>

// What the two input streams share over one raw read of the back end. A string that cannot be read whole keeps its
// old text.
class KVItemInputStream : public KVByteInputStream {
public:
    KVVirtualInputStream& operator>>(KVMemory& memory) override;
    KVVirtualInputStream& operator>>(KVString& string) override;
    [[nodiscard]] KVSuccess Get(KVMemory& memory) override;

    using KVByteInputStream::operator>>;

protected:
    // The item's size and the read position; false when the back end cannot tell.
    virtual bool GetSizeAndPosition(std::uint32_t& size, std::uint32_t& position) = 0;
    // Moves to the start for a whole-stream read.
    virtual bool Rewind() = 0;

private:
    // The bytes left after the position; false, after failing the stream, when they cannot be known.
    bool Remaining(std::uint32_t& remaining);
};

// A string is written up to its first NUL.
class KVItemOutputStream : public KVByteOutputStream {
public:
    KVVirtualOutputStream& operator<<(const KVString& string) override;
    [[nodiscard]] KVSuccess Put(KVMemory& memory) override;

    using KVByteOutputStream::operator<<;
};

// Over a compound-file stream that the item owns; the stream starts at the item's start.
class KVOLE2InputStream : public KVItemInputStream {
public:
    explicit KVOLE2InputStream(IStream* stream);

protected:
    std::uint32_t ReadRaw(void* buffer, std::uint32_t count) override;
    bool GetSizeAndPosition(std::uint32_t& size, std::uint32_t& position) override;
    bool Rewind() override;

private:
    IStream* m_stream;
};

// Empties the item's stream first.
class KVOLE2OutputStream : public KVItemOutputStream {
public:
    explicit KVOLE2OutputStream(IStream* stream);

protected:
    bool WriteRaw(const void* buffer, std::uint32_t count) override;

private:
    IStream* m_stream;
};

// Over a Bento value, which the stream releases when it is deleted.
class KVBentoInputStream : public KVItemInputStream {
public:
    explicit KVBentoInputStream(CMValue value);
    KVBentoInputStream(const KVBentoInputStream&) = delete;
    KVBentoInputStream& operator=(const KVBentoInputStream&) = delete;
    ~KVBentoInputStream() override;

protected:
    std::uint32_t ReadRaw(void* buffer, std::uint32_t count) override;
    bool GetSizeAndPosition(std::uint32_t& size, std::uint32_t& position) override;
    bool Rewind() override;

private:
    CMValue m_value;
    std::uint32_t m_position = 0;
};

// Deletes all the value's bytes first.
class KVBentoOutputStream : public KVItemOutputStream {
public:
    explicit KVBentoOutputStream(CMValue value);
    KVBentoOutputStream(const KVBentoOutputStream&) = delete;
    KVBentoOutputStream& operator=(const KVBentoOutputStream&) = delete;
    ~KVBentoOutputStream() override;

protected:
    bool WriteRaw(const void* buffer, std::uint32_t count) override;

private:
    CMValue m_value;
    std::uint32_t m_position = 0;
};
