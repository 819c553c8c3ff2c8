/*
 * Checks numbers written and read through pictures, the rounding a picture asks for, and the
 * writers that fill a buffer from its end. Formatted and Parsed run one conversion on the
 * fixture's locale and check its success, leaving the tables to compare results. The default
 * pictures are tested as a round trip, and the failure cases check that outputs keep their former
 * values.
 */
#include "tests/foundation/services/format/format_fixture.h"

#include "foundation/services/format/picture_walk.h"

#include <cmath>
#include <string>

namespace {

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

std::string Formatted(FormatFixture& fixture, const char* picture, double value)
{
    // Starts with a text that no case expects, so a call that reports success without writing
    // shows up in the comparison.
    KVString out("unchanged");
    CHECK(fixture.Context().FormatNumber(value, out, fixture.NumberPicture(picture)) == 1);
    return Text(out);
}

double Parsed(FormatFixture& fixture, const char* picture, const char* text)
{
    // Plays the same part for reading: an untouched value stays -99 and matches no case.
    double value = -99;
    CHECK(fixture.Context().StringToNumber(KVString(text), value, fixture.NumberPicture(picture)) == 1);
    return value;
}

} // namespace

TEST_CASE("number pictures write their values")
{
    FormatFixture fixture;
    KVString huge;
    huge.SetNumber(1e17);
    // Some results follow from the order of steps. "#,0000" pads 5 to four digits before grouping,
    // hence "0,005". For 9.999 the exponent 0 comes from the value, then the digits round to
    // "10.00" and a zero exponent is not written. "\\a\\b" has no place for digits, so just the
    // sign and the letters remain. In "$#,##0" the sign goes directly before the digits, as in
    // "$-5".
    const struct {
        const char* picture;
        double value;
        std::string result;
    } cases[] = {
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0", 1234567, "1,234,567"},
        {"0000", 42, "0042"},
        {"#,0000", 5, "0,005"},
        {"(0)", -7, "(7)"},
        {"(0)", 7, "7"},
        {"0-", -7, "7-"},
        {"0-", 7, "7+"},
        {"$#,##0", 1234567, "$1,234,567"},
        {"$#,##0", -5, "$-5"},
        {"-0", 5, "+5"},
        {"#", 0.4, "0"},
        {"#", 0.6, "1"},
        {"#.##", 3.14159, "3.14159"},
        {"0.00E+00", 12345, "1.23E+4"},
        {"0.00E+00", 0.000123, "1.23E-4"},
        {"0.00E+00", 9.999, "10.00"},
        {"0.00E+00", 0, "0.00"},
        // The exponent follows the value itself, not its rounded digits.
        {"0.00E+00", 99.999, "10.00E+1"},
        // Words are found without regard to case, so e- reads as the upper-case exponent word.
        {"0.00E-00", 12345, "1.23E4"},
        {"0.00e-00", 0.000123, "1.23E-4"},
        // A "0" after a free "#" in the fraction neither rounds nor bounds it.
        {"0.#0", 1.25, "1.25"},
        {"0.00", 1e17, Text(huge)},
        {"Total 0 units", 3, "Total 3 units"},
        {"\\a\\b", -2, "-ab"},
    };
    for (const auto& [picture, value, result] : cases) {
        CAPTURE(std::string(picture));
        CAPTURE(value);
        CHECK(Formatted(fixture, picture, value) == result);
    }
}

TEST_CASE("values that are not finite are written as plain numbers")
{
    FormatFixture fixture;
    for (const double value : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        KVString plain;
        // The expected text is made by SetNumber because the spelling of infinity and NaN is not
        // fixed here. Comparing texts also avoids comparing NaN with itself, which is never equal.
        plain.SetNumber(value);
        CHECK(Formatted(fixture, "0.00E+00", value) == Text(plain));
        CHECK(Formatted(fixture, "#,##0.00", value) == Text(plain));
    }
}

