// A calendar date and a time stamp in one value: a date and a time at once, the date part first. The two parts are
// independent numbers: the date part is the calendar date the value was made with, the time part the full instant
// in universal seconds. Operations of one base change only that part; the ones declared here keep both together.
#pragma once

#include "foundation/services/time/raw_date.h"
#include "foundation/services/time/raw_time.h"

// The plain pair of numbers, the day number first.
class KVBaseDateTime {
public:
    KVBaseDateTime() {}
    KVBaseDateTime(unsigned long dayNumber, unsigned long seconds) : m_dayNumber(dayNumber), m_seconds(seconds) {}
    ~KVBaseDateTime() {}

    unsigned long GetDayNumber() const { return m_dayNumber; }
    unsigned long GetSeconds() const { return m_seconds; }
    void SetDayNumber(unsigned long dayNumber) { m_dayNumber = dayNumber; }
    void SetSeconds(unsigned long seconds) { m_seconds = seconds; }

private:
    unsigned long m_dayNumber = 0;
    unsigned long m_seconds = 0;
};

class KVRawDateTime : public KVRawDate, public KVRawTime {
public:
    KVRawDateTime() {}
    KVRawDateTime(const KVRawDateTime& other) : KVRawDate(other), KVRawTime(other) {}
    // The universal date of the instant.
    explicit KVRawDateTime(const KVRawTime& time);
    // Seconds of exactly one day move the date part to the next day.
    KVRawDateTime(unsigned long dayNumber, unsigned long seconds);
    KVRawDateTime(const KVRawDate& date, unsigned short hour, unsigned short minute, unsigned short second,
                  KVTimeZoneBase* zone);
    KVRawDateTime(const KVRawDateTime& other, unsigned short hour, unsigned short minute, unsigned short second,
                  KVTimeZoneBase* zone);
    // The other's date, at the time of day that the text gives in the locale's time picture.
    KVRawDateTime(const KVRawDateTime& other, const KVString& text, KVTimeZoneBase* zone, KVLocale* locale);
    KVRawDateTime(unsigned short dayOfYear, unsigned short year, unsigned short hour, unsigned short minute,
                  unsigned short second, KVTimeZoneBase* zone);
    KVRawDateTime(unsigned short day, unsigned short month, unsigned short year, unsigned short hour,
                  unsigned short minute, unsigned short second, KVTimeZoneBase* zone);
    KVRawDateTime(unsigned long dayNumber, unsigned short hour, unsigned short minute, unsigned short second,
                  KVTimeZoneBase* zone);
    KVRawDateTime(const char* text, unsigned short hour, unsigned short minute, unsigned short second,
                  KVTimeZoneBase* zone);
    KVRawDateTime(const std::tm* t, KVTimeZoneBase* zone);

    KVRawDateTime& operator=(const KVRawDateTime& other);
    using KVRawDate::operator=;
    using KVRawTime::operator=;

    virtual void SetDateTime(unsigned short day, unsigned short month, unsigned short year, unsigned short hour,
                             unsigned short minute, unsigned short second, KVTimeZoneBase* zone);

    // Valid when the date part is; the time part always is.
    bool IsValid() const override;
    // The date fields come from the date part and never move with the zone.
    void Extract(std::tm* out, KVTimeZoneBase* zone) const override;
    using KVRawDate::Extract;

    // The date queries with a zone, which does not change their results.
    using KVRawDate::DayOfMonth;
    using KVRawDate::DayOfYear;
    using KVRawDate::FirstDayOfMonth;
    using KVRawDate::FirstMonday;
    using KVRawDate::IsLeap;
    using KVRawDate::Month;
    using KVRawDate::Previous;
    using KVRawDate::WeekDay;
    using KVRawDate::WeekOfYear;
    using KVRawDate::Year;
    bool IsLeap(KVTimeZoneBase* zone) const;
    unsigned short DayOfYear(KVTimeZoneBase* zone) const;
    unsigned short DayOfMonth(KVTimeZoneBase* zone) const;
    unsigned short Month(KVTimeZoneBase* zone) const;
    unsigned short Year(KVTimeZoneBase* zone) const;
    unsigned short FirstDayOfMonth(KVTimeZoneBase* zone) const;
    unsigned short FirstDayOfMonth(unsigned short month, KVTimeZoneBase* zone) const;
    unsigned short WeekDay(KVTimeZoneBase* zone) const;
    unsigned short WeekOfYear(KVTimeZoneBase* zone) const;
    unsigned short FirstMonday(KVTimeZoneBase* zone) const;
    KVRawDate Previous(unsigned short weekDay, KVTimeZoneBase* zone) const;

    // Date part first, then the time part.
    bool Between(const KVRawDateTime& low, const KVRawDateTime& high) const;
    short CompareTo(const KVRawDateTime& other) const;
    short CompareDate(const KVRawDate& date) const;
    short CompareTime(const KVRawTime& time) const;

    // Days move the date part only; seconds move the time part and the date part with each universal midnight.
    void AddDays(long days);
    void SubtractDays(long days);
    void AddHours(long hours);
    void SubtractHours(long hours);
    void AddSeconds(long seconds);
    void SubtractSeconds(long seconds);

    // The last day of the month, or the Sunday ending the week, at 00:00:00 wall time in the zone.
    void EndOfMonth(KVRawDateTime& out, KVTimeZoneBase* zone) const;
    void EndOfMonth(const KVRawDateTime& from, KVRawDateTime& out, KVTimeZoneBase* zone);
    void EndOfWeek(KVRawDateTime& out, KVTimeZoneBase* zone) const;
    void EndOfWeek(const KVRawDateTime& from, KVRawDateTime& out, KVTimeZoneBase* zone);
    using KVRawDate::EndOfMonth;
    using KVRawDate::EndOfWeek;

    // The date and the clock reading of the kind that Today and CurrentTimeSeconds take.
    static KVRawDateTime Now(int kind);

    void SetDayNumber(unsigned long dayNumber) { KVRawDate::SetDate(KVBaseDate(dayNumber)); }
    void SetSeconds(unsigned long seconds) { KVRawTime::SetTime(KVBaseTime(seconds)); }
    void SetDateTime(const KVBaseDateTime& pair);
};

bool operator<(const KVRawDateTime& a, const KVRawDateTime& b);
bool operator<=(const KVRawDateTime& a, const KVRawDateTime& b);
bool operator>(const KVRawDateTime& a, const KVRawDateTime& b);
bool operator>=(const KVRawDateTime& a, const KVRawDateTime& b);
bool operator==(const KVRawDateTime& a, const KVRawDateTime& b);
bool operator!=(const KVRawDateTime& a, const KVRawDateTime& b);

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVBaseDateTime& pair);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVBaseDateTime& pair);
KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVRawDateTime& value);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVRawDateTime& value);
