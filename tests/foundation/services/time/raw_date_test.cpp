/*
 * Checks KVRawDate, which holds a date as a Julian Day Number, against the calendar of std::chrono
 * and against tables of worked results. The first case walks the days from 1901 to 2037 and puts
 * each through the number, field, record, month, week and text forms. The later cases pin what the
 * walk does not reach: two-digit years, the invalid date with day number 0, short buffers and
 * malformed text. Dates are built as day, month, year, while DayNumber takes month, day, year, so
 * mind the order when adding a row.
 */
#include "foundation/services/time/raw_date.h"

#include <doctest/doctest.h>

#include <chrono>
#include <cstring>

namespace {

namespace chrono = std::chrono;

// The Julian Day Number of 1 January 1970, the first day of the system clock's days.
constexpr long kJulianDayOf1970 = 2440588;

using Ymd = chrono::year_month_day;

KVRawDate DateOf(const Ymd& ymd)
{
    return KVRawDate(static_cast<unsigned short>(unsigned(ymd.day())),
                     static_cast<unsigned short>(unsigned(ymd.month())), static_cast<unsigned short>(int(ymd.year())));
}

} // namespace

TEST_CASE("the calendar agrees with an independent one on every day from 1901 to 2037")
{
    const chrono::sys_days first = Ymd{chrono::year{1901}, chrono::January, chrono::day{1}};
    const chrono::sys_days last = Ymd{chrono::year{2037}, chrono::December, chrono::day{31}};
    // REQUIRE ends the case at the first bad day, with the captured year, month and day in the
    // message, instead of repeating one failure for thousands of days.
    for (chrono::sys_days day = first; day <= last; day += chrono::days{1}) {
        const Ymd ymd{day};
        const auto year = static_cast<unsigned short>(int(ymd.year()));
        const auto month = static_cast<unsigned short>(unsigned(ymd.month()));
        const auto dayOfMonth = static_cast<unsigned short>(unsigned(ymd.day()));
        CAPTURE(year);
        CAPTURE(month);
        CAPTURE(dayOfMonth);

        const KVRawDate date = DateOf(ymd);
        // sys_days counts 1 January 1970 as 0, so 1 January 2000 is 10957 + 2440588 = 2451545.
        REQUIRE(date.GetDayNumber() == day.time_since_epoch().count() + kJulianDayOf1970);

        unsigned short gotMonth, gotDay, gotYear;
        date.GetMonthDayYear(gotMonth, gotDay, gotYear);
        REQUIRE(gotYear == year);
        REQUIRE(gotMonth == month);
        REQUIRE(gotDay == dayOfMonth);

        const chrono::weekday weekDay{day};
        // WeekDay follows the ISO numbering, Monday 1 to Sunday 7; tm_wday below uses the C
        // numbering, where Sunday is 0.
        REQUIRE(date.WeekDay() == weekDay.iso_encoding());
        const auto dayOfYear = (day - chrono::sys_days{ymd.year() / chrono::January / 1}).count() + 1;
        REQUIRE(date.DayOfYear() == dayOfYear);
        REQUIRE(date.IsLeap() == ymd.year().is_leap());

        std::tm broken{};
        date.Extract(&broken);
        REQUIRE(broken.tm_year == year - 1900);
        REQUIRE(broken.tm_mon == month - 1);
        REQUIRE(broken.tm_mday == dayOfMonth);
        REQUIRE(broken.tm_wday == int(weekDay.c_encoding()));
        REQUIRE(broken.tm_yday == dayOfYear - 1);
        REQUIRE(broken.tm_isdst == -1);

        KVRawDate endOfMonth;
        date.EndOfMonth(endOfMonth);
        const Ymd lastOfMonth{ymd.year() / ymd.month() / chrono::last};
        REQUIRE(endOfMonth == DateOf(lastOfMonth));
        REQUIRE(date.DaysInMonth(month) == unsigned(lastOfMonth.day()));
        // Without an argument the result is the day of the year on which the date's own month
        // starts: 10 March 1996 is day 70, and 70 - 10 + 1 = 61.
        REQUIRE(date.FirstDayOfMonth() == dayOfYear - dayOfMonth + 1);

        KVRawDate endOfWeek;
        date.EndOfWeek(endOfWeek);
        // Weeks end on Sunday: a Wednesday moves on by 7 - 3 = 4 days, and a Sunday stays where it
        // is.
        REQUIRE(endOfWeek.GetDayNumber() == date.GetDayNumber() + 7 - date.WeekDay());

        // The length given to ToText leaves out the terminator, so the array must be one longer
        // than the 8 digits.
        char text[9];
        REQUIRE(date.ToText(text, 8) == 1);
        REQUIRE(KVRawDate(text) == date);
    }
}