TEST_CASE("the decimal count of a picture decides the rounding")
{
    FormatFixture fixture;
    const struct {
        const char* picture;
        int decimals;
    } cases[] = {{"0.00", 2}, {"#,##0", 0}, {"0.0##", -1}, {"0.00E+00", 2}, {"0.#0", -1}, {"#.##", -1}};
    // -1 means that the picture sets no fixed count, as soon as a "#" stands in the fraction. Such
    // a picture does not round: "#.##" writes 3.14159 in full.
    for (const auto& [picture, decimals] : cases) {
        CAPTURE(std::string(picture));
        CHECK(CountPictureDecimals(fixture.Locale(), fixture.NumberPicture(picture)) == decimals);
    }
}

TEST_CASE("number pictures read their values, skipping what does not fit")
{
    FormatFixture fixture;
    const struct {
        const char* picture;
        const char* text;
        double value;
    } cases[] = {
        {"#,##0.00", "1,234.56", 1234.56},
        {"#,##0.00", "-1,234.56", -1234.56},
        // Every separator between integer digits is skipped, as the writer puts them there.
        {"#,##0", "1,234,567", 1234567},
        {"#,##0", "12abc34", 12},
        {"#,##0", "abc", 0},
        {"#,##0", "", 0},
        {"(0)", "(5)", -5},
        {"0.0E+0", "1.5E-3", 0.0015},
        {"0.0E+0", "2.5E+2", 250},
        {"0.0E+0", "2.5E", 2.5},
        {"-0", "+5", 5},
        {"-0", "-5", -5},
        {"$#,##0", "$1,234", 1234},
        {"0 units", "7 units", 7},
    };
    // Input that does not fit still counts as success: "abc" and the empty text give 0, and
    // "12abc34" stops at 12. An exponent letter without digits is ignored, so "2.5E" is 2.5, and
    // parentheses matched by the picture make the value negative.
    for (const auto& [picture, text, value] : cases) {
        CAPTURE(std::string(picture));
        CAPTURE(std::string(text));
        CHECK(Parsed(fixture, picture, text) == doctest::Approx(value));
    }
}

TEST_CASE("a whole number is the value read, truncated toward zero")
{
    FormatFixture fixture;
    const struct {
        const char* text;
        long value;
    } cases[] = {{"7.9", 7}, {"-7.9", -7}, {"0.2", 0}, {"99999999999", 2147483647L}};
    // The fraction is cut, not rounded, so -7.9 gives -7 and not -8. A value too large is held at
    // 2147483647 instead of wrapping.
    for (const auto& [text, value] : cases) {
        CAPTURE(std::string(text));
        long out = -1;
        CHECK(fixture.Context().StringToNumber(KVString(text), out, fixture.NumberPicture("0.0")) == 1);
        CHECK(out == value);
    }
}

TEST_CASE("the default number and currency pictures read what they write")
{
    FormatFixture fixture;
    // The case runs once per subcase, each time with a new fixture, so the exchanged separators do
    // not carry over.
    SUBCASE("point and comma") {}
    SUBCASE("comma and point")
    {
        fixture.Locale().SetDecimalPoint(",");
        fixture.Locale().SetThousandsSep(".");
    }
    for (const double value : {0.0, 1.0, -1.0, 12.34, -1234.56, 1234567.0, 98765432.1, 0.05}) {
        CAPTURE(value);
        KVString text;
        REQUIRE(fixture.Context().FormatNumber(value, text) == 1);
        double back = -99;
        REQUIRE(fixture.Context().StringToNumber(text, back) == 1);
        CAPTURE(Text(text));
        const int decimals = fixture.Locale().GetIntFracDigits();
        // The text holds only the locale's decimals, so the value can come back no closer than its
        // rounded form: with 2 decimals 98765432.1 returns unchanged, with 0 it returns as
        // 98765432.
        CHECK(back == doctest::Approx(std::round(value * std::pow(10, decimals)) / std::pow(10, decimals)));

        KVString money;
        REQUIRE(fixture.Context().FormatCurrency(value, money) == 1);
        double amount = -99;
        REQUIRE(fixture.Context().StringToCurrency(money, amount) == 1);
        CAPTURE(Text(money));
        // The default currency picture has no decimals, so -1234.56 is written and read back as
        // -1235.
        CHECK(amount == doctest::Approx(std::round(value)));
    }
}

