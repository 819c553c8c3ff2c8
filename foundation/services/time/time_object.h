// The time stamp as a class instance, so that it can travel through an object archive or be made by class name.
// It holds a KVRawTime and offers its operations under the same names.
#pragma once

#include "foundation/core/first.h"
#include "foundation/services/time/raw_time.h"
#include "foundation/services/time/raw_value_order.h"

// Calls are handed on to m_time, and results that are times come back wrapped as new KVTime
// objects. The comparison operators come from KVRawValueOrder, which reaches the value through
// KVRawValue below.
class KVTime : public KVFirst, public KVRawValueOrder<KVTime> {
    KV_DECLARE_CLASS(KVTime)
public:
    // The count starts at 0, which is the valid stamp 1 January 1901 00:00:00 and not a mark for
    // unset.
    KVTime() {}
    explicit KVTime(unsigned long seconds) : m_time(seconds) {}
    KVTime(unsigned short hour, unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
        : m_time(hour, minute, second, zone)
    {
    }
    KVTime(const KVRawDate& date, unsigned short hour, unsigned short minute, unsigned short second,
           KVTimeZoneBase* zone)
        : m_time(date, hour, minute, second, zone)
    {
    }
    KVTime(const KVRawDate& date, const KVString& text, KVTimeZoneBase* zone, KVLocale* locale)
        : m_time(date, text, zone, locale)
    {
    }
    KVTime(const std::tm* t, KVTimeZoneBase* zone) : m_time(t, zone) {}
    // Not explicit, so a raw time can be passed where a KVTime is taken by value or const
    // reference; a bare count has to be wrapped by hand.
    KVTime(const KVRawTime& time) : m_time(time) {}
    // The base part is built anew with KVTrue instead of being copied from the other object; only
    // the time is taken over.
    KVTime(const KVTime& other) : KVFirst(KVTrue) { m_time = other.m_time; }

    KVTime& operator=(const KVTime& other)
    {
        m_time = other.m_time;
        return *this;
    }
    KVTime& operator=(const KVRawTime& time)
    {
        m_time = time;
        return *this;
    }
    KVTime& operator=(unsigned long seconds)
    {
        m_time = KVRawTime(seconds);
        return *this;
    }

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;

    void SetTime(unsigned short hour, unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
    {
        m_time.SetTime(hour, minute, second, zone);
    }
    void GetDate(KVRawDate& out) const { m_time.GetDate(out); }
    void Extract(std::tm* out, KVTimeZoneBase* zone) const { m_time.Extract(out, zone); }
    bool Between(const KVTime& low, const KVTime& high) const { return m_time.Between(low.m_time, high.m_time); }
    unsigned short StoredSize() const { return m_time.StoredSize(); }
    short CompareTo(const KVTime& other) const { return m_time.CompareTo(other.m_time); }
    unsigned short Hash() const { return m_time.Hash(); }
    unsigned short Hour(KVTimeZoneBase* zone) const { return m_time.Hour(zone); }
    unsigned short HourUTC() const { return m_time.HourUTC(); }
    bool IsDaylight(KVTimeZoneBase* zone) const { return m_time.IsDaylight(zone); }
    bool IsValid() const { return m_time.IsValid(); }
    KVTime Max(const KVTime& other) const { return KVTime(m_time.Max(other.m_time)); }
    KVTime Min(const KVTime& other) const { return KVTime(m_time.Min(other.m_time)); }
    unsigned short Minute(KVTimeZoneBase* zone) const { return m_time.Minute(zone); }
    unsigned short MinuteUTC() const { return m_time.MinuteUTC(); }
    unsigned short Second() const { return m_time.Second(); }
    KVTime& operator+=(long seconds)
    {
        m_time += seconds;
        return *this;
    }
    KVTime& operator-=(long seconds)
    {
        m_time -= seconds;
        return *this;
    }
    KVTime& operator++() { return *this += 1; }
    KVTime& operator--() { return *this -= 1; }

    unsigned long GetSeconds() const { return m_time.GetSeconds(); }
    const KVRawTime& GetRawTime() const { return m_time; }
    // Gives direct write access to the held value, which operator>> uses to read a stream into it.
    KVRawTime& GetRawTime() { return m_time; }

    // The true instant.
    static KVTime Now() { return KVTime(KVRawTime::CurrentTimeSeconds(KV_CLOCK_UNIVERSAL)); }
    // A count of 0 means no daylight time that year and looks the same as a default-built KVTime,
    // so callers must test for it before using the result.
    static KVTime BeginDaylight(unsigned short year, KVTimeZoneBase* zone)
    {
        return KVTime(KVRawTime::BeginDaylight(year, zone));
    }
    static KVTime EndDaylight(unsigned short year, KVTimeZoneBase* zone)
    {
        return KVTime(KVRawTime::EndDaylight(year, zone));
    }

private:
    KVRawTime m_time;
};

inline KVTime operator+(const KVTime& time, long seconds)
{
    return KVTime(time.GetRawTime() + seconds);
}
inline KVTime operator+(long seconds, const KVTime& time)
{
    return KVTime(time.GetRawTime() + seconds);
}
// An integer on the right lands here: the count constructor is explicit, so time - 60 cannot turn
// 60 into a stamp and pick the overload below.
inline KVTime operator-(const KVTime& time, long seconds)
{
    return KVTime(time.GetRawTime() - seconds);
}
// Unlike dates, the difference of two time stamps is a time stamp.
inline KVTime operator-(const KVTime& a, const KVTime& b)
{
    // The subtraction is unsigned and wraps, so the order matters: 160 - 100 gives 60, but 100 -
    // 160 gives 4294967236 and not -60.
    return KVTime(a.GetSeconds() - b.GetSeconds());
}
// Returns the raw time by reference, so the inherited comparisons run KVRawTime's own operators.
// They find this function through its KVTime argument, so it must stay in the namespace of the
// class.
inline const KVRawTime& KVRawValue(const KVTime& time)
{
    return time.GetRawTime();
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVTime& time);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVTime& time);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVTime*& time);
