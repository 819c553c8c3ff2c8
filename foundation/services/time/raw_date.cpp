/*
 * Keeps a date as a single day number and computes the calendar from it. DayNumber turns month,
 * day and year into the number, and GetMonthDayYear turns it back; the two must stay exact
 * inverses, since nearly every other method is built on one of them. Comparing, adding and
 * subtracting work on the number directly. The number 0 is the invalid date, which DayNumber
 * returns for impossible input. The remainder by 7 gives the weekday, with 0 for Monday.
 */
#include "foundation/services/time/raw_date.h"

#include "foundation/core/streams/stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/format/locale.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// The day before 1 March of the year 0, from which the day-number formula counts.
constexpr unsigned long kEpochOffset = 1721119;

// Both tables are indexed by the month from 1 and describe a common year. Index 0 is a filler, and
// callers add the leap day themselves.
constexpr unsigned short kMonthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr unsigned short kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Years 0 to 9 mean 2000 to 2009, and 10 to 99 mean 1910 to 1999.
unsigned short FullYear(unsigned short year)
{
    if (year < 10)
        return static_cast<unsigned short>(2000 + year);
    if (year < 100)
        return static_cast<unsigned short>(1900 + year);
    return year;
}

// The length of a month in a given year, February of a leap year included.
unsigned short LengthInYear(unsigned short month, unsigned short year)
{
    return static_cast<unsigned short>(KVRawDate::MonthLength(month) + (month == 2 && KVRawDate::IsLeapYear(year)));
}

} // namespace

KVRawDate::KVRawDate(unsigned short day, unsigned short month, unsigned short year)
    : m_date(DayNumber(month, day, year))
{
}

// Counts on from 31 December of the year before. The day is not checked against the year's length:
// day 366 of 2001 becomes 1 January 2002.
KVRawDate::KVRawDate(unsigned short dayOfYear, unsigned short year)
    : m_date(year != 0 ? DayNumber(12, 31, static_cast<unsigned short>(year - 1)) + dayOfYear
                       : kFirstOf1901 + dayOfYear)
{
}

KVRawDate::KVRawDate(const char* text)
{
    // strnlen looks at no more than eight characters, so the text needs no terminator after them.
    // Anything beyond is ignored, and a shorter text leaves the date as default constructed.
    if (text == nullptr || strnlen(text, 8) < 8)
        return;
    unsigned short digit[8];
    for (int i = 0; i < 8; ++i)
        digit[i] = static_cast<unsigned short>(static_cast<unsigned char>(text[i]) - '0');
    const auto year = static_cast<unsigned short>(1000 * digit[0] + 100 * digit[1] + 10 * digit[2] + digit[3]);
    const auto month = static_cast<unsigned short>(10 * digit[4] + digit[5]);
    const auto day = static_cast<unsigned short>(10 * digit[6] + digit[7]);
    // "20000101" splits into 2000, 1 and 1, and gives day number 2451545.
    m_date.SetDayNumber(DayNumber(month, day, year));
}

// The pointer must not be null. A tm filled by InvalidTm comes back as the invalid date: INT_MIN
// cut to 16 bits gives day 0, which DayNumber refuses.
KVRawDate::KVRawDate(const std::tm* t)
    : m_date(DayNumber(static_cast<unsigned short>(static_cast<unsigned>(t->tm_mon) + 1),
                       static_cast<unsigned short>(t->tm_mday),
                       static_cast<unsigned short>(static_cast<unsigned>(t->tm_year) + 1900)))
{
}

void KVRawDate::Extract(std::tm* out) const
{
    if (!IsValid()) {
        InvalidTm(out);
        return;
    }
    unsigned short month, day, year;
    GetMonthDayYear(month, day, year);
    out->tm_sec = 0;
    out->tm_min = 0;
    out->tm_hour = 0;
    out->tm_mday = day;
    out->tm_mon = month - 1;
    out->tm_year = year - 1900;
    // tm counts weekdays from Sunday as 0, so 7 has to wrap to 0 while Monday to Saturday keep
    // their numbers.
    out->tm_wday = WeekDay() % 7;
    // tm_yday counts from 0. For 1 March 2000 this is 59 + 1 - 1 + 1 = 60.
    out->tm_yday = DaysBeforeMonth(month) + day - 1 + (month > 2 && IsLeapYear(year));
    // A negative value tells mktime to work out daylight saving by itself.
    out->tm_isdst = -1;
}

KVRawDate& KVRawDate::operator=(const KVRawDate& other)
{
    m_date = other.m_date;
    return *this;
}

void KVRawDate::SetDate(unsigned short day, unsigned short month, unsigned short year)
{
    m_date.SetDayNumber(DayNumber(month, day, year));
}

