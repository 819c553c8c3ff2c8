#include "engine/core/variables/version_number.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int kParts = 8;

// A part read as a decimal number the way the run-time library reads one: blanks skipped, reading stops where the
// number does, no digits give 0. The fraction is cut off, and what lies outside a byte is held at its nearest end.
std::uint8_t PartValue(const char* text, const char* end)
{
    while (text < end && (*text == ' ' || (*text >= '\t' && *text <= '\r')))
        ++text;
    if (text < end && *text == '+')
        ++text;
    double value = 0;
    if (std::from_chars(text, end, value).ec != std::errc() || !(value > 0))
        return 0;
    return value >= 255 ? 255 : static_cast<std::uint8_t>(std::trunc(value));
}

} // namespace

KVVersionNumber::KVVersionNumber(const KVString& text) : m_text(text)
{
    Parse();
}

KVVersionNumber& KVVersionNumber::operator=(const KVVersionNumber& other)
{
    m_text = other.m_text;
    m_high = other.m_high;
    m_low = other.m_low;
    return *this;
}

void KVVersionNumber::SetText(const KVString& text)
{
    m_text = text;
    Parse();
}

void KVVersionNumber::Parse()
{
    m_high = m_low = 0;
    const char* part = m_text;
    const char* const end = part + m_text.GetLength();
    for (int index = 0; index < kParts; ++index) {
        const char* dot = part;
        while (dot < end && *dot != '.')
            ++dot;
        std::uint32_t& word = index < 4 ? m_high : m_low;
        word |= std::uint32_t{PartValue(part, dot)} << (8 * (3 - index % 4));
        if (dot == end)
            break;
        part = dot + 1;
    }
}

KVBool KVVersionNumber::IsAtMost(const KVString& text) const
{
    return IsLessOrEqual(*this, KVVersionNumber(text));
}

KVBool KVVersionNumber::IsGreaterOrEqual(const KVVersionNumber& a, const KVVersionNumber& b)
{
    if (a.m_high != b.m_high)
        return a.m_high > b.m_high ? KVTrue : KVFalse;
    return a.m_low >= b.m_low ? KVTrue : KVFalse;
}

KVBool KVVersionNumber::IsLessOrEqual(const KVVersionNumber& a, const KVVersionNumber& b)
{
    return IsGreaterOrEqual(b, a);
}
