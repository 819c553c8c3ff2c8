/*
 * Stores and restores the time stamp object: its archive form is the bare count of seconds, while
 * its stream form is whatever the held raw time writes and reads.
 */
#include "foundation/services/time/time_object.h"

#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/stream.h"

KV_IMPLEMENT_CLASS(KVTime, KVFirst, KVCreateObject<KVTime>)

void KVTime::SerializeIn(KVArchiveIn& archive)
{
    unsigned long seconds = 0;
    archive >> seconds;
    // The count is read into a local first, so a failed read leaves the old time in place.
    if (archive.GetState() == KVVirtualStream::Good)
        m_time = KVRawTime(seconds);
}

void KVTime::SerializeOut(KVArchiveOut& archive)
{
    archive << GetSeconds();
}

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVTime& time)
{
    return stream << time.GetRawTime();
}

KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVTime& time)
{
    return stream >> time.GetRawTime();
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVTime*& time)
{
    time = static_cast<KVTime*>(archive.ReadObject(&KVTime::classKVTime));
    return archive;
}
