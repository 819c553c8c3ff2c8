// The calendar date: a Julian Day Number with the Gregorian arithmetic around it. A plain value, copied by value and
// owning nothing; the day number 0 is the invalid date, which every impossible input gives.
#pragma once

#include "foundation/core/success.h"

#include <ctime>

class KVLocale;
class KVString;
class KVVirtualInputStream;
class KVVirtualOutputStream;

// The bare day number, shared by the date and by the date+time pair.
class KVBaseDate {
public:
    KVBaseDate() {}
    explicit KVBaseDate(unsigned long dayNumber) : m_dayNumber(dayNumber) {}
    ~KVBaseDate() {}

    unsigned long GetDayNumber() const { return m_dayNumber; }
    void SetDayNumber(unsigned long dayNumber) { m_dayNumber = dayNumber; }

private:
    unsigned long m_dayNumber = 0;
};

// How Today reads the clock: the local calendar date, or the universal one.
enum KVClockKind : int {
    KV_CLOCK_LOCAL = 0,
    KV_CLOCK_UNIVERSAL = 1,
};

class KVRawDate {
public:
    // Day numbers of two fixed dates that the conversions count from.
    static constexpr unsigned long kFirstOf1900 = 2415021;
    static constexpr unsigned long kFirstOf1901 = 2415386;

    KVRawDate() {}
    explicit KVRawDate(unsigned long dayNumber) : m_date(dayNumber) {}
    KVRawDate(const KVRawDate& other) : m_date(other.m_date) {}
    KVRawDate(unsigned short day, unsigned short month, unsigned short year);
    // Day 1 is 1 January of the year; with year 0, days count from 1 January 1901 as day 0.
    KVRawDate(unsigned short dayOfYear, unsigned short year);
    // YYYYMMDD; a text shorter than eight characters gives the invalid date.
    explicit KVRawDate(const char* text);
    explicit KVRawDate(const std::tm* t);

    virtual void Extract(std::tm* out) const;
    virtual KVRawDate& operator=(const KVRawDate& other);
    virtual ~KVRawDate() {}
    virtual void SetDate(unsigned short day, unsigned short month, unsigned short year);
    virtual bool Between(const KVRawDate& low, const KVRawDate& high) const;
    virtual short CompareTo(const KVRawDate& other) const;
    virtual bool IsValid() const;
    virtual bool IsLeap() const;
    virtual unsigned short DayOfYear() const;
    virtual unsigned short DayOfMonth() const;
    virtual unsigned short Month() const;
    virtual unsigned short Year() const;
    virtual unsigned short FirstDayOfMonth() const;
    virtual unsigned short FirstDayOfMonth(unsigned short month) const;
    // 1 Monday ... 7 Sunday.
    virtual unsigned short WeekDay() const;
    virtual unsigned short WeekOfYear() const;
    virtual unsigned short FirstMonday() const;
    // The nearest date strictly before this one that falls on the weekday.
    virtual KVRawDate Previous(unsigned short weekDay) const;
    // The forms with a source date ignore this instance.
    virtual void EndOfMonth(const KVRawDate& from, KVRawDate& out);
    virtual void EndOfMonth(KVRawDate& out) const;
    virtual void EndOfWeek(const KVRawDate& from, KVRawDate& out);
    virtual void EndOfWeek(KVRawDate& out) const;
    // The names in the locale's words; without a locale the name is empty.
    virtual void MonthName(const KVRawDate& from, KVString& text, KVLocale* locale);
    virtual void MonthName(KVString& text, KVLocale* locale) const;
    virtual void WeekDayName(const KVRawDate& from, KVString& text, KVLocale* locale);
    virtual void WeekDayName(KVString& text, KVLocale* locale) const;
    // YYYYMMDD into a buffer of size characters plus its NUL, or YYYYMMDDhhmmss from size 14 on.
    virtual KVSuccess ToText(char* buffer, unsigned short size) const;
    virtual KVRawDate& operator+=(long days);
    virtual KVRawDate& operator-=(long days);
    virtual KVRawDate& operator++();
    virtual KVRawDate& operator--();

    static unsigned long DayNumber(unsigned short month, unsigned short day, unsigned short year);
    static bool IsLeapYear(unsigned short year);
    static unsigned short DaysInYear(unsigned short year);
    static bool IsValidDay(unsigned short month, unsigned short day, unsigned short year);
    static bool IsValidMonth(unsigned short month);
    static bool IsValidWeekDay(unsigned short weekDay);
    static unsigned short MonthLength(unsigned short month);
    static unsigned short DaysBeforeMonth(unsigned short month);
    static short MonthsBetween(const KVRawDate& a, const KVRawDate& b);
    static std::tm* InvalidTm(std::tm* out);
    static unsigned long Today(int kind);

    unsigned short DaysInMonth(unsigned short month) const;
    void GetMonthDayYear(unsigned short& month, unsigned short& day, unsigned short& year) const;
    unsigned long GetDayNumber() const { return m_date.GetDayNumber(); }
    void SetDate(const KVBaseDate& date) { m_date = date; }

private:
    KVBaseDate m_date;
};

KVRawDate operator+(const KVRawDate& date, long days);
KVRawDate operator+(long days, const KVRawDate& date);
KVRawDate operator-(const KVRawDate& date, long days);
long operator-(const KVRawDate& a, const KVRawDate& b);
bool operator<(const KVRawDate& a, const KVRawDate& b);
bool operator<=(const KVRawDate& a, const KVRawDate& b);
bool operator>(const KVRawDate& a, const KVRawDate& b);
bool operator>=(const KVRawDate& a, const KVRawDate& b);
bool operator==(const KVRawDate& a, const KVRawDate& b);
bool operator!=(const KVRawDate& a, const KVRawDate& b);

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVBaseDate& date);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVBaseDate& date);
KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVRawDate& date);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVRawDate& date);
