/*
 * Writes dates and times as text through a picture, and reads them back. A picture is a string of
 * literal characters plus tokens, each token placed by its offset in that string. For output,
 * WriteValue breaks the value down into a std::tm and FormatTokens weaves literals and token texts
 * together; for input, a DateReader walks the text token by token, collects numbers and names in
 * DateFields, and the parser checks them before it builds a value. The overloads for objects and
 * for default pictures lead to these same paths. All conversions need m_locale and return 0
 * without it, and the parsers assign their result only after the last check.
 */
#include "foundation/services/format/format_context.h"

#include "foundation/services/format/locale.h"
#include "foundation/services/format/picture.h"
#include "foundation/services/format/picture_walk.h"
#include "foundation/services/format/picture_words.h"
#include "foundation/services/time/date_object.h"
#include "foundation/services/time/date_time_object.h"
#include "foundation/services/time/raw_date.h"
#include "foundation/services/time/raw_date_time.h"
#include "foundation/services/time/raw_time.h"
#include "foundation/services/time/time_object.h"
#include "foundation/services/time/time_token.h"
#include "foundation/services/time/time_zone.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Formatted dates and times are kept within what a 256-character buffer holds.
constexpr std::size_t kMaxDateText = 255;

// The width is a minimum, not a limit: 7 with width 2 gives "07", while 123 with width 2 stays
// "123". The value passes through 16 unsigned bits, so it has at most five digits and fits the
// buffer.
std::string Padded(int value, int width)
{
    char text[16] = "";
    std::snprintf(text, sizeof text, "%0*u", width, unsigned(std::uint16_t(value)));
    return text;
}

// Works on a copy because ApplyCaseMode changes the string it is given, and the locale's own text
// must stay as it is.
std::string Cased(const KVString& text, int caseMode)
{
    KVString copy(text);
    ApplyCaseMode(copy, caseMode);
    return std::string(static_cast<const char*>(copy), copy.GetLength());
}

// The text a token writes for the broken-down time; false for a month or a weekday that has no name.
bool TokenText(KVLocale& locale, const std::tm& time, unsigned kind, int caseMode, std::string& text)
{
    // Midnight and noon both show as 12 on the 12-hour clock: hour 0 gives 12, hour 12 gives 12
    // and hour 13 gives 1.
    const int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    switch (kind) {
    case KVWord::AmPm:
        text = Cased(time.tm_hour < 12 ? locale.GetAmDesignator() : locale.GetPmDesignator(), caseMode);
        return true;
    case KVWord::MonthName:
    case KVWord::MonthAbbrev:
        if (time.tm_mon < 0 || time.tm_mon > 11)
            return false;
        // std::tm counts months from 0 and the locale counts them from 1, so a tm_mon of 0 asks
        // for name 1. Weekdays below are shifted the same way.
        text = Cased(kind == KVWord::MonthName ? locale.GetMonthName(std::uint16_t(time.tm_mon + 1))
                                               : locale.GetAbbrevMonthName(std::uint16_t(time.tm_mon + 1)),
                     caseMode);
        return true;
    case KVWord::Hour24Two:
        text = Padded(time.tm_hour, 2);
        return true;
    case KVWord::Hour24:
        text = Padded(time.tm_hour, 1);
        return true;
    case KVWord::Hour12Two:
        text = Padded(hour12, 2);
        return true;
    case KVWord::Hour12:
        text = Padded(hour12, 1);
        return true;
    case KVWord::MonthTwo:
    case KVWord::Month:
        text = Padded(time.tm_mon + 1, kind == KVWord::MonthTwo ? 2 : 1);
        return true;
    case KVWord::MinuteTwo:
    case KVWord::Minute:
        text = Padded(time.tm_min, kind == KVWord::MinuteTwo ? 2 : 1);
        return true;
    case KVWord::SecondTwo:
    case KVWord::Second:
        text = Padded(time.tm_sec, kind == KVWord::SecondTwo ? 2 : 1);
        return true;
    case KVWord::YearFour:
        text = Padded(time.tm_year + 1900, 4);
        return true;
    case KVWord::YearTwo:
        // Only the last two digits are kept, with a leading zero: 2005 gives 5 and is written
        // "05".
        text = Padded((time.tm_year + 1900) % 100, 2);
        return true;
    case KVWord::DayName:
    case KVWord::DayAbbrev:
        if (time.tm_wday < 0 || time.tm_wday > 6)
            return false;
        text = Cased(kind == KVWord::DayName ? locale.GetDayName(std::uint16_t(time.tm_wday + 1))
                                             : locale.GetAbbrevDayName(std::uint16_t(time.tm_wday + 1)),
                     caseMode);
        return true;
    case KVWord::DayTwo:
    case KVWord::Day:
        text = Padded(time.tm_mday, kind == KVWord::DayTwo ? 2 : 1);
        return true;
    case KVWord::DateSeparator:
        text = Cased(locale.GetDateSeparator(), KV_CASE_AS_WRITTEN);
        return true;
    case KVWord::TimeSeparator:
        text = Cased(locale.GetTimeSeparator(), KV_CASE_AS_WRITTEN);
        return true;
    case KVWord::Blank:
        text = " ";
        return true;
    case KVWord::Tab:
        text = "\t";
        return true;
    default:
        // A kind without a value of its own is written as the word that WordOf gives for it. On
        // input the parsers skip as many characters as that word has.
        text = Cased(WordOf(locale, kind), KV_CASE_AS_WRITTEN);
        return true;
    }
}