bool KVRawDate::Between(const KVRawDate& low, const KVRawDate& high) const
{
    // Both ends belong to the range; with low after high nothing lies between them.
    return low.GetDayNumber() <= GetDayNumber() && GetDayNumber() <= high.GetDayNumber();
}

short KVRawDate::CompareTo(const KVRawDate& other) const
{
    return GetDayNumber() > other.GetDayNumber() ? 1 : GetDayNumber() < other.GetDayNumber() ? -1 : 0;
}

bool KVRawDate::IsValid() const
{
    // Any number but 0 passes. The calendar parts of an invalid date still look plausible, because
    // GetMonthDayYear reads 0 as a day in 1900, so check here before using them.
    return GetDayNumber() != 0;
}

bool KVRawDate::IsLeap() const
{
    return IsLeapYear(Year());
}

unsigned short KVRawDate::DayOfYear() const
{
    return static_cast<unsigned short>(GetDayNumber() - DayNumber(12, 31, static_cast<unsigned short>(Year() - 1)));
}

unsigned short KVRawDate::DayOfMonth() const
{
    unsigned short month, day, year;
    GetMonthDayYear(month, day, year);
    return day;
}

unsigned short KVRawDate::Month() const
{
    unsigned short month, day, year;
    GetMonthDayYear(month, day, year);
    return month;
}

unsigned short KVRawDate::Year() const
{
    unsigned short month, day, year;
    GetMonthDayYear(month, day, year);
    return year;
}

unsigned short KVRawDate::FirstDayOfMonth() const
{
    return FirstDayOfMonth(Month());
}

unsigned short KVRawDate::FirstDayOfMonth(unsigned short month) const
{
    if (!IsValidMonth(month))
        return 0;
    return static_cast<unsigned short>(DaysBeforeMonth(month) + 1 + (month >= 3 && IsLeap()));
}

unsigned short KVRawDate::WeekDay() const
{
    // 1 January 2000 is 2451545, which leaves 5 and gives 6, a Saturday.
    return static_cast<unsigned short>(GetDayNumber() % 7 + 1);
}

unsigned short KVRawDate::WeekOfYear() const
{
    const unsigned short firstMonday = FirstMonday();
    const unsigned short dayOfYear = DayOfYear();
    // Week 1 begins on the first Monday. 1 January 2000 comes before that year's first Monday, the
    // 3rd, so it takes the week of 31 December 1999: (365 - 4) / 7 + 1 = 52.
    if (dayOfYear >= firstMonday)
        return static_cast<unsigned short>((dayOfYear - firstMonday) / 7 + 1);
    // The days before the first Monday close the previous year's last week.
    return KVRawDate(DayNumber(12, 31, static_cast<unsigned short>(Year() - 1))).WeekOfYear();
}

unsigned short KVRawDate::FirstMonday() const
{
    const unsigned short firstWeekDay = KVRawDate(DayNumber(1, 1, Year())).WeekDay();
    // The result is a day of the year from 1 to 7. A year starting on a Saturday gives 9 - 6 = 3.
    return static_cast<unsigned short>(firstWeekDay == 1 ? 1 : 9 - firstWeekDay);
}

KVRawDate KVRawDate::Previous(unsigned short weekDay) const
{
    // The step back is 1 to 7 days and never 0. From a Saturday to Monday it is (6 - 1 + 6) % 7 +
    // 1 = 5; to Saturday itself it is 7. Adding 7 before the second remainder keeps the result
    // positive for a weekday argument above the normal range.
    const int back = ((WeekDay() - weekDay + 6) % 7 + 7) % 7 + 1;
    return KVRawDate(GetDayNumber() - back);
}

void KVRawDate::EndOfMonth(const KVRawDate& from, KVRawDate& out)
{
    from.EndOfMonth(out);
}

void KVRawDate::EndOfMonth(KVRawDate& out) const
{
    unsigned short month, day, year;
    GetMonthDayYear(month, day, year);
    // Everything is read before out is written, so out may be the date itself.
    out = KVRawDate(DayNumber(month, LengthInYear(month, year), year));
}

void KVRawDate::EndOfWeek(const KVRawDate& from, KVRawDate& out)
{
    from.EndOfWeek(out);
}

void KVRawDate::EndOfWeek(KVRawDate& out) const
{
    // Goes back to the week's Monday and then forward 6 days to Sunday. A Sunday stays where it
    // is.
    out = KVRawDate(GetDayNumber() - GetDayNumber() % 7 + 6);
}

void KVRawDate::MonthName(const KVRawDate& from, KVString& text, KVLocale* locale)
{
    from.MonthName(text, locale);
}

