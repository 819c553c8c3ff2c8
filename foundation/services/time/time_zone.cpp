/*
 * Supplies the offsets, names and daylight rules that relate universal time to wall time, with
 * offsets in seconds west. A KVTimeZone picks the rule for the record's year from a chain, while a
 * KVSystemTimeZone has a single rule; the rule then compares the record with its two boundaries,
 * which work out their day from the record's own date and weekday. The local zone is built on
 * first request from the system, else from an ini file, else from the run-time library, and the
 * standard zone is derived from it. These zones and the universal one are shared globals, kept
 * until replaced or released.
 */
#include "foundation/services/time/time_zone.h"

#include "foundation/services/time/raw_date.h"
#include "platform/win32/win32.h"

#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

namespace {

constexpr unsigned short kMinutesAtTwo = 120;
// Weeks count from 0, and 4 stands for the last such weekday of the month, even when the month has
// only four of them.
constexpr int kLastWeek = 4;
// Months count from 0 as in tm_mon, so calls into KVRawDate add 1.
constexpr unsigned short kJanuary = 0, kFebruary = 1, kMarch = 2, kApril = 3, kSeptember = 8, kOctober = 9;
constexpr short kSunday = 0;
constexpr long kSecondsPerHour = 3600;

// The % operator keeps the sign of its left side, so a second step is needed: -3 gives -3, then 4.
int Modulo7(int value)
{
    return (value % 7 + 7) % 7;
}

// The US rules, newest first, and the European one; all switch at 02:00.
KVDaylightRule g_usRules[] = {
    {&g_usRules[1], 1987, true, kApril, 0, kSunday, kMinutesAtTwo, kOctober, kLastWeek, kSunday, kMinutesAtTwo},
    {&g_usRules[2], 1976, true, kApril, kLastWeek, kSunday, kMinutesAtTwo, kOctober, kLastWeek, kSunday, kMinutesAtTwo},
    {&g_usRules[3], 1975, true, kFebruary, kLastWeek, kSunday, kMinutesAtTwo, kOctober, kLastWeek, kSunday,
     kMinutesAtTwo},
    {&g_usRules[4], 1974, true, kJanuary, 0, kSunday, kMinutesAtTwo, kOctober, kLastWeek, kSunday, kMinutesAtTwo},
    {&g_usRules[5], 1967, true, kApril, 0, kSunday, kMinutesAtTwo, kOctober, kLastWeek, kSunday, kMinutesAtTwo},
    {nullptr, 0, true, kApril, kLastWeek, kSunday, kMinutesAtTwo, kOctober, kLastWeek, kSunday, kMinutesAtTwo},
};
KVDaylightRule g_europeanRule{nullptr,       0,          true,      kMarch,  kLastWeek,    kSunday,
                              kMinutesAtTwo, kSeptember, kLastWeek, kSunday, kMinutesAtTwo};

// Standard and daylight names by whole hours west, from 12 hours east to 11 west.
constexpr int kFirstNamedHour = -12;
constexpr const char* kZoneNames[][2] = {
    {"GMT+12", "GMT+11"}, {"GMT+11", "GMT+10"}, {"GMT+10", "GMT+9"},  {"GMT+9", "GMT+8"},   {"GMT+8", "GMT+7"},
    {"GMT+7", "GMT+6"},   {"GMT+6", "GMT+5"},   {"GMT+5", "GMT+4"},   {"GMT+4", "GMT+3"},   {"GMT+3", "GMT+2"},
    {"EET", "EET DST"},   {"MET", "MET DST"},   {"GMT", "WET DST"},   {"GMT-1", "GMT-2"},   {"GMT-2", "GMT-3"},
    {"GMT-3", "GMT-4"},   {"GMT-4", "GMT-5"},   {"EST", "EDT"},       {"CST", "CDT"},       {"MST", "MDT"},
    {"PST", "PDT"},       {"YST", "YDT"},       {"GMT-10", "GMT-11"}, {"GMT-11", "GMT-12"},
};

// The names of a whole-hour zone; hours outside the table have none.
const char* ZoneName(short hoursWest, bool daylight)
{
    // The table starts at 12 hours east, so 5 hours west gives index 17, the row of EST. The index
    // is signed so that a zone further east comes out negative and is caught below.
    const int index = hoursWest - kFirstNamedHour;
    if (index < 0 || index >= static_cast<int>(std::size(kZoneNames)))
        return "";
    return kZoneNames[index][daylight ? 1 : 0];
}

// Moves the record to the switch moment of the boundary in the record's year.
void FillSwitch(const KVDaylightBoundary& boundary, std::tm& t)
{
    t.tm_mon = boundary.Month();
    // The first of the month serves as a known date with a known weekday, from which ToTm counts
    // to the switch day. The year, day and weekday must therefore be set before that call.
    t.tm_mday = 1;
    const KVRawDate first(1, static_cast<unsigned short>(boundary.Month() + 1),
                          static_cast<unsigned short>(t.tm_year + 1900));
    // The remainder keeps the value in the 0 to 6 of tm_wday, where Sunday is 0.
    t.tm_wday = first.WeekDay() % 7;
    boundary.ToTm(t);
}

void FillSwitch(const KVDaylightRule* rule, bool begin, std::tm& t)
{
    // A missing rule or one that is not observed has no switch, so the caller gets the invalid
    // record instead of a date.
    if (rule == nullptr || !rule->IsObserved()) {
        KVRawDate::InvalidTm(&t);
        return;
    }
    KVDaylightBoundary boundary;
    if (begin)
        rule->GetBegin(boundary);
    else
        rule->GetEnd(boundary);
    FillSwitch(boundary, t);
}

// A system name in 16-bit characters, each taken as its low byte.
KVString NarrowName(const WCHAR* name, std::size_t capacity)
{
    char text[33] = {};
    // The capacity is checked because a name may fill its array without a closing zero; stopping
    // at 32 leaves the last zero of text in place.
    for (std::size_t i = 0; i < capacity && i < 32 && name[i] != 0; ++i)
        text[i] = static_cast<char>(name[i] & 0xFF);
    return KVString(text);
}

// The name has no path, so the profile functions look for it in the Windows directory.
constexpr const char* kIniFile = "kvtz.ini";
constexpr const char* kIniSection = "CurrentTimeZone";

KVString ReadIniText(const char* key, const char* fallback)
{
    char value[100] = {};
    GetPrivateProfileStringA(kIniSection, key, fallback, value, sizeof value, kIniFile);
    return KVString(value);
}

// Text that does not start with a number reads as 0, the same as a written 0.
long ReadIniNumber(const char* key, const char* fallback)
{
    char value[100] = {};
    GetPrivateProfileStringA(kIniSection, key, fallback, value, sizeof value, kIniFile);
    return std::strtol(value, nullptr, 10);
}

// Null means not made yet, and the matching getter then builds the zone.
KVTimeZoneBase* g_localZone = nullptr;
KVTimeZoneBase* g_standardZone = nullptr;
KVTimeZoneBase* g_universalZone = nullptr;

// What the run-time library makes of the TZ variable or of the system.
KVTimeZoneBase* RunTimeZone()
{
    // Must come first: it sets the _timezone, _daylight and _tzname that are read next.
    _tzset();
    const long offset = _timezone;
    const int daylight = _daylight;
    const KVString standardName(_tzname[0]);
    const KVString daylightName(_tzname[1]);
    // The library tells only whether there is daylight time, so the US rules supply the dates.
    // Daylight time is one hour less west: an offset of 18000 becomes 14400.
    return new KVTimeZone(daylight ? GetDaylightRules(KV_RULES_US) : nullptr, offset, standardName,
                          offset - kSecondsPerHour, daylightName);
}

KVTimeZoneBase* CreateLocalTimeZone()
{
    OSVERSIONINFOA version{};
    // GetVersionExA fails unless the size is filled in before the call.
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId != VER_PLATFORM_WIN32s) {
        // Held by unique_ptr so that a zone whose set-up fails is deleted before the next source
        // is tried.
        std::unique_ptr<KVSystemTimeZone> zone(new KVSystemTimeZone);
        if (zone && zone->InitFromSystem())
            return zone.release();
    }
    std::unique_ptr<KVSystemTimeZone> zone(new KVSystemTimeZone);
    if (zone && zone->InitFromIniFile())
        return zone.release();
    return RunTimeZone();
}

} // namespace

