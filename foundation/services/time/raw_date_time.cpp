#include "foundation/services/time/raw_date_time.h"

#include "foundation/core/streams/stream.h"
#include "foundation/services/time/wall_clock.h"

namespace {

using kv_wall_clock::kSecondsPerDay;

// Floor division, so that going back past a midnight counts that midnight.
long long DaysPassed(long long secondsOfDay)
{
    const long long days = secondsOfDay / static_cast<long long>(kSecondsPerDay);
    return secondsOfDay % static_cast<long long>(kSecondsPerDay) < 0 ? days - 1 : days;
}

} // namespace

KVRawDateTime::KVRawDateTime(const KVRawTime& time)
    : KVRawDate(time.GetSeconds() / kSecondsPerDay + kFirstOf1901), KVRawTime(time)
{
}

KVRawDateTime::KVRawDateTime(unsigned long dayNumber, unsigned long seconds)
    : KVRawDate(seconds == kSecondsPerDay ? dayNumber + 1 : dayNumber), KVRawTime(seconds)
{
}

KVRawDateTime::KVRawDateTime(const KVRawDate& date, unsigned short hour, unsigned short minute, unsigned short second,
                             KVTimeZoneBase* zone)
    : KVRawDate(date), KVRawTime(date, hour, minute, second, zone)
{
}

KVRawDateTime::KVRawDateTime(const KVRawDateTime& other, unsigned short hour, unsigned short minute,
                             unsigned short second, KVTimeZoneBase* zone)
    : KVRawDateTime(static_cast<const KVRawDate&>(other), hour, minute, second, zone)
{
}

KVRawDateTime::KVRawDateTime(const KVRawDateTime& other, const KVString& text, KVTimeZoneBase* zone, KVLocale* locale)
    : KVRawDate(other), KVRawTime(static_cast<const KVRawDate&>(other), text, zone, locale)
{
}

KVRawDateTime::KVRawDateTime(unsigned short dayOfYear, unsigned short year, unsigned short hour, unsigned short minute,
                             unsigned short second, KVTimeZoneBase* zone)
    : KVRawDateTime(KVRawDate(dayOfYear, year), hour, minute, second, zone)
{
}

