// How the time stamp and the date+time value read an instant on the two clocks of a zone.
#pragma once

#include "foundation/services/time/time_zone.h"

#include <ctime>

namespace kv_wall_clock {

constexpr unsigned long kSecondsPerHour = 3600;
constexpr unsigned long kSecondsPerDay = 86400;

// The time-of-day fields of a record from a wall-clock count of seconds.
inline void FillTimeOfDay(std::tm& out, unsigned long wallSeconds)
{
    out.tm_hour = static_cast<int>(wallSeconds % kSecondsPerDay / kSecondsPerHour);
    out.tm_min = static_cast<int>(wallSeconds % kSecondsPerHour / 60);
    out.tm_sec = static_cast<int>(wallSeconds % 60);
}

// Daylight time begins at a wall time of the standard clock and ends at one of the daylight clock, so an instant is
// daylight time only when the rule says so for both of its readings.
inline bool IsDaylightAt(const KVTimeZoneBase& zone, const std::tm& daylightReading, const std::tm& standardReading)
{
    return zone.IsDaylight(daylightReading) && zone.IsDaylight(standardReading);
}

} // namespace kv_wall_clock