// The walk that the three parsers share; each one reads the kinds it knows.
class DateReader {
public:
    DateReader(KVLocale& locale, const KVString& text, bool strict) : m_locale(locale), m_cursor(text), m_strict(strict)
    {
    }

    // Skips the literal characters before the token; false when the walk is over or a strict literal differs.
    bool SkipLiteral(const KVString& literal, unsigned position);
    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_cursor.AtEnd(); }
    void Fail() { m_failed = true; }

    void ReadNumber(std::uint16_t& value, std::uint16_t digits, bool optional);
    // Finds one of the names anywhere ahead and moves on by its length; 0 when none is found.
    int FindName(const KVString& (KVLocale::*name)(unsigned short) const, int count);
    int FindDesignator();
    void RequireWord(const KVString& word);
    void RequireSpace();
    // The separator, or as many blanks as it is long, or the end of the text.
    void SeparatorOrBlanks(const KVString& separator);
    void SkipWordOf(unsigned kind) { m_cursor.Skip(WordOf(m_locale, kind).GetLength()); }

private:
    // Held by reference, so the locale must outlive the reader; the parsers keep the reader on
    // their stack for one call.
    KVLocale& m_locale;
    KVTextCursor m_cursor;
    bool m_strict;
    // Once set it is never cleared, so a parser may test it after the whole token has been handled
    // instead of after each step.
    bool m_failed = false;
    // Counts the literal characters of the picture already passed, not those of the text. It
    // carries over from token to token, so each call of SkipLiteral handles just the part between
    // two tokens.
    unsigned m_literalAt = 0;
};

// Passes one character of text for each literal character up to the token. Unless the reader is
// strict, the characters are not compared, so a "-" is accepted where the picture has "/". The
// result is false at the end of the text as well, without a failure, and the parsers then leave
// their loop with the remaining fields at their defaults.
bool DateReader::SkipLiteral(const KVString& literal, unsigned position)
{
    for (; m_literalAt < position && !m_cursor.AtEnd(); ++m_literalAt) {
        // Peek is compared before the cursor moves, so after a mismatch the cursor still stands on
        // the differing character and AtEnd is false. StringToDateTime relies on this.
        if (m_strict && m_cursor.Peek() != literal[int(m_literalAt)]) {
            m_failed = true;
            return false;
        }
        m_cursor.Skip(1);
    }
    if (m_literalAt < position)
        m_literalAt = position;
    return !m_cursor.AtEnd();
}

void DateReader::ReadNumber(std::uint16_t& value, std::uint16_t digits, bool optional)
{
    if (!ReadDigits(m_cursor, value, digits, optional ? 1 : 0))
        m_failed = true;
}

int DateReader::FindName(const KVString& (KVLocale::*name)(unsigned short) const, int count)
{
    // Counts down so that a longer name is tried before a shorter one inside it. Where months are
    // named by number, the name of month 1 can be the tail of the name of month 11, and counting
    // up would find 1 first.
    for (int index = count; index >= 1; --index) {
        const KVString& text = (m_locale.*name)(std::uint16_t(index));
        if (FindNoCase(m_cursor.Text(), m_cursor.Offset(), text) >= 0) {
            m_cursor.Skip(text.GetLength());
            return index;
        }
    }
    return 0;
}

