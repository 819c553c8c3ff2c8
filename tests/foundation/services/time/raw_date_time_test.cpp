/*
 * Checks KVRawDateTime, which joins a day number with a count of seconds since 1 January 1901
 * universal time. The two parts are stored side by side: AddSeconds carries into the date, while
 * AddDays and the operators of the base classes change one part alone. Date fields come from the
 * day number whichever zone is passed; the hour and the daylight flag come from the count as that
 * zone's clock shows it. For this reason many cases check the two parts separately.
 */
#include "foundation/services/time/raw_date_time.h"

#include "foundation/services/time/time_zone.h"

#include <doctest/doctest.h>

#include <climits>

namespace {

constexpr unsigned long kDay = 86400;

KVRawDateTime UniversalAt(unsigned short day, unsigned short month, unsigned short year, unsigned short hour,
                          unsigned short minute, unsigned short second)
{
    return KVRawDateTime(day, month, year, hour, minute, second, GetUniversalTimeZone());
}

} // namespace

TEST_CASE("date and time values order by date first")
{
    const KVRawDateTime morning(KVRawDate(10, 5, 1996).GetDayNumber(), 1000UL);
    const KVRawDateTime evening(KVRawDate(10, 5, 1996).GetDayNumber(), 2000UL);
    // These seconds are more than eleven days, yet the day number still lies before 10 May and
    // decides the order. CompareTime looks at the seconds alone and so gives the opposite answer.
    const KVRawDateTime earlierDay(KVRawDate(9, 5, 1996).GetDayNumber(), 999999UL);
    CHECK(morning < evening);
    CHECK(evening > morning);
    CHECK(earlierDay < morning);
    CHECK(earlierDay.CompareTo(morning) == -1);
    CHECK(evening.CompareTo(morning) == 1);
    CHECK(morning.CompareTo(morning) == 0);
    CHECK(morning == KVRawDateTime(morning));
    CHECK(morning != evening);
    CHECK(morning.Between(earlierDay, evening));
    CHECK_FALSE(earlierDay.Between(morning, evening));
    CHECK(earlierDay.CompareDate(morning) == -1);
    CHECK(earlierDay.CompareTime(morning) == 1);
}

TEST_CASE("seconds move the date part at each universal midnight")
{
    // In the last row, two days back from 12:00 on 11 May is 12:00 on 9 May, and 43201 seconds
    // more reach 23:59:59 on 8 May. One second taken from midnight moves the date, one taken from
    // 00:00:01 does not.
    const struct {
        KVRawDateTime start;
        long seconds;
        KVRawDateTime expected;
    } cases[] = {
        {UniversalAt(10, 5, 1996, 23, 30, 0), 3600, UniversalAt(11, 5, 1996, 0, 30, 0)},
        {UniversalAt(11, 5, 1996, 0, 0, 0), -86400, UniversalAt(10, 5, 1996, 0, 0, 0)},
        {UniversalAt(11, 5, 1996, 0, 0, 0), -1, UniversalAt(10, 5, 1996, 23, 59, 59)},
        {UniversalAt(11, 5, 1996, 0, 0, 1), -1, UniversalAt(11, 5, 1996, 0, 0, 0)},
        {UniversalAt(11, 5, 1996, 12, 0, 0), 3 * 86400 + 43200, UniversalAt(15, 5, 1996, 0, 0, 0)},
        {UniversalAt(11, 5, 1996, 12, 0, 0), -(2 * 86400 + 43201), UniversalAt(8, 5, 1996, 23, 59, 59)},
    };
    for (const auto& [start, seconds, expected] : cases) {
        CAPTURE(seconds);
        KVRawDateTime added(start);
        added.AddSeconds(seconds);
        CHECK(added.GetDayNumber() == expected.GetDayNumber());
        CHECK(added.GetSeconds() == expected.GetSeconds());

        // Subtracting the negated amount must give the same result, so each row tests the carry
        // through both functions.
        KVRawDateTime subtracted(start);
        subtracted.SubtractSeconds(-seconds);
        CHECK(subtracted.GetDayNumber() == expected.GetDayNumber());
        CHECK(subtracted.GetSeconds() == expected.GetSeconds());
    }

    KVRawDateTime value = UniversalAt(10, 5, 1996, 23, 30, 0);
    // From 23:30, 25 hours pass two midnights, so the date moves by 2 although the amount holds
    // only one full day.
    value.AddHours(25);
    CHECK(value == UniversalAt(12, 5, 1996, 0, 30, 0));
    value.SubtractHours(1);
    CHECK(value == UniversalAt(11, 5, 1996, 23, 30, 0));
}

