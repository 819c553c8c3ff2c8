/*
 * Converts numbers to text and back under the control of a picture and a locale. For output,
 * NumberWriter rounds the value, prints its digits once and then walks the picture's tokens,
 * placing digits, signs and literals; an exponent word makes it scale the value and run again. For
 * input, NumberReader walks the same tokens over the text and collects value and sign. The
 * KVFormatContext methods choose the picture, fail without a locale and hand over to these two
 * classes. The methods named Backward need no picture: they fill a caller's buffer from its end
 * towards its start, moving the cursor down.
 */
#include "foundation/services/format/format_context.h"

#include "foundation/services/format/locale.h"
#include "foundation/services/format/picture.h"
#include "foundation/services/format/picture_walk.h"
#include "foundation/services/format/picture_words.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// An exponent picture formats its scaled value once more; the scaled value cannot need more than a few rounds.
constexpr int kMaxExponentRounds = 4;

// The run-time library writes numbers with the decimal character of its current locale.
char RuntimeDecimalCharacter()
{
    // The value 1.1 prints as one digit, the decimal character and one digit, so the character
    // asked for is at index 1: "1,1" gives a comma.
    char text[16] = "";
    std::snprintf(text, sizeof text, "%g", 1.1);
    return text[1];
}

// Prints a number with '.' as its decimal character whatever the run-time locale, so that callers
// can split the text at '.'. A negative precision means that the format takes the value alone;
// otherwise the format must contain ".*", which consumes the precision first. Answers an empty
// string when printing fails.
std::string Printed(const char* format, double value, int precision = -1)
{
    // The first call writes nothing and only measures, because no fixed buffer would do: 1e300
    // with two decimals takes 304 characters.
    const int size =
        precision < 0 ? std::snprintf(nullptr, 0, format, value) : std::snprintf(nullptr, 0, format, precision, value);
    if (size <= 0)
        return std::string();
    // The measured size leaves out the terminating zero, which the second call also writes, hence
    // one more byte.
    std::vector<char> buffer(std::size_t(size) + 1);
    if (precision < 0)
        std::snprintf(buffer.data(), buffer.size(), format, value);
    else
        std::snprintf(buffer.data(), buffer.size(), format, precision, value);
    std::string text(buffer.data());
    const char decimal = RuntimeDecimalCharacter();
    if (decimal != '.')
        std::replace(text.begin(), text.end(), decimal, '.');
    return text;
}

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

// Holds references only, so locale and picture must outlive it. All progress of a conversion sits
// in local variables of Write, which lets Write and WriteWithExponent call each other without
// disturbing an outer round.
class NumberWriter {
public:
    NumberWriter(KVLocale& locale, const KVFormat& picture) : m_locale(locale), m_picture(picture) {}

    KVSuccess Write(double value, KVString& out, int round);

private:
    void InsertSeparators(std::string& text, const std::string& integer, std::size_t mark, unsigned zeros);
    KVSuccess WriteWithExponent(double value, double magnitude, unsigned kind, KVString& out, int round);

    KVLocale& m_locale;
    const KVFormat& m_picture;
};

// Groups the integer digits that begin at mark by threes, counting from the right. For "1234567"
// there are 7 digits: count is 2 and the first place is mark + 1, giving "1,234567"; the next
// place is 3 digits and one separator further on, giving "1,234,567". The zeros parameter covers
// padding already in the text: "0005" from integer "5" counts as 4 digits and becomes "0,005".
void NumberWriter::InsertSeparators(std::string& text, const std::string& integer, std::size_t mark, unsigned zeros)
{
    const std::string separator = Text(m_locale.GetThousandsSep());
    const std::size_t digits = std::max<std::size_t>(integer.size(), zeros);
    if (digits <= 3)
        return;
    std::size_t count = digits / 3;
    std::size_t at = mark + digits % 3;
    // When the digits divide evenly, the first group is a full one and needs one separator fewer.
    // Without this case "123456" would become ",123,456".
    if (digits % 3 == 0) {
        at = mark + 3;
        --count;
    }
    for (; count > 0; --count) {
        text.insert(std::min(at, text.size()), separator);
        // The text has just grown by the separator, so its length is added to the step; otherwise
        // later separators would land too far left.
        at += 3 + separator.size();
    }
}