// Tries the morning designator first, so it wins when both occur ahead. Finding neither is not a
// failure here: StringToTime refuses the text, while StringToDateTime goes on to look for blanks.
int DateReader::FindDesignator()
{
    const KVString& am = m_locale.GetAmDesignator();
    if (FindNoCase(m_cursor.Text(), m_cursor.Offset(), am) >= 0) {
        m_cursor.Skip(am.GetLength());
        return KVAmPm::Am;
    }
    const KVString& pm = m_locale.GetPmDesignator();
    if (FindNoCase(m_cursor.Text(), m_cursor.Offset(), pm) >= 0) {
        m_cursor.Skip(pm.GetLength());
        return KVAmPm::Pm;
    }
    return KVAmPm::None;
}

void DateReader::RequireWord(const KVString& word)
{
    if (!m_cursor.SkipWord(word))
        m_failed = true;
}

void DateReader::RequireSpace()
{
    // Takes exactly one white-space character, so a tab in the text satisfies a blank in the
    // picture and the other way round. The cast matters because isspace is undefined for negative
    // char values.
    if (std::isspace(static_cast<unsigned char>(m_cursor.Peek())))
        m_cursor.Skip(1);
    else
        m_failed = true;
}

void DateReader::SeparatorOrBlanks(const KVString& separator)
{
    if (m_cursor.SkipWord(separator))
        return;
    // A run of blanks may be cut short by the end of the text: for a separator of two characters,
    // one last blank is enough.
    if (KVFormatContext::IsBlankRun(m_cursor.Here(), separator.GetLength()))
        m_cursor.Skip(separator.GetLength());
    else
        m_failed = true;
}

// The defaults decide what a short text means. Without a day the date falls on the first of the
// month; without a month the value -1 remains, which both date parsers refuse. The date parsers
// put the current year in before they start, and the time fields begin at midnight.
struct DateFields {
    std::uint16_t day = 1;
    int month = -1;
    std::uint16_t year = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    int amPm = KVAmPm::None;
};

// The date and name kinds, which the date and the date-and-time parsers read alike.
bool ReadDatePart(DateReader& reader, unsigned kind, DateFields& fields, const KVLocale& locale)
{
    // Month numbers go through this 16-bit value because ReadNumber cannot fill the int that month
    // needs for its -1.
    std::uint16_t value = 0;
    switch (kind) {
    case KVWord::MonthName:
        // A name that is not found leaves the month as it was and does not fail the reader. If no
        // other token supplies a month, the final check on -1 refuses the text.
        if (const int month = reader.FindName(&KVLocale::GetMonthName, 12))
            fields.month = month;
        return true;
    case KVWord::MonthAbbrev:
        if (const int month = reader.FindName(&KVLocale::GetAbbrevMonthName, 12))
            fields.month = month;
        return true;
    case KVWord::MonthTwo:
    case KVWord::Month:
        reader.ReadNumber(value, 2, false);
        fields.month = value;
        return true;
    case KVWord::YearFour:
    case KVWord::YearTwo:
        // The number is stored as read, and no century is added here for a two-digit year.
        reader.ReadNumber(fields.year, kind == KVWord::YearFour ? 4 : 2, false);
        return true;
    case KVWord::DayName:
        // The index found is dropped: a weekday only moves the cursor and has no influence on the
        // date.
        reader.FindName(&KVLocale::GetDayName, 7);
        return true;
    case KVWord::DayAbbrev:
        reader.FindName(&KVLocale::GetAbbrevDayName, 7);
        return true;
    case KVWord::DayTwo:
    case KVWord::Day:
        reader.ReadNumber(fields.day, 2, false);
        return true;
    case KVWord::DateSeparator:
        reader.RequireWord(locale.GetDateSeparator());
        return true;
    case KVWord::Blank:
    case KVWord::Tab:
        reader.RequireSpace();
        return true;
    default:
        // False means that the kind is not a date kind, not that reading failed; failures are kept
        // in the reader. StringToDate then skips the word, and StringToDateTime tries the time
        // kinds.
        return false;
    }
}

std::uint16_t CurrentYear()
{
    return KVRawDate(KVRawDate::Today(1)).Year();
}

