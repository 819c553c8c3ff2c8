// Streams over an open file that the caller owns; the stream closes the file when it is destroyed but leaves the
// instance to the caller. Each value moves in one transfer per field. A short transfer fails the stream, and a value
// that could not be read whole comes back zero or empty.
#pragma once

#include "foundation/core/streams/byte_stream.h"

#include <cstdint>

class KVFile;

class KVFileInputStream : public KVByteInputStream {
public:
    explicit KVFileInputStream(KVFile* file);
    ~KVFileInputStream() override;

    // The bytes go to the target at its position, which moves past them.
    KVVirtualInputStream& operator>>(KVMemory& memory) override;

    using KVByteInputStream::operator>>;

protected:
    std::uint32_t ReadRaw(void* buffer, std::uint32_t count) override;

private:
    KVFile* m_file;
};

class KVFileOutputStream : public KVByteOutputStream {
public:
    explicit KVFileOutputStream(KVFile* file);
    ~KVFileOutputStream() override;

protected:
    bool WriteRaw(const void* buffer, std::uint32_t count) override;

private:
    KVFile* m_file;
};
