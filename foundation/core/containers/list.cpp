/*
 * Builds the concrete lists on KVList and gives the text and instance lists their archive form, a
 * count followed by the elements from head to tail. Loading appends through AddTail in the stored
 * order, so a round trip into an empty list keeps the sequence.
 */
#include "foundation/core/containers/list.h"

#include "foundation/core/containers/container_archive.h"

using containers::IsGood;

// The lists that have no archive form pass null instead of a creating function.
KV_IMPLEMENT_CLASS(KVListKVString, KVFirst, KVCreateObject<KVListKVString>)
KV_IMPLEMENT_CLASS(KVListLPKVFirst, KVFirst, KVCreateObject<KVListLPKVFirst>)
KV_IMPLEMENT_CLASS(KVListLPVoid, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVListULong, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVListUShort, KVFirst, nullptr)

KVListKVString::KVListKVString() = default;
// The block size is the number of nodes allocated together; Link takes zero or less as 1, and the
// default constructor uses 10.
KVListKVString::KVListKVString(std::int32_t blockSize) : KVList(blockSize) {}
KVListKVString::~KVListKVString() = default;

// Reading appends to what the list holds.
void KVListKVString::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    std::uint32_t count = 0;
    if (!containers::ReadSignedCount(archive, count))
        return;
    // Elements added before a failure stay: a list of two that reads three texts and fails on the
    // third ends with four.
    for (; count > 0; --count) {
        KVString text;
        archive >> text;
        if (!IsGood(archive))
            return;
        if (!AddTail(text)) {
            // A text that found no node is lost, so the archive is marked as failed rather than
            // letting the load pass for complete.
            archive.SetState(-1);
            return;
        }
    }
}

void KVListKVString::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    archive << static_cast<long>(GetCount());
    for (KVPosition position = GetHeadPosition(); position;)
        archive << GetNext(position);
}

KVListLPKVFirst::KVListLPKVFirst() = default;
KVListLPKVFirst::KVListLPKVFirst(std::int32_t blockSize) : KVList(blockSize) {}
// Only the nodes go here; instances that the list still names must be deleted by whoever owns
// them.
KVListLPKVFirst::~KVListLPKVFirst() = default;

void KVListLPKVFirst::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    std::uint32_t count = 0;
    if (!containers::ReadSignedCount(archive, count))
        return;
    for (; count > 0; --count) {
        KVFirst* object = nullptr;
        if (!containers::ReadInstance(archive, object))
            return;
        if (!AddTail(object)) {
            delete object;
            archive.SetState(-1);
            return;
        }
    }
}

void KVListLPKVFirst::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    archive << static_cast<long>(GetCount());
    // GetNext moves the position on before it hands out the element, so the loop ends after the
    // tail, whose next link is null.
    for (KVPosition position = GetHeadPosition(); position;)
        archive << GetNext(position);
}

KVListLPVoid::KVListLPVoid() = default;
KVListLPVoid::KVListLPVoid(std::int32_t blockSize) : KVList(blockSize) {}
KVListLPVoid::~KVListLPVoid() = default;

KVListULong::KVListULong() = default;
KVListULong::KVListULong(std::int32_t blockSize) : KVList(blockSize) {}
KVListULong::~KVListULong() = default;

KVListUShort::KVListUShort() = default;
KVListUShort::KVListUShort(std::int32_t blockSize) : KVList(blockSize) {}
KVListUShort::~KVListUShort() = default;

KVArchiveIn& operator>>(KVArchiveIn& archive, KVListKVString*& list)
{
    return containers::ReadObjectOf(archive, list, KVListKVString::classKVListKVString);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVListLPKVFirst*& list)
{
    return containers::ReadObjectOf(archive, list, KVListLPKVFirst::classKVListLPKVFirst);
}