KVRawDateTime::KVRawDateTime(unsigned short day, unsigned short month, unsigned short year, unsigned short hour,
                             unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
    : KVRawDateTime(KVRawDate(day, month, year), hour, minute, second, zone)
{
}

KVRawDateTime::KVRawDateTime(unsigned long dayNumber, unsigned short hour, unsigned short minute, unsigned short second,
                             KVTimeZoneBase* zone)
    : KVRawDateTime(KVRawDate(dayNumber), hour, minute, second, zone)
{
}

KVRawDateTime::KVRawDateTime(const char* text, unsigned short hour, unsigned short minute, unsigned short second,
                             KVTimeZoneBase* zone)
    : KVRawDateTime(KVRawDate(text), hour, minute, second, zone)
{
}

KVRawDateTime::KVRawDateTime(const std::tm* t, KVTimeZoneBase* zone)
    : KVRawDateTime(KVRawDate(t), static_cast<unsigned short>(t->tm_hour), static_cast<unsigned short>(t->tm_min),
                    static_cast<unsigned short>(t->tm_sec), zone)
{
}

KVRawDateTime& KVRawDateTime::operator=(const KVRawDateTime& other)
{
    KVRawDate::operator=(other);
    KVRawTime::operator=(other);
    return *this;
}

void KVRawDateTime::SetDateTime(unsigned short day, unsigned short month, unsigned short year, unsigned short hour,
                                unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
{
    KVRawDate::SetDate(day, month, year);
    KVRawTime::operator=(KVRawTime(*this, hour, minute, second, zone));
}

bool KVRawDateTime::IsValid() const
{
    return KVRawDate::IsValid();
}

void KVRawDateTime::Extract(std::tm* out, KVTimeZoneBase* zone) const
{
    if (!IsValid()) {
        InvalidTm(out);
        return;
    }
    std::tm standard{};
    KVRawDate::Extract(&standard);
    kv_wall_clock::FillTimeOfDay(standard, GetSeconds() - zone->StandardOffset());
    standard.tm_isdst = 0;
    if (zone->HasDaylight()) {
        std::tm daylight = standard;
        kv_wall_clock::FillTimeOfDay(daylight, GetSeconds() - zone->DaylightOffset());
        if (kv_wall_clock::IsDaylightAt(*zone, daylight, standard)) {
            daylight.tm_isdst = 1;
            *out = daylight;
            return;
        }
    }
    *out = standard;
}

bool KVRawDateTime::IsLeap(KVTimeZoneBase*) const
{
    return IsLeap();
}

unsigned short KVRawDateTime::DayOfYear(KVTimeZoneBase*) const
{
    return DayOfYear();
}

unsigned short KVRawDateTime::DayOfMonth(KVTimeZoneBase*) const
{
    return DayOfMonth();
}

unsigned short KVRawDateTime::Month(KVTimeZoneBase*) const
{
    return Month();
}

unsigned short KVRawDateTime::Year(KVTimeZoneBase*) const
{
    return Year();
}

unsigned short KVRawDateTime::FirstDayOfMonth(KVTimeZoneBase*) const
{
    return FirstDayOfMonth();
}

unsigned short KVRawDateTime::FirstDayOfMonth(unsigned short month, KVTimeZoneBase*) const
{
    return FirstDayOfMonth(month);
}

unsigned short KVRawDateTime::WeekDay(KVTimeZoneBase*) const
{
    return WeekDay();
}

unsigned short KVRawDateTime::WeekOfYear(KVTimeZoneBase*) const
{
    return WeekOfYear();
}

unsigned short KVRawDateTime::FirstMonday(KVTimeZoneBase*) const
{
    return FirstMonday();
}

KVRawDate KVRawDateTime::Previous(unsigned short weekDay, KVTimeZoneBase*) const
{
    return Previous(weekDay);
}

bool KVRawDateTime::Between(const KVRawDateTime& low, const KVRawDateTime& high) const
{
    return *this >= low && *this <= high;
}

short KVRawDateTime::CompareTo(const KVRawDateTime& other) const
{
    const short byDate = KVRawDate::CompareTo(other);
    return byDate != 0 ? byDate : KVRawTime::CompareTo(other);
}

short KVRawDateTime::CompareDate(const KVRawDate& date) const
{
    return KVRawDate::CompareTo(date);
}

short KVRawDateTime::CompareTime(const KVRawTime& time) const
{
    return KVRawTime::CompareTo(time);
}

void KVRawDateTime::AddDays(long days)
{
    KVRawDate::operator+=(days);
}

void KVRawDateTime::SubtractDays(long days)
{
    KVRawDate::operator-=(days);
}

void KVRawDateTime::AddHours(long hours)
{
    AddSeconds(static_cast<long>(3600LL * hours));
}

void KVRawDateTime::SubtractHours(long hours)
{
    SubtractSeconds(static_cast<long>(3600LL * hours));
}

void KVRawDateTime::AddSeconds(long seconds)
{
    const long long secondsOfDay = GetSeconds() % kSecondsPerDay;
    KVRawDate::operator+=(static_cast<long>(DaysPassed(secondsOfDay + seconds)));
    KVRawTime::operator+=(seconds);
}

void KVRawDateTime::SubtractSeconds(long seconds)
{
    const long long secondsOfDay = GetSeconds() % kSecondsPerDay;
    KVRawDate::operator+=(static_cast<long>(DaysPassed(secondsOfDay - seconds)));
    KVRawTime::operator-=(seconds);
}

void KVRawDateTime::EndOfMonth(KVRawDateTime& out, KVTimeZoneBase* zone) const
{
    KVRawDate last;
    KVRawDate::EndOfMonth(last);
    out.SetDayNumber(last.GetDayNumber());
    out.SetSeconds(ToSeconds(last, 0, 0, 0, zone));
}

void KVRawDateTime::EndOfMonth(const KVRawDateTime& from, KVRawDateTime& out, KVTimeZoneBase* zone)
{
    from.EndOfMonth(out, zone);
}

void KVRawDateTime::EndOfWeek(KVRawDateTime& out, KVTimeZoneBase* zone) const
{
    KVRawDate sunday;
    KVRawDate::EndOfWeek(sunday);
    out.SetDayNumber(sunday.GetDayNumber());
    out.SetSeconds(ToSeconds(sunday, 0, 0, 0, zone));
}

void KVRawDateTime::EndOfWeek(const KVRawDateTime& from, KVRawDateTime& out, KVTimeZoneBase* zone)
{
    from.EndOfWeek(out, zone);
}

KVRawDateTime KVRawDateTime::Now(int kind)
{
    return KVRawDateTime(Today(kind), CurrentTimeSeconds(kind));
}

void KVRawDateTime::SetDateTime(const KVBaseDateTime& pair)
{
    SetDayNumber(pair.GetDayNumber());
    SetSeconds(pair.GetSeconds());
}

bool operator<(const KVRawDateTime& a, const KVRawDateTime& b)
{
    return a.CompareTo(b) < 0;
}

bool operator<=(const KVRawDateTime& a, const KVRawDateTime& b)
{
    return a.CompareTo(b) <= 0;
}

bool operator>(const KVRawDateTime& a, const KVRawDateTime& b)
{
    return a.CompareTo(b) > 0;
}

bool operator>=(const KVRawDateTime& a, const KVRawDateTime& b)
{
    return a.CompareTo(b) >= 0;
}

bool operator==(const KVRawDateTime& a, const KVRawDateTime& b)
{
    return a.CompareTo(b) == 0;
}

bool operator!=(const KVRawDateTime& a, const KVRawDateTime& b)
{
    return a.CompareTo(b) != 0;
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVBaseDateTime& pair)
{
    return stream << pair.GetDayNumber() << pair.GetSeconds();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVBaseDateTime& pair)
{
    unsigned long dayNumber = 0, seconds = 0;
    KVVirtualInputStream& next = stream >> dayNumber >> seconds;
    pair = KVBaseDateTime(dayNumber, seconds);
    return next;
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVRawDateTime& value)
{
    return stream << value.GetDayNumber() << value.GetSeconds();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVRawDateTime& value)
{
    KVBaseDateTime read;
    KVVirtualInputStream& next = stream >> read;
    value.SetDateTime(read);
    return next;
}
