// The typed streams over a container item: over a compound-file stream and over a Bento value. Both give every value
// the same little-endian bytes, so an item reads back the same on any host. A stream lives from its item's open call
// to the matching close; an output stream always starts from an empty item.
//
// Any short or failed transfer sets the stream's state to failed, and the four operations that answer a KVSuccess
// then fail too. A stored size that is larger than what is left of the item fails the read before anything is
// allocated for it.
#pragma once

#include "foundation/core/streams/stream.h"
#include "platform/bento/bento.h"
#include "platform/win32/win32.h"

#include <cstdint>

// What the two input streams share: the typed reads over one raw read of the back end.
class KVItemInputStream : public KVVirtualInputStream {
public:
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
    [[nodiscard]] KVSuccess Get(KVMemory& memory) override;

    using KVVirtualInputStream::operator>>;

protected:
    // The bytes moved; fewer than asked at the end or on failure.
    virtual std::uint32_t ReadRaw(void* buffer, std::uint32_t count) = 0;
    // The item's size and the read position; false when the back end cannot tell.
    virtual bool GetSizeAndPosition(std::uint32_t& size, std::uint32_t& position) = 0;
    // Moves to the start for a whole-stream read.
    virtual bool Rewind() = 0;

private:
    // Reads exactly count bytes, or zeroes the target and fails the stream.
    bool Take(void* buffer, std::uint32_t count);
    // Reads count bytes into the block at its position and moves the position past them.
    bool TakeInto(KVMemory& memory, std::uint32_t count);
    // The bytes left after the position, or 0 after failing the stream when they cannot be known.
    bool Remaining(std::uint32_t& remaining);
};

class KVItemOutputStream : public KVVirtualOutputStream {
public:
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
    [[nodiscard]] KVSuccess Put(KVMemory& memory) override;

    using KVVirtualOutputStream::operator<<;

protected:
    virtual bool WriteRaw(const void* buffer, std::uint32_t count) = 0;

private:
    bool Give(const void* buffer, std::uint32_t count);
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