// Brings the value to one digit before the point, formats that with the same picture and appends
// the exponent. With 12345 it takes 4 steps to about 1.2345, with 0.00123 it takes 3 steps up to
// 1.23. The caller keeps out zero and values from 1 to below 10.
KVSuccess NumberWriter::WriteWithExponent(double value, double magnitude, unsigned kind, KVString& out, int round)
{
    const bool negative = value < 0;
    double scaled = magnitude;
    unsigned steps = 0;
    std::string suffix;
    if (magnitude >= 10) {
        // The exponent comes from the value as it is, not from its rounded digits.
        const std::string digits = Printed("%.16g", magnitude);
        // The number of steps is the number of integer digits less one: in "12345.6" the point is
        // at index 5, so 4 steps follow.
        const std::size_t point = digits.find('.');
        steps = digits.find('e') == std::string::npos
                    ? unsigned((point == std::string::npos ? digits.size() : point) - 1)
                    : unsigned(std::floor(std::log10(magnitude)));
        for (unsigned i = 0; i < steps; ++i)
            scaled *= 0.1;
        // For a positive exponent the two Minus kinds write the bare letter, since they show a
        // sign only when it is negative; the Plus kinds write their own word.
        suffix = kind == KVWord::ExpUpperMinus   ? "E"
                 : kind == KVWord::ExpLowerMinus ? "e"
                                                 : Text(WordOf(m_locale, kind));
    } else {
        // This loop ends because the magnitude is above zero; zero would stay below 1 for ever,
        // which is why Write stops at it before coming here.
        while (scaled < 1) {
            scaled *= 10;
            ++steps;
        }
        // For a negative exponent the minus has to appear with both kinds, so the Plus kinds trade
        // their word for the letter with a minus. The steps are counted without sign.
        suffix = kind == KVWord::ExpUpperPlus   ? "E-"
                 : kind == KVWord::ExpLowerPlus ? "e-"
                                                : Text(WordOf(m_locale, kind));
    }
    KVString inner;
    // The sign was dropped while scaling and is put back here, so that the inner pass places it as
    // the picture wants. The raised round number is what ends the mutual calls at
    // kMaxExponentRounds.
    const KVSuccess written = Write(negative ? -scaled : scaled, inner, round + 1);
    inner += suffix.c_str();
    inner.AppendNumber((unsigned long)steps);
    out = inner;
    return written;
}

