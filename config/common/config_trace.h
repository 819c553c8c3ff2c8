// The configuration library's trace lines. The channel of the foundation library decides whether it wants them; in
// this system it never does, so a line costs one test.
#pragma once

#include "foundation/core/trace.h"

inline constexpr auto kConfigTraceModule = static_cast<KVTraceModule>(2);
inline constexpr auto kConfigTraceSubModule = static_cast<KVTraceSubModule>(0);

template <typename... Pieces>
void ConfigTrace(const Pieces&... pieces)
{
    KVTrace(kConfigTraceModule, kConfigTraceSubModule, KVTraceLevel::Error, pieces...);
}