// The pictures a conversion without one of its own uses; none without a locale.
const KVFormat* InputPicture(KVLocale* locale, unsigned short category)
{
    return locale ? locale->GetInputPicture(category) : nullptr;
}

const KVFormat* OutputPicture(KVLocale* locale, unsigned short category)
{
    return locale ? locale->GetOutputPicture(category) : nullptr;
}

// A date has no zone to be broken down in.
void BreakDown(const KVRawDate& date, std::tm& out, KVTimeZoneBase*)
{
    date.Extract(&out);
}

// WriteValue picks the overload by the type of the raw value, so another raw type would need a
// BreakDown of its own. Here the zone takes part in the result, since Extract receives it.
void BreakDown(const KVRawTime& time, std::tm& out, KVTimeZoneBase* zone)
{
    time.Extract(&out, zone);
}

void BreakDown(const KVRawDateTime& value, std::tm& out, KVTimeZoneBase* zone)
{
    value.Extract(&out, zone);
}

// Every date and time writer: the value broken down in the zone, then written through the picture's tokens.
template <class Raw>
KVSuccess WriteValue(KVFormatContext& context, const KVLocale* locale, const Raw& value, KVString& out,
                     const KVFormat& picture, KVTimeZoneBase* zone)
{
    if (!locale)
        return KVSuccess(0);
    // Zeroed first, so any field that Extract does not set reads as 0 in TokenText.
    std::tm broken{};
    BreakDown(value, broken, zone);
    context.FormatTokens(out, picture.GetSeparators(), picture.GetList(), broken, zone);
    return KVSuccess(1);
}

} // namespace

// Inserts the text of one token into out and returns its length. With out "ab", position 1 and a
// token that gives "07", out becomes "a07b" and the result is 2. A position beyond the end
// appends.
std::uint16_t KVFormatContext::FormatToken(KVString& out, std::uint16_t position, const std::tm& time,
                                           const KVTimeFmt& token, KVTimeZoneBase*)
{
    if (!m_locale)
        return 0;
    std::string text;
    const unsigned length = out.GetLength();
    const unsigned at = position < length ? position : length;
    const KVString before(static_cast<const char*>(out), std::uint16_t(at));
    if (!TokenText(*m_locale, time, unsigned(token.GetKind()), int(token.GetCaseMode()), text)) {
        out = before;
        return 0;
    }
    // The new text is built apart because its tail is still read from out; out may be replaced
    // only when the tail has been copied.
    KVString result(before);
    result += text.c_str();
    result += static_cast<const char*>(out) + at;
    out = result;
    return std::uint16_t(text.size());
}

std::uint16_t KVFormatContext::FormatTokens(KVString& out, const KVString& literal, const KVListLPKVFirst* tokens,
                                            const std::tm& time, KVTimeZoneBase*)
{
    if (!m_locale)
        return 0;
    const std::string literalText(static_cast<const char*>(literal), literal.GetLength());
    std::string text;
    std::size_t literalAt = 0;
    for (const KVPictureToken& token : TokensOf(tokens, literal.GetLength())) {
        // Copies the literals that lie before the token. With the literal " of ", a day token at 0
        // and a month name at 4, the fifth of March becomes "5", then " of ", then "March". Tokens
        // at the same position follow each other with nothing between them.
        if (token.m_position > literalAt) {
            text.append(literalText, literalAt, token.m_position - literalAt);
            literalAt = token.m_position;
        }
        std::string part;
        // A token without text is left out, but the literals around it are still written.
        if (TokenText(*m_locale, time, token.m_kind, token.m_caseMode, part))
            text += part;
    }
    // Literals behind the last token belong to the picture too and would be lost without this
    // step.
    if (literalAt < literalText.size())
        text.append(literalText, literalAt);
    if (text.size() > kMaxDateText)
        text.resize(kMaxDateText);
    out = KVString(text.c_str());
    // The length after the cut, so it never exceeds kMaxDateText.
    return std::uint16_t(text.size());
}

