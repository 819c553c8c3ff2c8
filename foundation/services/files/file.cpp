/*
 * Carries one file through an explicit open state. Each way of opening hands a primitive to
 * Opened, which runs it on the shared record and sets the state; Close and ResetError lead back to
 * closed. KVFileRead and KVFileWrite settle here only which way Open goes. Plain reads, writes and
 * seeks pass straight to the primitives.
 */
#include "foundation/services/files/file.h"

KV_IMPLEMENT_CLASS(KVFile, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVFileRead, KVFile, nullptr)
KV_IMPLEMENT_CLASS(KVFileWrite, KVFile, nullptr)

KVFile::KVFile(const KVFileDescriptor& descriptor) : m_record(descriptor) {}

KVFile::~KVFile()
{
    // A handle whose open or close has failed is not closed again.
    if (m_state != KVFileStateClosed && m_state != KVFileStateError)
        FileClose(m_record);
}

KVSuccess KVFile::Open()
{
    return OpenReadWrite();
}

KVSuccess KVFile::Opened(KVSuccess (*open)(KVFileRecord&), KVFileState state)
{
    // Another open would overwrite the record's handle and lose the first one, so any state but
    // closed is refused and left as it is.
    if (m_state != KVFileStateClosed)
        return 0;
    if (!open(m_record)) {
        m_state = KVFileStateError;
        return 0;
    }
    m_state = state;
    return 1;
}

KVSuccess KVFile::OpenRead()
{
    return Opened(FileOpenRead, KVFileStateRead);
}

KVSuccess KVFile::OpenWriteCreate()
{
    return Opened(FileOpenCreate, KVFileStateWriteNew);
}

KVSuccess KVFile::OpenWriteAppend()
{
    return Opened(FileOpenAppend, KVFileStateAppend);
}

KVSuccess KVFile::OpenReadWrite()
{
    return Opened(FileOpen, KVFileStateReadWrite);
}

KVSuccess KVFile::Close()
{
    if (m_state == KVFileStateClosed || m_state == KVFileStateError) {
        m_state = KVFileStateError;
        return 0;
    }
    if (!FileClose(m_record)) {
        m_state = KVFileStateError;
        return 0;
    }
    // FileClose leaves the old value in the record, and FileLength takes any other value for an
    // open handle.
    m_record.m_handle = INVALID_HANDLE_VALUE;
    m_state = KVFileStateClosed;
    return 1;
}

KVSuccess KVFile::ResetError()
{
    if (m_state != KVFileStateError)
        return 0;
    m_state = KVFileStateClosed;
    m_record.m_handle = INVALID_HANDLE_VALUE;
    return 1;
}

std::uint32_t KVFile::Read(void* buffer, std::uint32_t count)
{
    return FileRead(m_record, buffer, count);
}

std::uint32_t KVFile::Write(const void* buffer, std::uint32_t count)
{
    return FileWrite(m_record, buffer, count);
}

std::int32_t KVFile::ReadUpToSize(void* buffer, std::uint32_t count)
{
    if (m_state == KVFileStateClosed || m_state == KVFileStateError)
        return -1;
    const std::int32_t size = Size();
    if (size == -1)
        return -1;
    // The limit is the whole size, not what is left after the file pointer: 100 bytes asked of a
    // 40-byte file become 40.
    const std::uint32_t wanted = count < static_cast<std::uint32_t>(size) ? count : static_cast<std::uint32_t>(size);
    return static_cast<std::int32_t>(FileRead(m_record, buffer, wanted));
}

std::int32_t KVFile::Size()
{
    return m_state == KVFileStateError ? -1 : FileLength(m_record);
}

std::int32_t KVFile::SeekToStart()
{
    return FileSeekStart(m_record, 0);
}

std::int32_t KVFile::SeekToEnd()
{
    return FileSeekEnd(m_record, 0);
}

std::int32_t KVFile::SeekFromStart(std::int32_t distance)
{
    return FileSeekStart(m_record, distance);
}

std::int32_t KVFile::SeekFromCurrent(std::int32_t distance)
{
    return FileSeek(m_record, distance);
}

std::int32_t KVFile::SeekFromEnd(std::int32_t distance)
{
    return FileSeekEnd(m_record, distance);
}

std::int32_t KVFile::GetPosition()
{
    return FilePosition(m_record);
}

KVSuccess KVFileRead::Open()
{
    return OpenRead();
}

KVSuccess KVFileWrite::Open()
{
    // FileOpenAppend opens only a file that exists; a new one needs OpenWriteCreate.
    return OpenWriteAppend();
}