// Places the digits of the value where the picture's words stand. Out is assigned only at the end,
// and the answer is success in every case, including values that the picture cannot show and that
// SetNumber writes instead.
KVSuccess NumberWriter::Write(double value, KVString& out, int round)
{
    // Infinities and NaN have no digits to distribute over a picture.
    if (!std::isfinite(value)) {
        out.SetNumber(value);
        return KVSuccess(1);
    }
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    double rounded = magnitude;
    const int decimals = CountPictureDecimals(m_locale, m_picture);
    // Rounds by adding half a unit of the last decimal; the walk below then simply cuts. With two
    // decimals 1.999 becomes 2.004 and prints as "2.00", so the carry reaches the integer part. As
    // this works on the magnitude, halves go away from zero: -2.5 without decimals gives 3 and
    // then the minus. A negative count means no rounding.
    if (decimals >= 0) {
        double half = 0.5;
        for (int i = 0; i < decimals; ++i)
            half *= 0.1;
        rounded += half;
    }
    const std::string digits = Printed("%.16g", rounded);
    // From 1e16 upwards, "%.16g" turns to exponent form, which cannot be split into integer and
    // fraction digits, so the picture is not used for such a value.
    if (digits.find_first_of("eE") != std::string::npos) {
        out.SetNumber(value);
        return KVSuccess(1);
    }
    const std::size_t point = digits.find('.');
    const std::string integer = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);

    const std::string literal = Text(m_picture.GetSeparators());
    std::string text;
    // Literal characters before this index are already in the output. The mark is where the
    // integer digits start, fractionAt is where the next decimal goes, and fractionDigit and zeros
    // count the Zero words met after and before the point.
    std::size_t literalAt = 0;
    std::size_t mark = 0;
    std::size_t fractionAt = 0;
    std::size_t fractionDigit = 0;
    unsigned zeros = 0;
    bool integerDone = false, signShown = false, grouping = false, stopped = false, restDone = false;
    bool inFraction = false;

    // The first digit place writes the whole integer part and later ones add nothing, so a picture
    // with two places still shows all of 12345.
    auto putInteger = [&] {
        if (integerDone)
            return;
        // The start has to be noted before the digits are added, because padding zeros, separators
        // and a late minus are all inserted relative to it.
        mark = text.size();
        text += integer;
        integerDone = true;
        // Reached when the Thousands word stood before the first digit place; if it comes later,
        // its own case does the grouping.
        if (grouping)
            InsertSeparators(text, integer, mark, zeros);
    };

    for (const KVPictureToken& token : TokensOf(m_picture)) {
        // A token's position says how many literal characters stand before it, so those not yet
        // copied go out first.
        if (token.m_position > literalAt) {
            text.append(literal, literalAt, token.m_position - literalAt);
            literalAt = token.m_position;
        }
        const unsigned kind = NumberKindOf(m_locale, token.m_kind);
        switch (kind) {
        case KVWord::Sign:
            text += Text(negative ? m_locale.GetNegativeSign() : m_locale.GetPositiveSign());
            // Remembers that the picture has dealt with the sign, so that no second minus is added
            // after the walk.
            signShown = true;
            break;
        case KVWord::Digit:
            if (stopped)
                break;
            if (!inFraction) {
                putInteger();
            } else if (!restDone) {
                // A Digit word after the point takes what the Zero words left over: with fraction
                // "14159" and one Zero before it, "4159" is added. Nothing is padded when the
                // fraction is used up.
                if (fractionDigit < fraction.size())
                    text.append(fraction, fractionDigit);
                restDone = true;
                fractionAt = text.size();
            }
            break;
        case KVWord::Zero:
            if (stopped)
                break;
            if (!inFraction) {
                putInteger();
                ++zeros;
                // Pads on the left once there are more Zero words than integer digits: 7 with
                // three of them grows from "7" through "07" to "007".
                if (zeros > integer.size()) {
                    const std::size_t at = std::min(mark, text.size());
                    // Before the 4th, 7th and further padded digit a separator completes the
                    // group: "007" first becomes ",007" and then "0,007".
                    if (grouping && zeros != 1 && zeros % 3 == 1)
                        text.insert(at, Text(m_locale.GetThousandsSep()));
                    text.insert(at, "0");
                }
            } else {
                // Each Zero word after the point stands for exactly one decimal: 2.5 with two of
                // them writes "5" and then, past the end of the fraction, "0". If a Digit word has
                // already written the rest, its digits are not repeated.
                ++fractionDigit;
                const std::size_t at = std::min(fractionAt, text.size());
                if (fractionDigit > fraction.size())
                    text.insert(at, "0");
                else if (!restDone)
                    text.insert(at, 1, fraction[fractionDigit - 1]);
                ++fractionAt;
            }
            break;
        case KVWord::DecimalPoint:
            text += Text(m_locale.GetDecimalPoint());
            inFraction = true;
            fractionAt = text.size();
            break;
        case KVWord::Thousands:
            if (inFraction || grouping)
                break;
            grouping = true;
            // The integer part was written ungrouped, so it is grouped now, together with the
            // zeros padded so far.
            if (integerDone)
                InsertSeparators(text, integer, mark, zeros);
            break;
        case KVWord::OpenParen:
        case KVWord::CloseParen:
            // Parentheses replace the minus: -5 gives "(5)", while 5 gives "5" with neither
            // parenthesis. The sign counts as shown in both cases.
            if (negative)
                text += Text(WordOf(m_locale, kind));
            signShown = true;
            break;
        case KVWord::Currency:
            text += Text(m_locale.GetCurrencySymbol());
            break;
        case KVWord::ExpUpperPlus:
        case KVWord::ExpUpperMinus:
        case KVWord::ExpLowerPlus:
        case KVWord::ExpLowerMinus:
            // No exponent is wanted for zero or when one digit already stands before the point.
            // The digit places that follow belong to the exponent, so stopped makes the walk pass
            // over them; the round limit ends repeated scaling in the same way.
            if (magnitude == 0 || (magnitude >= 1 && magnitude < 10) || round >= kMaxExponentRounds) {
                stopped = true;
                break;
            }
            // The text built so far is dropped, because the inner pass writes the entire picture
            // again for the scaled value.
            return WriteWithExponent(value, magnitude, kind, out, round);
        case KVWord::Blank:
            text += ' ';
            break;
        case KVWord::Tab:
            text += '\t';
            break;
        default:
            text += Text(WordOf(m_locale, token.m_kind));
            break;
        }
    }
    // Literals after the last token have no token to bring them out.
    if (literalAt < literal.size())
        text.append(literal, literalAt);
    // A picture without sign or parentheses must still not lose the minus. It goes directly before
    // the integer digits, so -5 after a dollar symbol reads "$-5".
    if (negative && !signShown)
        text.insert(std::min(mark, text.size()), Text(m_locale.GetNegativeSign()));
    out = KVString(text.c_str());
    return KVSuccess(1);
}