TEST_CASE("day numbers of given dates, with the two-digit years")
{
    // A day number of 0 marks a combination that is no date, such as 29 February 1900 or 31 April.
    // Years 0 and 5 are read as 2000 and 2005, years 10 and 99 as 1910 and 1999, and year 100 is
    // taken as it stands.
    const struct {
        unsigned short month, day, year;
        unsigned long dayNumber;
    } cases[] = {
        {1, 1, 1900, 2415021}, {1, 1, 1901, 2415386}, {1, 1, 2000, 2451545},   {2, 29, 2000, 2451604},
        {2, 29, 1900, 0},      {3, 1, 0, 2451605},    {1, 1, 5, 2453372},      {1, 1, 99, 2451180},
        {1, 1, 10, 2418673},   {1, 1, 100, 1757585},  {0, 1, 1999, 0},         {13, 1, 1999, 0},
        {4, 31, 1999, 0},      {1, 0, 1999, 0},       {12, 31, 9999, 5373484}, {12, 31, 65535, 25657591},
    };
    for (const auto& [month, day, year, dayNumber] : cases) {
        CAPTURE(month);
        CAPTURE(day);
        CAPTURE(year);
        CHECK(KVRawDate::DayNumber(month, day, year) == dayNumber);
        CHECK(KVRawDate(day, month, year).GetDayNumber() == dayNumber);
    }
}

TEST_CASE("the invalid date reads as 1 January 1900 and fails nothing")
{
    const KVRawDate invalid;
    CHECK_FALSE(invalid.IsValid());
    CHECK(invalid.Year() == 1900);
    CHECK(invalid.Month() == 1);
    CHECK(invalid.DayOfMonth() == 1);
    CHECK(invalid.WeekDay() == 1);

    char text[9];
    CHECK(invalid.ToText(text, 8) == 1);
    CHECK(std::strcmp(text, "19000101") == 0);

    std::tm broken{};
    invalid.Extract(&broken);
    // The record gets the lowest int in these fields, unlike the queries above, which answer with
    // a plausible 1 January 1900.
    for (const int field : {broken.tm_sec, broken.tm_min, broken.tm_hour, broken.tm_mday, broken.tm_mon, broken.tm_year,
                            broken.tm_wday, broken.tm_yday, broken.tm_isdst})
        CHECK(field == int(0x80000000));
}

TEST_CASE("week numbers count from the year's first Monday")
{
    // From the first Monday on, the week is (day of year - first Monday) / 7 + 1: 31 December 1996
    // is day 366 and 365 / 7 + 1 = 53. Earlier days belong to the last week of the year before, so
    // 3 January 1999 is in week 52, like 31 December 1998.
    const struct {
        unsigned short day, month, year, firstMonday, week;
    } cases[] = {
        {1, 1, 1996, 1, 1},  {7, 1, 1996, 1, 1},  {8, 1, 1996, 1, 2},  {31, 12, 1996, 1, 53},
        {4, 1, 1999, 4, 1},  {1, 1, 1999, 4, 52}, {3, 1, 1999, 4, 52}, {31, 12, 1998, 5, 52},
        {1, 1, 2000, 3, 52}, {3, 1, 2000, 3, 1},  {1, 1, 2001, 1, 1},  {31, 12, 2001, 1, 53},
    };
    for (const auto& [day, month, year, firstMonday, week] : cases) {
        CAPTURE(day);
        CAPTURE(month);
        CAPTURE(year);
        const KVRawDate date(day, month, year);
        CHECK(date.FirstMonday() == firstMonday);
        CHECK(date.WeekOfYear() == week);
    }
    CHECK(KVRawDate(1, 1, 2000).WeekDay() == 6);
    CHECK(KVRawDate(1, 1, 2001).WeekDay() == 1);
}

