/*
 * Reads and writes typed values at the position of a KVMemory. The base classes' operators arrive
 * at ReadRaw and WriteRaw, while byte blocks get operators of their own because source and target
 * may be the same buffer. The stream keeps no position itself, so moving the buffer's cursor
 * elsewhere moves the stream too.
 */
#include "foundation/core/streams/memory_stream.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/memory_place.h"

KVMemoryInputStream::KVMemoryInputStream(KVMemory* memory) : m_memory(memory) {}

std::uint32_t KVMemoryInputStream::Remaining() const
{
    if (!m_memory->GetHead())
        return 0;
    const auto start = reinterpret_cast<std::uintptr_t>(m_memory->GetHead());
    const auto position = reinterpret_cast<std::uintptr_t>(m_memory->GetCursor());
    // The first test keeps the unsigned subtraction from wrapping. With size 10 and the position 4
    // past the start, 6 bytes remain; at the end or beyond it, none do.
    if (position < start || position - start > m_memory->GetSize())
        return 0;
    return m_memory->GetSize() - static_cast<std::uint32_t>(position - start);
}

std::uint32_t KVMemoryInputStream::ReadRaw(void* buffer, std::uint32_t count)
{
    if (Remaining() < count)
        return 0;
    std::uint8_t* position = m_memory->GetCursor();
    m_memory->CopyOut(buffer, count, position);
    m_memory->SetCursor(position + count);
    return count;
}

KVVirtualInputStream& KVMemoryInputStream::operator>>(KVMemory& memory)
{
    std::uint32_t count = 0;
    if (!TakeSize(count) || count == 0)
        return *this;
    // Checked before copying, so a size of 4 with 3 bytes left fails with the target untouched.
    if (Remaining() < count) {
        SetState(Failed);
        return *this;
    }
    // A buffer read into itself copies the bytes onto themselves, without growing.
    if (!memory.CopyIn(m_memory->GetCursor(), count)) {
        SetState(Failed);
        return *this;
    }
    m_memory->SetCursor(m_memory->GetCursor() + count);
    return *this;
}

KVMemoryOutputStream::KVMemoryOutputStream(KVMemory* memory) : m_memory(memory) {}

bool KVMemoryOutputStream::WriteRaw(const void* buffer, std::uint32_t count)
{
    return KVCopyInAtPosition(*m_memory, buffer, count);
}

KVVirtualOutputStream& KVMemoryOutputStream::operator<<(const KVMemory& memory)
{
    // The qualified call goes to the base version; an unqualified one would come straight back
    // here.
    if (&memory != m_memory)
        return KVByteOutputStream::operator<<(memory);
    // A block written into itself is copied first, since growing moves it.
    const KVMemory copy(memory);
    // A copy of another size did not come out whole, so nothing is written.
    if (copy.GetSize() != memory.GetSize()) {
        SetState(Failed);
        return *this;
    }
    return KVByteOutputStream::operator<<(copy);
}
