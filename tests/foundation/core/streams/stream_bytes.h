// Byte blocks as texts, so that stream tests can compare what was written with the literal bytes it should be.
#pragma once

#include "foundation/core/memory.h"

#include <string>
#include <string_view>

namespace testing {

inline std::string BytesOf(const KVMemory& memory, std::uint32_t count)
{
    return memory.GetHead() ? std::string(reinterpret_cast<const char*>(memory.GetHead()), count) : std::string();
}

// The bytes written so far: those in front of the position.
inline std::string WrittenBytes(const KVMemory& memory)
{
    return BytesOf(memory, memory.GetHead() ? static_cast<std::uint32_t>(memory.GetCursor() - memory.GetHead()) : 0);
}

// A buffer holding the bytes, positioned at its start.
inline void Load(KVMemory& memory, std::string_view bytes)
{
    memory.Empty();
    if (!bytes.empty())
        static_cast<void>(memory.CopyIn(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
}

} // namespace testing
