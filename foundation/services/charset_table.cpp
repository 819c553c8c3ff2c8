/*
 * Keeps 256 entries and a closing 0 in one heap block, and hands bytes back unchanged if that
 * block could not be allocated.
 */
#include "foundation/services/charset_table.h"

#include "foundation/core/memory.h"

KV_IMPLEMENT_CLASS(KVCharsetTable, KVFirst, nullptr)

KVCharsetTable::KVCharsetTable() : m_data(static_cast<unsigned char*>(KVHeapAlloc(Entries + 1)))
{
    if (!m_data)
        return;
    for (int b = 0; b < Entries; ++b)
        m_data[b] = static_cast<unsigned char>(b);
    m_data[Entries] = 0;
}

KVCharsetTable::~KVCharsetTable()
{
    KVHeapFree(m_data);
}

void KVCharsetTable::SetChar(std::uint16_t index, unsigned char value)
{
    // Index 256 is refused, as it would overwrite the closing 0.
    if (m_data && index < Entries)
        m_data[index] = value;
}

unsigned char KVCharsetTable::ConvertChar(unsigned char ch) const
{
    return m_data ? m_data[ch] : ch;
}
