/*
 * Checks the conversions between numbers and decimal text in both directions, mostly at the edges
 * of each type. Both directions return 1 for success and 0 for a refusal. A writer is told the
 * buffer size and refuses a text that does not fit instead of cutting it; a reader that refuses
 * leaves its target as it was.
 */
#include "foundation/services/number_conversions.h"

#include <cstring>
#include <doctest/doctest.h>
#include <string_view>

TEST_CASE("a number text is written only when it fits with its terminator")
{
    char buffer[64];
    // The old content shows that a refused write does not touch the buffer.
    std::strcpy(buffer, "untouched");
    // "255" needs four characters with its terminator, so a size of 3 is one short.
    CHECK(UCharToString(buffer, 255, 3) == 0);
    CHECK(std::string_view(buffer) == "untouched");
    CHECK(UCharToString(buffer, 255, 4) == 1);
    CHECK(std::string_view(buffer) == "255");
    CHECK(LongToString(buffer, 5, 0) == 0);
    CHECK(LongToString(buffer, 5, 1) == 0);
    CHECK(LongToString(buffer, 5, 2) == 1);

    const struct {
        // Lambdas without captures convert to a plain function pointer, so writers with different
        // value types fit in one column.
        KVSuccess (*write)(char*, unsigned);
        const char* text;
    } cases[] = {
        {[](char* b, unsigned n) { return SCharToString(b, -128, n); }, "-128"},
        {[](char* b, unsigned n) { return UShortToString(b, 65535, n); }, "65535"},
        {[](char* b, unsigned n) { return ShortToString(b, -32768, n); }, "-32768"},
        {[](char* b, unsigned n) { return ULongToString(b, 4294967295UL, n); }, "4294967295"},
        {[](char* b, unsigned n) { return LongToString(b, -2147483647L - 1, n); }, "-2147483648"},
        {[](char* b, unsigned n) { return FloatToString(b, 1.5f, n); }, "1.500000"},
        {[](char* b, unsigned n) { return DoubleToString(b, 0.1, n); }, "0.1"},
        {[](char* b, unsigned n) { return DoubleToString(b, 123456789012345678.0, n); }, "1.23456789012346e+17"},
        {[](char* b, unsigned n) { return DoubleToString(b, 1e20, n); }, "1E+20"},
        {[](char* b, unsigned n) { return DoubleToString(b, -2.5e25, n); }, "-2.5E+25"},
        {[](char* b, unsigned n) { return DoubleToString(b, 1e-5, n); }, "1e-05"},
    };
    for (const auto& [write, text] : cases) {
        CAPTURE(text);
        const unsigned length = unsigned(std::strlen(text));
        // Each text is tried at its exact limit: "-128" must fail with 4 characters and succeed
        // with 5.
        CHECK(write(buffer, length) == 0);
        CHECK(write(buffer, length + 1) == 1);
        CHECK(std::string_view(buffer) == text);
    }
}

TEST_CASE("a text is read into a number within the target's range")
{
    unsigned char uchar = 1;
    CHECK(StringToUChar(uchar, "-1") == 1);
    // A negative number wraps round as in a conversion to the unsigned type: -1 becomes 255, and
    // -256 below becomes 0.
    CHECK(uchar == 255);
    CHECK(StringToUChar(uchar, "256") == 0);
    CHECK(uchar == 255);
    CHECK(StringToUChar(uchar, "-256") == 1);
    CHECK(uchar == 0);
    // 255.5 is over the limit before its fraction is dropped, whereas -1.5 is cut to -1 and then
    // wraps to 255.
    CHECK(StringToUChar(uchar, "255.5") == 0);
    CHECK(StringToUChar(uchar, "-1.5") == 1);
    CHECK(uchar == 255);

    signed char schar = 1;
    CHECK(StringToSChar(schar, "200") == 0);
    CHECK(schar == 1);
    CHECK(StringToSChar(schar, "-127.9") == 1);
    CHECK(schar == -127);
    // The range is that of the value read, before it is truncated.
    CHECK(StringToSChar(schar, "-128.9") == 0);
    CHECK(StringToSChar(schar, "127.5") == 0);
    CHECK(schar == -127);

    unsigned short ushort = 0;
    CHECK(StringToUShort(ushort, "65535") == 1);
    CHECK(ushort == 65535);
    CHECK(StringToUShort(ushort, "-2") == 1);
    CHECK(ushort == 65534);

    short sshort = 0;
    CHECK(StringToShort(sshort, "32768") == 0);
    CHECK(StringToShort(sshort, "-32768") == 1);
    CHECK(sshort == -32768);

    unsigned long ulong = 0;
    CHECK(StringToULong(ulong, "4294967295") == 1);
    CHECK(ulong == 4294967295UL);
    CHECK(StringToULong(ulong, "4294967296") == 0);
    CHECK(StringToULong(ulong, "-1") == 1);
    CHECK(ulong == 4294967295UL);
    CHECK(StringToULong(ulong, "-1e300") == 1); // only the upper bound is checked
    CHECK(StringToULong(ulong, "1e400") == 0);

    long slong = 5;
    CHECK(StringToLong(slong, "2147483648") == 0);
    CHECK(StringToLong(slong, "2147483647.5") == 0);
    CHECK(StringToLong(slong, "-2147483648") == 1);
    // The value is spelled as a subtraction because 2147483648 by itself does not fit a 32-bit
    // long.
    CHECK(slong == -2147483647L - 1);
    CHECK(StringToLong(slong, "12.99") == 1);
    CHECK(slong == 12);
    // A text without digits reads as 0 and counts as success, so a caller cannot tell it from "0".
    CHECK(StringToLong(slong, "none") == 1);
    CHECK(slong == 0);
    // A value other than 0 shows that the null text leaves the target alone.
    slong = 5;
    CHECK(StringToLong(slong, nullptr) == 0);
    CHECK(slong == 5);

    float single = 0;
    // 1e39 is above the largest float, about 3.4e38, and is still reported as read.
    CHECK(StringToFloat(single, "1e39") == 1);
    double real = 0;
    CHECK(StringToDouble(real, "-0.25") == 1);
    // -0.25 is exact in binary, so plain equality is enough.
    CHECK(real == -0.25);
    CHECK(StringToDouble(real, nullptr) == 0);
}