void KVRawDate::MonthName(KVString& text, KVLocale* locale) const
{
    text = locale ? locale->GetMonthName(Month()) : KVString();
}

void KVRawDate::WeekDayName(const KVRawDate& from, KVString& text, KVLocale* locale)
{
    from.WeekDayName(text, locale);
}

void KVRawDate::WeekDayName(KVString& text, KVLocale* locale) const
{
    // The locale counts its days from Sunday, the day number's weekday from Monday.
    const unsigned short sundayFirst = static_cast<unsigned short>((GetDayNumber() % 7 + 1) % 7 + 1);
    // A remainder of 6, a Sunday, becomes 1, and a Saturday's 5 becomes 7. Without a locale the
    // text is emptied, not left alone.
    text = locale ? locale->GetDayName(sundayFirst) : KVString();
}

KVSuccess KVRawDate::ToText(char* buffer, unsigned short size) const
{
    if (size < 8)
        return 0;
    char text[32];
    // Sizes 8 to 13 get the date alone, such as "20000101"; from 14 on, six zeros for the time
    // follow.
    const int length = size < 14 ? std::snprintf(text, sizeof text, "%.4d%.2d%.2d", Year(), Month(), DayOfMonth())
                                 : std::snprintf(text, sizeof text, "%.4d%.2d%.2d%.2d%.2d%.2d", Year(), Month(),
                                                 DayOfMonth(), 0, 0, 0);
    // A year of five digits makes the text one longer than its form.
    if (length < 0 || length > size)
        return 0;
    std::memcpy(buffer, text, length + 1);
    return 1;
}

KVRawDate& KVRawDate::operator+=(long days)
{
    // A negative count wraps in the cast and wraps back in the sum, so adding -1 goes one day
    // back.
    m_date.SetDayNumber(GetDayNumber() + static_cast<unsigned long>(days));
    return *this;
}

KVRawDate& KVRawDate::operator-=(long days)
{
    m_date.SetDayNumber(GetDayNumber() - static_cast<unsigned long>(days));
    return *this;
}

KVRawDate& KVRawDate::operator++()
{
    return *this += 1;
}

KVRawDate& KVRawDate::operator--()
{
    return *this -= 1;
}

unsigned long KVRawDate::DayNumber(unsigned short month, unsigned short day, unsigned short year)
{
    // The year is widened before the check, since the length of February depends on the full year.
    year = FullYear(year);
    if (!IsValidDay(month, day, year))
        return 0;
    // Count from March, so that the leap day ends the counted year.
    const unsigned long m = month > 2 ? month - 3 : month + 9;
    // January and February belong to the counted year before. The smallest year here is 100, so
    // this cannot fall below zero.
    const unsigned long y = month > 2 ? year : year - 1;
    const unsigned long century = y / 100;
    const unsigned long rest = y - 100 * century;
    // The terms are the days of the years in the century, of the months since March, and of the
    // centuries. 1 January 2000 has m 10, y 1999, century 19 and rest 99: 36159 + 306 + 693960 + 1
    // + 1721119 = 2451545.
    return (1461 * rest) / 4 + (153 * m + 2) / 5 + (146097 * century) / 4 + day + kEpochOffset;
}