KVSuccess KVFormatContext::CheckTime(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second, int amPm)
{
    // Hour 24 passes unchanged when there is no designator; with one, the limit below is 12.
    if (hour > 24 || minute > 59 || second > 59)
        return KVSuccess(0);
    if (amPm == KVAmPm::Am || amPm == KVAmPm::Pm) {
        if (hour > 12)
            return KVSuccess(0);
        // Turns the 12-hour clock into the 24-hour clock in place: 12 AM becomes 0, 1 PM becomes
        // 13, and 12 PM stays 12. Call it once for each set of fields, as 13 with PM would be
        // refused the second time.
        if (hour == 12 && amPm == KVAmPm::Am)
            hour = 0;
        else if (hour < 12 && amPm == KVAmPm::Pm)
            hour = std::uint16_t(hour + 12);
    }
    return KVSuccess(1);
}

KVBool KVFormatContext::IsBlankRun(const char* text, unsigned count)
{
    // Null and empty text count as blank, whatever the count. The loop likewise stops at the
    // closing zero, so it never reads past a text shorter than count.
    if (!text || *text == '\0')
        return KVTrue;
    for (unsigned i = 0; i < count && text[i] != '\0'; ++i) {
        if (text[i] != ' ')
            return KVFalse;
    }
    return KVTrue;
}

KVSuccess KVFormatContext::DateToString(const KVRawDate& date, KVString& out, const KVFormat& picture)
{
    // No zone is passed, as the BreakDown for dates ignores it.
    return WriteValue(*this, m_locale, date, out, picture, nullptr);
}

KVSuccess KVFormatContext::DateToString(const KVRawDate& date, KVString& out)
{
    // With no locale, or no output picture for the category, the result is 0 and out keeps its
    // text. The forms for times and for dates with times do the same.
    const KVFormat* picture = OutputPicture(m_locale, KVPictureCategory::Date);
    return picture ? DateToString(date, out, *picture) : KVSuccess(0);
}

KVSuccess KVFormatContext::DateToString(const KVDate& date, KVString& out, const KVFormat& picture)
{
    return DateToString(date.GetRawDate(), out, picture);
}

KVSuccess KVFormatContext::DateToString(const KVDate& date, KVString& out)
{
    return DateToString(date.GetRawDate(), out);
}

KVSuccess KVFormatContext::TimeToString(const KVRawTime& time, KVString& out, const KVFormat& picture,
                                        KVTimeZoneBase* zone)
{
    // The zone reaches Extract through BreakDown, so it decides which hour is written;
    // FormatTokens itself makes no use of it.
    return WriteValue(*this, m_locale, time, out, picture, zone);
}

KVSuccess KVFormatContext::TimeToString(const KVRawTime& time, KVString& out, KVTimeZoneBase* zone)
{
    const KVFormat* picture = OutputPicture(m_locale, KVPictureCategory::Time);
    return picture ? TimeToString(time, out, *picture, zone) : KVSuccess(0);
}

KVSuccess KVFormatContext::TimeToString(const KVTime& time, KVString& out, const KVFormat& picture,
                                        KVTimeZoneBase* zone)
{
    return TimeToString(time.GetRawTime(), out, picture, zone);
}

KVSuccess KVFormatContext::TimeToString(const KVTime& time, KVString& out, KVTimeZoneBase* zone)
{
    return TimeToString(time.GetRawTime(), out, zone);
}

KVSuccess KVFormatContext::DateTimeToString(const KVRawDateTime& value, KVString& out, const KVFormat& picture,
                                            KVTimeZoneBase* zone)
{
    return WriteValue(*this, m_locale, value, out, picture, zone);
}

KVSuccess KVFormatContext::DateTimeToString(const KVRawDateTime& value, KVString& out, KVTimeZoneBase* zone)
{
    const KVFormat* picture = OutputPicture(m_locale, KVPictureCategory::DateTime);
    return picture ? DateTimeToString(value, out, *picture, zone) : KVSuccess(0);
}

KVSuccess KVFormatContext::DateTimeToString(const KVDateTime& value, KVString& out, const KVFormat& picture,
                                            KVTimeZoneBase* zone)
{
    return DateTimeToString(value.GetRawDateTime(), out, picture, zone);
}

KVSuccess KVFormatContext::DateTimeToString(const KVDateTime& value, KVString& out, KVTimeZoneBase* zone)
{
    return DateTimeToString(value.GetRawDateTime(), out, zone);
}

