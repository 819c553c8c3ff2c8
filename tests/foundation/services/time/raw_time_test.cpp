/*
 * Checks KVRawTime, a count of seconds since 1 January 1901 universal time, and its conversion to
 * and from wall times in a zone. Expected counts come from a helper that works from day numbers
 * without a zone, so a mistake in the zone rules cannot cancel itself out. Wall times go in
 * through the zoned constructors and come out through Extract, and the longest case sends instants
 * around the daylight switches of three zones through both. The clock case replaces the process's
 * local zone while it runs and puts the old one back at its end.
 */
#include "foundation/services/time/raw_time.h"

#include "foundation/services/time/time_zone.h"

#include <doctest/doctest.h>

#include <memory>

namespace {

constexpr unsigned long kDay = 86400;
constexpr unsigned long kHour = 3600;

// The count of a universal date and time.
unsigned long Universal(unsigned short day, unsigned short month, unsigned short year, unsigned long hour,
                        unsigned long minute, unsigned long second)
{
    // For 2 January 1901 at 00:00:10 this is 1 * 86400 + 10 = 86410.
    return (KVRawDate::DayNumber(month, day, year) - KVRawDate::kFirstOf1901) * kDay + hour * kHour + minute * 60 +
           second;
}

// Holds the full year and months from 1, unlike std::tm, which counts years from 1900 and months
// from 0.
struct Wall {
    int year, month, day, hour, minute, second, isDaylight;
};

Wall WallOf(const KVRawTime& time, KVTimeZoneBase* zone)
{
    std::tm t{};
    time.Extract(&t, zone);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_isdst};
}

// Puts a zone in place of the process's local zone for one test.
class LocalZone {
public:
    // The zone must come from new, because the destructor deletes it; the zone it replaces is only
    // kept to be put back.
    explicit LocalZone(KVTimeZoneBase* zone) : m_previous(SetLocalTimeZone(zone)) {}
    // SetLocalTimeZone returns the zone it replaces, so the test's zone is deleted only once it is
    // no longer the local zone.
    ~LocalZone() { delete SetLocalTimeZone(m_previous); }

private:
    KVTimeZoneBase* m_previous;
};

} // namespace

TEST_CASE("the count starts at 1 January 1901 universal time")
{
    KVTimeZoneBase* utc = GetUniversalTimeZone();
    CHECK(KVRawTime(KVRawDate(1, 1, 1901), 0, 0, 0, utc).GetSeconds() == 0);
    CHECK(KVRawTime(KVRawDate(2, 1, 1901), 0, 0, 0, utc).GetSeconds() == kDay);
    // ToSeconds gives 0 for the invalid date, whereas the constructor, tested further down, moves
    // that date to 1 January 1901 and keeps the time of day.
    CHECK(KVRawTime::ToSeconds(KVRawDate(), 12, 0, 0, utc) == 0);
    // The last second that the count holds.
    CHECK(KVRawTime(KVRawDate(6, 2, 2037), 6, 28, 15, utc).GetSeconds() == 0xFFFFFFFFUL);

    KVRawDate date;
    KVRawTime(Universal(11, 9, 1996, 23, 59, 59)).GetDate(date);
    CHECK(date == KVRawDate(11, 9, 1996));
}

TEST_CASE("in the universal zone the zoned and universal fields agree")
{
    KVTimeZoneBase* utc = GetUniversalTimeZone();
    // These counts include both ends of the range and the last second of a minute, an hour and a
    // day, where a wrong carry or a signed reading would show.
    for (const unsigned long count : {0UL, 59UL, 3599UL, 86399UL, 1234567890UL, 0xFFFFFFFFUL}) {
        CAPTURE(count);
        const KVRawTime time(count);
        std::tm t{};
        time.Extract(&t, utc);
        CHECK(time.Hour(utc) == time.HourUTC());
        CHECK(time.Minute(utc) == time.MinuteUTC());
        CHECK(t.tm_hour == time.HourUTC());
        CHECK(t.tm_min == time.MinuteUTC());
        CHECK(t.tm_sec == time.Second());
        CHECK(t.tm_isdst == 0);
        CHECK_FALSE(time.IsDaylight(utc));
    }
}