void KVDaylightBoundary::Set(unsigned short month, short week, short weekDay, unsigned short minute)
{
    *this = KVDaylightBoundary(month, week, weekDay, minute);
}

// Needs a record that lies in the boundary's month, with tm_mday and tm_wday agreeing; any day of
// that month gives the same answer.
int KVDaylightBoundary::DayIn(const std::tm& t) const
{
    // A negative week means that m_weekDay is itself the day of the month.
    if (m_week < 0)
        return m_weekDay;
    // Finds the first such weekday, then adds whole weeks. With Wednesday the 1st and Sunday
    // wanted in week 0, 1 + 0 - 3 + 6 is 4, and adding 1 gives the 5th.
    if (m_week < kLastWeek)
        return 7 * m_week + Modulo7(t.tm_mday + m_weekDay - t.tm_wday + 6) + 1;
    const int length = KVRawDate::MonthLength(static_cast<unsigned short>(m_month + 1)) +
                       (m_month == kFebruary && KVRawDate::IsLeapYear(static_cast<unsigned short>(t.tm_year + 1900)));
    // Steps back from the month's end to the wanted weekday. With 31 days, Wednesday the 1st and
    // Sunday wanted, 3 + 31 - 1 - 0 + 7 is 40, remainder 5, which gives the 26th.
    return length - Modulo7(t.tm_wday + length - t.tm_mday - m_weekDay + 7);
}

