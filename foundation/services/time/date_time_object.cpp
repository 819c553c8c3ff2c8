/*
 * Gives KVDateTime its names, its construction from bare dates and its archive form. The archive
 * form is a marker, the day number and the seconds; an older form without the marker is still
 * read, and its seconds are moved from local standard time. Constructors from a date, a day number
 * or a text all end in one that sets midnight universal time.
 */
#include "foundation/services/time/date_time_object.h"

#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/format/locale.h"
#include "foundation/services/time/time_zone.h"

KV_IMPLEMENT_CLASS(KVDateTime, KVFirst, KVCreateObject<KVDateTime>)

namespace {

// Older files counted the time part from local standard time. The local zone's standard offset is measured at the
// first such value and kept, so that every older value of a run is moved alike.
long OlderFormOffset()
{
    static bool measured = false;
    static long offset = 0;
    if (!measured) {
        const KVTimeZoneBase* local = GetLocalTimeZone();
        offset = local != nullptr ? local->StandardOffset() : 0;
        measured = true;
    }
    return offset;
}

} // namespace

// The universal zone is named explicitly so that the local zone cannot move the stored day.
KVDateTime::KVDateTime(const KVRawDate& date) : m_value(date, 0, 0, 0, GetUniversalTimeZone()) {}

KVDateTime::KVDateTime(const KVDate& date) : KVDateTime(date.GetRawDate()) {}

KVDateTime::KVDateTime(unsigned long dayNumber) : KVDateTime(KVRawDate(dayNumber)) {}

KVDateTime::KVDateTime(unsigned short dayOfYear, unsigned short year) : KVDateTime(KVRawDate(dayOfYear, year)) {}

KVDateTime::KVDateTime(const char* text) : KVDateTime(KVRawDate(text)) {}

void KVDateTime::MonthName(KVString& text) const
{
    m_value.MonthName(text, GetCurrentLocale());
}

void KVDateTime::WeekDayName(KVString& text) const
{
    m_value.WeekDayName(text, GetCurrentLocale());
}

KVDateTime KVDateTime::Now()
{
    return KVDateTime(KVRawTime(KVRawTime::CurrentTimeSeconds(KV_CLOCK_LOCAL)));
}

void KVDateTime::SerializeIn(KVArchiveIn& archive)
{
    unsigned long first = 0, dayNumber = 0, seconds = 0;
    archive >> first;
    if (archive.GetState() != KVVirtualStream::Good)
        return;
    // The marker cannot be mistaken for a calendar day: even the year 65535 stays below 26 million
    // days. Without it, the number just read is already the day number.
    if (first == kStoredMarker) {
        archive >> dayNumber;
        archive >> seconds;
    } else {
        dayNumber = first;
        archive >> seconds;
        // With an offset of 3600, stored seconds of 7200 become 3600. A negative offset wraps in
        // the cast and so adds.
        seconds -= static_cast<unsigned long>(OlderFormOffset());
    }
    if (archive.GetState() != KVVirtualStream::Good)
        return;
    // Both parts are stored after the last check, so a failed read never leaves a new day with old
    // seconds.
    m_value.SetDayNumber(dayNumber);
    m_value.SetSeconds(seconds);
}

void KVDateTime::SerializeOut(KVArchiveOut& archive)
{
    // The order must match SerializeIn. An older value saved again gets the marker and is not
    // shifted a second time.
    archive << kStoredMarker << GetDayNumber() << GetSeconds();
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVDateTime& value)
{
    return stream << value.GetRawDateTime();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVDateTime& value)
{
    return stream >> value.GetRawDateTime();
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVDateTime*& value)
{
    value = static_cast<KVDateTime*>(archive.ReadObject(&KVDateTime::classKVDateTime));
    return archive;
}
