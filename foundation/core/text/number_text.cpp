/*
 * Reads numbers from text by hand-written scanning and writes them with the run-time's printf
 * family. The integer readers share LeadingInteger, which gathers digits in a long long so that
 * Atol can clamp afterwards. Atof copies just the part that is a plain decimal number and leaves
 * the conversion to strtod.
 */
#include "foundation/core/text/number_text.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsWhiteSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// The decimal character that the run-time's number conversion uses just now.
char CurrentDecimalCharacter()
{
    char sample[16];
    // 1.1 prints as one digit and then the decimal character, which is therefore at index 1.
    std::snprintf(sample, sizeof sample, "%g", 1.1);
    return sample[1];
}

long long LeadingInteger(const char* text)
{
    if (!text)
        return 0;
    while (IsWhiteSpace(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    // Past LLONG_MAX / 100 the value is pinned at LLONG_MAX / 10, so a long run of digits cannot
    // overflow.
    for (; IsDigit(*text); ++text)
        value = value > LLONG_MAX / 100 ? LLONG_MAX / 10 : value * 10 + (*text - '0');
    return negative ? -value : value;
}

} // namespace

double Atof(const char* text)
{
    if (!text)
        return 0;
    // Only a plain decimal number is read: the run-time would also take hexadecimal, infinities and not-a-number.
    const char* at = text;
    while (IsWhiteSpace(*at))
        ++at;
    std::string number;
    if (*at == '-' || *at == '+')
        number += *at++;
    std::size_t digits = 0;
    for (; IsDigit(*at); ++at, ++digits)
        number += *at;
    if (*at == '.') {
        // strtod expects the locale's own character: under a comma locale 1.5 is handed over as
        // 1,5.
        number += CurrentDecimalCharacter();
        for (++at; IsDigit(*at); ++at, ++digits)
            number += *at;
    }
    // Digits on either side of the point are enough, so .5 and 5. pass, while a lone sign or point
    // gives 0.
    if (digits == 0)
        return 0;
    if (*at == 'e' || *at == 'E') {
        const char* exponent = at + 1;
        if (*exponent == '-' || *exponent == '+')
            ++exponent;
        // An e without digits behind it is left out: 12e reads as 12.
        if (IsDigit(*exponent)) {
            number.append(at, exponent);
            for (; IsDigit(*exponent); ++exponent)
                number += *exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

int Atoi(const char* text)
{
    return static_cast<int>(Atol(text));
}

long Atol(const char* text)
{
    const long long value = LeadingInteger(text);
    // Where long has 32 bits, 9999999999 becomes 2147483647.
    return value > LONG_MAX ? LONG_MAX : value < LONG_MIN ? LONG_MIN : static_cast<long>(value);
}

// The buffer needs 7 bytes for -32768 and its terminator.
char* Itoa(short value, char* buffer)
{
    std::sprintf(buffer, "%d", value);
    return buffer;
}

char* Ltoa(long value, char* buffer)
{
    std::sprintf(buffer, "%ld", value);
    return buffer;
}

char* Ftoa(float value, char* buffer)
{
    std::sprintf(buffer, "%g", double(value));
    return buffer;
}

double Floor(double value)
{
    return std::floor(value);
}