bool KVDaylightBoundary::IsBefore(const std::tm& t) const
{
    // The month is settled first because DayIn is meaningful only within the boundary's own month.
    if (t.tm_mon != m_month)
        return t.tm_mon < m_month;
    const int day = DayIn(t);
    if (t.tm_mday != day)
        return t.tm_mday < day;
    // The switch minute itself is no longer before: for 02:00, 01:59 gives 119 < 120, but 02:00
    // gives false.
    return t.tm_hour * 60 + t.tm_min < m_minute;
}

void KVDaylightBoundary::ToTm(std::tm& t) const
{
    // Must precede the change of tm_wday, since DayIn reads the old day and weekday together.
    t.tm_mday = DayIn(t);
    t.tm_wday = m_weekDay;
    t.tm_hour = m_minute / 60;
    t.tm_min = m_minute % 60;
    t.tm_sec = 0;
    // Negative is the C library's mark for daylight time not known.
    t.tm_isdst = -1;
}

void KVDaylightRule::Set(KVDaylightRule* next, unsigned short firstYear, bool observed, unsigned short beginMonth,
                         short beginWeek, short beginWeekDay, unsigned short beginMinute, unsigned short endMonth,
                         short endWeek, short endWeekDay, unsigned short endMinute)
{
    *this = KVDaylightRule(next, firstYear, observed, beginMonth, beginWeek, beginWeekDay, beginMinute, endMonth,
                           endWeek, endWeekDay, endMinute);
}

bool KVDaylightRule::IsDaylight(const std::tm& t) const
{
    if (!m_observed)
        return false;
    const bool beforeBegin = m_begin.IsBefore(t);
    const bool beforeEnd = m_end.IsBefore(t);
    const bool northern = m_begin.Month() < m_end.Month();
    // In the north, daylight time lies between the boundaries, where the two answers differ. In
    // the south it spans the new year, so it holds where they agree: with October to March,
    // January is before both and December before neither. The comparison uses wall time, so in the
    // north the hour repeated at the end counts as daylight.
    return northern != (beforeBegin == beforeEnd);
}

const KVDaylightRule* KVDaylightRule::ForYear(const std::tm& t) const
{
    const auto year = static_cast<short>(t.tm_year + 1900);
    // The chain must run newest first, as the first rule that is old enough wins: with the US
    // rules, 1980 passes over 1987 and takes 1976.
    for (const KVDaylightRule* rule = this; rule != nullptr; rule = rule->m_next)
        if (static_cast<short>(rule->m_firstYear) <= year)
            return rule;
    return nullptr;
}

// The rules are kept by pointer and not copied, so they must outlive the zone. Null rules mean no
// daylight time.
KVTimeZone::KVTimeZone(KVDaylightRule* rules, long standardOffset, const KVString& standardName, long daylightOffset,
                       const KVString& daylightName)
    : m_rules(rules), m_hasDaylight(rules != nullptr), m_standardOffset(standardOffset), m_standardName(standardName),
      m_daylightOffset(daylightOffset), m_daylightName(daylightName)
{
}

// Standard and daylight values are the same, so asking for either gives the fixed offset and name.
KVTimeZone::KVTimeZone(long offset, const KVString& name)
    : m_standardOffset(offset), m_standardName(name), m_daylightOffset(offset), m_daylightName(name)
{
}

