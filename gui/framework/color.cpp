#include "gui/framework/color.h"

#include "foundation/core/streams/stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::int64_t kChannelTop = 65535;

unsigned short Clamped(std::int64_t value)
{
    return static_cast<unsigned short>(std::clamp<std::int64_t>(value, 0, kChannelTop));
}

unsigned short Clamped(double value)
{
    // Compared before the conversion: a value beyond the integers would not convert at all.
    if (std::isnan(value) || value <= 0)
        return 0;
    return value >= kChannelTop ? static_cast<unsigned short>(kChannelTop) : static_cast<unsigned short>(value);
}

unsigned short Quotient(unsigned short channel, unsigned short divisor)
{
    if (divisor == 0)
        return channel == 0 ? 0 : static_cast<unsigned short>(kChannelTop);
    return static_cast<unsigned short>(channel / divisor);
}

unsigned short HighByte(unsigned short channel)
{
    return static_cast<unsigned short>(channel >> 8);
}

} // namespace

KVColor KVColor::FromPlatformColor(COLORREF colour)
{
    return {static_cast<unsigned short>(GetRValue(colour) << 8), static_cast<unsigned short>(GetGValue(colour) << 8),
            static_cast<unsigned short>(GetBValue(colour) << 8)};
}

COLORREF KVColor::GetPlatformColor() const
{
    return RGB(HighByte(m_red), HighByte(m_green), HighByte(m_blue));
}

KVColor KVColor::operator+(const KVColor& other) const
{
    return {Clamped(std::int64_t{m_red} + other.m_red), Clamped(std::int64_t{m_green} + other.m_green),
            Clamped(std::int64_t{m_blue} + other.m_blue)};
}

KVColor KVColor::operator-(const KVColor& other) const
{
    return {Clamped(std::int64_t{m_red} - other.m_red), Clamped(std::int64_t{m_green} - other.m_green),
            Clamped(std::int64_t{m_blue} - other.m_blue)};
}

KVColor KVColor::operator*(const KVColor& other) const
{
    return {Clamped(std::int64_t{m_red} * other.m_red), Clamped(std::int64_t{m_green} * other.m_green),
            Clamped(std::int64_t{m_blue} * other.m_blue)};
}

KVColor KVColor::operator/(const KVColor& other) const
{
    return {Quotient(m_red, other.m_red), Quotient(m_green, other.m_green), Quotient(m_blue, other.m_blue)};
}

KVColor KVColor::operator+(int value) const
{
    return {Clamped(std::int64_t{m_red} + value), Clamped(std::int64_t{m_green} + value),
            Clamped(std::int64_t{m_blue} + value)};
}

KVColor KVColor::operator-(int value) const
{
    return {Clamped(std::int64_t{m_red} - value), Clamped(std::int64_t{m_green} - value),
            Clamped(std::int64_t{m_blue} - value)};
}

KVColor KVColor::operator*(double factor) const
{
    return {Clamped(m_red * factor), Clamped(m_green * factor), Clamped(m_blue * factor)};
}

KVColor KVColor::operator/(double divisor) const
{
    if (divisor == 0)
        return {Quotient(m_red, 0), Quotient(m_green, 0), Quotient(m_blue, 0)};
    return {Clamped(m_red / divisor), Clamped(m_green / divisor), Clamped(m_blue / divisor)};
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVColor& colour)
{
    return stream << colour.GetRed() << colour.GetGreen() << colour.GetBlue();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVColor& colour)
{
    unsigned short red = 0, green = 0, blue = 0;
    stream >> red >> green >> blue;
    colour = KVColor(red, green, blue);
    return stream;
}
