// The time stamp: unsigned 32-bit seconds since 1 January 1901 00:00:00 universal time, with its conversions to and
// from wall-clock times in a time zone, and the clock functions. A plain value, copied by value and owning nothing.
// The count wraps at 6 February 2037 06:28:15, and every count is a valid time stamp.
#pragma once

#include "foundation/services/time/raw_date.h"

#include <ctime>

class KVLocale;
class KVString;
class KVTimeZoneBase;
class KVVirtualInputStream;
class KVVirtualOutputStream;

// The bare count of seconds, shared by the time stamp and by the date+time pair.
class KVBaseTime {
public:
    KVBaseTime() {}
    explicit KVBaseTime(unsigned long seconds) : m_seconds(seconds) {}
    ~KVBaseTime() {}

    unsigned long GetSeconds() const { return m_seconds; }
    void SetSeconds(unsigned long seconds) { m_seconds = seconds; }

private:
    unsigned long m_seconds = 0;
};

class KVRawTime {
public:
    static constexpr unsigned long kSecondsPerDay = 86400;

    KVRawTime() {}
    explicit KVRawTime(unsigned long seconds) : m_time(seconds) {}
    KVRawTime(const KVRawTime& other) : m_time(other.m_time) {}
    // That wall time today: the universal date for the universal zone, the local date for any other.
    KVRawTime(unsigned short hour, unsigned short minute, unsigned short second, KVTimeZoneBase* zone);
    // That wall time on the date, whose year is first moved into 1901 to 2037.
    KVRawTime(const KVRawDate& date, unsigned short hour, unsigned short minute, unsigned short second,
              KVTimeZoneBase* zone);
    // The time of day that the text gives in the locale's time picture, on the date as above. A text that does not
    // read gives 00:00:00; the count is 0 for the invalid date and when there is no locale or format context.
    KVRawTime(const KVRawDate& date, const KVString& text, KVTimeZoneBase* zone, KVLocale* locale);
    KVRawTime(const std::tm* t, KVTimeZoneBase* zone);

    virtual KVRawTime& operator=(const KVRawTime& other);
    virtual ~KVRawTime() {}
    virtual void SetTime(unsigned short hour, unsigned short minute, unsigned short second, KVTimeZoneBase* zone);
    // The universal calendar date.
    virtual void GetDate(KVRawDate& out) const;
    // The wall time in the zone, tm_isdst telling whether daylight time was in force.
    virtual void Extract(std::tm* out, KVTimeZoneBase* zone) const;
    virtual bool Between(const KVRawTime& low, const KVRawTime& high) const;
    virtual unsigned short StoredSize() const;
    virtual short CompareTo(const KVRawTime& other) const;
    virtual unsigned short Hash() const;
    virtual unsigned short Hour(KVTimeZoneBase* zone) const;
    virtual unsigned short HourUTC() const;
    virtual bool IsDaylight(KVTimeZoneBase* zone) const;
    virtual bool IsValid() const;
    virtual KVRawTime Max(const KVRawTime& other) const;
    virtual KVRawTime Min(const KVRawTime& other) const;
    virtual unsigned short Minute(KVTimeZoneBase* zone) const;
    virtual unsigned short MinuteUTC() const;
    virtual unsigned short Second() const;
    virtual KVRawTime& operator+=(long seconds);
    virtual KVRawTime& operator-=(long seconds);
    virtual KVRawTime& operator++();
    virtual KVRawTime& operator--();

    // 0 for the invalid date; no year clamp.
    static unsigned long ToSeconds(const KVRawDate& date, unsigned short hour, unsigned short minute,
                                   unsigned short second, KVTimeZoneBase* zone);
    // The system's local wall clock, counted in the local zone (the true instant) for KV_CLOCK_UNIVERSAL, or as if
    // it were universal time for KV_CLOCK_LOCAL.
    static unsigned long CurrentTimeSeconds(int kind);
    static KVRawTime Now();
    // The instants at which daylight time begins and ends in the year; 0 when the zone has none that year.
    static KVRawTime BeginDaylight(unsigned short year, KVTimeZoneBase* zone);
    static KVRawTime EndDaylight(unsigned short year, KVTimeZoneBase* zone);

    unsigned long GetSeconds() const { return m_time.GetSeconds(); }
    void SetTime(const KVBaseTime& time) { m_time = time; }

private:
    KVBaseTime m_time;
};

KVRawTime operator+(const KVRawTime& time, long seconds);
KVRawTime operator+(long seconds, const KVRawTime& time);
KVRawTime operator-(const KVRawTime& time, long seconds);
bool operator<(const KVRawTime& a, const KVRawTime& b);
bool operator<=(const KVRawTime& a, const KVRawTime& b);
bool operator>(const KVRawTime& a, const KVRawTime& b);
bool operator>=(const KVRawTime& a, const KVRawTime& b);
bool operator==(const KVRawTime& a, const KVRawTime& b);
bool operator!=(const KVRawTime& a, const KVRawTime& b);

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVBaseTime& time);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVBaseTime& time);
KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVRawTime& time);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVRawTime& time);