// Serves one Read: the cursor, value, sign and decimal place all move on with the text and are not
// set back.
class NumberReader {
public:
    NumberReader(KVLocale& locale, const KVFormat& picture, const KVString& text)
        : m_locale(locale), m_picture(picture), m_cursor(text)
    {
    }

    double Read();

private:
    void ReadDigitRun(bool skipSeparators);
    double Power(unsigned exponent) const { return std::pow(10.0, double(exponent)); }

    KVLocale& m_locale;
    const KVFormat& m_picture;
    KVTextCursor m_cursor;
    double m_value = 0;
    // Kept apart from the value, so that digits are always added as positive amounts and a sign
    // may be met before or after them.
    double m_sign = 1;
    // Zero while integer digits are read; from the decimal point on, the place of the next
    // decimal, starting with 1.
    unsigned m_fraction = 0;
};

// Takes all digits at the cursor, not one for each picture place, and stops in front of the first
// character that does not belong. For "12.5" the first run gives 12; after the point, m_fraction
// is 1 and the 5 adds 5 / 10.
void NumberReader::ReadDigitRun(bool skipSeparators)
{
    const KVString& separator = m_locale.GetThousandsSep();
    // A separator counts as part of the number only after a digit of this run and with another
    // digit behind it. In "1,234" the comma is skipped, whereas in "1, 2" the run ends before it.
    bool anyDigit = false;
    for (;;) {
        const char next = m_cursor.Peek();
        // The cast matters, as isdigit is undefined for negative char values other than EOF.
        if (std::isdigit(static_cast<unsigned char>(next))) {
            const int digit = next - '0';
            if (m_fraction == 0) {
                m_value = m_value * 10 + digit;
            } else {
                m_value += digit / Power(m_fraction);
                ++m_fraction;
            }
            anyDigit = true;
            m_cursor.Skip(1);
            continue;
        }
        // A separator between integer digits belongs to the number, as the writer puts it there.
        if (skipSeparators && anyDigit && m_fraction == 0 && m_cursor.StartsWithFirstOf(separator) &&
            m_cursor.Left() > separator.GetLength() &&
            std::isdigit(static_cast<unsigned char>(m_cursor.Here()[separator.GetLength()]))) {
            m_cursor.Skip(separator.GetLength());
            continue;
        }
        return;
    }
}

