// A colour of 16 bits per channel, like the configuration's colour values. The platform's 8-bit channels sit in the
// high bytes. Arithmetic works channel by channel and keeps each channel within 0 to 65535.
#pragma once

#include "platform/win32/win32.h"

class KVVirtualInputStream;
class KVVirtualOutputStream;

class KVColor {
public:
    KVColor(unsigned short red = 0, unsigned short green = 0, unsigned short blue = 0)
        : m_red(red), m_green(green), m_blue(blue)
    {
    }
    // Each 8-bit channel goes to the high byte; the low byte is 0.
    static KVColor FromPlatformColor(COLORREF colour);
    COLORREF GetPlatformColor() const;

    unsigned short GetRed() const { return m_red; }
    unsigned short GetGreen() const { return m_green; }
    unsigned short GetBlue() const { return m_blue; }

    KVColor operator+(const KVColor& other) const;
    KVColor operator-(const KVColor& other) const;
    KVColor operator*(const KVColor& other) const;
    // A channel divided by 0 gives the largest value, or 0 when it is 0 itself.
    KVColor operator/(const KVColor& other) const;
    KVColor operator+(int value) const;
    KVColor operator-(int value) const;
    // Products and quotients are cut to whole numbers.
    KVColor operator*(double factor) const;
    KVColor operator/(double divisor) const;

    bool operator==(const KVColor& other) const = default;

private:
    unsigned short m_red, m_green, m_blue;
};

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVColor& colour);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVColor& colour);
