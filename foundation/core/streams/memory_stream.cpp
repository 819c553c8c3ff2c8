#include "foundation/core/streams/memory_stream.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/memory_place.h"
#include "foundation/core/text/string.h"

#include <cstring>

KVMemoryInputStream::KVMemoryInputStream(KVMemory* memory) : m_memory(memory) {}

std::uint32_t KVMemoryInputStream::Remaining() const
{
    if (!m_memory->GetHead())
        return 0;
    const auto start = reinterpret_cast<std::uintptr_t>(m_memory->GetHead());
    const auto position = reinterpret_cast<std::uintptr_t>(m_memory->GetCursor());
    if (position < start || position - start > m_memory->GetSize())
        return 0;
    return m_memory->GetSize() - static_cast<std::uint32_t>(position - start);
}

bool KVMemoryInputStream::Take(void* target, std::uint32_t count)
{
    if (Remaining() < count) {
        std::memset(target, 0, count);
        SetState(Failed);
        return false;
    }
    std::uint8_t* position = m_memory->GetCursor();
    m_memory->CopyOut(target, count, position);
    m_memory->SetCursor(position + count);
    return true;
}

template <typename Value>
KVVirtualInputStream& KVMemoryInputStream::ReadValue(Value& value)
{
    Take(&value, sizeof value);
    return *this;
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(double& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(float& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(long& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(unsigned long& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(short& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(unsigned short& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(char& value)
{
    return ReadValue(value);
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(KVString& string)
{
    unsigned short length = 0;
    if (!Take(&length, sizeof length) || length == 0 || Remaining() < length) {
        if (length != 0)
            SetState(Failed);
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
    Take(text, length);
    text[length] = '\0';
    string.ReleaseBuffer();
    return *this;
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(KVMemory& memory)
{
    unsigned long count = 0;
    if (!Take(&count, sizeof count) || count == 0)
        return *this;
    if (Remaining() < count) {
        SetState(Failed);
        return *this;
    }
    // The target keeps its position; only the stream moves on. A buffer read into itself copies the bytes onto
    // themselves, without growing.
    if (!memory.CopyIn(m_memory->GetCursor(), count)) {
        SetState(Failed);
        return *this;
    }
    m_memory->SetCursor(m_memory->GetCursor() + count);
    return *this;
}

KVSuccess KVMemoryInputStream::ReadNBytes(void* buffer, unsigned long count)
{
    return count == 0 || Take(buffer, count) ? 1 : 0;
}

KVMemoryOutputStream::KVMemoryOutputStream(KVMemory* memory) : m_memory(memory) {}

bool KVMemoryOutputStream::Append(const void* source, std::uint32_t count)
{
    if (count == 0)
        return true;
    const std::uintptr_t offset = KVPositionOffset(*m_memory);
    if (!m_memory->CopyIn(source, count, KVPlaceAt(*m_memory, offset))) {
        SetState(Failed);
        return false;
    }
    m_memory->SetCursor(m_memory->GetHead() + offset + count);
    return true;
}

template <typename Value>
KVVirtualOutputStream& KVMemoryOutputStream::WriteValue(Value value)
{
    Append(&value, sizeof value);
    return *this;
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(double value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(float value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(long value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(unsigned long value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(short value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(unsigned short value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(char value)
{
    return WriteValue(value);
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(const KVString& string)
{
    const unsigned short length = string.GetLength();
    if (Append(&length, sizeof length))
        Append(static_cast<const char*>(string), length);
    return *this;
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(const KVMemory& memory)
{
    // The whole block from its start, wherever its position stands. A block written into itself is copied first,
    // since growing moves it.
    const bool intoItself = &memory == m_memory;
    const KVMemory copy = intoItself ? KVMemory(memory) : KVMemory();
    const KVMemory& source = intoItself ? copy : memory;
    if (source.GetSize() != memory.GetSize()) {
        SetState(Failed);
        return *this;
    }
    const unsigned long size = source.GetSize();
    if (Append(&size, sizeof size))
        Append(source.GetHead(), source.GetSize());
    return *this;
}

KVSuccess KVMemoryOutputStream::WriteNBytes(const void* buffer, unsigned long count)
{
    return Append(buffer, count) ? 1 : 0;
}
