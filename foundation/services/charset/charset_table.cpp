/*
 * Builds and applies byte tables. BuildCharsetTranslation fills 256 entries in two passes, equal
 * codes first and leftovers second, and the constructor copies the result into a heap block that
 * the table owns. If that block cannot be had, the pointer stays null and ConvertChar hands bytes
 * back unchanged, so Convert still works on such a table.
 */
#include "foundation/services/charset/charset_table.h"

#include "foundation/core/memory.h"
#include "foundation/core/text/string.h"
#include "foundation/core/trace.h"

#include <cstring>

namespace {

constexpr std::uint32_t kTableSize = 257;

std::uint16_t CodeOf(const std::uint8_t* record, std::uint32_t byte)
{
    // The low byte comes first: 0x41 then 0x01 gives 0x0141. Callers go up to index 255, so the
    // last two bytes of a record are not read.
    return static_cast<std::uint16_t>(record[2 * byte] | record[2 * byte + 1] << 8);
}

std::uint8_t* NewTable()
{
    auto* data = static_cast<std::uint8_t*>(KVAllocCounted(kTableSize));
    if (data)
        data[256] = 0;
    return data;
}

} // namespace

KV_IMPLEMENT_CLASS(KVCharsetTable, KVFirst, nullptr)

std::array<std::uint8_t, 256> BuildCharsetTranslation(const std::uint8_t* fromRecord, const std::uint8_t* toRecord)
{
    std::array<std::uint8_t, 256> data{};
    std::array<bool, 256> used{};
    std::array<std::uint8_t, 256> unmatched{};
    std::uint32_t unmatchedCount = 0;

    // The search for each byte goes on from where the last one stopped, round the targets once from the last match.
    std::uint32_t target = 0, lastMatch = 255;
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        const std::uint16_t code = CodeOf(fromRecord, byte);
        bool matched = false;
        while (true) {
            // After a match target stays put, so the next byte is compared with the same target
            // first and then with the one after it, which is quick for sets in a similar order. If
            // a code stands more than once in the second record, the one taken depends on where
            // the search began.
            if (CodeOf(toRecord, target) == code) {
                data[byte] = static_cast<std::uint8_t>(target);
                used[target] = true;
                lastMatch = target;
                matched = true;
                break;
            }
            target = (target + 1) % 256;
            if (target == lastMatch)
                break;
        }
        if (!matched)
            unmatched[unmatchedCount++] = static_cast<std::uint8_t>(byte);
    }

    std::uint32_t free = 0;
    for (std::uint32_t i = 0; i < unmatchedCount; ++i) {
        // This cannot run past 255: each matched byte uses up at most one target, so at least as
        // many stay free as there are unmatched bytes. With 0 and 1 used and 2 free, the first
        // leftover byte gets 2.
        while (used[free])
            ++free;
        used[free] = true;
        data[unmatched[i]] = static_cast<std::uint8_t>(free);
    }
    return data;
}

KVCharsetTable::KVCharsetTable() : m_data(NewTable())
{
    for (std::uint32_t byte = 0; m_data && byte < 256; ++byte)
        m_data[byte] = static_cast<std::uint8_t>(byte);
}

KVCharsetTable::KVCharsetTable(const void* fromRecord, const void* toRecord, int tag) : m_tag(tag)
{
    if (!fromRecord || !toRecord) {
        KVTrace(KVTraceModule::Foundation, KVTraceSubModule::Charsets, KVTraceLevel::Error,
                "Invalid Parameters in KVCharsetTable constructor!\n");
        return;
    }
    if ((m_data = NewTable())) {
        const auto data = BuildCharsetTranslation(static_cast<const std::uint8_t*>(fromRecord),
                                                  static_cast<const std::uint8_t*>(toRecord));
        std::memcpy(m_data, data.data(), data.size());
    }
}

KVCharsetTable::KVCharsetTable(const KVCharsetTable& other) : KVFirst(KVTrue), m_tag(other.m_tag)
{
    if (other.m_data && (m_data = NewTable()))
        std::memcpy(m_data, other.m_data, kTableSize);
}

KVCharsetTable::~KVCharsetTable()
{
    KVFreeCounted(m_data);
}

void KVCharsetTable::SetChar(std::uint16_t index, std::uint8_t value)
{
    // Index 256 is kept out, as it holds the closing 0.
    if (m_data && index < 256)
        m_data[index] = value;
}

std::uint16_t KVCharsetTable::Convert(KVString& destination, const KVString& source) const
{
    const std::uint16_t length = source.GetLength();
    if (length == 0) {
        destination.Empty();
        return 0;
    }
    if (&destination != &source)
        destination = source;
    char* text = destination.GetBuffer(length);
    if (!text) {
        destination.Empty();
        return 0;
    }
    for (std::uint16_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(ConvertChar(static_cast<std::uint8_t>(text[i])));
    destination.ReleaseBuffer(length);
    // Three characters answer 2; a single one answers 0, as an empty string does.
    return static_cast<std::uint16_t>(length - 1);
}