KVSuccess KVFormatContext::StringToDate(const KVString& text, KVRawDate& out, const KVFormat& picture)
{
    if (!m_locale)
        return KVSuccess(0);
    DateReader reader(*m_locale, text, false);
    DateFields fields;
    // Used when the picture has no year or the text ends before it: "05/03" read with day, month
    // and year gives 5 March of the current year.
    fields.year = CurrentYear();
    for (const KVPictureToken& token : TokensOf(picture)) {
        if (!reader.SkipLiteral(picture.GetSeparators(), token.m_position))
            break;
        // A kind that is no date kind, such as an hour, is passed over by the length of its word
        // without comparing or reading anything.
        if (!ReadDatePart(reader, token.m_kind, fields, *m_locale))
            reader.SkipWordOf(token.m_kind);
        if (reader.Failed())
            return KVSuccess(0);
    }
    // Must come before the cast below, which would turn the -1 of a missing month into 65535. It
    // also refuses a day or month read as 0.
    if (fields.day < 1 || fields.month < 1)
        return KVSuccess(0);
    const KVRawDate date(fields.day, std::uint16_t(fields.month), fields.year);
    if (!date.IsValid())
        return KVSuccess(0);
    // Text left over behind the last token is not looked at, so a date followed by other words is
    // still accepted.
    out = date;
    return KVSuccess(1);
}

KVSuccess KVFormatContext::StringToDate(const KVString& text, KVRawDate& out)
{
    const KVFormat* picture = InputPicture(m_locale, KVPictureCategory::Date);
    return picture ? StringToDate(text, out, *picture) : KVSuccess(0);
}

KVSuccess KVFormatContext::StringToDate(const KVString& text, KVDate& out, const KVFormat& picture)
{
    // The raw date inside the object is written directly, so the object changes only if the parse
    // succeeds.
    return StringToDate(text, out.GetRawDate(), picture);
}

KVSuccess KVFormatContext::StringToDate(const KVString& text, KVDate& out)
{
    return StringToDate(text, out.GetRawDate());
}

KVSuccess KVFormatContext::StringToTime(const KVString& text, KVRawTime& out, const KVFormat& picture)
{
    if (!m_locale)
        return KVSuccess(0);
    DateReader reader(*m_locale, text, false);
    DateFields fields;
    for (const KVPictureToken& token : TokensOf(picture)) {
        // A text that ends early leaves the later fields at 0: "10:30" read with hours, minutes
        // and seconds gives 10:30:00, and an empty text gives midnight.
        if (!reader.SkipLiteral(picture.GetSeparators(), token.m_position))
            break;
        switch (token.m_kind) {
        case KVWord::AmPm:
            // Here a picture with a designator demands one in the text; blanks in its place are
            // not enough, unlike in StringToDateTime.
            fields.amPm = reader.FindDesignator();
            if (fields.amPm == KVAmPm::None)
                reader.Fail();
            break;
        case KVWord::Hour24Two:
        case KVWord::Hour24:
        case KVWord::Hour12Two:
        case KVWord::Hour12:
            // The four hour kinds are read alike. Whether the number belongs to the 12-hour clock
            // is settled later by the designator, not by the kind.
            reader.ReadNumber(fields.hour, 2, false);
            break;
        case KVWord::MinuteTwo:
        case KVWord::Minute:
            reader.ReadNumber(fields.minute, 2, false);
            break;
        case KVWord::SecondTwo:
        case KVWord::Second:
            reader.ReadNumber(fields.second, 2, false);
            break;
        case KVWord::TimeSeparator:
            reader.RequireWord(m_locale->GetTimeSeparator());
            break;
        case KVWord::Blank:
        case KVWord::Tab:
            reader.RequireSpace();
            break;
        default:
            reader.SkipWordOf(token.m_kind);
            break;
        }
        if (reader.Failed())
            return KVSuccess(0);
    }
    // Runs after the walk because the designator may stand before or after the hour in the
    // picture, and the conversion needs both.
    if (!CheckTime(fields.hour, fields.minute, fields.second, fields.amPm))
        return KVSuccess(0);
    out = KVRawTime(fields.hour, fields.minute, fields.second, GetLocalTimeZone());
    return KVSuccess(1);
}

KVSuccess KVFormatContext::StringToTime(const KVString& text, KVRawTime& out)
{
    const KVFormat* picture = InputPicture(m_locale, KVPictureCategory::Time);
    return picture ? StringToTime(text, out, *picture) : KVSuccess(0);
}

KVSuccess KVFormatContext::StringToTime(const KVString& text, KVTime& out, const KVFormat& picture)
{
    return StringToTime(text, out.GetRawTime(), picture);
}

