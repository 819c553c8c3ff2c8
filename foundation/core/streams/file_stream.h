// Streams over an open file that the caller owns; the stream closes the file when it is destroyed but leaves the
// instance to the caller. Each value moves in one transfer per field. A short transfer fails the stream, and a value
// that could not be read whole comes back zero or empty.
#pragma once

#include "foundation/core/streams/stream.h"

#include <cstdint>

class KVFile;

class KVFileInputStream : public KVVirtualInputStream {
public:
    explicit KVFileInputStream(KVFile* file);
    ~KVFileInputStream() override;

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
    // Reads exactly count bytes; otherwise zeroes the target and fails the stream.
    bool Take(void* target, std::uint32_t count);
    template <typename Value>
    KVVirtualInputStream& ReadValue(Value& value);

    KVFile* m_file;
};

class KVFileOutputStream : public KVVirtualOutputStream {
public:
    explicit KVFileOutputStream(KVFile* file);
    ~KVFileOutputStream() override;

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
    // Writes exactly count bytes, else fails the stream.
    bool Send(const void* source, std::uint32_t count);
    template <typename Value>
    KVVirtualOutputStream& WriteValue(Value value);

    KVFile* m_file;
};