TEST_CASE("days move the date part alone")
{
    KVRawDateTime value = UniversalAt(10, 5, 1996, 8, 0, 0);
    const unsigned long seconds = value.GetSeconds();
    // From here the parts no longer describe the same day: the count still stands for 10 May while
    // the day number moves.
    value.AddDays(1);
    CHECK(value.GetDayNumber() == KVRawDate(11, 5, 1996).GetDayNumber());
    CHECK(value.GetSeconds() == seconds);
    value.SubtractDays(3);
    CHECK(value.GetDayNumber() == KVRawDate(8, 5, 1996).GetDayNumber());
    CHECK(value.GetSeconds() == seconds);

    // The operators of each base change only their part.
    value.KVRawDate::operator+=(2);
    CHECK(value.GetSeconds() == seconds);
    value.KVRawTime::operator+=(60);
    CHECK(value.GetDayNumber() == KVRawDate(10, 5, 1996).GetDayNumber());
    CHECK(value.GetSeconds() == seconds + 60);

    // Assigning a date or a time replaces that part and keeps the other, so the 60 seconds added
    // above survive the new date.
    value = KVRawDate(1, 1, 2000);
    CHECK(value.GetDayNumber() == KVRawDate(1, 1, 2000).GetDayNumber());
    CHECK(value.GetSeconds() == seconds + 60);
    value = KVRawTime(5);
    CHECK(value.GetDayNumber() == KVRawDate(1, 1, 2000).GetDayNumber());
    CHECK(value.GetSeconds() == 5);
}

TEST_CASE("the constructors build the two parts")
{
    CHECK_FALSE(KVRawDateTime().IsValid());
    CHECK(KVRawDateTime().GetSeconds() == 0);

    // A time alone supplies the date too: 40 full days give kFirstOf1901 + 40, and the 7 seconds
    // over stay in the count.
    const KVRawDateTime fromTime(KVRawTime(40 * kDay + 7));
    CHECK(fromTime.GetDayNumber() == KVRawDate::kFirstOf1901 + 40);
    CHECK(fromTime.GetSeconds() == 40 * kDay + 7);

    // A count of exactly one day moves the day number on by 1, while the count itself stays at
    // 86400.
    const KVRawDateTime fullDay(KVRawDate(10, 5, 1996).GetDayNumber(), kDay);
    CHECK(fullDay.GetDayNumber() == KVRawDate(11, 5, 1996).GetDayNumber());
    CHECK(fullDay.GetSeconds() == kDay);

    // The date part keeps its year; the time part is moved into the count's years.
    const KVRawDateTime old = UniversalAt(3, 5, 1850, 10, 0, 0);
    CHECK(old.Year() == 1850);
    CHECK(old.GetSeconds() == UniversalAt(3, 5, 1901, 10, 0, 0).GetSeconds());

    KVTimeZoneBase* utc = GetUniversalTimeZone();
    // Day 60 of a leap year is 29 February, as 31 + 29 = 60; the forms below must build the same
    // value from text and from a day number.
    const KVRawDateTime byDay(static_cast<unsigned short>(60), static_cast<unsigned short>(1996), 6, 0, 0, utc);
    CHECK(byDay == UniversalAt(29, 2, 1996, 6, 0, 0));
    const KVRawDateTime byText("19960229", 6, 0, 0, utc);
    CHECK(byText == byDay);
    const KVRawDateTime byNumber(KVRawDate(29, 2, 1996).GetDayNumber(), 6, 0, 0, utc);
    CHECK(byNumber == byDay);
    const KVRawDateTime moved(byDay, 7, 30, 0, utc);
    CHECK(moved == UniversalAt(29, 2, 1996, 7, 30, 0));

    std::tm t{};
    byDay.Extract(&t, utc);
    CHECK(KVRawDateTime(&t, utc) == byDay);

    KVRawDateTime set;
    set.SetDateTime(29, 2, 1996, 6, 0, 0, utc);
    CHECK(set == byDay);
    // This form takes both numbers as they are and does not bring them into line with each other.
    set.SetDateTime(KVBaseDateTime(5, 6));
    CHECK(set.GetDayNumber() == 5);
    CHECK(set.GetSeconds() == 6);
}

TEST_CASE("the date fields of a value do not move with the zone")
{
    // The first argument counts hours west of universal time, so 8 lies behind it and -9 ahead of
    // it.
    KVTimeZone pacific(short{8}, KV_RULES_US);
    KVTimeZone tokyo(short{-9}, KV_RULES_NONE);
    // 15:12:07 Pacific daylight time is 22:12:07 universal and 07:12:07 on 12 September in Tokyo.
    // The hour follows the zone, but the date fields stay at Wednesday, 11 September.
    const KVRawDateTime value(KVRawDate(11, 9, 1996), 15, 12, 7, &pacific);
    for (KVTimeZoneBase* zone :
         {static_cast<KVTimeZoneBase*>(&pacific), static_cast<KVTimeZoneBase*>(&tokyo), GetUniversalTimeZone()}) {
        std::tm t{};
        value.Extract(&t, zone);
        CHECK(t.tm_year == 96);
        CHECK(t.tm_mon == 8);
        CHECK(t.tm_mday == 11);
        CHECK(t.tm_wday == 3);
    }
    std::tm t{};
    value.Extract(&t, &pacific);
    CHECK(t.tm_hour == 15);
    CHECK(t.tm_isdst == 1);
    value.Extract(&t, &tokyo);
    CHECK(t.tm_hour == 7);
    CHECK(t.tm_isdst == 0);
    CHECK(value.Hour(&tokyo) == 7);
    CHECK(value.Hour(&pacific) == 15);
    CHECK(value.IsDaylight(&pacific));

    // The first half hour of the spring switch day is still standard time.
    const KVRawDateTime early(KVRawDate(7, 4, 1996), 1, 30, 0, &pacific);
    early.Extract(&t, &pacific);
    CHECK(t.tm_hour == 1);
    CHECK(t.tm_min == 30);
    CHECK(t.tm_isdst == 0);

    // The plain date record is still there.
    value.Extract(&t);
    CHECK(t.tm_hour == 0);
    CHECK(t.tm_isdst == -1);

    // Day number 0 makes the value invalid whatever its count. Extract then writes INT_MIN, while
    // HourUTC still reads the count: 5000 / 3600 = 1.
    KVRawDateTime invalid(0UL, 5000UL);
    invalid.Extract(&t, &pacific);
    CHECK(t.tm_hour == INT_MIN);
    CHECK(t.tm_mday == INT_MIN);
    CHECK_FALSE(invalid.IsValid());
    CHECK(invalid.HourUTC() == 1);
}

