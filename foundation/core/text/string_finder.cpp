#include "foundation/core/text/string_finder.h"

#include "foundation/core/text/string.h"
#include "foundation/services/charset/charset_table.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Byte = unsigned char;

// The first place of what in text[0, count) where every byte translates like the byte of what, or -1. Bytes are
// compared by their skip entries, which for a case table are equal exactly for bytes of one translation; on a
// mismatch the alignment moves by the skip entry of the text byte there, counted from the mismatch.
int FindTranslated(const KVCharsetTable& table, const Byte* text, std::uint32_t count, const Byte* what,
                   std::uint32_t length)
{
    if (length == 0 || length > count)
        return -1;
    // Entries of 16 bits, so that texts of 256 bytes or more get exact skips too.
    std::array<std::uint16_t, 256> skip;
    skip.fill(static_cast<std::uint16_t>(length));
    std::array<bool, 256> translatedInWhat{};
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto distance = static_cast<std::uint16_t>(length - 1 - i);
        skip[what[i]] = distance;
        skip[table.ConvertChar(what[i])] = distance;
        translatedInWhat[table.ConvertChar(what[i])] = true;
    }
    const std::array<std::uint16_t, 256> direct = skip;
    for (int b = 0; b < 256; ++b) {
        const Byte translated = table.ConvertChar(static_cast<Byte>(b));
        if (translatedInWhat[translated])
            skip[b] = direct[table.ConvertChar(translated)];
    }

    for (std::uint32_t alignedEnd = length - 1; alignedEnd < count;) {
        std::uint32_t at = alignedEnd;
        for (std::uint32_t i = length - 1; skip[text[at]] == skip[what[i]]; --i, --at)
            if (i == 0)
                return static_cast<int>(at);
        alignedEnd = std::max(at + skip[text[at]], alignedEnd + 1);
    }
    return -1;
}

} // namespace

KVStringFinder::KVStringFinder(const KVCharsetTable* table)
    : KVFirst(KVTrue), m_table(table), m_pattern(""), m_state(table ? Ready : Unusable), m_translationOn(1)
{
}

KVStringFinder::KVStringFinder(const KVString& pattern) : KVFirst(KVTrue), m_pattern(pattern), m_patternOn(1)
{
    UpdatePatternState();
}

KVStringFinder::KVStringFinder(const KVCharsetTable* table, const KVString& pattern)
    : KVFirst(KVTrue), m_table(table), m_pattern(pattern), m_translationOn(1), m_patternOn(1)
{
    UpdateTranslationState();
    UpdatePatternState();
}

KVStringFinder::~KVStringFinder() = default;

void KVStringFinder::UpdateTranslationState()
{
    if (!m_translationOn || m_table) {
        if (m_state == Unusable)
            m_state = PatternUnusable;
        else if (m_state == TranslationUnusable)
            m_state = Ready;
    } else if (m_state == Ready) {
        m_state = TranslationUnusable;
    } else if (m_state == PatternUnusable) {
        m_state = Unusable;
    }
}

void KVStringFinder::UpdatePatternState()
{
    if (!m_patternOn || m_pattern.GetStatus() == KVRegExp::Ready) {
        if (m_state == Unusable)
            m_state = TranslationUnusable;
        else if (m_state == PatternUnusable)
            m_state = Ready;
    } else if (m_state == Ready) {
        m_state = PatternUnusable;
    } else if (m_state == TranslationUnusable) {
        m_state = Unusable;
    }
}

int KVStringFinder::EnableTranslation(const KVCharsetTable* table)
{
    const int before = m_state;
    m_table = table;
    m_translationOn = 1;
    UpdateTranslationState();
    return before;
}

int KVStringFinder::DisableTranslation()
{
    m_translationOn = 0;
    UpdateTranslationState();
    return 0;
}

int KVStringFinder::EnablePattern(const KVString& pattern)
{
    const int before = m_state;
    m_pattern.Compile(pattern);
    m_patternOn = 1;
    UpdatePatternState();
    return before;
}

int KVStringFinder::DisablePattern()
{
    m_patternOn = 0;
    UpdatePatternState();
    return 0;
}

int KVStringFinder::SetTable(const KVCharsetTable* table)
{
    const int before = m_state;
    m_table = table;
    UpdateTranslationState();
    return before;
}

int KVStringFinder::SetPattern(const KVString& pattern)
{
    const int before = m_state;
    m_pattern.Compile(pattern);
    UpdatePatternState();
    return before;
}

int KVStringFinder::Find(const KVString& text, unsigned short start, const KVString& what) const
{
    if (m_state != Ready || start > text.GetLength())
        return NotFound;
    if (m_patternOn)
        return FindInParts(text, start, what);
    if (!m_translationOn) {
        const char* found = std::strstr(static_cast<const char*>(text) + start, what);
        return found ? static_cast<int>(found - text) : NotFound;
    }
    const int found = FindTranslated(*m_table, reinterpret_cast<const Byte*>(static_cast<const char*>(text)) + start,
                                     text.GetLength() - start,
                                     reinterpret_cast<const Byte*>(static_cast<const char*>(what)), what.GetLength());
    return found < 0 ? NotFound : start + found;
}

// The pattern separates the text from start into parts: before the first match, between matches and after the last.
// The answer is the first part that is what, or with translation on, the first that begins with it. Empty matches
// separate nothing.
int KVStringFinder::FindInParts(const KVString& text, unsigned short start, const KVString& what) const
{
    const char* base = static_cast<const char*>(text) + start;
    const std::uint32_t count = text.GetLength() - start;
    const auto isWanted = [&](std::uint32_t from, std::uint32_t to) {
        const std::uint32_t length = to - from;
        if (!m_translationOn)
            return length == what.GetLength() && std::memcmp(base + from, what, length) == 0;
        return FindTranslated(*m_table, reinterpret_cast<const Byte*>(base + from), length,
                              reinterpret_cast<const Byte*>(static_cast<const char*>(what)), what.GetLength()) == 0;
    };

    bool separated = false;
    std::uint32_t partStart = 0;
    for (std::uint32_t from = 0; from <= count;) {
        const char* matchStart = nullptr;
        const char* matchEnd = m_pattern.Search(base, count, from, matchStart);
        if (!matchEnd)
            break;
        const auto matchAt = static_cast<std::uint32_t>(matchStart - base);
        if (matchEnd == matchStart) {
            from = matchAt + 1;
            continue;
        }
        separated = true;
        if (isWanted(partStart, matchAt))
            return start + static_cast<int>(partStart);
        partStart = from = static_cast<std::uint32_t>(matchEnd - base);
    }
    if (separated && isWanted(partStart, count))
        return start + static_cast<int>(partStart);
    return NotFound;
}
