// What kind of value a configuration field holds, as far as callers can tell. The two builds keep some kinds under
// shared types, so the same logical value may answer differently in each.
#pragma once

#include <cstdint>

enum KVFieldType : std::int32_t {
    KVFieldAbsent = 0,
    KVFieldUnknown = 1,
    KVFieldLong = 3,
    KVFieldString = 4,
    KVFieldBinary = 5,
    KVFieldLongBigEndian = 7,
    KVFieldListString = 8,
};

// How a back end compares a name with the names it holds. A name given as a KVString matches without regard to case,
// one given as a plain text with regard to it; a back end that cannot tell the two apart ignores the rule.
enum class KVNameMatch : std::uint8_t { AnyCase = 0, ExactCase = 1 };
