// Time zones: the offsets, names and daylight-saving rules through which wall-clock times become universal seconds.
// A table-driven zone, a zone read from the system or from kvtz.ini, and the three zones of the process (local,
// local standard time only, universal), which the library owns until ReleaseTimeZones.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <ctime>

// One switch moment relative to a month: month 0 to 11; week 0 to 3 the first to fourth such weekday, 4 or more the
// last, negative when the weekday field holds a fixed day of the month; weekday 0 Sunday to 6; minutes after
// midnight of the wall time.
class KVDaylightBoundary {
public:
    constexpr KVDaylightBoundary() {}
    constexpr KVDaylightBoundary(unsigned short month, short week, short weekDay, unsigned short minute)
        : m_month(month), m_week(week), m_weekDay(weekDay), m_minute(minute)
    {
    }

    void Set(unsigned short month, short week, short weekDay, unsigned short minute);
    unsigned short Month() const { return m_month; }
    // Whether the wall time lies before the switch; seconds do not count.
    bool IsBefore(const std::tm& t) const;
    // Given a record of any day of the boundary's month, moves it to the switch moment.
    void ToTm(std::tm& t) const;

private:
    int DayIn(const std::tm& t) const;

    unsigned short m_month = 0;
    short m_week = 0;
    short m_weekDay = 0;
    unsigned short m_minute = 0;
};

// The rule for the years from its first year on; a chain runs from the newest rule back through older ones.
class KVDaylightRule {
public:
    constexpr KVDaylightRule() {}
    constexpr KVDaylightRule(KVDaylightRule* next, unsigned short firstYear, bool observed, unsigned short beginMonth,
                             short beginWeek, short beginWeekDay, unsigned short beginMinute, unsigned short endMonth,
                             short endWeek, short endWeekDay, unsigned short endMinute)
        : m_next(next), m_firstYear(firstYear), m_observed(observed),
          m_begin(beginMonth, beginWeek, beginWeekDay, beginMinute), m_end(endMonth, endWeek, endWeekDay, endMinute)
    {
    }

    void Set(KVDaylightRule* next, unsigned short firstYear, bool observed, unsigned short beginMonth, short beginWeek,
             short beginWeekDay, unsigned short beginMinute, unsigned short endMonth, short endWeek, short endWeekDay,
             unsigned short endMinute);
    KVDaylightRule* Next() const { return m_next; }
    unsigned short FirstYear() const { return m_firstYear; }
    bool IsObserved() const { return m_observed; }
    void GetBegin(KVDaylightBoundary& out) const { out = m_begin; }
    void GetEnd(KVDaylightBoundary& out) const { out = m_end; }
    // Whether the wall time lies between the begin and the end, across the new year for southern rules.
    bool IsDaylight(const std::tm& t) const;
    // The rule of the chain that covers the record's year, or null.
    const KVDaylightRule* ForYear(const std::tm& t) const;

private:
    KVDaylightRule* m_next = nullptr;
    unsigned short m_firstYear = 0;
    bool m_observed = false;
    KVDaylightBoundary m_begin;
    KVDaylightBoundary m_end;
};

// Offsets are seconds west of Greenwich: universal time = wall time + offset.
class KVTimeZoneBase : public KVFirst {
public:
    KVTimeZoneBase() : KVFirst(KVTrue) {}

    virtual long StandardOffset() const = 0;
    virtual long DaylightOffset() const = 0;
    virtual bool HasDaylight() const = 0;
    virtual KVString StandardName() const = 0;
    virtual KVString DaylightName() const = 0;
    virtual bool IsDaylight(const std::tm& wallTime) const = 0;
    // Given tm_year, fill the record with the switch moment of that year, or with the invalid record.
    virtual void DaylightBegins(std::tm& t) const = 0;
    virtual void DaylightEnds(std::tm& t) const = 0;
};

// Which built-in rule chain a zone follows.
enum KVDaylightRuleIndex : int {
    KV_RULES_NONE = 0,
    KV_RULES_US = 1,
    KV_RULES_EUROPE = 2,
};

// A zone given by offsets, names and a rule chain that it does not own.
class KVTimeZone : public KVTimeZoneBase {
public:
    KVTimeZone() {}
    KVTimeZone(KVDaylightRule* rules, long standardOffset, const KVString& standardName, long daylightOffset,
               const KVString& daylightName);
    KVTimeZone(long offset, const KVString& name);
    KVTimeZone(short hoursWest, KVDaylightRule* rules);
    KVTimeZone(short hoursWest, int ruleIndex);

    long StandardOffset() const override { return m_standardOffset; }
    long DaylightOffset() const override { return m_daylightOffset; }
    bool HasDaylight() const override { return m_hasDaylight; }
    KVString StandardName() const override { return m_standardName; }
    KVString DaylightName() const override { return m_daylightName; }
    bool IsDaylight(const std::tm& wallTime) const override;
    void DaylightBegins(std::tm& t) const override;
    void DaylightEnds(std::tm& t) const override;

private:
    KVDaylightRule* m_rules = nullptr;
    bool m_hasDaylight = false;
    long m_standardOffset = 0;
    KVString m_standardName;
    long m_daylightOffset = 0;
    KVString m_daylightName;
};

// A zone read from the system's time-zone information or from kvtz.ini, with one rule for every year.
class KVSystemTimeZone : public KVTimeZoneBase {
public:
    KVSystemTimeZone() {}

    long StandardOffset() const override { return m_standardOffset; }
    long DaylightOffset() const override { return m_daylightOffset; }
    bool HasDaylight() const override { return m_hasDaylight; }
    KVString StandardName() const override { return m_standardName; }
    KVString DaylightName() const override { return m_daylightName; }
    bool IsDaylight(const std::tm& wallTime) const override;
    void DaylightBegins(std::tm& t) const override;
    void DaylightEnds(std::tm& t) const override;

    // Each answers whether the reading gave a usable zone.
    virtual bool InitFromSystem();
    virtual bool InitFromIniFile();
    virtual bool IsValid() const { return m_valid; }

private:
    KVDaylightRule m_rule;
    bool m_valid = false;
    bool m_hasDaylight = false;
    long m_standardOffset = 0;
    KVString m_standardName;
    long m_daylightOffset = 0;
    KVString m_daylightName;
};

// The built-in chains: none, the US rules since the year 0, or the European rule of the last Sundays of March and
// September. Any other index has none.
KVDaylightRule* GetDaylightRules(int index);

// The process zones, each made on first use. A setter hands back the previous zone, which the caller then owns.
KVTimeZoneBase* GetLocalTimeZone();
KVTimeZoneBase* SetLocalTimeZone(KVTimeZoneBase* zone);
KVTimeZoneBase* GetStandardTimeZone();
KVTimeZoneBase* SetStandardTimeZone(KVTimeZoneBase* zone);
KVTimeZoneBase* GetUniversalTimeZone();
// Deletes the process zones; the next getter makes its zone again.
void ReleaseTimeZones();