bool KVRawDate::IsLeapYear(unsigned short year)
{
    // 2000 is a leap year, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

unsigned short KVRawDate::DaysInYear(unsigned short year)
{
    return IsLeapYear(year) ? 366 : 365;
}

bool KVRawDate::IsValidDay(unsigned short month, unsigned short day, unsigned short year)
{
    return day != 0 && IsValidMonth(month) && day <= LengthInYear(month, year);
}

bool KVRawDate::IsValidMonth(unsigned short month)
{
    return month >= 1 && month <= 12;
}

bool KVRawDate::IsValidWeekDay(unsigned short weekDay)
{
    return weekDay >= 1 && weekDay <= 7;
}

unsigned short KVRawDate::MonthLength(unsigned short month)
{
    return IsValidMonth(month) ? kMonthLength[month] : 0;
}

unsigned short KVRawDate::DaysBeforeMonth(unsigned short month)
{
    return IsValidMonth(month) ? kDaysBeforeMonth[month] : 0;
}

short KVRawDate::MonthsBetween(const KVRawDate& a, const KVRawDate& b)
{
    // The walk below runs forward only, so a reversed pair is swapped and its count negated.
    if (a.GetDayNumber() > b.GetDayNumber())
        return static_cast<short>(-MonthsBetween(b, a));
    unsigned short month, day, year;
    a.GetMonthDayYear(month, day, year);
    // Wide, so that a damaged day number near the top of the range still ends the walk.
    unsigned long long reached = a.GetDayNumber();
    short count = 0;
    for (;;) {
        // Adds the length of the month being left. From 15 January to 15 March 2001, the steps of
        // 31 and 28 days land exactly on the end and count 2; from 31 January to 28 February 2001
        // the first step overshoots and the count is 0.
        reached += LengthInYear(month, year);
        if (reached > b.GetDayNumber())
            return count;
        ++count;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

std::tm* KVRawDate::InvalidTm(std::tm* out)
{
    // No real broken-down time has INT_MIN in these fields, so a caller can recognise the invalid
    // date in any of them.
    out->tm_sec = out->tm_min = out->tm_hour = INT_MIN;
    out->tm_mday = out->tm_mon = out->tm_year = INT_MIN;
    out->tm_wday = out->tm_yday = out->tm_isdst = INT_MIN;
    return out;
}

unsigned short KVRawDate::DaysInMonth(unsigned short month) const
{
    // This date's year decides whether February has 29 days.
    return static_cast<unsigned short>(MonthLength(month) + (month == 2 && IsLeap()));
}

void KVRawDate::GetMonthDayYear(unsigned short& month, unsigned short& day, unsigned short& year) const
{
    unsigned long j = GetDayNumber();
    // Numbers before the formula's start, the invalid date among them, read as days from 1 January 1900.
    if (j <= kEpochOffset)
        j += kFirstOf1900;
    // Undoes DayNumber step by step: century, year within it, month from March, day. For 2451545,
    // d is 730426 and the century 19.
    const unsigned long d = j - kEpochOffset;
    const unsigned long century = (4 * d - 1) / 146097;
    // The days left within the century, here 36465, which give 99 years.
    unsigned long t = (4 * d - 1 - 146097 * century) / 4;
    const unsigned long years = (4 * t + 3) / 1461;
    // Now the day within the counted year, starting at 1: here 307. It yields m 10 and day 1.
    t = (4 * t + 7 - 1461 * years) / 4;
    const auto m = static_cast<unsigned short>((5 * t - 3) / 153);
    day = static_cast<unsigned short>((5 * t - 153 * m + 2) / 5);
    year = static_cast<unsigned short>(100 * century + years);
    // Counted months 10 and 11 are January and February of the next calendar year, so 1999 with m
    // 10 becomes January 2000.
    if (m < 10) {
        month = static_cast<unsigned short>(m + 3);
    } else {
        month = static_cast<unsigned short>(m - 9);
        ++year;
    }
}

KVRawDate operator+(const KVRawDate& date, long days)
{
    return KVRawDate(date.GetDayNumber() + static_cast<unsigned long>(days));
}

KVRawDate operator+(long days, const KVRawDate& date)
{
    return date + days;
}

KVRawDate operator-(const KVRawDate& date, long days)
{
    return KVRawDate(date.GetDayNumber() - static_cast<unsigned long>(days));
}

long operator-(const KVRawDate& a, const KVRawDate& b)
{
    // The unsigned difference wraps when a is earlier, and the cast turns it into a negative count
    // of days.
    return static_cast<long>(a.GetDayNumber() - b.GetDayNumber());
}

// The comparisons use the bare numbers, so an invalid date sorts before all valid ones and equals
// another invalid one.
bool operator<(const KVRawDate& a, const KVRawDate& b)
{
    return a.GetDayNumber() < b.GetDayNumber();
}

bool operator<=(const KVRawDate& a, const KVRawDate& b)
{
    return a.GetDayNumber() <= b.GetDayNumber();
}

bool operator>(const KVRawDate& a, const KVRawDate& b)
{
    return a.GetDayNumber() > b.GetDayNumber();
}

bool operator>=(const KVRawDate& a, const KVRawDate& b)
{
    return a.GetDayNumber() >= b.GetDayNumber();
}

bool operator==(const KVRawDate& a, const KVRawDate& b)
{
    return a.GetDayNumber() == b.GetDayNumber();
}

bool operator!=(const KVRawDate& a, const KVRawDate& b)
{
    return a.GetDayNumber() != b.GetDayNumber();
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVBaseDate& date)
{
    return stream << date.GetDayNumber();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVBaseDate& date)
{
    unsigned long dayNumber = 0;
    KVVirtualInputStream& next = stream >> dayNumber;
    // The number is stored whatever the stream's state, unlike in KVDate::SerializeIn, so the
    // previous date is not kept after a failed read.
    date.SetDayNumber(dayNumber);
    return next;
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVRawDate& date)
{
    return stream << date.GetDayNumber();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVRawDate& date)
{
    // Reads through the base type, so both stream forms share the same single number.
    KVBaseDate read;
    KVVirtualInputStream& next = stream >> read;
    date.SetDate(read);
    return next;
}