KVSuccess KVFormatContext::StringToTime(const KVString& text, KVTime& out)
{
    return StringToTime(text, out.GetRawTime());
}

KVSuccess KVFormatContext::StringToDateTime(const KVString& text, KVRawDateTime& out, const KVFormat& picture,
                                            int strict)
{
    if (!m_locale)
        return KVSuccess(0);
    // Strict mode has two effects: literals must match the picture exactly, and the text must be
    // used up at the end.
    DateReader reader(*m_locale, text, strict != 0);
    DateFields fields;
    fields.year = CurrentYear();
    for (const KVPictureToken& token : TokensOf(picture)) {
        if (!reader.SkipLiteral(picture.GetSeparators(), token.m_position))
            break;
        // Date kinds, blanks and tabs are taken here first, so the switch sees only the kinds that
        // ReadDatePart turned down.
        if (!ReadDatePart(reader, token.m_kind, fields, *m_locale)) {
            switch (token.m_kind) {
            case KVWord::AmPm:
                fields.amPm = reader.FindDesignator();
                if (fields.amPm == KVAmPm::None) {
                    // No designator at all reads as the morning.
                    reader.SeparatorOrBlanks(KVString(' ', m_locale->GetAmDesignator().GetLength()));
                    // From here the hour follows the rules for AM: 12 followed by blanks becomes
                    // 0, and 13 followed by blanks is refused by CheckTime. If the blanks were
                    // missing, the reader has failed and the check after the switch ends the
                    // parse.
                    fields.amPm = KVAmPm::Am;
                }
                break;
            case KVWord::Hour24Two:
            case KVWord::Hour24:
            case KVWord::Hour12Two:
            case KVWord::Hour12:
                // Numbers of the time part are read as optional, whereas StringToTime and the date
                // part ask for them without that allowance.
                reader.ReadNumber(fields.hour, 2, true);
                break;
            case KVWord::MinuteTwo:
            case KVWord::Minute:
                reader.ReadNumber(fields.minute, 2, true);
                break;
            case KVWord::SecondTwo:
            case KVWord::Second:
                reader.ReadNumber(fields.second, 2, true);
                break;
            case KVWord::TimeSeparator:
                reader.SeparatorOrBlanks(m_locale->GetTimeSeparator());
                break;
            case KVWord::Thousands:
                reader.SeparatorOrBlanks(m_locale->GetThousandsSep());
                break;
            default:
                reader.SkipWordOf(token.m_kind);
                break;
            }
        }
        if (reader.Failed())
            return KVSuccess(0);
    }
    if (fields.day < 1 || fields.month < 1 || fields.hour > 24)
        return KVSuccess(0);
    // Has to run before the value is built, because it rewrites the hour for the designator.
    if (!CheckTime(fields.hour, fields.minute, fields.second, fields.amPm))
        return KVSuccess(0);
    // Catches a strict literal mismatch as well: SkipLiteral ends the loop before Failed is
    // tested, and the cursor then stands short of the end.
    if (strict && !reader.AtEnd())
        return KVSuccess(0);
    // The date is tested on its own first, so out stays unchanged when day, month and year do not
    // go together.
    if (!KVRawDate(fields.day, std::uint16_t(fields.month), fields.year).IsValid())
        return KVSuccess(0);
    out = KVRawDateTime(fields.day, std::uint16_t(fields.month), fields.year, fields.hour, fields.minute, fields.second,
                        GetUniversalTimeZone());
    return KVSuccess(1);
}

KVSuccess KVFormatContext::StringToDateTime(const KVString& text, KVRawDateTime& out)
{
    const KVFormat* picture = InputPicture(m_locale, KVPictureCategory::DateTime);
    // The locale's own picture is always read without strictness; a caller who needs it must pass
    // a picture.
    return picture ? StringToDateTime(text, out, *picture, 0) : KVSuccess(0);
}

KVSuccess KVFormatContext::StringToDateTime(const KVString& text, KVDateTime& out, const KVFormat& picture, int strict)
{
    return StringToDateTime(text, out.GetRawDateTime(), picture, strict);
}

KVSuccess KVFormatContext::StringToDateTime(const KVString& text, KVDateTime& out)
{
    return StringToDateTime(text, out.GetRawDateTime());
}
