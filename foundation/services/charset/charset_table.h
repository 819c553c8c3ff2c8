// A 256-byte translation table between two 8-bit character sets, and the rule that builds one from the sets'
// records. The same class carries the per-process upper-case and lower-case tables.
#pragma once

#include "foundation/core/first.h"

#include <array>
#include <cstdint>

class KVString;

// One record of the character-set file: the character code of each byte value, then the set's replacement code.
constexpr std::uint32_t kCharsetRecordSize = 514;

// The rule on its own: bytes of equal codes map onto each other, and the bytes left unmatched take the unused targets
// in ascending order. Both records are kCharsetRecordSize bytes of little-endian words.
std::array<std::uint8_t, 256> BuildCharsetTranslation(const std::uint8_t* fromRecord, const std::uint8_t* toRecord);

class KVCharsetTable : public KVFirst {
    KV_DECLARE_CLASS(KVCharsetTable)

public:
    static constexpr int Entries = 256;

    // The identity.
    KVCharsetTable();
    // From the set of the first record to the set of the second. Without both records the table has no data.
    KVCharsetTable(const void* fromRecord, const void* toRecord, int tag);
    KVCharsetTable(const KVCharsetTable& other);
    KVCharsetTable& operator=(const KVCharsetTable&) = delete;
    ~KVCharsetTable() override;

    void SetChar(std::uint16_t index, std::uint8_t value);
    std::uint8_t ConvertChar(std::uint8_t c) const { return m_data ? m_data[c] : c; }
    // The 256 entries and a terminating 0; null for a table that could not be built.
    const std::uint8_t* GetBuffer() const { return m_data; }
    std::int32_t GetTag() const { return m_tag; }
    bool IsValid() const { return m_data != nullptr; }

    // The destination becomes the source translated; answers the length minus 1, or 0 for an empty source.
    std::uint16_t Convert(KVString& destination, const KVString& source) const;

private:
    std::uint8_t* m_data = nullptr;
    std::int32_t m_tag = -1;
};