// Follows the picture but does not check the text against it: literals and unknown words are
// skipped by length, and a text that ends early gives the value collected so far.
double NumberReader::Read()
{
    const std::vector<KVPictureToken> tokens = TokensOf(m_picture);
    // Looked up for the whole picture in advance, because the Thousands word may stand after the
    // digit word whose run already has to cross the separators.
    const bool grouped = std::any_of(tokens.begin(), tokens.end(), [&](const KVPictureToken& token) {
        return NumberKindOf(m_locale, token.m_kind) == KVWord::Thousands;
    });
    const KVString& negativeSign = m_locale.GetNegativeSign();
    unsigned literalAt = 0;
    for (const KVPictureToken& token : tokens) {
        if (token.m_position > literalAt) {
            m_cursor.Skip(token.m_position - literalAt);
            literalAt = token.m_position;
        }
        if (m_cursor.AtEnd())
            break;
        // A minus is accepted before any word, even if the picture has no Sign, because the writer
        // inserts one before the digits in that case.
        if (m_cursor.StartsWithFirstOf(negativeSign)) {
            m_cursor.Skip(negativeSign.GetLength());
            m_sign = -1;
        }
        unsigned kind = NumberKindOf(m_locale, token.m_kind);
        if (kind == KVWord::Thousands) {
            if (m_cursor.StartsWithFirstOf(m_locale.GetThousandsSep())) {
                m_cursor.Skip(m_locale.GetThousandsSep().GetLength());
                continue;
            }
            kind = KVWord::OpenParen;
        }
        if (kind == KVWord::CloseParen) {
            if (m_cursor.Peek() == ')') {
                m_cursor.Skip(WordOf(m_locale, kind).GetLength());
                continue;
            }
            kind = KVWord::Currency;
        }
        switch (kind) {
        case KVWord::Sign:
            if (m_cursor.StartsWithFirstOf(negativeSign)) {
                m_cursor.Skip(negativeSign.GetLength());
                m_sign = -1;
            } else if (m_cursor.StartsWithFirstOf(m_locale.GetPositiveSign())) {
                m_cursor.Skip(m_locale.GetPositiveSign().GetLength());
            }
            break;
        case KVWord::Digit:
        case KVWord::Zero:
            ReadDigitRun(grouped);
            break;
        case KVWord::DecimalPoint:
            if (m_cursor.StartsWithFirstOf(m_locale.GetDecimalPoint())) {
                m_cursor.Skip(m_locale.GetDecimalPoint().GetLength());
                // Only a point actually found switches to decimals; without it, further digits
                // continue the integer part.
                m_fraction = 1;
            }
            break;
        case KVWord::OpenParen:
            // An opening parenthesis makes the value negative, the counterpart of the writer's
            // "(5)" for -5. The closing one is merely skipped.
            if (m_cursor.Peek() == '(') {
                m_cursor.Skip(1);
                m_sign = -1;
            }
            break;
        case KVWord::Currency:
            if (m_cursor.StartsWithFirstOf(m_locale.GetCurrencySymbol()))
                m_cursor.Skip(m_locale.GetCurrencySymbol().GetLength());
            break;
        case KVWord::ExpUpperPlus:
        case KVWord::ExpUpperMinus:
        case KVWord::ExpLowerPlus:
        case KVWord::ExpLowerMinus: {
            // Steps over the exponent letter to look at the sign behind it. For "1.5E-3" the minus
            // is seen, the loop moves on to the 3, and 1.5 / 1000 is answered. With no digits the
            // exponent stays 0 and the value is unchanged.
            m_cursor.Skip(1);
            const bool negativeExponent = m_cursor.Peek() == '-';
            while (!m_cursor.AtEnd() && !std::isdigit(static_cast<unsigned char>(m_cursor.Peek())))
                m_cursor.Skip(1);
            std::uint16_t exponent = 0;
            while (std::isdigit(static_cast<unsigned char>(m_cursor.Peek()))) {
                exponent = std::uint16_t(exponent * 10 + (m_cursor.Peek() - '0'));
                m_cursor.Skip(1);
            }
            m_value = negativeExponent ? m_value / Power(exponent) : m_value * Power(exponent);
            return m_sign * m_value;
        }
        case KVWord::Blank:
        case KVWord::Tab:
            m_cursor.SkipSpace();
            break;
        default:
            m_cursor.Skip(WordOf(m_locale, token.m_kind).GetLength());
            break;
        }
    }
    return m_sign * m_value;
}

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. The tests come first because converting NaN
// or an out-of-range double to long is undefined.
long Truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The comparison includes equality, since a 64-bit LONG_MAX rounds up when turned into a
    // double and that value no longer fits.
    if (value >= double(LONG_MAX))
        return LONG_MAX;
    if (value <= double(LONG_MIN))
        return LONG_MIN;
    return long(value);
}

} // namespace

