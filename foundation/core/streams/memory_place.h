// Copies bytes in at a buffer's position and moves the position past them. A position below the start (or none)
// counts as the start, one beyond the end keeps its distance, as KVMemory places it; a buffer without a block starts
// one. False, with the buffer as it was, when it cannot grow.
#pragma once

#include "foundation/core/memory.h"

#include <cstdint>

inline bool KVCopyInAtPosition(KVMemory& memory, const void* source, std::uint32_t count)
{
    const auto start = reinterpret_cast<std::uintptr_t>(memory.GetHead());
    const auto position = reinterpret_cast<std::uintptr_t>(memory.GetCursor());
    const std::uintptr_t offset = !memory.GetHead() || position < start ? 0 : position - start;
    if (!memory.CopyIn(source, count, memory.GetHead() ? memory.GetHead() + offset : nullptr))
        return false;
    memory.SetCursor(memory.GetHead() + offset + count);
    return true;
}