TEST_CASE("ends of months and weeks fall at midnight of the zone's clock")
{
    KVTimeZone pacific(short{8}, KV_RULES_US);
    // 10 January and 10 July 1996 are Wednesdays, so their Sunday is the 14th; 10 February is a
    // Saturday, so its Sunday is the 11th. July brings in daylight time, where midnight is an hour
    // earlier in universal time.
    const struct {
        KVRawDateTime from;
        unsigned short monthEnd, weekEnd, month;
        int isDaylight;
    } cases[] = {
        {KVRawDateTime(KVRawDate(10, 1, 1996), 12, 0, 0, &pacific), 31, 14, 1, 0},
        {KVRawDateTime(KVRawDate(10, 7, 1996), 12, 0, 0, &pacific), 31, 14, 7, 1},
        {KVRawDateTime(KVRawDate(10, 2, 1996), 12, 0, 0, &pacific), 29, 11, 2, 0},
    };
    for (const auto& [from, monthEnd, weekEnd, month, isDaylight] : cases) {
        CAPTURE(month);
        KVRawDateTime out;
        from.EndOfMonth(out, &pacific);
        CHECK(out.DayOfMonth() == monthEnd);
        CHECK(out.Month() == month);
        std::tm t{};
        out.Extract(&t, &pacific);
        // The end of the month is 00:00 at the start of its last day, not the last second of that
        // day.
        CHECK(t.tm_hour == 0);
        CHECK(t.tm_min == 0);
        CHECK(t.tm_isdst == isDaylight);

        KVRawDateTime sunday;
        // The week is that of the first argument; the object called on is still the invalid date
        // here and only receives the result.
        sunday.EndOfWeek(from, sunday, &pacific);
        CHECK(sunday.DayOfMonth() == weekEnd);
        CHECK(sunday.WeekDay() == 7);
        sunday.Extract(&t, &pacific);
        CHECK(t.tm_hour == 0);
    }
}

TEST_CASE("the zone forms of the date queries answer as the date part does")
{
    KVTimeZone pacific(short{8}, KV_RULES_US);
    // This instant is 07:00 on 2 January in universal time, so a date taken from the universal
    // count would be a day late. 1 January 1999 is a Friday before the first Monday, hence week 52
    // and 28 December as the previous Monday.
    const KVRawDateTime value(KVRawDate(1, 1, 1999), 23, 0, 0, &pacific);
    CHECK(value.Year(&pacific) == 1999);
    CHECK(value.Month(&pacific) == 1);
    CHECK(value.DayOfMonth(&pacific) == 1);
    CHECK(value.DayOfYear(&pacific) == 1);
    CHECK(value.WeekDay(&pacific) == 5);
    CHECK(value.WeekOfYear(&pacific) == 52);
    CHECK(value.FirstMonday(&pacific) == 4);
    CHECK(value.FirstDayOfMonth(3, &pacific) == 60);
    CHECK_FALSE(value.IsLeap(&pacific));
    CHECK(value.Previous(1, &pacific) == KVRawDate(28, 12, 1998));
    CHECK(KVRawDateTime::MonthsBetween(value, UniversalAt(1, 3, 1999, 0, 0, 0)) == 2);
}

TEST_CASE("now by either clock")
{
    const KVRawDateTime universal = KVRawDateTime::Now(KV_CLOCK_UNIVERSAL);
    // The arithmetic is unsigned: adding 1 and comparing with 2 accepts differences of -1, 0 and
    // 1, while a lower one wraps to a huge number and fails.
    CHECK(universal.GetDayNumber() - universal.GetSeconds() / kDay - KVRawDate::kFirstOf1901 + 1 <= 2);
    const KVRawDateTime local = KVRawDateTime::Now(KV_CLOCK_LOCAL);
    CHECK(local.GetDayNumber() - local.GetSeconds() / kDay - KVRawDate::kFirstOf1901 + 1 <= 2);
}