// The daylight values read m_hasDaylight and m_standardOffset, so those must stay declared earlier
// in the class: members are initialised in declaration order.
KVTimeZone::KVTimeZone(short hoursWest, KVDaylightRule* rules)
    : m_rules(rules), m_hasDaylight(rules != nullptr), m_standardOffset(kSecondsPerHour * hoursWest),
      m_standardName(ZoneName(hoursWest, false)),
      m_daylightOffset(m_hasDaylight ? kSecondsPerHour * (hoursWest - 1) : m_standardOffset),
      m_daylightName(ZoneName(hoursWest, m_hasDaylight))
{
}

KVTimeZone::KVTimeZone(short hoursWest, int ruleIndex) : KVTimeZone(hoursWest, GetDaylightRules(ruleIndex)) {}

bool KVTimeZone::IsDaylight(const std::tm& wallTime) const
{
    if (!m_hasDaylight || m_rules == nullptr)
        return false;
    const KVDaylightRule* rule = m_rules->ForYear(wallTime);
    // A year earlier than every rule in the chain counts as standard time.
    return rule != nullptr && rule->IsDaylight(wallTime);
}

// Only the year of the record is read; the month, day, weekday and time are overwritten.
void KVTimeZone::DaylightBegins(std::tm& t) const
{
    FillSwitch(m_hasDaylight && m_rules != nullptr ? m_rules->ForYear(t) : nullptr, true, t);
}

void KVTimeZone::DaylightEnds(std::tm& t) const
{
    FillSwitch(m_hasDaylight && m_rules != nullptr ? m_rules->ForYear(t) : nullptr, false, t);
}

// The one rule serves all years, so there is no search by year here.
bool KVSystemTimeZone::IsDaylight(const std::tm& wallTime) const
{
    return m_hasDaylight && m_rule.IsDaylight(wallTime);
}

void KVSystemTimeZone::DaylightBegins(std::tm& t) const
{
    FillSwitch(m_hasDaylight ? &m_rule : nullptr, true, t);
}

void KVSystemTimeZone::DaylightEnds(std::tm& t) const
{
    FillSwitch(m_hasDaylight ? &m_rule : nullptr, false, t);
}

bool KVSystemTimeZone::InitFromSystem()
{
    m_valid = false;
    TIME_ZONE_INFORMATION info{};
    const DWORD result = GetTimeZoneInformation(&info);
    // Any other result means the call failed, and the zone stays marked not valid.
    if (result != TIME_ZONE_ID_UNKNOWN && result != TIME_ZONE_ID_STANDARD && result != TIME_ZONE_ID_DAYLIGHT)
        return m_valid;

    // The system's biases are minutes west: 300 with a daylight bias of -60 gives 18000 and 14400
    // seconds.
    m_standardOffset = (info.Bias + info.StandardBias) * 60;
    m_daylightOffset = (info.Bias + info.DaylightBias) * 60;
    // A month of 0 is the system's sign that the zone has no daylight time.
    m_hasDaylight = info.StandardDate.wMonth != 0;
    m_standardName = NarrowName(info.StandardName, std::size(info.StandardName));
    m_daylightName = NarrowName(info.DaylightName, std::size(info.DaylightName));
    // The system's day field is the week of the month, 5 meaning the last.
    const SYSTEMTIME& begin = info.DaylightDate;
    // Daylight time ends on the date when standard time begins, so the two dates swap names here.
    const SYSTEMTIME& end = info.StandardDate;
    // Months and weeks drop from 1-based to 0-based: month 3, week 2 becomes 2 and 1, and week 5
    // becomes kLastWeek. With month 0 the values mean nothing, but the rule is then not observed
    // and they go unread.
    m_rule.Set(nullptr, 0, m_hasDaylight, static_cast<unsigned short>(begin.wMonth - 1),
               static_cast<short>(begin.wDay - 1), static_cast<short>(begin.wDayOfWeek),
               static_cast<unsigned short>(begin.wHour * 60 + begin.wMinute),
               static_cast<unsigned short>(end.wMonth - 1), static_cast<short>(end.wDay - 1),
               static_cast<short>(end.wDayOfWeek), static_cast<unsigned short>(end.wHour * 60 + end.wMinute));
    m_valid = true;
    return m_valid;
}

