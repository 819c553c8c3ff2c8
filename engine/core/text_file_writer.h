// Writes texts, strings, numbers and characters to a file that its creator opened for writing, straight through or
// through a buffer of 16000 bytes. The writer closes the file at the end but does not delete it: the creator gives it
// back to the file-system manager afterwards. Any write that fails, buffered or not, sets the state to Failed; a
// caller that must know flushes first and then tests the state.
#pragma once

#include "foundation/core/streams/stream.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVFile;

class KVTextFileWriter : public KVVirtualStream {
public:
    static constexpr std::uint32_t kBufferSize = 16000;

    KVTextFileWriter(KVFile* file, int buffered);
    KVTextFileWriter(const KVTextFileWriter&) = delete;
    KVTextFileWriter& operator=(const KVTextFileWriter&) = delete;
    // Flushes and closes the file.
    ~KVTextFileWriter() override;

    // No terminator or separator is added; numbers are written as decimal text.
    virtual KVTextFileWriter& operator<<(const char* text);
    virtual KVTextFileWriter& operator<<(const KVString& text);
    virtual KVTextFileWriter& operator<<(double value);
    virtual KVTextFileWriter& operator<<(float value);
    virtual KVTextFileWriter& operator<<(long value);
    virtual KVTextFileWriter& operator<<(unsigned long value);
    virtual KVTextFileWriter& operator<<(short value);
    virtual KVTextFileWriter& operator<<(unsigned short value);
    virtual KVTextFileWriter& operator<<(char value);

    // Writes what the buffer holds; success when nothing written so far has failed.
    [[nodiscard]] KVSuccess Flush();

private:
    void WriteBytes(const char* bytes, std::uint32_t count);
    void WriteThrough(const char* bytes, std::uint32_t count);

    KVFile* m_file;
    char* m_buffer = nullptr;
    std::uint32_t m_capacity = kBufferSize;
    std::uint32_t m_used = 0;
};
