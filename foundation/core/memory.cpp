#include "foundation/core/memory.h"

#include "platform/win32/win32.h"

#include <algorithm>
#include <cstring>

namespace {

// Plain globals: under Win32s every process shares them, and they count calls, not successful allocations.
constinit std::uint32_t g_allocCount = 0;
constinit std::uint32_t g_freeCount = 0;

constexpr std::uint64_t kLargestSize = 0xFFFFFFFFu;

} // namespace

void* KVAllocCounted(std::size_t size)
{
    ++g_allocCount;
    return HeapAlloc(GetProcessHeap(), 0, size);
}

int KVFreeCounted(void* block)
{
    if (!block)
        return 0;
    ++g_freeCount;
    return HeapFree(GetProcessHeap(), 0, block) ? 1 : 0;
}

std::uint32_t GetAllocCount()
{
    return g_allocCount;
}

std::uint32_t GetFreeCount()
{
    return g_freeCount;
}

void* KVHeapAlloc(std::size_t size)
{
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void* KVHeapCalloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > static_cast<std::size_t>(-1) / size)
        return nullptr;
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, count * size);
}

void* KVHeapRealloc(void* block, std::size_t size)
{
    return block ? HeapReAlloc(GetProcessHeap(), 0, block, size) : KVHeapAlloc(size);
}

void KVHeapFree(void* block)
{
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
}

void* operator new(std::size_t, void* where, int) noexcept
{
    return where;
}

KVMemory::KVMemory(std::uint32_t size, std::uint32_t growBy) : m_growBy(growBy)
{
    if (size != 0 && (m_block = static_cast<std::uint8_t*>(KVHeapAlloc(size)))) {
        m_size = size;
        m_position = m_block;
    }
}

KVMemory::KVMemory(const KVMemory& other) : KVFirst(KVTrue)
{
    *this = other;
}

KVMemory& KVMemory::operator=(const KVMemory& other)
{
    if (this == &other)
        return *this;
    Empty();
    m_growBy = other.m_growBy;
    if (other.m_size != 0 && (m_block = static_cast<std::uint8_t*>(KVHeapAlloc(other.m_size)))) {
        std::memcpy(m_block, other.m_block, other.m_size);
        m_size = other.m_size;
        m_position = m_block;
    }
    return *this;
}

KVMemory::~KVMemory()
{
    KVHeapFree(m_block);
}

std::uint32_t KVMemory::SetGrowBy(std::uint32_t growBy)
{
    return m_growBy = growBy;
}

std::uint8_t* KVMemory::SetCursor(std::uint8_t* place)
{
    return m_position = place ? place : m_block;
}

void KVMemory::SetSize(std::uint32_t size)
{
    if (size == 0) {
        Empty();
        return;
    }
    const std::uint32_t offset = OffsetOf(m_position);
    auto* block = static_cast<std::uint8_t*>(KVHeapRealloc(m_block, size));
    if (!block)
        return;
    m_block = block;
    m_size = size;
    m_position = offset < size ? block + offset : block;
}

void KVMemory::Empty()
{
    KVHeapFree(m_block);
    m_block = m_position = nullptr;
    m_size = 0;
}

std::uint32_t KVMemory::OffsetOf(const std::uint8_t* place) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(place);
    const auto start = reinterpret_cast<std::uintptr_t>(m_block);
    if (!m_block || !place || address < start || address - start > m_size)
        return m_size;
    return static_cast<std::uint32_t>(address - start);
}

std::uint8_t* KVMemory::MakeRoom(std::uint32_t count, std::uint8_t* place)
{
    if (!m_block) {
        if (count == 0)
            return nullptr;
        if (!(m_block = static_cast<std::uint8_t*>(KVHeapAlloc(count))))
            return nullptr;
        m_size = count;
        return m_position = m_block;
    }
    if (!place)
        place = m_position ? m_position : m_block;

    // A place below the block counts as its start; one past the end leaves a gap that the growth covers.
    const auto address = reinterpret_cast<std::uintptr_t>(place);
    const auto start = reinterpret_cast<std::uintptr_t>(m_block);
    const std::uint64_t offset = address < start ? 0 : address - start;
    const std::uint64_t needed = offset + count;
    if (needed <= m_size)
        return m_block + offset;

    std::uint64_t missing = needed - m_size;
    if (m_growBy > 1)
        missing = (missing + m_growBy - 1) / m_growBy * m_growBy;
    if (m_size + missing > kLargestSize)
        return nullptr;

    const auto positionAddress = reinterpret_cast<std::uintptr_t>(m_position);
    const std::uint64_t positionOffset = positionAddress < start ? 0 : positionAddress - start;
    auto* block = static_cast<std::uint8_t*>(KVHeapRealloc(m_block, static_cast<std::size_t>(m_size + missing)));
    if (!block)
        return nullptr;
    m_block = block;
    m_size = static_cast<std::uint32_t>(m_size + missing);
    m_position = block + positionOffset;
    return block + offset;
}

KVSuccess KVMemory::Reserve(std::uint32_t count, std::uint8_t* at)
{
    return MakeRoom(count, at) || count == 0 ? 1 : 0;
}

KVSuccess KVMemory::CopyIn(const void* source, std::uint32_t count, std::uint8_t* at)
{
    if (count == 0)
        return 1;
    std::uint8_t* place = MakeRoom(count, at);
    if (!place)
        return 0;
    std::memmove(place, source, count);
    return 1;
}

KVSuccess KVMemory::Fill(std::uint8_t byte, std::uint32_t count, std::uint8_t* at)
{
    if (count == 0)
        return 1;
    std::uint8_t* place = MakeRoom(count, at);
    if (!place)
        return 0;
    std::memset(place, byte, count);
    return 1;
}

void* KVMemory::CopyOut(void* destination, std::uint32_t count, const std::uint8_t* at) const
{
    if (!at)
        at = m_position ? m_position : m_block;
    const std::uint32_t offset = OffsetOf(at);
    const std::uint32_t available = m_size - offset;
    if (const std::uint32_t copied = std::min(count, available))
        std::memcpy(destination, m_block + offset, copied);
    return destination;
}

int KVMemory::Compare(const void* bytes, std::uint32_t count, const std::uint8_t* at) const
{
    if (!at)
        at = m_position ? m_position : m_block;
    const std::uint32_t offset = OffsetOf(at);
    const std::uint32_t compared = std::min(count, m_size - offset);
    if (compared == 0)
        return 0;
    const int order = std::memcmp(bytes, m_block + offset, compared);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}
