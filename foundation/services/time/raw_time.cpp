#include "foundation/services/time/raw_time.h"

#include "foundation/core/streams/stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/format/format_context.h"
#include "foundation/services/format/locale.h"
#include "foundation/services/format/picture_words.h"
#include "foundation/services/time/time_zone.h"
#include "foundation/services/time/wall_clock.h"
#include "platform/win32/win32.h"

#include <algorithm>

namespace {

using kv_wall_clock::kSecondsPerHour;
constexpr unsigned short kFirstYear = 1901;
constexpr unsigned short kLastYear = 2037;

// The wall-clock count of a date and time, as if it were universal time.
unsigned long WallSeconds(const KVRawDate& date, unsigned short hour, unsigned short minute, unsigned short second)
{
    return second + kSecondsPerHour * hour +
           KVRawTime::kSecondsPerDay * (date.GetDayNumber() - KVRawDate::kFirstOf1901) + 60UL * minute;
}

// The same day and month within the years that the count can hold.
KVRawDate ClampedYear(const KVRawDate& date)
{
    unsigned short month, day, year;
    date.GetMonthDayYear(month, day, year);
    if (year < kFirstYear)
        return KVRawDate(day, month, kFirstYear);
    if (year > kLastYear)
        return KVRawDate(day, month, kLastYear);
    return date;
}

KVRawDate TodayIn(KVTimeZoneBase* zone)
{
    return KVRawDate(KVRawDate::Today(zone == GetUniversalTimeZone() ? KV_CLOCK_UNIVERSAL : KV_CLOCK_LOCAL));
}

// The record of a date at a wall-clock count of seconds.
void FillWallTime(std::tm& out, unsigned long wallSeconds)
{
    KVRawDate(wallSeconds / KVRawTime::kSecondsPerDay + KVRawDate::kFirstOf1901).Extract(&out);
    kv_wall_clock::FillTimeOfDay(out, wallSeconds);
}

// The instant of a daylight switch: each boundary is a wall time of the clock in force before it.
KVRawTime SwitchInstant(unsigned short year, KVTimeZoneBase* zone, bool begin)
{
    if (!zone->HasDaylight())
        return KVRawTime();
    std::tm t{};
    t.tm_year = year - 1900;
    if (begin)
        zone->DaylightBegins(t);
    else
        zone->DaylightEnds(t);
    const KVRawDate date(&t);
    if (!date.IsValid())
        return KVRawTime();
    const unsigned long wall =
        WallSeconds(date, static_cast<unsigned short>(t.tm_hour), static_cast<unsigned short>(t.tm_min),
                    static_cast<unsigned short>(t.tm_sec));
    return KVRawTime(wall + (begin ? zone->StandardOffset() : zone->DaylightOffset()));
}

// Reads the time of day from a text with the locale's time picture, lending the locale to the process's format
// context for the reading. Answers false when there is nothing to read with; a text that does not read is midnight.
bool ReadTimeOfDay(const KVString& text, KVLocale* locale, std::tm& out)
{
    KVFormatContext* context = Get_FormatContext();
    if (!context || !locale)
        return false;
    out = std::tm{};
    const KVFormat* picture = locale->GetInputPicture(KVPictureCategory::Time);
    if (!picture)
        return true;
    KVLocale* previous = nullptr;
    context->GetLocale(previous);
    context->SetLocale(locale);
    KVRawTime read;
    const KVSuccess readOk = context->StringToTime(text, read, *picture);
    context->SetLocale(previous);
    // The reading is a wall time of today in the local zone, so that zone gives the time of day back.
    if (readOk)
        read.Extract(&out, GetLocalTimeZone());
    return true;
}

} // namespace