bool KVSystemTimeZone::InitFromIniFile()
{
    m_valid = false;
    // Without the return to standard time the file or the section is missing.
    if (ReadIniNumber("StandardMonth", "-1") == -1)
        return m_valid;

    const long bias = ReadIniNumber("Bias", "0");
    m_standardName = ReadIniText("StandardName", "");
    const long standardBias = ReadIniNumber("StandardBias", "0");
    const long standardMonth = ReadIniNumber("StandardMonth", "-1");
    const long standardDayOfWeek = ReadIniNumber("StandardDayOfWeek", "");
    const long standardDay = ReadIniNumber("StandardDay", "0");
    const long standardHour = ReadIniNumber("StandardHour", "0");
    const long standardMinute = ReadIniNumber("StandardMinute", "0");
    m_daylightName = ReadIniText("DaylightName", "");
    const long daylightBias = ReadIniNumber("DaylightBias", "0");
    const long daylightMonth = ReadIniNumber("DaylightMonth", "0");
    const long daylightDayOfWeek = ReadIniNumber("DaylightDayOfWeek", "0");
    const long daylightDay = ReadIniNumber("DaylightDay", "0");
    const long daylightHour = ReadIniNumber("DaylightHour", "0");
    const long daylightMinute = ReadIniNumber("DaylightMinute", "0");

    m_standardOffset = (standardBias + bias) * 60;
    m_daylightOffset = (daylightBias + bias) * 60;
    m_hasDaylight = standardMonth != 0;
    const auto isMonth = [](long month) { return month >= 1 && month <= 12; };
    const auto isWeek = [](long week) { return week >= 1 && week <= 5; };
    // Without daylight time the dates do not matter. Otherwise a week of 0 must be refused, as it
    // would be stored as -1 and DayIn would take the weekday for a day of the month.
    m_valid = !m_hasDaylight || (isMonth(daylightMonth) && isMonth(standardMonth) && isWeek(daylightDay) &&
                                 isWeek(standardDay) && daylightDayOfWeek <= 6 && standardDayOfWeek <= 6);
    // Filled even when the check failed; CreateLocalTimeZone then throws the whole zone away.
    m_rule.Set(nullptr, 0, m_hasDaylight, static_cast<unsigned short>(daylightMonth - 1),
               static_cast<short>(daylightDay - 1), static_cast<short>(daylightDayOfWeek),
               static_cast<unsigned short>(daylightHour * 60 + daylightMinute),
               static_cast<unsigned short>(standardMonth - 1), static_cast<short>(standardDay - 1),
               static_cast<short>(standardDayOfWeek), static_cast<unsigned short>(standardHour * 60 + standardMinute));
    return m_valid;
}

// Hands out pointers to static tables shared by all zones, so callers must not delete them.
KVDaylightRule* GetDaylightRules(int index)
{
    switch (index) {
    case KV_RULES_US:
        return &g_usRules[0];
    case KV_RULES_EUROPE:
        return &g_europeanRule;
    default:
        return nullptr;
    }
}

KVTimeZoneBase* GetLocalTimeZone()
{
    if (g_localZone == nullptr)
        g_localZone = CreateLocalTimeZone();
    return g_localZone;
}

// The global takes over the new zone, which must come from new because ReleaseTimeZones deletes
// it. The old one passes to the caller. Setting null makes the next GetLocalTimeZone build afresh.
KVTimeZoneBase* SetLocalTimeZone(KVTimeZoneBase* zone)
{
    return std::exchange(g_localZone, zone);
}

KVTimeZoneBase* GetStandardTimeZone()
{
    if (g_standardZone == nullptr) {
        const KVTimeZoneBase* local = GetLocalTimeZone();
        // Taken from the local zone of this moment; a later SetLocalTimeZone does not change a
        // standard zone already made.
        if (local != nullptr)
            g_standardZone = new KVTimeZone(local->StandardOffset(), local->StandardName());
    }
    return g_standardZone;
}

KVTimeZoneBase* SetStandardTimeZone(KVTimeZoneBase* zone)
{
    return std::exchange(g_standardZone, zone);
}

KVTimeZoneBase* GetUniversalTimeZone()
{
    if (g_universalZone == nullptr)
        g_universalZone = new KVTimeZone(short{0}, KV_RULES_NONE);
    return g_universalZone;
}

// Each global is cleared as its zone is deleted, so a later getter builds a new one. Pointers
// handed out earlier are dead after this call.
void ReleaseTimeZones()
{
    delete std::exchange(g_localZone, nullptr);
    delete std::exchange(g_standardZone, nullptr);
    delete std::exchange(g_universalZone, nullptr);
}
