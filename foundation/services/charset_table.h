// A 256-byte translation table: translating the byte b gives entry b. The per-process upper-case and lower-case
// tables are two of them, and case-insensitive searches translate through them. The table owns its data.
#pragma once

#include "foundation/core/first.h"

#include <cstdint>

class KVCharsetTable : public KVFirst {
    KV_DECLARE_CLASS(KVCharsetTable)

public:
    static constexpr int Entries = 256;

    // Maps every byte to itself.
    KVCharsetTable();
    KVCharsetTable(const KVCharsetTable&) = delete;
    KVCharsetTable& operator=(const KVCharsetTable&) = delete;
    ~KVCharsetTable() override;

    void SetChar(std::uint16_t index, unsigned char value);
    unsigned char ConvertChar(unsigned char ch) const;
    // The 256 entries and a terminating 0.
    const unsigned char* GetBuffer() const { return m_data; }

private:
    unsigned char* m_data = nullptr;
    std::int32_t m_tag = -1;
};
