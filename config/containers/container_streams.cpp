/*
 * Moves typed values in and out of one container item, kept either in an IStream or in a Bento
 * value. The two middle classes turn blocks, texts and whole items into raw transfers, and the
 * back-end classes carry those out through ReadRaw and WriteRaw. Blocks and texts travel behind a
 * stored size, while Get and Put move bare bytes. Errors gather in the stream's state.
 */
#include "config/containers/container_streams.h"

#include "config/containers/save_faults.h"
#include "foundation/core/memory.h"
#include "foundation/core/text/string.h"

#include <cstring>

// ---- Input ----

bool KVItemInputStream::Remaining(std::uint32_t& remaining)
{
    std::uint32_t size = 0;
    std::uint32_t position = 0;
    if (!GetSizeAndPosition(size, position)) {
        SetState(Failed);
        return false;
    }
    // With size 10 and position 4 this gives 6. At position 12 it gives 0, where a plain unsigned
    // subtraction would wrap to a huge number and let nearly any stored size through.
    remaining = position <= size ? size - position : 0;
    return true;
}

KVVirtualInputStream& KVItemInputStream::operator>>(KVMemory& memory)
{
    std::uint32_t size = 0;
    if (!TakeSize(size) || size == 0)
        return *this;
    // A damaged size must not make us allocate more than the item holds.
    std::uint32_t remaining = 0;
    if (!Remaining(remaining))
        return *this;
    if (size > remaining) {
        SetState(Failed);
        return *this;
    }
    TakeInto(memory, size);
    return *this;
}

KVVirtualInputStream& KVItemInputStream::operator>>(KVString& string)
{
    std::uint16_t length = 0;
    if (!TakeSize(length))
        return *this;
    if (length == 0) {
        string = "";
        return *this;
    }
    std::uint32_t remaining = 0;
    if (!Remaining(remaining))
        return *this;
    if (length > remaining) {
        SetState(Failed);
        return *this;
    }
    // The length has 16 bits, so at most 65535 characters arrive and the NUL at text[65535] still
    // fits.
    char text[65536];
    if (!Take(text, length))
        return *this;
    text[length] = '\0';
    // A text ends at its first NUL, as stored texts always have.
    string = text;
    return *this;
}

KVSuccess KVItemInputStream::Get(KVMemory& memory)
{
    std::uint32_t size = 0;
    std::uint32_t position = 0;
    // No size is stored ahead of the bytes here, so the item's own size is the length to read; the
    // position goes unused.
    if (!Rewind() || !GetSizeAndPosition(size, position)) {
        SetState(Failed);
        return 0;
    }
    memory.SetCursor(memory.GetHead());
    if (size == 0)
        return 1;
    return TakeInto(memory, size) ? 1 : 0;
}

// ---- Output ----

KVVirtualOutputStream& KVItemOutputStream::operator<<(const KVString& string)
{
    const char* text = string;
    const auto length = static_cast<std::uint16_t>(std::strlen(text));
    if (GiveSize(length))
        Give(text, length);
    return *this;
}

KVSuccess KVItemOutputStream::Put(KVMemory& memory)
{
    return Give(memory.GetHead(), memory.GetSize()) ? 1 : 0;
}

// ---- Compound-file streams ----

KVOLE2InputStream::KVOLE2InputStream(IStream* stream) : m_stream(stream)
{
    if (!Rewind())
        SetState(Failed);
}

std::uint32_t KVOLE2InputStream::ReadRaw(void* buffer, std::uint32_t count)
{
    ULONG read = 0;
    if (!m_stream || FAILED(m_stream->Read(buffer, count, &read)))
        return 0;
    return read;
}

bool KVOLE2InputStream::GetSizeAndPosition(std::uint32_t& size, std::uint32_t& position)
{
    STATSTG stat{};
    ULARGE_INTEGER here{};
    LARGE_INTEGER zero{};
    // STATFLAG_NONAME spares a name that would have to be freed, and a seek by zero reports the
    // position without moving it. Anything of 4 GB or more is refused, since the low half alone
    // would make 4 GB plus 10 bytes look like 10.
    if (!m_stream || FAILED(m_stream->Stat(&stat, STATFLAG_NONAME)) ||
        FAILED(m_stream->Seek(zero, STREAM_SEEK_CUR, &here)) || stat.cbSize.HighPart != 0 || here.HighPart != 0)
        return false;
    size = stat.cbSize.LowPart;
    position = here.LowPart;
    return true;
}

bool KVOLE2InputStream::Rewind()
{
    LARGE_INTEGER zero{};
    return m_stream && SUCCEEDED(m_stream->Seek(zero, STREAM_SEEK_SET, nullptr));
}

KVOLE2OutputStream::KVOLE2OutputStream(IStream* stream) : m_stream(stream)
{
    LARGE_INTEGER zero{};
    ULARGE_INTEGER empty{};
    // SetSize does not move the seek pointer, so without the seek the first write could land past
    // the new end and leave a gap.
    if (!m_stream || FAILED(m_stream->Seek(zero, STREAM_SEEK_SET, nullptr)) || FAILED(m_stream->SetSize(empty)))
        SetState(Failed);
}

bool KVOLE2OutputStream::WriteRaw(const void* buffer, std::uint32_t count)
{
    ULONG written = 0;
    // A success code is not enough: 5 bytes stored out of 8 is a failure too. When
    // ContainerWriteFails answers true, nothing reaches the stream.
    return m_stream && !ContainerWriteFails() && SUCCEEDED(m_stream->Write(buffer, count, &written)) &&
           written == count;
}

// ---- Bento streams ----

KVBentoInputStream::KVBentoInputStream(CMValue value) : m_value(value) {}

KVBentoInputStream::~KVBentoInputStream()
{
    if (m_value)
        CMReleaseValue(m_value);
}

std::uint32_t KVBentoInputStream::ReadRaw(void* buffer, std::uint32_t count)
{
    if (!m_value)
        return 0;
    const CMSize read = CMReadValueData(m_value, buffer, m_position, count);
    // The read offset is kept here and passed with each call; it grows by the bytes that came, not
    // by those asked for.
    m_position += read;
    return read;
}

bool KVBentoInputStream::GetSizeAndPosition(std::uint32_t& size, std::uint32_t& position)
{
    if (!m_value)
        return false;
    size = CMGetValueSize(m_value);
    position = m_position;
    return true;
}

bool KVBentoInputStream::Rewind()
{
    m_position = 0;
    return m_value != nullptr;
}

KVBentoOutputStream::KVBentoOutputStream(CMValue value) : m_value(value)
{
    if (!m_value || !CMDeleteValueData(m_value, 0, CMGetValueSize(m_value)))
        SetState(Failed);
}

KVBentoOutputStream::~KVBentoOutputStream()
{
    if (m_value)
        CMReleaseValue(m_value);
}

bool KVBentoOutputStream::WriteRaw(const void* buffer, std::uint32_t count)
{
    if (!m_value || !CMWriteValueData(m_value, buffer, m_position, count))
        return false;
    m_position += count;
    return true;
}