TEST_CASE("wall times in a zone with daylight saving")
{
    KVTimeZone pacific(short{8}, KV_RULES_US);
    // Pacific time is 7 hours behind universal time in summer and 8 in winter, so 15:12:07 becomes
    // 22:12:07 in September and 23:12:07 in December.
    const KVRawTime summer(KVRawDate(11, 9, 1996), 15, 12, 7, &pacific);
    CHECK(summer.GetSeconds() == Universal(11, 9, 1996, 22, 12, 7));
    const Wall summerWall = WallOf(summer, &pacific);
    CHECK(summerWall.hour == 15);
    CHECK(summerWall.minute == 12);
    CHECK(summerWall.second == 7);
    CHECK(summerWall.isDaylight == 1);
    CHECK(summer.IsDaylight(&pacific));
    CHECK(summer.Hour(&pacific) == 15);
    CHECK(summer.HourUTC() == 22);

    const KVRawTime winter(KVRawDate(11, 12, 1996), 15, 12, 7, &pacific);
    CHECK(winter.GetSeconds() == Universal(11, 12, 1996, 23, 12, 7));
    CHECK(WallOf(winter, &pacific).isDaylight == 0);
    CHECK(winter.Hour(&pacific) == 15);
    CHECK_FALSE(winter.IsDaylight(&pacific));

    // A time of day past midnight carries into the next day.
    CHECK(KVRawTime(KVRawDate(11, 12, 1996), 25, 0, 0, &pacific).GetSeconds() == Universal(12, 12, 1996, 9, 0, 0));
}

TEST_CASE("dates outside the count's years are moved into them")
{
    KVTimeZoneBase* utc = GetUniversalTimeZone();
    // Day and month are kept and the year becomes the nearest one of the count: 1850 turns into
    // 1901, 2040 into 2037.
    CHECK(KVRawTime(KVRawDate(3, 5, 1850), 10, 0, 0, utc).GetSeconds() == Universal(3, 5, 1901, 10, 0, 0));
    CHECK(KVRawTime(KVRawDate(3, 1, 2040), 10, 0, 0, utc).GetSeconds() == Universal(3, 1, 2037, 10, 0, 0));
    // 2037 has no 29 February, so the moved date does not exist and the count is 0.
    CHECK(KVRawTime(KVRawDate(29, 2, 2040), 10, 0, 0, utc).GetSeconds() == 0);
    // The invalid date reads as 1 January 1900 and so becomes 1 January 1901.
    CHECK(KVRawTime(KVRawDate(), 10, 0, 0, utc).GetSeconds() == Universal(1, 1, 1901, 10, 0, 0));

    std::tm t{};
    KVRawDate(3, 5, 1996).Extract(&t);
    t.tm_hour = 10;
    CHECK(KVRawTime(&t, utc).GetSeconds() == Universal(3, 5, 1996, 10, 0, 0));
}

TEST_CASE("daylight time begins and ends at the instants its clocks show")
{
    KVTimeZone pacific(short{8}, KV_RULES_US);
    // 02:00 Pacific standard time and 02:00 Pacific daylight time.
    CHECK(KVRawTime::BeginDaylight(1996, &pacific).GetSeconds() == Universal(7, 4, 1996, 10, 0, 0));
    // The end is set by the clock in force until then: 02:00 daylight time is 09:00 universal, not
    // the 10:00 of the spring switch.
    CHECK(KVRawTime::EndDaylight(1996, &pacific).GetSeconds() == Universal(27, 10, 1996, 9, 0, 0));
    CHECK(KVRawTime::BeginDaylight(1996, GetUniversalTimeZone()).GetSeconds() == 0);

    // This zone has a rule, but one that is not observed, so 0 comes back as it does for a zone
    // without daylight time.
    KVDaylightRule unobserved(nullptr, 0, false, 3, 0, 0, 120, 9, 4, 0, 120);
    KVTimeZone idle(&unobserved, 0, KVString("X"), -3600, KVString("Y"));
    CHECK(KVRawTime::BeginDaylight(1996, &idle).GetSeconds() == 0);

    // The first half hour of the spring day is still standard time, and the repeated hour in autumn is read
    // first as daylight time, then as standard time.
    const struct {
        unsigned long universal;
        int hour, minute, isDaylight;
    } cases[] = {
        {Universal(7, 4, 1996, 9, 30, 0), 1, 30, 0},    {Universal(7, 4, 1996, 9, 59, 59), 1, 59, 0},
        {Universal(7, 4, 1996, 10, 0, 0), 3, 0, 1},     {Universal(27, 10, 1996, 8, 30, 0), 1, 30, 1},
        {Universal(27, 10, 1996, 8, 59, 59), 1, 59, 1}, {Universal(27, 10, 1996, 9, 0, 0), 1, 0, 0},
        {Universal(27, 10, 1996, 9, 30, 0), 1, 30, 0},  {Universal(27, 10, 1996, 10, 0, 0), 2, 0, 0},
    };
    // In spring the clock goes from 01:59:59 straight to 03:00, so 10:00 universal reads as 3 and
    // not 2. In autumn 08:30 and 09:30 universal both read 01:30, and only the daylight flag tells
    // them apart.
    for (const auto& [universal, hour, minute, isDaylight] : cases) {
        CAPTURE(universal);
        const Wall wall = WallOf(KVRawTime(universal), &pacific);
        CHECK(wall.hour == hour);
        CHECK(wall.minute == minute);
        CHECK(wall.isDaylight == isDaylight);
    }
}