TEST_CASE("the previous weekday is strictly earlier")
{
    const KVRawDate monday(8, 1, 1996);
    // The date is itself a Monday, so the previous Monday lies a full 7 days back.
    CHECK(monday.Previous(1) == KVRawDate(1, 1, 1996));
    CHECK(monday.Previous(7) == KVRawDate(7, 1, 1996));
    CHECK(monday.Previous(2) == KVRawDate(2, 1, 1996));
}

TEST_CASE("months between two dates count whole month lengths from the first")
{
    // 31 January to 28 February 1999 is 28 days, short of January's 31, so the count is 0. 15
    // November 1998 to 15 February 1999 is 92 days, the 30 + 31 + 31 of November, December and
    // January, so it is 3.
    const struct {
        KVRawDate from, to;
        short months;
    } cases[] = {
        {{31, 1, 1999}, {28, 2, 1999}, 0}, {{1, 1, 1999}, {1, 2, 1999}, 1},    {{1, 1, 1999}, {31, 1, 1999}, 0},
        {{1, 2, 1996}, {1, 3, 1996}, 1},   {{15, 11, 1998}, {15, 2, 1999}, 3}, {{1, 1, 1999}, {1, 1, 1999}, 0},
        {{1, 1, 1990}, {1, 1, 2000}, 120},
    };
    for (const auto& [from, to, months] : cases) {
        CAPTURE(from.GetDayNumber());
        CAPTURE(to.GetDayNumber());
        CHECK(KVRawDate::MonthsBetween(from, to) == months);
        CHECK(KVRawDate::MonthsBetween(to, from) == -months);
    }
    // A damaged day number at the top of the range still ends the count.
    CHECK(KVRawDate::MonthsBetween(KVRawDate(0xFFFFFF00UL), KVRawDate(0xFFFFFFFFUL)) >= 0);
}

TEST_CASE("the compact text form fails rather than overrun its buffer")
{
    const KVRawDate date(5, 3, 1996);
    char text[32];
    // The filler shows that a refused call leaves the first character alone and that a successful
    // one writes its own terminator.
    std::memset(text, '#', sizeof text);
    CHECK(date.ToText(text, 7) == 0);
    CHECK(text[0] == '#');

    CHECK(date.ToText(text, 8) == 1);
    CHECK(std::strcmp(text, "19960305") == 0);
    CHECK(date.ToText(text, 13) == 1);
    CHECK(std::strcmp(text, "19960305") == 0);
    CHECK(date.ToText(text, 14) == 1);
    CHECK(std::strcmp(text, "19960305000000") == 0);

    // A five-digit year needs one character more than the form.
    const KVRawDate distant(1, 1, 10000);
    std::memset(text, '#', sizeof text);
    CHECK(distant.ToText(text, 8) == 0);
    // The long form would now take 15 characters, and ToText does not fall back to the 9-character
    // date that would fit.
    CHECK(distant.ToText(text, 14) == 0);
    CHECK(text[0] == '#');
    CHECK(distant.ToText(text, 9) == 1);
    CHECK(std::strcmp(text, "100000101") == 0);
}

