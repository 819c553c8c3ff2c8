// The calendar date as a class instance, so that it can travel through an object archive or be made by class name.
// It holds a KVRawDate and offers its operations under the same names.
#pragma once

#include "foundation/core/first.h"
#include "foundation/services/time/raw_date.h"
#include "foundation/services/time/raw_value_order.h"

// Wraps one KVRawDate in a class derived from KVFirst, so that a date gains archive reading and
// writing while the calendar arithmetic stays in the raw date. Nearly all methods forward to
// m_date, and results that are dates are wrapped again as KVDate. The object adds no state of its
// own besides that member, so both classes agree on what is valid: a day number other than 0.
class KVDate : public KVFirst, public KVRawValueOrder<KVDate> {
    KV_DECLARE_CLASS(KVDate)
public:
    KVDate() {}
    KVDate(unsigned short dayOfYear, unsigned short year) : m_date(dayOfYear, year) {}
    // Explicit, so that a plain number is not silently taken for a date.
    explicit KVDate(unsigned long dayNumber) : m_date(dayNumber) {}
    // The order here is day, month, year, while the static DayNumber takes month, day, year.
    KVDate(unsigned short day, unsigned short month, unsigned short year) : m_date(day, month, year) {}
    explicit KVDate(const char* text) : m_date(text) {}
    // Left implicit, so raw dates can be passed wherever a KVDate is expected.
    KVDate(const KVRawDate& date) : m_date(date) {}
    explicit KVDate(const std::tm* t) : m_date(t) {}
    // The base is constructed afresh with KVTrue instead of being copied from the other object;
    // the date alone is taken over.
    KVDate(const KVDate& other) : KVFirst(KVTrue) { m_date = other.m_date; }

    // The base part is left as it is, so assignment changes the date and nothing else about the
    // object.
    KVDate& operator=(const KVDate& other)
    {
        m_date = other.m_date;
        return *this;
    }
    KVDate& operator=(const KVRawDate& date)
    {
        m_date = date;
        return *this;
    }

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;

    void Extract(std::tm* out) const { m_date.Extract(out); }
    void SetDate(unsigned short day, unsigned short month, unsigned short year) { m_date.SetDate(day, month, year); }
    // Both ends belong to the range.
    bool Between(const KVDate& low, const KVDate& high) const { return m_date.Between(low.m_date, high.m_date); }
    short CompareTo(const KVDate& other) const { return m_date.CompareTo(other.m_date); }
    bool IsValid() const { return m_date.IsValid(); }
    bool IsLeap() const { return m_date.IsLeap(); }
    unsigned short DayOfYear() const { return m_date.DayOfYear(); }
    unsigned short DayOfMonth() const { return m_date.DayOfMonth(); }
    unsigned short Month() const { return m_date.Month(); }
    unsigned short Year() const { return m_date.Year(); }
    unsigned short FirstDayOfMonth() const { return m_date.FirstDayOfMonth(); }
    // Counted from 1 within this date's year: 1 March is 60, or 61 in a leap year. A month outside
    // 1 to 12 gives 0.
    unsigned short FirstDayOfMonth(unsigned short month) const { return m_date.FirstDayOfMonth(month); }
    // Monday is 1 and Sunday is 7.
    unsigned short WeekDay() const { return m_date.WeekDay(); }
    // Weeks start on the first Monday; earlier days take the number of the previous year's last
    // week.
    unsigned short WeekOfYear() const { return m_date.WeekOfYear(); }
    unsigned short FirstMonday() const { return m_date.FirstMonday(); }
    // Strictly before this date: asking for its own weekday goes back 7 days.
    KVDate Previous(unsigned short weekDay) const { return KVDate(m_date.Previous(weekDay)); }
    // The forms with a from argument work on that date and ignore the object they are called on.
    void EndOfMonth(const KVDate& from, KVDate& out) { from.EndOfMonth(out); }
    void EndOfMonth(KVDate& out) const { m_date.EndOfMonth(out.m_date); }
    void EndOfWeek(const KVDate& from, KVDate& out) { from.EndOfWeek(out); }
    void EndOfWeek(KVDate& out) const { m_date.EndOfWeek(out.m_date); }
    // In the process's current locale; empty without one.
    void MonthName(const KVDate& from, KVString& text) { from.MonthName(text); }
    void MonthName(KVString& text) const;
    void WeekDayName(const KVDate& from, KVString& text) { from.WeekDayName(text); }
    void WeekDayName(KVString& text) const;
    KVSuccess ToText(char* buffer, unsigned short size) const { return m_date.ToText(buffer, size); }
    // A negative count moves backwards. The result is not checked against any calendar limit.
    KVDate& operator+=(long days)
    {
        m_date += days;
        return *this;
    }
    KVDate& operator-=(long days)
    {
        m_date -= days;
        return *this;
    }
    KVDate& operator++() { return *this += 1; }
    KVDate& operator--() { return *this -= 1; }

    unsigned short DaysInMonth(unsigned short month) const { return m_date.DaysInMonth(month); }
    unsigned long GetDayNumber() const { return m_date.GetDayNumber(); }
    const KVRawDate& GetRawDate() const { return m_date; }
    // Writes through this reference change the date itself; the stream input operator relies on
    // it.
    KVRawDate& GetRawDate() { return m_date; }

    static unsigned long Today(int kind) { return KVRawDate::Today(kind); }
    // An impossible day gives 0, the invalid date. Years below 100 are widened first, so 5 means
    // 2005 and 50 means 1950.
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
    // Whole months from a to b, negative when a is the later date.
    static short MonthsBetween(const KVDate& a, const KVDate& b)
    {
        return KVRawDate::MonthsBetween(a.m_date, b.m_date);
    }
    static std::tm* InvalidTm(std::tm* out) { return KVRawDate::InvalidTm(out); }

private:
    KVRawDate m_date;
};

inline KVDate operator+(const KVDate& date, long days)
{
    return KVDate(date.GetRawDate() + days);
}
inline KVDate operator+(long days, const KVDate& date)
{
    return KVDate(date.GetRawDate() + days);
}
inline KVDate operator-(const KVDate& date, long days)
{
    return KVDate(date.GetRawDate() - days);
}
// Days from b to a, negative when a is the earlier date.
inline long operator-(const KVDate& a, const KVDate& b)
{
    return a.GetRawDate() - b.GetRawDate();
}
// The reference points into the given date and must not outlive it.
inline const KVRawDate& KVRawValue(const KVDate& date)
{
    return date.GetRawDate();
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVDate& date);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVDate& date);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVDate*& date);
