// The date and time as a class instance: the time stamp of the configuration and of each record of the registry
// mirror file. It holds a KVRawDateTime and offers its operations under the same names; the day and second
// arithmetic goes through AddDays to SubtractSeconds.
#pragma once

#include "foundation/core/first.h"
#include "foundation/services/time/date_object.h"
#include "foundation/services/time/raw_date_time.h"
#include "foundation/services/time/raw_value_order.h"
#include "foundation/services/time/time_object.h"

// Wraps one KVRawDateTime, which is at once a raw date and a raw time, in a class derived from
// KVFirst so that it can be archived. Methods forward to m_value, and results are wrapped as
// KVDate, KVTime or KVDateTime. The stored day and seconds are meant as universal time, so methods
// that speak of wall time take a zone. Setting a value through a zone and reading it back through
// another can therefore give a different hour or day.
class KVDateTime : public KVFirst, public KVRawValueOrder<KVDateTime> {
    KV_DECLARE_CLASS(KVDateTime)
public:
    // The marker before the two numbers of the stored form; older files hold the numbers alone.
    static constexpr unsigned long kStoredMarker = 0xFFFFFFD6;

    KVDateTime() {}
    // The base is constructed afresh with KVTrue instead of being copied; the date and time alone
    // are taken over.
    KVDateTime(const KVDateTime& other) : KVFirst(KVTrue) { m_value = other.m_value; }
    // Left implicit, so a raw value can be passed wherever a KVDateTime is expected. The
    // constructors from a time or a date are explicit, because they have to settle the missing
    // half.
    KVDateTime(const KVRawDateTime& value) : m_value(value) {}
    explicit KVDateTime(const KVRawTime& time) : m_value(time) {}
    explicit KVDateTime(const KVTime& time) : m_value(time.GetRawTime()) {}
    // A date alone stands for its 00:00:00 universal time.
    explicit KVDateTime(const KVRawDate& date);
    explicit KVDateTime(const KVDate& date);
    // A single number is a day number, not a count of seconds; the overload with two numbers takes
    // day and seconds.
    explicit KVDateTime(unsigned long dayNumber);
    KVDateTime(unsigned long dayNumber, unsigned long seconds) : m_value(dayNumber, seconds) {}
    KVDateTime(unsigned short dayOfYear, unsigned short year);
    // Day comes before month here, while the static DayNumber and IsValidDay take the month first.
    // All are unsigned short, so the compiler will not notice a swap.
    KVDateTime(unsigned short day, unsigned short month, unsigned short year, unsigned short hour,
               unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
        : m_value(day, month, year, hour, minute, second, zone)
    {
    }
    // Combines the date of another value with a new wall time in the zone.
    KVDateTime(const KVDateTime& other, unsigned short hour, unsigned short minute, unsigned short second,
               KVTimeZoneBase* zone)
        : m_value(other.m_value, hour, minute, second, zone)
    {
    }
    KVDateTime(const KVDateTime& other, const KVString& text, KVTimeZoneBase* zone, KVLocale* locale)
        : m_value(other.m_value, text, zone, locale)
    {
    }
    explicit KVDateTime(const char* text);
    KVDateTime(const std::tm* t, KVTimeZoneBase* zone) : m_value(t, zone) {}

    // The base part is left as it is; the value alone is replaced.
    KVDateTime& operator=(const KVDateTime& other)
    {
        m_value = other.m_value;
        return *this;
    }

    // Accepts the stored form with its marker and the older one without it. On a failed read the
    // value stays as it was.
    void SerializeIn(KVArchiveIn& archive) override;
    // Writes the marked form in all cases, including for values that were read from the older one.
    void SerializeOut(KVArchiveOut& archive) override;

    // Of the whole value.
    bool IsValid() const { return m_value.IsValid(); }
    void Extract(std::tm* out, KVTimeZoneBase* zone) const { m_value.Extract(out, zone); }
    void Extract(std::tm* out) const { m_value.Extract(out); }
    bool Between(const KVDateTime& low, const KVDateTime& high) const
    {
        return m_value.Between(low.m_value, high.m_value);
    }
    short CompareTo(const KVDateTime& other) const { return m_value.CompareTo(other.m_value); }
    short CompareDate(const KVRawDate& date) const { return m_value.CompareDate(date); }
    short CompareTime(const KVRawTime& time) const { return m_value.CompareTime(time); }
    void SetDateTime(unsigned short day, unsigned short month, unsigned short year, unsigned short hour,
                     unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
    {
        m_value.SetDateTime(day, month, year, hour, minute, second, zone);
    }
    void SetDateTime(const KVBaseDateTime& pair) { m_value.SetDateTime(pair); }

    // Of the date part.
    void SetDate(unsigned short day, unsigned short month, unsigned short year) { m_value.SetDate(day, month, year); }
    // The date questions from here to Previous take an optional zone, because the same instant can
    // fall on different days, months or years in different zones. Near midnight the answer depends
    // on which zone is passed.
    bool IsLeap(KVTimeZoneBase* zone = nullptr) const { return m_value.IsLeap(zone); }
    unsigned short DayOfYear(KVTimeZoneBase* zone = nullptr) const { return m_value.DayOfYear(zone); }
    unsigned short DayOfMonth(KVTimeZoneBase* zone = nullptr) const { return m_value.DayOfMonth(zone); }
    unsigned short Month(KVTimeZoneBase* zone = nullptr) const { return m_value.Month(zone); }
    unsigned short Year(KVTimeZoneBase* zone = nullptr) const { return m_value.Year(zone); }
    unsigned short FirstDayOfMonth(KVTimeZoneBase* zone = nullptr) const { return m_value.FirstDayOfMonth(zone); }
    unsigned short FirstDayOfMonth(unsigned short month, KVTimeZoneBase* zone = nullptr) const
    {
        return m_value.FirstDayOfMonth(month, zone);
    }
    unsigned short WeekDay(KVTimeZoneBase* zone = nullptr) const { return m_value.WeekDay(zone); }
    unsigned short WeekOfYear(KVTimeZoneBase* zone = nullptr) const { return m_value.WeekOfYear(zone); }
    unsigned short FirstMonday(KVTimeZoneBase* zone = nullptr) const { return m_value.FirstMonday(zone); }
    // The time of day is dropped, since the result is a plain date.
    KVDate Previous(unsigned short weekDay, KVTimeZoneBase* zone = nullptr) const
    {
        return KVDate(m_value.Previous(weekDay, zone));
    }
    // In the process's current locale; empty without one.
    void MonthName(const KVDateTime& from, KVString& text) { from.MonthName(text); }
    void MonthName(KVString& text) const;
    // The forms with a from argument, here and below, work on that value and ignore the object
    // they are called on.
    void WeekDayName(const KVDateTime& from, KVString& text) { from.WeekDayName(text); }
    void WeekDayName(KVString& text) const;
    KVSuccess ToText(char* buffer, unsigned short size) const { return m_value.ToText(buffer, size); }
    // The month is an argument; this value supplies the year, which matters for February alone.
    unsigned short DaysInMonth(unsigned short month) const { return m_value.DaysInMonth(month); }

    // Of the time part.
    void SetTime(unsigned short hour, unsigned short minute, unsigned short second, KVTimeZoneBase* zone)
    {
        m_value.SetTime(hour, minute, second, zone);
    }
    void GetDate(KVRawDate& out) const { m_value.GetDate(out); }
    unsigned short StoredSize() const { return m_value.StoredSize(); }
    unsigned short Hash() const { return m_value.Hash(); }
    // The zone has no default here, so a caller must decide between wall time and HourUTC.
    unsigned short Hour(KVTimeZoneBase* zone) const { return m_value.Hour(zone); }
    unsigned short HourUTC() const { return m_value.HourUTC(); }
    bool IsDaylight(KVTimeZoneBase* zone) const { return m_value.IsDaylight(zone); }
    // The larger or smaller time is returned as a new KVTime; this value does not change.
    KVTime Max(const KVTime& other) const { return KVTime(m_value.Max(other.GetRawTime())); }
    KVTime Min(const KVTime& other) const { return KVTime(m_value.Min(other.GetRawTime())); }
    unsigned short Minute(KVTimeZoneBase* zone) const { return m_value.Minute(zone); }
    unsigned short MinuteUTC() const { return m_value.MinuteUTC(); }
    // Takes no zone, because an offset of whole minutes leaves the seconds as they are.
    unsigned short Second() const { return m_value.Second(); }

    // Named steps are used in place of +=, as a bare long would not tell whether it counts days,
    // hours or seconds. They return nothing, so they cannot be chained.
    void AddDays(long days) { m_value.AddDays(days); }
    void SubtractDays(long days) { m_value.SubtractDays(days); }
    void AddHours(long hours) { m_value.AddHours(hours); }
    void SubtractHours(long hours) { m_value.SubtractHours(hours); }
    void AddSeconds(long seconds) { m_value.AddSeconds(seconds); }
    void SubtractSeconds(long seconds) { m_value.SubtractSeconds(seconds); }

    // The last day of the month and the Sunday ending the week, as dates.
    void EndOfMonth(KVDate& out) const { m_value.KVRawDate::EndOfMonth(out.GetRawDate()); }
    void EndOfMonth(const KVDateTime& from, KVDate& out) { from.EndOfMonth(out); }
    // The qualified call chooses the raw date's version, which takes no zone and works on the
    // stored day number. At a moment when the local date is already the next day, the result still
    // follows the universal one.
    void EndOfWeek(KVDate& out) const { m_value.KVRawDate::EndOfWeek(out.GetRawDate()); }
    void EndOfWeek(const KVDateTime& from, KVDate& out) { from.EndOfWeek(out); }
    // The same days at 00:00:00 wall time in the zone.
    void EndOfMonth(KVDateTime& out, KVTimeZoneBase* zone) const { m_value.EndOfMonth(out.m_value, zone); }
    void EndOfMonth(const KVDateTime& from, KVDateTime& out, KVTimeZoneBase* zone) { from.EndOfMonth(out, zone); }
    // Unlike the KVDate form, this one asks for a zone, since 00:00:00 wall time is a different
    // instant in each offset.
    void EndOfWeek(KVDateTime& out, KVTimeZoneBase* zone) const { m_value.EndOfWeek(out.m_value, zone); }
    void EndOfWeek(const KVDateTime& from, KVDateTime& out, KVTimeZoneBase* zone) { from.EndOfWeek(out, zone); }

    unsigned long GetDayNumber() const { return m_value.GetDayNumber(); }
    unsigned long GetSeconds() const { return m_value.GetSeconds(); }
    // Replaces the day half alone. To replace the whole value, call SetSeconds too, as SerializeIn
    // does.
    void SetDayNumber(unsigned long dayNumber) { m_value.SetDayNumber(dayNumber); }
    void SetSeconds(unsigned long seconds) { m_value.SetSeconds(seconds); }
    const KVRawDateTime& GetRawDateTime() const { return m_value; }
    // Changes made through the non-const references here and below act on this value directly, not
    // on a copy.
    KVRawDateTime& GetRawDateTime() { return m_value; }
    const KVRawDate& GetRawDate() const { return m_value; }
    // Gives the date half alone; assigning through it keeps the time of day.
    KVRawDate& GetRawDate() { return m_value; }
    const KVRawTime& GetRawTime() const { return m_value; }
    KVRawTime& GetRawTime() { return m_value; }

    // The local wall clock counted as universal time: the date part is the local date.
    static KVDateTime Now();
    // Takes the clock from the caller, whereas the form without an argument always reads the local
    // one. Values from different clocks should not be compared with each other.
    static KVDateTime Now(int kind) { return KVDateTime(KVRawDateTime::Now(kind)); }
    // The year and the zone decide the result; no existing value is involved.
    static KVDateTime BeginDaylight(unsigned short year, KVTimeZoneBase* zone)
    {
        return KVDateTime(KVRawTime::BeginDaylight(year, zone));
    }
    static KVDateTime EndDaylight(unsigned short year, KVTimeZoneBase* zone)
    {
        return KVDateTime(KVRawTime::EndDaylight(year, zone));
    }
    static unsigned long Today(int kind) { return KVRawDate::Today(kind); }
    static unsigned long CurrentTimeSeconds(int kind) { return KVRawTime::CurrentTimeSeconds(kind); }
    // The month comes first. An impossible day gives 0, and years below 100 are widened as in the
    // raw date.
    static unsigned long DayNumber(unsigned short month, unsigned short day, unsigned short year)
    {
        return KVRawDate::DayNumber(month, day, year);
    }
    static bool IsLeapYear(unsigned short year) { return KVRawDate::IsLeapYear(year); }
    static unsigned short DaysInYear(unsigned short year) { return KVRawDate::DaysInYear(year); }
    static bool IsValidDay(unsigned short month, unsigned short day, unsigned short year)
    {
        return KVRawDate::IsValidDay(month, day, year);
    }
    static unsigned short DaysBeforeMonth(unsigned short month) { return KVRawDate::DaysBeforeMonth(month); }
    // Compares the date halves alone, so the time of day never completes or breaks a month.
    static short MonthsBetween(const KVDateTime& a, const KVDateTime& b)
    {
        return KVRawDate::MonthsBetween(a.m_value, b.m_value);
    }
    static std::tm* InvalidTm(std::tm* out) { return KVRawDate::InvalidTm(out); }

private:
    KVRawDateTime m_value;
};

// The reference points into the given value and must not outlive it.
inline const KVRawDateTime& KVRawValue(const KVDateTime& value)
{
    return value.GetRawDateTime();
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVDateTime& value);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVDateTime& value);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVDateTime*& value);