TEST_CASE("the text constructor reads YYYYMMDD and nothing beyond a short text")
{
    const struct {
        const char* text;
        unsigned long dayNumber;
    } cases[] = {
        {"19960911", KVRawDate::DayNumber(9, 11, 1996)},
        {"19960911235959", KVRawDate::DayNumber(9, 11, 1996)},
        {"19961301", 0},
        {"19960230", 0},
        {"1996091", 0},
        {"", 0},
        {"1996-9-1", 0},
    };
    for (const auto& [text, dayNumber] : cases) {
        CAPTURE(text);
        CHECK(KVRawDate(text).GetDayNumber() == dayNumber);
    }
    // The cast picks the text constructor, since a bare nullptr would also fit the one that takes
    // a std::tm pointer.
    CHECK_FALSE(KVRawDate(static_cast<const char*>(nullptr)).IsValid());
}

TEST_CASE("the day-of-year and broken-down constructors")
{
    CHECK(KVRawDate(0, 0) == KVRawDate(1, 1, 1901));
    CHECK(KVRawDate(1, 1996) == KVRawDate(1, 1, 1996));
    CHECK(KVRawDate(60, 1996) == KVRawDate(29, 2, 1996));
    CHECK(KVRawDate(366, 1996) == KVRawDate(31, 12, 1996));

    std::tm broken{};
    broken.tm_year = 96;
    broken.tm_mon = 8;
    broken.tm_mday = 11;
    CHECK(KVRawDate(&broken) == KVRawDate(11, 9, 1996));

    KVRawDate::InvalidTm(&broken);
    CHECK_FALSE(KVRawDate(&broken).IsValid());
}

TEST_CASE("day arithmetic moves the day number and nothing else")
{
    // These steps change one object, so their order matters: 29 February, 1 March, 29 February,
    // then 31 January 1996, where the date stays for the checks that follow.
    KVRawDate date(28, 2, 1996);
    CHECK(++date == KVRawDate(29, 2, 1996));
    CHECK((date += 1) == KVRawDate(1, 3, 1996));
    CHECK(--date == KVRawDate(29, 2, 1996));
    CHECK((date -= 29) == KVRawDate(31, 1, 1996));
    CHECK(date + 1 == KVRawDate(1, 2, 1996));
    CHECK(1 + date == KVRawDate(1, 2, 1996));
    CHECK(date - 31 == KVRawDate(31, 12, 1995));
    CHECK(KVRawDate(1, 1, 1996) - KVRawDate(1, 1, 1997) == -366);

    CHECK(date.CompareTo(date + 1) == -1);
    CHECK((date + 1).CompareTo(date) == 1);
    CHECK(date.CompareTo(date) == 0);
    CHECK(date.Between(date, date));
    CHECK_FALSE(date.Between(date + 1, date + 2));
    CHECK(date < date + 1);
    CHECK(date != date + 1);

    KVRawDate copy;
    copy.SetDate(KVBaseDate(date.GetDayNumber()));
    CHECK(copy == date);
    // A combination that is no date replaces the valid date in copy; the old value is not kept.
    copy.SetDate(31, 4, 1996);
    CHECK_FALSE(copy.IsValid());
}

TEST_CASE("first days of months follow the date's year")
{
    const KVRawDate leap(10, 6, 1996);
    const KVRawDate common(10, 6, 1997);
    // March starts on day 31 + 29 + 1 = 61 in 1996 and on day 60 in 1997. Months 0 and 13 give 0,
    // which is no day of the year.
    CHECK(leap.FirstDayOfMonth(2) == 32);
    CHECK(leap.FirstDayOfMonth(3) == 61);
    CHECK(common.FirstDayOfMonth(3) == 60);
    CHECK(common.FirstDayOfMonth(0) == 0);
    CHECK(common.FirstDayOfMonth(13) == 0);
    CHECK(leap.DaysInMonth(2) == 29);
    CHECK(common.DaysInMonth(2) == 28);
    CHECK(KVRawDate::MonthLength(2) == 28);
    CHECK(KVRawDate::DaysInYear(1996) == 366);
    CHECK(KVRawDate::DaysInYear(1900) == 365);
}