KVSuccess KVFormatContext::FormatNumber(double value, KVString& out, const KVFormat& picture)
{
    // Without a locale there are no separators or words to work with; out keeps its old content.
    if (!m_locale)
        return KVSuccess(0);
    return NumberWriter(*m_locale, picture).Write(value, out, 0);
}

KVSuccess KVFormatContext::FormatNumber(double value, KVString& out)
{
    // The category's output picture is the default, and a null one counts as failure just like a
    // missing locale.
    const KVFormat* picture = m_locale ? m_locale->GetOutputPicture(KVPictureCategory::Number) : nullptr;
    return picture ? FormatNumber(value, out, *picture) : KVSuccess(0);
}

KVSuccess KVFormatContext::FormatNumber(long value, KVString& out, const KVFormat& picture)
{
    // Goes through double, which holds whole numbers exactly up to 2 to the 53rd.
    return FormatNumber(double(value), out, picture);
}

KVSuccess KVFormatContext::FormatNumber(long value, KVString& out)
{
    return FormatNumber(double(value), out);
}

KVSuccess KVFormatContext::FormatNumber(unsigned long value, KVString& out, const KVFormat& picture)
{
    return FormatNumber(double(value), out, picture);
}

KVSuccess KVFormatContext::FormatNumber(unsigned long value, KVString& out)
{
    return FormatNumber(double(value), out);
}

KVSuccess KVFormatContext::FormatCurrency(double value, KVString& out, const KVFormat& picture)
{
    // Currency needs no writer of its own: the symbol appears where the picture has its Currency
    // word.
    return FormatNumber(value, out, picture);
}

KVSuccess KVFormatContext::FormatCurrency(double value, KVString& out)
{
    const KVFormat* picture = m_locale ? m_locale->GetOutputPicture(KVPictureCategory::Currency) : nullptr;
    return picture ? FormatNumber(value, out, *picture) : KVSuccess(0);
}

KVSuccess KVFormatContext::StringToNumber(const KVString& text, double& out, const KVFormat& picture)
{
    if (!m_locale)
        return KVSuccess(0);
    // Success means that a locale was there, not that the text was a number; a text without digits
    // gives 0.
    out = NumberReader(*m_locale, picture, text).Read();
    return KVSuccess(1);
}

KVSuccess KVFormatContext::StringToNumber(const KVString& text, double& out)
{
    const KVFormat* picture = m_locale ? m_locale->GetInputPicture(KVPictureCategory::Number) : nullptr;
    return picture ? StringToNumber(text, out, *picture) : KVSuccess(0);
}

KVSuccess KVFormatContext::StringToNumber(const KVString& text, long& out, const KVFormat& picture)
{
    double value = 0;
    if (!StringToNumber(text, value, picture))
        return KVSuccess(0);
    // Values outside the range of long end at its limits rather than failing.
    out = Truncated(value);
    return KVSuccess(1);
}

KVSuccess KVFormatContext::StringToNumber(const KVString& text, long& out)
{
    double value = 0;
    if (!StringToNumber(text, value))
        return KVSuccess(0);
    out = Truncated(value);
    return KVSuccess(1);
}

KVSuccess KVFormatContext::StringToCurrency(const KVString& text, double& out, const KVFormat& picture)
{
    return StringToNumber(text, out, picture);
}

KVSuccess KVFormatContext::StringToCurrency(const KVString& text, double& out)
{
    const KVFormat* picture = m_locale ? m_locale->GetInputPicture(KVPictureCategory::Currency) : nullptr;
    return picture ? StringToNumber(text, out, *picture) : KVSuccess(0);
}

