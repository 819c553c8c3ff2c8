/*
 * Gives KVDate its names, its archive form and its stream form. The archive holds the bare day
 * number, and the stream operators pass straight through to the raw date. Names come from the
 * locale current at the time of the call.
 */
#include "foundation/services/time/date_object.h"

#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/format/locale.h"

KV_IMPLEMENT_CLASS(KVDate, KVFirst, KVCreateObject<KVDate>)

void KVDate::MonthName(KVString& text) const
{
    m_date.MonthName(text, GetCurrentLocale());
}

void KVDate::WeekDayName(KVString& text) const
{
    m_date.WeekDayName(text, GetCurrentLocale());
}

void KVDate::SerializeIn(KVArchiveIn& archive)
{
    unsigned long dayNumber = 0;
    archive >> dayNumber;
    // A failed read keeps the old date, because the number is read into a local first.
    if (archive.GetState() == KVVirtualStream::Good)
        m_date = KVRawDate(dayNumber);
}

void KVDate::SerializeOut(KVArchiveOut& archive)
{
    archive << GetDayNumber();
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVDate& date)
{
    return stream << date.GetRawDate();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVDate& date)
{
    return stream >> date.GetRawDate();
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVDate*& date)
{
    date = static_cast<KVDate*>(archive.ReadObject(&KVDate::classKVDate));
    return archive;
}
