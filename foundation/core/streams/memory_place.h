// Where a write at a buffer's position lands, as an offset from the block's start: a position below the start (or
// none) counts as the start, one beyond the end keeps its distance, as KVMemory places it.
#pragma once

#include "foundation/core/memory.h"

#include <cstdint>

inline std::uintptr_t KVPositionOffset(const KVMemory& memory)
{
    const auto start = reinterpret_cast<std::uintptr_t>(memory.GetHead());
    const auto position = reinterpret_cast<std::uintptr_t>(memory.GetCursor());
    return !memory.GetHead() || position < start ? 0 : position - start;
}

// The place of that offset, or null while the buffer has no block (a first write then starts one).
inline std::uint8_t* KVPlaceAt(const KVMemory& memory, std::uintptr_t offset)
{
    return memory.GetHead() ? memory.GetHead() + offset : nullptr;
}