TEST_CASE("time stamps round-trip through a zone on both sides of each daylight switch")
{
    KVDaylightRule southernRule(nullptr, 0, true, 9, 0, 0, 120, 2, 2, 0, 180);
    KVTimeZone pacific(short{8}, KV_RULES_US);
    KVTimeZone europe(short{-1}, KV_RULES_EUROPE);
    KVTimeZone southern(&southernRule, -36000, KVString("EST"), -39600, KVString("EDT"));
    KVTimeZone* zones[] = {&pacific, &europe, &southern};

    for (KVTimeZone* zone : zones) {
        // Offsets count seconds west of universal time, so daylight time has the smaller one and
        // the shift is positive: 28800 - 25200 = 3600 for the Pacific zone, -36000 + 39600 = 3600
        // for the southern one.
        const long shift = zone->StandardOffset() - zone->DaylightOffset();
        // Late 2037 no longer fits the count.
        for (unsigned short year = 1901; year <= 2036; ++year) {
            CAPTURE(zone->StandardName());
            CAPTURE(year);
            const unsigned long begin = KVRawTime::BeginDaylight(year, zone).GetSeconds();
            const unsigned long end = KVRawTime::EndDaylight(year, zone).GetSeconds();
            // A result of 0 means no daylight time, and begin - 1 below would wrap on it.
            REQUIRE(begin != 0);
            REQUIRE(end != 0);
            // Daylight time includes its first second and excludes the second at which it ends.
            REQUIRE_FALSE(KVRawTime(begin - 1).IsDaylight(zone));
            REQUIRE(KVRawTime(begin).IsDaylight(zone));
            REQUIRE(KVRawTime(end - 1).IsDaylight(zone));
            REQUIRE_FALSE(KVRawTime(end).IsDaylight(zone));

            for (const unsigned long switchAt : {begin, end}) {
                // Three hours on each side, minute by minute, cover the skipped and the repeated
                // hour. A negative offset converts to unsigned, and the wrapped sum is still the
                // earlier instant.
                for (long offset = -3 * 3600; offset <= 3 * 3600; offset += 60) {
                    CAPTURE(offset);
                    const KVRawTime instant(switchAt + offset);
                    std::tm wall{};
                    instant.Extract(&wall, zone);
                    const unsigned long again = KVRawTime(&wall, zone).GetSeconds();
                    // After the autumn switch the first hour of standard time repeats wall times that read as
                    // daylight time.
                    const bool repeated = switchAt == end && offset >= 0 && offset < shift;
                    // 09:30 universal on 27 October 1996 shows as 01:30 in the Pacific zone and is
                    // read back as daylight time, giving 08:30, one shift earlier. The 0 in
                    // tm_isdst does not change that reading.
                    if (repeated)
                        REQUIRE(again == instant.GetSeconds() - shift);
                    else
                        REQUIRE(again == instant.GetSeconds());
                    // In the repeated hour the instant read back lies before the switch, so it is
                    // in daylight time although the original was not.
                    REQUIRE(KVRawTime(again).IsDaylight(zone) == (wall.tm_isdst == 1 || repeated));
                }
            }
        }
    }
}