// The cursor must start behind the last byte of a buffer with enough room in front of it, and
// afterwards points at the first character. The answer does not include the terminating zero.
std::uint16_t KVFormatContext::LongToTextBackward(char*& cursor, long value)
{
    if (!m_locale)
        return 0;
    // Subtracting in unsigned arithmetic also works for LONG_MIN, whose positive counterpart does
    // not fit a long.
    const unsigned long magnitude = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
    std::uint16_t count = ULongToTextBackward(cursor, magnitude);
    if (value < 0) {
        *--cursor = '-';
        ++count;
    }
    return count;
}

std::uint16_t KVFormatContext::ULongToTextBackward(char*& cursor, unsigned long value)
{
    if (!m_locale)
        return 0;
    char digits[16] = "";
    const int count = std::snprintf(digits, sizeof digits, "%lu", value);
    *--cursor = '\0';
    const KVString& separator = m_locale->GetThousandsSep();
    return InsertGrouping(digits, std::uint16_t(count), cursor, m_locale->GetGrouping(), separator,
                          separator.GetLength());
}

// Writes fraction, decimal point and integer part in this order, each from its last character, so
// the text reads forwards from the final cursor. No terminating zero is written; a caller that
// needs one must place it first.
std::uint16_t KVFormatContext::FixedToTextBackward(char*& cursor, double value, std::uint16_t precision,
                                                   std::uint16_t forcePoint, const KVString& decimalPoint,
                                                   const KVString& thousandsSep, const KVString& grouping)
{
    if (!m_locale)
        return 0;
    const std::string text = Printed("%.*f", value, precision);
    const std::size_t point = text.find('.');
    const std::string integer = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    std::uint16_t count = 0;
    for (std::size_t i = fraction.size(); i > 0; --i, ++count)
        *--cursor = fraction[i - 1];
    // With precision 0 there is no fraction, and the point then appears only if forcePoint is
    // exactly 1.
    if (!fraction.empty() || forcePoint == 1) {
        for (unsigned i = decimalPoint.GetLength(); i > 0; --i, ++count)
            *--cursor = decimalPoint[int(i - 1)];
    }
    return std::uint16_t(count + InsertGrouping(integer.c_str(), std::uint16_t(integer.size()), cursor, grouping,
                                                thousandsSep, thousandsSep.GetLength()));
}

// Builds an amount from a pattern of up to four characters, read from right to left. Pattern "$ m"
// with currency "$", blank 1, precision 2, divisor 1 and value 12.5 gives "$ 12.50", and with
// blank 0 "$12.50", provided the locale's monetary point is '.'. A '-' writes the sign text
// whatever the value, and no terminating zero is added.
std::uint16_t KVFormatContext::MoneyToTextBackward(char*& cursor, double value, const KVString& currency,
                                                   const KVString& pattern, const KVString& sign, std::uint16_t blank,
                                                   std::uint16_t precision, double divisor)
{
    if (!m_locale)
        return 0;
    std::uint16_t count = 0;
    auto put = [&](const KVString& text) {
        for (unsigned i = text.GetLength(); i > 0; --i, ++count)
            *--cursor = text[int(i - 1)];
    };
    const unsigned length = std::min<unsigned>(pattern.GetLength(), 4);
    // The closing parenthesis ends the text, so it has to be written first. It follows from the
    // opening one: a ')' in the pattern itself is ignored, so "($m" and "($m)" give the same.
    if (length != 0 && pattern[0] == '(')
        put(")");
    for (unsigned i = length; i > 0; --i) {
        switch (pattern[int(i - 1)]) {
        case ' ':
            if (blank != 0)
                put(" ");
            break;
        case '(':
            put("(");
            break;
        case '$':
            put(currency);
            break;
        case '-':
            put(sign);
            break;
        case 'm':
            // The divisor changes the unit shown, 12500 with 1000 becoming 12.5, and must not be
            // zero. FixedToTextBackward moves the shared cursor itself, so only its count needs
            // adding.
            count = std::uint16_t(
                count + FixedToTextBackward(cursor, value / divisor, precision, 0, m_locale->GetMonDecimalPoint(),
                                            m_locale->GetMonThousandsSep(), m_locale->GetMonGrouping()));
            break;
        default:
            break;
        }
    }
    return count;
}
