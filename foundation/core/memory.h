// The library's one heap discipline: counted blocks for plain storage, an uncounted pair for instances and for the
// storage of arrays and byte buffers, and KVMemory, the growable byte buffer of the system. Every block returns to
// the family it came from, whichever module frees it.
#pragma once

#include "foundation/core/first.h"

#include <cstddef>
#include <cstdint>

void* KVAllocCounted(std::size_t size);
// Null is not counted and answers 0.
int KVFreeCounted(void* block);
std::uint32_t GetAllocCount();
std::uint32_t GetFreeCount();

void* KVHeapAlloc(std::size_t size);
void* KVHeapCalloc(std::size_t count, std::size_t size);
void* KVHeapRealloc(void* block, std::size_t size);
void KVHeapFree(void* block);

// Placement form that ignores its last argument.
void* operator new(std::size_t size, void* where, int extra) noexcept;

// A block with a size, a grow-by step and a current position, which is the default place of reads and writes. The
// buffer owns its block; new bytes are not initialised. Places are addresses; a null place means the position, or
// the block start when there is no position.
class KVMemory : public KVFirst {
public:
    explicit KVMemory(std::uint32_t size = 0, std::uint32_t growBy = 0);
    KVMemory(const KVMemory& other);
    KVMemory& operator=(const KVMemory& other);
    ~KVMemory() override;

    std::uint32_t GetSize() const { return m_size; }
    std::uint8_t* GetBuffer() const { return m_block; }
    std::uint8_t* GetCursor() const { return m_position; }
    std::uint8_t* GetHead() const { return m_block; }
    std::uint8_t* GetTail() const { return m_block + m_size; }
    std::uint32_t GetGrowBy() const { return m_growBy; }
    std::uint32_t SetGrowBy(std::uint32_t growBy);

    // Not checked against the block: a place outside it has nothing to read.
    std::uint8_t* SetCursor(std::uint8_t* place);
    void SetSize(std::uint32_t size);
    void Empty();

    [[nodiscard]] KVSuccess Reserve(std::uint32_t count, std::uint8_t* at = nullptr);
    [[nodiscard]] KVSuccess CopyIn(const void* source, std::uint32_t count, std::uint8_t* at = nullptr);
    [[nodiscard]] KVSuccess Fill(std::uint8_t byte, std::uint32_t count, std::uint8_t* at = nullptr);
    void* CopyOut(void* destination, std::uint32_t count, const std::uint8_t* at = nullptr) const;
    int Compare(const void* bytes, std::uint32_t count, const std::uint8_t* at = nullptr) const;

private:
    // Makes room for count bytes from the place, which may move with the block; null when there is none.
    std::uint8_t* MakeRoom(std::uint32_t count, std::uint8_t* place);
    // The offset of a place inside the block, or the size when it lies outside.
    std::uint32_t OffsetOf(const std::uint8_t* place) const;

    std::uint32_t m_size = 0;
    std::uint32_t m_growBy = 0;
    std::uint8_t* m_position = nullptr;
    std::uint8_t* m_block = nullptr;
};