TEST_CASE("without a locale or a picture a conversion fails and leaves its output alone")
{
    FormatFixture fixture;
    // This context has no locale, so it fails even with a valid picture passed in.
    KVFormatContext bare;
    KVString out("unchanged");
    double value = 3;
    CHECK(bare.FormatNumber(1.0, out, fixture.NumberPicture("0")) == 0);
    CHECK(bare.StringToNumber(KVString("5"), value, fixture.NumberPicture("0")) == 0);
    char buffer[8];
    char* cursor = buffer + sizeof buffer;
    CHECK(bare.ULongToTextBackward(cursor, 5) == 0);
    CHECK(cursor == buffer + sizeof buffer);

    // Index 0 is the default picture, used for input and output alike. With it gone, the calls
    // that take no picture have nothing to convert with.
    fixture.Locale().RemovePicture(KVPictureCategory::Number, 0);
    CHECK(fixture.Locale().GetOutputPicture(KVPictureCategory::Number) == nullptr);
    CHECK(fixture.Context().FormatNumber(1.0, out) == 0);
    CHECK(fixture.Context().StringToNumber(KVString("5"), value) == 0);
    CHECK(Text(out) == "unchanged");
    CHECK(value == 3);
}

TEST_CASE("the backward writers build grouped numbers leftwards")
{
    FormatFixture fixture;
    KVFormatContext& context = fixture.Context();
    char buffer[64];
    auto end = [&] { return buffer + sizeof buffer; };

    // These two writers put the terminating zero themselves, so the cursor starts one past the
    // buffer. The count leaves the zero out: "1,234,567" is 9.
    char* cursor = end();
    CHECK(context.ULongToTextBackward(cursor, 1234567) == 9);
    CHECK(std::string(cursor) == "1,234,567");

    cursor = end();
    CHECK(context.LongToTextBackward(cursor, -1234) == 6);
    CHECK(std::string(cursor) == "-1,234");

    const struct {
        double value;
        unsigned short precision, forcePoint;
        const char* grouping;
        const char* text;
    } fixed[] = {
        {1234.56, 2, 0, "3", "1,234.56"},      {1234.56, 0, 1, "3", "1,235."}, {1234.56, 0, 0, "3", "1,235"},
        {-1234567, 1, 0, "3", "-1,234,567.0"}, {-123, 0, 0, "3", "-123"},      {1234567, 0, 0, "0", "1234567"},
    };
    for (const auto& [value, precision, forcePoint, grouping, text] : fixed) {
        CAPTURE(std::string(text));
        // Here the caller supplies the terminating zero, and the cursor starts on it so that the
        // text ends directly before it. Without it the string built from the cursor would run past
        // the buffer.
        buffer[sizeof buffer - 1] = '\0';
        cursor = end() - 1;
        // With precision 0 the point is written only when forced, which makes "1,235." out of
        // 1234.56. The grouping "0" turns separators off.
        const unsigned short count =
            context.FixedToTextBackward(cursor, value, precision, forcePoint, ".", ",", grouping);
        CHECK(std::string(cursor) == text);
        CHECK(count == std::string(text).size());
    }

    const struct {
        const char* pattern;
        unsigned short blank;
        const char* text;
    } money[] = {
        {"-$ m", 1, "-$ 1,234.50"}, {"-$ m", 0, "-$1,234.50"}, {"($m)", 0, "($1,234.50)"}, {"m", 0, "1,234.50"}};
    for (const auto& [pattern, blank, text] : money) {
        CAPTURE(pattern);
        buffer[sizeof buffer - 1] = '\0';
        cursor = end() - 1;
        // The amount is a whole number of hundredths: 123450 with 2 decimals and a scale of 100
        // gives 1,234.50. The pattern alone places symbol, sign and parentheses, so this positive
        // amount still gets a "-". Its blank is written only when the flag before the decimals is
        // 1.
        const unsigned short count = context.MoneyToTextBackward(cursor, 123450, "$", pattern, "-", blank, 2, 100);
        CHECK(std::string(cursor) == text);
        CHECK(count == std::string(text).size());
    }
}
