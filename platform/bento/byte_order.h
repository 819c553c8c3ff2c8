// The stored order of the library's own numbers: big-endian, whatever the host.
#pragma once

#include "platform/bento/bento.h"

#include <bit>
#include <cstring>

namespace bento {

// Copies a number of 1, 2 or 4 bytes between the host's order and the stored order; the same both ways.
inline void SwapToOrFromBigEndian(void* target, CMSize size, const void* source)
{
    auto* to = static_cast<std::uint8_t*>(target);
    const auto* from = static_cast<const std::uint8_t*>(source);
    if constexpr (std::endian::native == std::endian::big) {
        std::memcpy(to, from, size);
    } else {
        for (CMSize i = 0; i < size; ++i)
            to[i] = from[size - 1 - i];
    }
}

} // namespace bento