TEST_CASE("the clock readings differ by the local zone's offset")
{
    // Without daylight rules the offset is 5 hours all year, so the expected values do not depend
    // on the day the test runs.
    const LocalZone eastern(new KVTimeZone(short{5}, KV_RULES_NONE));
    long difference = 0;
    // The local reading lies between two universal ones; if those are equal, no second passed and
    // the difference is exact. Otherwise the loop tries again, up to five times.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const unsigned long before = KVRawTime::CurrentTimeSeconds(KV_CLOCK_UNIVERSAL);
        const unsigned long local = KVRawTime::CurrentTimeSeconds(KV_CLOCK_LOCAL);
        const unsigned long after = KVRawTime::CurrentTimeSeconds(KV_CLOCK_UNIVERSAL);
        // The local count is the smaller one, so the unsigned difference wraps, and the cast turns
        // it into the negative -5 * 3600 = -18000.
        difference = static_cast<long>(local - before);
        if (before == after)
            break;
    }
    CHECK(difference == -18000);

    const unsigned long now = KVRawTime::Now().GetSeconds();
    // Allows a second to pass between the two readings: a difference of -1 becomes 0 after the
    // addition, whereas without it the unsigned value would be huge.
    CHECK(now - KVRawTime::CurrentTimeSeconds(KV_CLOCK_UNIVERSAL) + 1 <= 2);

    // Today in universal time follows the true instant, today's local date the wall clock.
    const unsigned long universalDay = KVRawTime::CurrentTimeSeconds(KV_CLOCK_UNIVERSAL) / kDay;
    CHECK(KVRawDate::Today(KV_CLOCK_UNIVERSAL) - KVRawDate::kFirstOf1901 - universalDay + 1 <= 2);
    const unsigned long localDay = KVRawTime::CurrentTimeSeconds(KV_CLOCK_LOCAL) / kDay;
    CHECK(KVRawDate::Today(KV_CLOCK_LOCAL) - KVRawDate::kFirstOf1901 - localDay + 1 <= 2);

    KVRawTime noon;
    noon.SetTime(12, 0, 0, GetUniversalTimeZone());
    CHECK(noon.HourUTC() == 12);
    KVRawDate date;
    noon.GetDate(date);
    CHECK(date.GetDayNumber() - KVRawDate::Today(KV_CLOCK_UNIVERSAL) + 1 <= 2);
    // SetTime keeps to the current day and reads the hour on the zone's clock, so noon 5 hours
    // west is 12 + 5 = 17 universal.
    noon.SetTime(12, 0, 0, GetLocalTimeZone());
    CHECK(noon.HourUTC() == 17);
}

TEST_CASE("time stamps compare, move and combine by their counts")
{
    KVRawTime time(1000);
    const KVRawTime later(2000);
    CHECK(time.CompareTo(later) == -1);
    CHECK(later.CompareTo(time) == 1);
    CHECK(time.CompareTo(time) == 0);
    CHECK(time.Between(time, later));
    CHECK_FALSE(later.Between(KVRawTime(0), time));
    CHECK(time.Max(later) == later);
    CHECK(time.Min(later) == time);
    CHECK(time < later);
    CHECK(time != later);
    CHECK(time + 1000 == later);
    CHECK(1000 + time == later);
    CHECK(later - 1000 == time);
    // From here the object changes in place: 1000 + 1000 = 2000, less 999 is 1001, then 1000 and
    // 1001 again.
    CHECK((time += 1000) == later);
    CHECK((time -= 999) == KVRawTime(1001));
    CHECK(--time == KVRawTime(1000));
    CHECK(++time == KVRawTime(1001));
    // The count wraps.
    CHECK(KVRawTime(0) - 1 == KVRawTime(0xFFFFFFFFUL));

    // The hash is the low 16 bits of the count, so counts that differ only above them share a
    // hash.
    CHECK(KVRawTime(0x12345678UL).Hash() == 0x5678);
    CHECK(time.StoredSize() == 4);
    CHECK(time.IsValid());
    // 3725 is 1 * 3600 + 2 * 60 + 5, hence minute 2 and second 5.
    CHECK(KVRawTime(3725).Second() == 5);
    CHECK(KVRawTime(3725).MinuteUTC() == 2);

    KVRawTime copy;
    copy.SetTime(KVBaseTime(42));
    CHECK(copy.GetSeconds() == 42);
}