KVRawTime::KVRawTime(unsigned short hour, unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
    : m_time(ToSeconds(TodayIn(zone), hour, minute, second, zone))
{
}

KVRawTime::KVRawTime(const KVRawDate& date, unsigned short hour, unsigned short minute, unsigned short second,
                     KVTimeZoneBase* zone)
    : m_time(ToSeconds(ClampedYear(date), hour, minute, second, zone))
{
}

KVRawTime::KVRawTime(const KVRawDate& date, const KVString& text, KVTimeZoneBase* zone, KVLocale* locale)
{
    std::tm wall{};
    if (date.IsValid() && ReadTimeOfDay(text, locale, wall))
        m_time.SetSeconds(ToSeconds(ClampedYear(date), static_cast<unsigned short>(wall.tm_hour),
                                    static_cast<unsigned short>(wall.tm_min), static_cast<unsigned short>(wall.tm_sec),
                                    zone));
}

KVRawTime::KVRawTime(const std::tm* t, KVTimeZoneBase* zone)
    : m_time(ToSeconds(KVRawDate(t), static_cast<unsigned short>(t->tm_hour), static_cast<unsigned short>(t->tm_min),
                       static_cast<unsigned short>(t->tm_sec), zone))
{
}

KVRawTime& KVRawTime::operator=(const KVRawTime& other)
{
    m_time = other.m_time;
    return *this;
}

void KVRawTime::SetTime(unsigned short hour, unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
{
    m_time.SetSeconds(ToSeconds(TodayIn(zone), hour, minute, second, zone));
}

void KVRawTime::GetDate(KVRawDate& out) const
{
    out = KVRawDate(GetSeconds() / kSecondsPerDay + KVRawDate::kFirstOf1901);
}

void KVRawTime::Extract(std::tm* out, KVTimeZoneBase* zone) const
{
    std::tm standard{};
    FillWallTime(standard, GetSeconds() - zone->StandardOffset());
    standard.tm_isdst = 0;
    if (zone->HasDaylight()) {
        std::tm daylight{};
        FillWallTime(daylight, GetSeconds() - zone->DaylightOffset());
        if (kv_wall_clock::IsDaylightAt(*zone, daylight, standard)) {
            daylight.tm_isdst = 1;
            *out = daylight;
            return;
        }
    }
    *out = standard;
}

bool KVRawTime::Between(const KVRawTime& low, const KVRawTime& high) const
{
    return low.GetSeconds() <= GetSeconds() && GetSeconds() <= high.GetSeconds();
}

unsigned short KVRawTime::StoredSize() const
{
    return 4;
}

short KVRawTime::CompareTo(const KVRawTime& other) const
{
    return GetSeconds() > other.GetSeconds() ? 1 : GetSeconds() < other.GetSeconds() ? -1 : 0;
}

unsigned short KVRawTime::Hash() const
{
    return static_cast<unsigned short>(GetSeconds());
}

unsigned short KVRawTime::Hour(KVTimeZoneBase* zone) const
{
    std::tm t{};
    Extract(&t, zone);
    return static_cast<unsigned short>(t.tm_hour);
}

unsigned short KVRawTime::HourUTC() const
{
    return static_cast<unsigned short>(GetSeconds() % kSecondsPerDay / kSecondsPerHour);
}

bool KVRawTime::IsDaylight(KVTimeZoneBase* zone) const
{
    std::tm t{};
    Extract(&t, zone);
    return t.tm_isdst == 1;
}

bool KVRawTime::IsValid() const
{
    return true;
}

KVRawTime KVRawTime::Max(const KVRawTime& other) const
{
    return KVRawTime(std::max(GetSeconds(), other.GetSeconds()));
}

KVRawTime KVRawTime::Min(const KVRawTime& other) const
{
    return KVRawTime(std::min(GetSeconds(), other.GetSeconds()));
}

unsigned short KVRawTime::Minute(KVTimeZoneBase* zone) const
{
    std::tm t{};
    Extract(&t, zone);
    return static_cast<unsigned short>(t.tm_min);
}

unsigned short KVRawTime::MinuteUTC() const
{
    return static_cast<unsigned short>(GetSeconds() % kSecondsPerHour / 60);
}

unsigned short KVRawTime::Second() const
{
    return static_cast<unsigned short>(GetSeconds() % 60);
}

KVRawTime& KVRawTime::operator+=(long seconds)
{
    m_time.SetSeconds(GetSeconds() + static_cast<unsigned long>(seconds));
    return *this;
}

KVRawTime& KVRawTime::operator-=(long seconds)
{
    m_time.SetSeconds(GetSeconds() - static_cast<unsigned long>(seconds));
    return *this;
}

KVRawTime& KVRawTime::operator++()
{
    return *this += 1;
}

KVRawTime& KVRawTime::operator--()
{
    return *this -= 1;
}

unsigned long KVRawTime::ToSeconds(const KVRawDate& date, unsigned short hour, unsigned short minute,
                                   unsigned short second, KVTimeZoneBase* zone)
{
    if (!date.IsValid())
        return 0;
    const unsigned long wall = WallSeconds(date, hour, minute, second);
    if (zone->HasDaylight()) {
        std::tm t{};
        date.Extract(&t);
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        if (zone->IsDaylight(t))
            return wall + zone->DaylightOffset();
    }
    return wall + zone->StandardOffset();
}

unsigned long KVRawTime::CurrentTimeSeconds(int kind)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const KVRawDate today(now.wDay, now.wMonth, now.wYear);
    KVTimeZoneBase* zone = kind == KV_CLOCK_UNIVERSAL ? GetLocalTimeZone() : GetUniversalTimeZone();
    return KVRawTime(today, now.wHour, now.wMinute, now.wSecond, zone).GetSeconds();
}

unsigned long KVRawDate::Today(int kind)
{
    if (kind == KV_CLOCK_UNIVERSAL) {
        std::tm t{};
        KVRawTime(KVRawTime::CurrentTimeSeconds(KV_CLOCK_UNIVERSAL)).Extract(&t, GetUniversalTimeZone());
        return KVRawDate(&t).GetDayNumber();
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return DayNumber(now.wMonth, now.wDay, now.wYear);
}

KVRawTime KVRawTime::Now()
{
    return KVRawTime(CurrentTimeSeconds(KV_CLOCK_UNIVERSAL));
}

KVRawTime KVRawTime::BeginDaylight(unsigned short year, KVTimeZoneBase* zone)
{
    return SwitchInstant(year, zone, true);
}

KVRawTime KVRawTime::EndDaylight(unsigned short year, KVTimeZoneBase* zone)
{
    return SwitchInstant(year, zone, false);
}

KVRawTime operator+(const KVRawTime& time, long seconds)
{
    return KVRawTime(time.GetSeconds() + static_cast<unsigned long>(seconds));
}

KVRawTime operator+(long seconds, const KVRawTime& time)
{
    return time + seconds;
}

KVRawTime operator-(const KVRawTime& time, long seconds)
{
    return KVRawTime(time.GetSeconds() - static_cast<unsigned long>(seconds));
}

bool operator<(const KVRawTime& a, const KVRawTime& b)
{
    return a.GetSeconds() < b.GetSeconds();
}

bool operator<=(const KVRawTime& a, const KVRawTime& b)
{
    return a.GetSeconds() <= b.GetSeconds();
}

bool operator>(const KVRawTime& a, const KVRawTime& b)
{
    return a.GetSeconds() > b.GetSeconds();
}

bool operator>=(const KVRawTime& a, const KVRawTime& b)
{
    return a.GetSeconds() >= b.GetSeconds();
}

bool operator==(const KVRawTime& a, const KVRawTime& b)
{
    return a.GetSeconds() == b.GetSeconds();
}

bool operator!=(const KVRawTime& a, const KVRawTime& b)
{
    return a.GetSeconds() != b.GetSeconds();
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVBaseTime& time)
{
    return stream << time.GetSeconds();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVBaseTime& time)
{
    unsigned long seconds = 0;
    KVVirtualInputStream& next = stream >> seconds;
    time.SetSeconds(seconds);
    return next;
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVRawTime& time)
{
    return stream << time.GetSeconds();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVRawTime& time)
{
    KVBaseTime read;
    KVVirtualInputStream& next = stream >> read;
    time.SetTime(read);
    return next;
}
