#include "foundation/core/containers/map.h"

#include "foundation/core/containers/container_archive.h"

using containers::IsGood;

KV_IMPLEMENT_CLASS(KVMapLPVoidLPVoid, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVMapLPVoidULong, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVMapULongLPKVFirst, KVFirst, KVCreateObject<KVMapULongLPKVFirst>)
KV_IMPLEMENT_CLASS(KVMapULongLPVoid, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVMapUShortLPKVFirst, KVFirst, KVCreateObject<KVMapUShortLPKVFirst>)
KV_IMPLEMENT_CLASS(KVDictionaryLPKVFirst, KVFirst, KVCreateObject<KVDictionaryLPKVFirst>)
KV_IMPLEMENT_CLASS(KVDictionaryLPVoid, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVDictionaryULong, KVFirst, nullptr)

namespace {

// The stored form of the archivable tables: the count, then each key and its instance in iteration order. Reading
// adds to what the table holds; a key read again replaces the value.
template <typename Key, typename Map>
void WriteEntries(KVArchiveOut& archive, const Map& map)
{
    archive << static_cast<long>(map.GetCount());
    for (KVPosition position = map.GetStartPosition(); position;) {
        Key key{};
        KVFirst* value = nullptr;
        map.GetNextAssoc(position, key, value);
        archive << key;
        archive << value;
    }
}

template <typename Key, typename Map>
void ReadEntries(KVArchiveIn& archive, Map& map)
{
    std::uint32_t count = 0;
    if (!containers::ReadSignedCount(archive, count))
        return;
    for (; count > 0; --count) {
        Key key{};
        archive >> key;
        KVFirst* value = nullptr;
        if (!IsGood(archive) || !containers::ReadInstance(archive, value))
            return;
        map.SetAt(key, value);
        KVFirst* stored = nullptr;
        if (!map.Lookup(key, stored)) {
            delete value;
            archive.SetState(-1);
            return;
        }
    }
}

} // namespace

KVMapLPVoidLPVoid::KVMapLPVoidLPVoid() = default;
KVMapLPVoidLPVoid::KVMapLPVoidLPVoid(std::int32_t blockSize) : KVMap(blockSize) {}
KVMapLPVoidLPVoid::~KVMapLPVoidLPVoid() = default;

KVMapLPVoidULong::KVMapLPVoidULong() = default;
KVMapLPVoidULong::KVMapLPVoidULong(std::int32_t blockSize) : KVMap(blockSize) {}
KVMapLPVoidULong::~KVMapLPVoidULong() = default;

KVMapULongLPKVFirst::KVMapULongLPKVFirst() = default;
KVMapULongLPKVFirst::KVMapULongLPKVFirst(std::int32_t blockSize) : KVMap(blockSize) {}
KVMapULongLPKVFirst::~KVMapULongLPKVFirst() = default;

void KVMapULongLPKVFirst::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    ReadEntries<unsigned long>(archive, *this);
}

void KVMapULongLPKVFirst::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    WriteEntries<unsigned long>(archive, *this);
}

KVMapULongLPVoid::KVMapULongLPVoid() = default;
KVMapULongLPVoid::KVMapULongLPVoid(std::int32_t blockSize) : KVMap(blockSize) {}
KVMapULongLPVoid::~KVMapULongLPVoid() = default;

KVMapUShortLPKVFirst::KVMapUShortLPKVFirst() = default;
KVMapUShortLPKVFirst::KVMapUShortLPKVFirst(std::int32_t blockSize) : KVMap(blockSize) {}
KVMapUShortLPKVFirst::~KVMapUShortLPKVFirst() = default;

void KVMapUShortLPKVFirst::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    ReadEntries<unsigned short>(archive, *this);
}

void KVMapUShortLPKVFirst::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    WriteEntries<unsigned short>(archive, *this);
}

KVDictionaryLPKVFirst::KVDictionaryLPKVFirst() = default;
KVDictionaryLPKVFirst::KVDictionaryLPKVFirst(std::int32_t blockSize) : KVMap(blockSize) {}
KVDictionaryLPKVFirst::~KVDictionaryLPKVFirst() = default;

KVSuccess KVDictionaryLPKVFirst::DeleteAll()
{
    for (unsigned bucket = 0; m_table && bucket < m_bucketCount; ++bucket) {
        for (Node* node = m_table[bucket]; node; node = node->m_next) {
            std::destroy_at(&node->m_key);
            delete node->m_value;
        }
    }
    FreeStorage();
    return 1;
}

void KVDictionaryLPKVFirst::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    ReadEntries<KVString>(archive, *this);
}

void KVDictionaryLPKVFirst::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    WriteEntries<KVString>(archive, *this);
}

KVDictionaryLPVoid::KVDictionaryLPVoid() = default;
KVDictionaryLPVoid::KVDictionaryLPVoid(std::int32_t blockSize) : KVMap(blockSize) {}
KVDictionaryLPVoid::~KVDictionaryLPVoid() = default;

KVDictionaryULong::KVDictionaryULong() = default;
KVDictionaryULong::KVDictionaryULong(std::int32_t blockSize) : KVMap(blockSize) {}
KVDictionaryULong::~KVDictionaryULong() = default;

KVArchiveIn& operator>>(KVArchiveIn& archive, KVMapULongLPKVFirst*& map)
{
    return containers::ReadObjectOf(archive, map, KVMapULongLPKVFirst::classKVMapULongLPKVFirst);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVMapUShortLPKVFirst*& map)
{
    return containers::ReadObjectOf(archive, map, KVMapUShortLPKVFirst::classKVMapUShortLPKVFirst);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVDictionaryLPKVFirst*& map)
{
    return containers::ReadObjectOf(archive, map, KVDictionaryLPKVFirst::classKVDictionaryLPKVFirst);
}
