/*
 * Carries the byte streams' raw transfers to Read and Write calls on a KVFile, and closes that
 * file when the stream goes away.
 */
#include "foundation/core/streams/file_stream.h"

#include "foundation/services/files/file.h"

KVFileInputStream::KVFileInputStream(KVFile* file) : m_file(file) {}

KVFileInputStream::~KVFileInputStream()
{
    if (m_file)
        m_file->Close();
}

std::uint32_t KVFileInputStream::ReadRaw(void* buffer, std::uint32_t count)
{
    return m_file->Read(buffer, count);
}

KVVirtualInputStream& KVFileInputStream::operator>>(KVMemory& memory)
{
    std::uint32_t count = 0;
    // A failed size or a size of 0 leaves the target untouched.
    if (TakeSize(count) && count != 0)
        TakeInto(memory, count);
    return *this;
}

KVFileOutputStream::KVFileOutputStream(KVFile* file) : m_file(file) {}

KVFileOutputStream::~KVFileOutputStream()
{
    if (m_file)
        m_file->Close();
}

bool KVFileOutputStream::WriteRaw(const void* buffer, std::uint32_t count)
{
    // A partial write counts as a failure.
    return m_file->Write(buffer, count) == count;
}
