#include "engine/core/text_file_writer.h"

#include "engine/wizard/file_bytes.h"
#include "foundation/core/memory.h"
#include "foundation/services/files/file.h"

#include <cstring>

KVTextFileWriter::KVTextFileWriter(KVFile* file, int buffered) : m_file(file)
{
    if (buffered != 0)
        m_buffer = static_cast<char*>(KVAllocCounted(m_capacity));
}

KVTextFileWriter::~KVTextFileWriter()
{
    if (m_buffer) {
        static_cast<void>(Flush());
        KVFreeCounted(m_buffer);
    }
    if (m_file)
        m_file->Close();
}

KVSuccess KVTextFileWriter::Flush()
{
    if (m_buffer && m_used > 0) {
        const std::uint32_t count = m_used;
        m_used = 0;
        WriteThrough(m_buffer, count);
    }
    return GetState() == Good ? 1 : 0;
}

void KVTextFileWriter::WriteThrough(const char* bytes, std::uint32_t count)
{
    if (!m_file || WriteFileBytes(*m_file, bytes, count) != count)
        SetState(Failed);
}

void KVTextFileWriter::WriteBytes(const char* bytes, std::uint32_t count)
{
    if (!m_buffer) {
        WriteThrough(bytes, count);
        return;
    }
    if (m_used + count >= m_capacity)
        static_cast<void>(Flush());
    if (count < m_capacity) {
        std::memcpy(m_buffer + m_used, bytes, count);
        m_used += count;
    } else {
        WriteThrough(bytes, count);
    }
}

KVTextFileWriter& KVTextFileWriter::operator<<(const char* text)
{
    if (text)
        WriteBytes(text, static_cast<std::uint32_t>(std::strlen(text)));
    return *this;
}

KVTextFileWriter& KVTextFileWriter::operator<<(const KVString& text)
{
    WriteBytes(text, text.GetLength());
    return *this;
}

KVTextFileWriter& KVTextFileWriter::operator<<(double value)
{
    KVString text;
    text.SetNumber(value);
    return *this << text;
}

KVTextFileWriter& KVTextFileWriter::operator<<(float value)
{
    return *this << static_cast<double>(value);
}

KVTextFileWriter& KVTextFileWriter::operator<<(long value)
{
    KVString text;
    text.SetNumber(value);
    return *this << text;
}

KVTextFileWriter& KVTextFileWriter::operator<<(unsigned long value)
{
    KVString text;
    text.SetNumber(value);
    return *this << text;
}

KVTextFileWriter& KVTextFileWriter::operator<<(short value)
{
    KVString text;
    text.SetNumber(value);
    return *this << text;
}

KVTextFileWriter& KVTextFileWriter::operator<<(unsigned short value)
{
    KVString text;
    text.SetNumber(value);
    return *this << text;
}

KVTextFileWriter& KVTextFileWriter::operator<<(char value)
{
    WriteBytes(&value, 1);
    return *this;
}
