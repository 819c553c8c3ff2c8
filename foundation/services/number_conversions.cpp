/*
 * Converts numbers to text and back through two shared templates. The ToString functions choose a
 * printf format and pass it to Write; the integer StringTo functions choose a range and a width
 * and pass them to Read. The two floating-point readers call Atof directly and refuse nothing but
 * a null text. When a function answers 0, neither the buffer nor the target has been changed.
 */
#include "foundation/services/number_conversions.h"

#include "foundation/core/text/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Each conversion writes into its own buffer, so none of them depends on another's text.
template <class... Values>
KVSuccess Write(char* buffer, unsigned size, const char* format, Values... values)
{
    char text[256];
    const int length = std::snprintf(text, sizeof text, format, values...);
    // snprintf returns the length the whole text needs without its terminator, so a cut text shows
    // as 256 or more. "255" has length 3 and therefore needs a size of at least 4.
    if (length < 1 || unsigned(length) >= size || length >= int(sizeof text))
        return 0;
    std::memcpy(buffer, text, std::size_t(length) + 1);
    return 1;
}

// The text's value truncated toward zero when the value itself lies within the range, so that 255.5 is too large
// for a byte; an unsigned target takes a negative value in two's complement of its width.
template <class Target>
KVSuccess Read(Target& value, const char* text, double lowest, double highest, int bits)
{
    if (!text)
        return 0;
    const double read = Atof(text);
    // NaN would slip through both comparisons, and minus infinity through an unbounded lower
    // limit, so finiteness is tested first.
    if (!std::isfinite(read) || read < lowest || read > highest)
        return 0;
    const double number = std::trunc(read);
    if (number < 0 && bits) {
        // Converting a negative double straight to an unsigned type is undefined, so the value is
        // first made positive. With 8 bits, -300 leaves -44 from fmod, and adding 256 stores 212.
        const double modulus = std::ldexp(1.0, bits);
        value = static_cast<Target>(static_cast<unsigned long long>(std::fmod(number, modulus) + modulus));
    } else {
        value = static_cast<Target>(static_cast<long long>(number));
    }
    return 1;
}

constexpr double kUnbounded = -HUGE_VAL;

} // namespace

KVSuccess UCharToString(char* buffer, unsigned char value, unsigned size)
{
    return Write(buffer, size, "%u", unsigned(value));
}

KVSuccess SCharToString(char* buffer, signed char value, unsigned size)
{
    return Write(buffer, size, "%d", int(value));
}

KVSuccess UShortToString(char* buffer, unsigned short value, unsigned size)
{
    return Write(buffer, size, "%u", unsigned(value));
}

KVSuccess ShortToString(char* buffer, short value, unsigned size)
{
    return Write(buffer, size, "%d", int(value));
}

KVSuccess ULongToString(char* buffer, unsigned long value, unsigned size)
{
    return Write(buffer, size, "%lu", value);
}

KVSuccess LongToString(char* buffer, long value, unsigned size)
{
    return Write(buffer, size, "%li", value);
}

KVSuccess FloatToString(char* buffer, float value, unsigned size)
{
    return Write(buffer, size, "%f", double(value));
}

KVSuccess DoubleToString(char* buffer, double value, unsigned size)
{
    // The two formats differ in the exponent letter alone: 1e20 gives "1E+20", 1e19 gives "1e+19".
    return Write(buffer, size, value >= 1e20 || value <= -1e20 ? "%.15G" : "%.15g", value);
}

KVSuccess StringToUChar(unsigned char& value, const char* text)
{
    return Read(value, text, kUnbounded, 255, 8);
}

KVSuccess StringToSChar(signed char& value, const char* text)
{
    // A width of 0 marks a signed target, which skips the two's complement step.
    return Read(value, text, -128, 127, 0);
}

KVSuccess StringToUShort(unsigned short& value, const char* text)
{
    return Read(value, text, kUnbounded, 65535, 16);
}

KVSuccess StringToShort(short& value, const char* text)
{
    return Read(value, text, -32768, 32767, 0);
}

KVSuccess StringToULong(unsigned long& value, const char* text)
{
    // Limit and width stay at 32 bits even where unsigned long is wider.
    return Read(value, text, kUnbounded, 4294967295.0, 32);
}

KVSuccess StringToLong(long& value, const char* text)
{
    return Read(value, text, -2147483648.0, 2147483647.0, 0);
}

KVSuccess StringToFloat(float& value, const char* text)
{
    if (!text)
        return 0;
    value = static_cast<float>(Atof(text));
    return 1;
}

KVSuccess StringToDouble(double& value, const char* text)
{
    if (!text)
        return 0;
    value = Atof(text);
    return 1;
}
