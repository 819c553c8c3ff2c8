#include "foundation/core/streams/file_stream.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/memory_place.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file.h"

#include <algorithm>
#include <cstring>

namespace {

// A block's size comes from the file and may be damaged, so its bytes are gathered a slice at a time: what is
// allocated never runs far ahead of what the file really holds.
constexpr std::uint32_t kSlice = 0x10000;

} // namespace

KVFileInputStream::KVFileInputStream(KVFile* file) : m_file(file) {}

KVFileInputStream::~KVFileInputStream()
{
    if (m_file)
        m_file->Close();
}

bool KVFileInputStream::Take(void* target, std::uint32_t count)
{
    if (static_cast<std::uint32_t>(m_file->Read(target, count)) == count)
        return true;
    std::memset(target, 0, count);
    SetState(Failed);
    return false;
}

template <typename Value>
KVVirtualInputStream& KVFileInputStream::ReadValue(Value& value)
{
    Take(&value, sizeof value);
    return *this;
}

KVVirtualInputStream& KVFileInputStream::operator>>(double& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVFileInputStream::operator>>(float& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVFileInputStream::operator>>(long& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVFileInputStream::operator>>(unsigned long& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVFileInputStream::operator>>(short& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVFileInputStream::operator>>(unsigned short& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVFileInputStream::operator>>(char& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVFileInputStream::operator>>(KVString& string)
{
    unsigned short length = 0;
    if (!Take(&length, sizeof length) || length == 0) {
        string.Empty();
        return *this;
    }
    // The text ends at its first NUL, though every byte is consumed.
    char* text = string.GetBuffer(length);
    if (!text) {
        string.Empty();
        SetState(Failed);
        return *this;
    }
    const bool whole = Take(text, length);
    text[length] = '\0';
    string.ReleaseBuffer();
    if (!whole)
        string.Empty();
    return *this;
}

KVVirtualInputStream& KVFileInputStream::operator>>(KVMemory& memory)
{
    unsigned long count = 0;
    if (!Take(&count, sizeof count) || count == 0)
        return *this;

    KVMemory bytes(0, kSlice);
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t slice = std::min<std::uint32_t>(count - done, kSlice);
        if (!bytes.Reserve(slice, bytes.GetHead() + done) || !Take(bytes.GetHead() + done, slice)) {
            SetState(Failed);
            return *this;
        }
        done += slice;
    }
    // The target takes the bytes at its position (its start when it has no block) and moves past them; when it
    // cannot grow it keeps what it had.
    const std::uintptr_t offset = KVPositionOffset(memory);
    if (!memory.CopyIn(bytes.GetHead(), count, KVPlaceAt(memory, offset))) {
        SetState(Failed);
        return *this;
    }
    memory.SetCursor(memory.GetHead() + offset + count);
    return *this;
}

KVSuccess KVFileInputStream::ReadNBytes(void* buffer, unsigned long count)
{
    return count == 0 || Take(buffer, count) ? 1 : 0;
}

KVFileOutputStream::KVFileOutputStream(KVFile* file) : m_file(file) {}

KVFileOutputStream::~KVFileOutputStream()
{
    if (m_file)
        m_file->Close();
}

bool KVFileOutputStream::Send(const void* source, std::uint32_t count)
{
    if (count == 0 || static_cast<std::uint32_t>(m_file->Write(source, count)) == count)
        return true;
    SetState(Failed);
    return false;
}

template <typename Value>
KVVirtualOutputStream& KVFileOutputStream::WriteValue(Value value)
{
    Send(&value, sizeof value);
    return *this;
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(double value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(float value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(long value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(unsigned long value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(short value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(unsigned short value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(char value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(const KVString& string)
{
    const unsigned short length = string.GetLength();
    if (Send(&length, sizeof length))
        Send(static_cast<const char*>(string), length);
    return *this;
}

KVVirtualOutputStream& KVFileOutputStream::operator<<(const KVMemory& memory)
{
    // The whole block from its start, wherever its position stands.
    const unsigned long size = memory.GetSize();
    if (Send(&size, sizeof size))
        Send(memory.GetHead(), memory.GetSize());
    return *this;
}

KVSuccess KVFileOutputStream::WriteNBytes(const void* buffer, unsigned long count)
{
    return Send(buffer, count) ? 1 : 0;
}
