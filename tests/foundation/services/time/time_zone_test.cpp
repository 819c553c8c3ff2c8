#include "foundation/services/time/time_zone.h"

#include "foundation/services/time/raw_date.h"
#include "platform/win32/win32.h"

#include <doctest/doctest.h>

#include <climits>
#include <string>

namespace {

std::tm WallTime(unsigned short day, unsigned short month, unsigned short year, int hour, int minute)
{
    std::tm t{};
    KVRawDate(day, month, year).Extract(&t);
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

bool IsInvalidRecord(const std::tm& t)
{
    for (const int field :
         {t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst})
        if (field != INT_MIN)
            return false;
    return true;
}

// kvtz.ini in the Windows directory, where the zone looks for it, removed again at the end.
class IniFile {
public:
    explicit IniFile(const std::string& text)
    {
        char windows[MAX_PATH] = "";
        GetWindowsDirectoryA(windows, MAX_PATH);
        m_path = std::string(windows) + "\\kvtz.ini";
        const HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        REQUIRE(file != INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    ~IniFile() { DeleteFileA(m_path.c_str()); }

private:
    std::string m_path;
};

} // namespace

TEST_CASE("the built-in rules switch on the tabled days")
{
    const KVTimeZone pacific(short{8}, KV_RULES_US);
    const KVTimeZone europe(short{-1}, KV_RULES_EUROPE);
    const struct {
        const KVTimeZone* zone;
        bool begins;
        int year, month, day;
    } cases[] = {
        {&pacific, true, 1974, 1, 6},    {&pacific, true, 1975, 2, 23},   {&pacific, true, 1960, 4, 24},
        {&pacific, true, 1970, 4, 5},    {&pacific, true, 1980, 4, 27},   {&pacific, true, 1996, 4, 7},
        {&pacific, false, 1996, 10, 27}, {&pacific, false, 1974, 10, 27}, {&europe, true, 1996, 3, 31},
        {&europe, false, 1996, 9, 29},
    };
    for (const auto& [zone, begins, year, month, day] : cases) {
        CAPTURE(zone->StandardName());
        CAPTURE(begins);
        CAPTURE(year);
        std::tm t{};
        t.tm_year = year - 1900;
        if (begins)
            zone->DaylightBegins(t);
        else
            zone->DaylightEnds(t);
        CHECK(t.tm_mon + 1 == month);
        CHECK(t.tm_mday == day);
        CHECK(t.tm_wday == 0);
        CHECK(t.tm_hour == 2);
        CHECK(t.tm_min == 0);
        CHECK(t.tm_isdst == -1);
    }
}

TEST_CASE("daylight time runs from the begin minute up to the end minute")
{
    const KVTimeZone pacific(short{8}, KV_RULES_US);
    CHECK_FALSE(pacific.IsDaylight(WallTime(7, 4, 1996, 1, 59)));
    CHECK(pacific.IsDaylight(WallTime(7, 4, 1996, 2, 0)));
    CHECK(pacific.IsDaylight(WallTime(27, 10, 1996, 1, 59)));
    CHECK_FALSE(pacific.IsDaylight(WallTime(27, 10, 1996, 2, 0)));
    CHECK(pacific.IsDaylight(WallTime(11, 9, 1996, 15, 12)));
    CHECK_FALSE(pacific.IsDaylight(WallTime(11, 12, 1996, 15, 12)));

    // A rule that begins after it ends in the year runs across the new year.
    const KVDaylightRule southern(nullptr, 0, true, 9, 0, 0, 120, 2, 2, 0, 180);
    CHECK(southern.IsDaylight(WallTime(15, 1, 1996, 12, 0)));
    CHECK_FALSE(southern.IsDaylight(WallTime(15, 7, 1996, 12, 0)));
    CHECK(southern.IsDaylight(WallTime(31, 12, 1996, 23, 59)));

    const KVDaylightRule unobserved(nullptr, 0, false, 3, 0, 0, 120, 9, 4, 0, 120);
    CHECK_FALSE(unobserved.IsDaylight(WallTime(15, 7, 1996, 12, 0)));
}

TEST_CASE("a boundary finds first, last and fixed days")
{
    const struct {
        unsigned short month;
        short week, weekDay;
        int year, day;
    } cases[] = {
        {3, 0, 0, 1996, 7},  {3, 1, 0, 1996, 14}, {3, 3, 6, 1996, 27}, {3, 4, 0, 1996, 28},   {3, 9, 0, 1996, 28},
        {1, 4, 4, 1996, 29}, {1, 4, 4, 1997, 27}, {1, 4, 6, 2003, 22}, {9, -1, 15, 1996, 15},
    };
    for (const auto& [month, week, weekDay, year, day] : cases) {
        CAPTURE(month);
        CAPTURE(week);
        CAPTURE(weekDay);
        CAPTURE(year);
        std::tm t = WallTime(1, static_cast<unsigned short>(month + 1), static_cast<unsigned short>(year), 0, 0);
        const KVDaylightBoundary boundary(month, week, weekDay, 90);
        boundary.ToTm(t);
        CHECK(t.tm_mday == day);
        CHECK(t.tm_hour == 1);
        CHECK(t.tm_min == 30);
        CHECK(boundary.IsBefore(WallTime(static_cast<unsigned short>(day), static_cast<unsigned short>(month + 1),
                                         static_cast<unsigned short>(year), 1, 29)));
        CHECK_FALSE(boundary.IsBefore(WallTime(static_cast<unsigned short>(day), static_cast<unsigned short>(month + 1),
                                               static_cast<unsigned short>(year), 1, 30)));
    }
}

TEST_CASE("zones by whole hours take their names from the table")
{
    const struct {
        short hoursWest;
        int rules;
        long standardOffset, daylightOffset;
        const char *standardName, *daylightName;
        bool hasDaylight;
    } cases[] = {
        {5, KV_RULES_US, 18000, 14400, "EST", "EDT", true},
        {5, KV_RULES_NONE, 18000, 18000, "EST", "EST", false},
        {0, KV_RULES_NONE, 0, 0, "GMT", "GMT", false},
        {0, KV_RULES_EUROPE, 0, -3600, "GMT", "WET DST", true},
        {-12, KV_RULES_NONE, -43200, -43200, "GMT+12", "GMT+12", false},
        {11, KV_RULES_US, 39600, 36000, "GMT-11", "GMT-12", true},
        {12, KV_RULES_NONE, 43200, 43200, "", "", false},
        {-13, KV_RULES_US, -46800, -50400, "", "", true},
    };
    for (const auto& [hoursWest, rules, standardOffset, daylightOffset, standardName, daylightName, hasDaylight] :
         cases) {
        CAPTURE(hoursWest);
        CAPTURE(rules);
        const KVTimeZone zone(hoursWest, rules);
        CHECK(zone.StandardOffset() == standardOffset);
        CHECK(zone.DaylightOffset() == daylightOffset);
        CHECK(zone.StandardName() == standardName);
        CHECK(zone.DaylightName() == daylightName);
        CHECK(zone.HasDaylight() == hasDaylight);
    }

    const KVTimeZone fixed(3600L, KVString("CET"));
    CHECK(fixed.DaylightOffset() == 3600);
    CHECK(fixed.DaylightName() == "CET");
    CHECK_FALSE(fixed.HasDaylight());
    CHECK(GetDaylightRules(KV_RULES_NONE) == nullptr);
    CHECK(GetDaylightRules(7) == nullptr);
}

TEST_CASE("a zone without daylight saving has no switch moments")
{
    const KVTimeZone zone(short{5}, KV_RULES_NONE);
    std::tm t{};
    t.tm_year = 96;
    zone.DaylightBegins(t);
    CHECK(IsInvalidRecord(t));
    t = std::tm{};
    t.tm_year = 96;
    zone.DaylightEnds(t);
    CHECK(IsInvalidRecord(t));
    CHECK_FALSE(zone.IsDaylight(WallTime(15, 7, 1996, 12, 0)));
}

TEST_CASE("kvtz.ini gives a zone only when its rule is whole")
{
    const std::string southern = "[CurrentTimeZone]\r\nBias=-600\r\nStandardName=AUS Eastern Standard Time\r\n"
                                 "StandardBias=0\r\nStandardMonth=3\r\nStandardDayOfWeek=0\r\nStandardDay=5\r\n"
                                 "StandardHour=3\r\nStandardMinute=0\r\nDaylightName=AUS Eastern Daylight Time\r\n"
                                 "DaylightBias=-60\r\nDaylightMonth=10\r\nDaylightDayOfWeek=0\r\nDaylightDay=5\r\n"
                                 "DaylightHour=2\r\nDaylightMinute=0\r\n";
    SUBCASE("a southern zone")
    {
        const IniFile ini(southern);
        KVSystemTimeZone zone;
        REQUIRE(zone.InitFromIniFile());
        CHECK(zone.IsValid());
        CHECK(zone.HasDaylight());
        CHECK(zone.StandardOffset() == -36000);
        CHECK(zone.DaylightOffset() == -39600);
        CHECK(zone.StandardName() == "AUS Eastern Standard Time");
        CHECK(zone.DaylightName() == "AUS Eastern Daylight Time");
        CHECK(zone.IsDaylight(WallTime(15, 1, 1996, 12, 0)));
        CHECK_FALSE(zone.IsDaylight(WallTime(15, 7, 1996, 12, 0)));

        std::tm t{};
        t.tm_year = 96;
        zone.DaylightBegins(t);
        CHECK(t.tm_mon == 9);
        CHECK(t.tm_mday == 27);
        CHECK(t.tm_hour == 2);
        t = std::tm{};
        t.tm_year = 96;
        zone.DaylightEnds(t);
        CHECK(t.tm_mon == 2);
        CHECK(t.tm_mday == 31);
        CHECK(t.tm_hour == 3);
    }
    SUBCASE("no file")
    {
        KVSystemTimeZone zone;
        CHECK_FALSE(zone.InitFromIniFile());
        CHECK_FALSE(zone.IsValid());
    }
    SUBCASE("no return to standard time")
    {
        const IniFile ini("[CurrentTimeZone]\r\nBias=300\r\nDaylightMonth=4\r\n");
        KVSystemTimeZone zone;
        CHECK_FALSE(zone.InitFromIniFile());
    }
    SUBCASE("no daylight saving, whatever the other keys say")
    {
        const IniFile ini("[CurrentTimeZone]\r\nBias= 300\r\nStandardName=EST\r\nStandardMonth=0\r\n"
                          "DaylightDay=9\r\nDaylightMonth=77\r\n");
        KVSystemTimeZone zone;
        REQUIRE(zone.InitFromIniFile());
        CHECK_FALSE(zone.HasDaylight());
        CHECK(zone.StandardOffset() == 18000);
        CHECK(zone.DaylightOffset() == 18000);
        CHECK_FALSE(zone.IsDaylight(WallTime(15, 7, 1996, 12, 0)));
    }
    SUBCASE("a week outside the month")
    {
        const IniFile ini("[CurrentTimeZone]\r\nBias=300\r\nStandardMonth=4\r\nStandardDay=5\r\n"
                          "DaylightMonth=10\r\nDaylightDay=6\r\n");
        KVSystemTimeZone zone;
        CHECK_FALSE(zone.InitFromIniFile());
    }
}

TEST_CASE("the system's zone reads as valid")
{
    KVSystemTimeZone zone;
    CHECK(zone.InitFromSystem());
    CHECK(zone.IsValid());
    TIME_ZONE_INFORMATION info{};
    GetTimeZoneInformation(&info);
    CHECK(zone.StandardOffset() == (info.Bias + info.StandardBias) * 60);
    CHECK(zone.HasDaylight() == (info.StandardDate.wMonth != 0));
}

TEST_CASE("the process zones are made on first use and released together")
{
    ReleaseTimeZones();
    // Wine is not Win32s, so the local zone comes from the system.
    CHECK(dynamic_cast<KVSystemTimeZone*>(GetLocalTimeZone()) != nullptr);
    CHECK(GetLocalTimeZone() == GetLocalTimeZone());

    const KVTimeZoneBase* universal = GetUniversalTimeZone();
    CHECK(universal->StandardOffset() == 0);
    CHECK(universal->DaylightOffset() == 0);
    CHECK(universal->StandardName() == "GMT");
    CHECK(universal->DaylightName() == "GMT");
    CHECK_FALSE(universal->HasDaylight());

    ReleaseTimeZones();
    KVTimeZoneBase* eastern = new KVTimeZone(short{5}, KV_RULES_US);
    CHECK(SetLocalTimeZone(eastern) == nullptr);
    const KVTimeZoneBase* standard = GetStandardTimeZone();
    CHECK(standard->StandardOffset() == 18000);
    CHECK(standard->DaylightOffset() == 18000);
    CHECK(standard->DaylightName() == "EST");
    CHECK_FALSE(standard->HasDaylight());

    // The standard zone keeps what the local zone was when it was made.
    delete SetLocalTimeZone(new KVTimeZone(short{8}, KV_RULES_US));
    CHECK(GetStandardTimeZone() == standard);
    CHECK(GetStandardTimeZone()->StandardOffset() == 18000);

    KVTimeZoneBase* mine = new KVTimeZone(short{1}, KV_RULES_NONE);
    KVTimeZoneBase* previous = SetStandardTimeZone(mine);
    CHECK(previous == standard);
    delete previous;
    CHECK(GetStandardTimeZone() == mine);

    ReleaseTimeZones();
    CHECK(GetUniversalTimeZone() != nullptr);
    ReleaseTimeZones();
}
