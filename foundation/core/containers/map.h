// The hash maps of the library, keyed by a number or a pointer, and the dictionaries, keyed by a text. Each has a
// bucket table (17 chains unless changed), allocated at the first insertion, and nodes carved from blocks of ten.
// Iteration runs bucket by bucket from 0 upwards and, within a bucket, from the newest entry to the oldest: stored
// tables are written in that order, so the hashes and the bucket count must not change. No table deletes the
// instances its values name, except KVDictionaryLPKVFirst::DeleteAll; a dictionary owns copies of its key texts.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/memory.h"
#include "foundation/core/per_process.h"
#include "foundation/core/text/string.h"

#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

class KVArchiveIn;
class KVArchiveOut;

// The hashes, before the bucket count is applied.
struct KVMapHash {
    static std::uint16_t Pointer(void* key)
    {
        return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(key) >> 4);
    }
    static std::uint16_t Number(unsigned long key) { return static_cast<std::uint16_t>(key); }
    static std::uint16_t ShiftedNumber(unsigned long key) { return static_cast<std::uint16_t>(key >> 4); }
    static std::uint16_t Short(unsigned short key) { return static_cast<std::uint16_t>(key >> 4); }
    // h = h * 33 + byte over the text, in 16 bits.
    static std::uint16_t Text(const char* text)
    {
        std::uint16_t hash = 0;
        for (; *text; ++text)
            hash = static_cast<std::uint16_t>(hash * 33u + static_cast<unsigned char>(*text));
        return hash;
    }
};

// Key is what a node stores: a number, a pointer or, for a dictionary, a KVString, which is looked up by its text.
template <typename Key, typename Value, auto Hash>
class KVMap : public KVFirst {
public:
    static constexpr bool kText = std::same_as<Key, KVString>;
    using KeyArgument = std::conditional_t<kText, const char*, Key>;

    explicit KVMap(std::int32_t blockSize = 10) : KVFirst(KVTrue), m_blockSize(blockSize) {}
    KVMap(const KVMap&) = delete;
    KVMap& operator=(const KVMap&) = delete;
    ~KVMap() override { RemoveAll(); }

    std::int32_t GetCount() const { return m_count; }
    int IsEmpty() const { return m_count == 0 ? 1 : 0; }
    unsigned short GetHashTableSize() const { return m_bucketCount; }

    int Lookup(KeyArgument key, Value& value) const
    {
        const Node* node = Find(key);
        if (!node)
            return 0;
        value = node->m_value;
        return 1;
    }
    // The value slot of the key, made with a zero value when missing.
    Value& operator[](KeyArgument key);
    Value& SetAt(KeyArgument key, Value value)
    {
        Value& slot = (*this)[key];
        slot = value;
        return slot;
    }
    int RemoveKey(KeyArgument key);
    void RemoveAll();
    // Only while the table holds no entries.
    void InitHashTable(unsigned short bucketCount);

    KVPosition GetStartPosition() const { return m_count == 0 ? nullptr : BeforeFirst(); }
    // The position must come from GetStartPosition or an earlier call, on a table that has not changed since.
    void GetNextAssoc(KVPosition& position, Key& key, Value& value) const;

    // What tests look at.
    const KVBlockChain* GetBlocks() const { return m_blocks; }
    int HasTable() const { return m_table ? 1 : 0; }

protected:
    struct Node {
        Node* m_next;
        std::uint16_t m_bucket;
        Key m_key;
        Value m_value;
    };

    static KVPosition BeforeFirst() { return reinterpret_cast<KVPosition>(~std::uintptr_t{0}); }
    std::uint16_t BucketOf(KeyArgument key) const { return static_cast<std::uint16_t>(Hash(key) % m_bucketCount); }
    static bool Matches(const Node* node, KeyArgument key)
    {
        if constexpr (kText)
            return std::strcmp(node->m_key, key) == 0;
        else
            return node->m_key == key;
    }
    Node* Find(KeyArgument key) const
    {
        if (!m_table)
            return nullptr;
        for (Node* node = m_table[BucketOf(key)]; node; node = node->m_next) {
            if (Matches(node, key))
                return node;
        }
        return nullptr;
    }
    Node* FirstFrom(unsigned bucket) const
    {
        for (; m_table && bucket < m_bucketCount; ++bucket) {
            if (m_table[bucket])
                return m_table[bucket];
        }
        return nullptr;
    }
    // Gives the table and every node block back; the key strings must be gone already.
    void FreeStorage();

    Node** m_table = nullptr;
    unsigned short m_bucketCount = 17;
    std::int32_t m_count = 0;
    Node* m_free = nullptr;
    KVBlockChain* m_blocks = nullptr;
    std::int32_t m_blockSize;

private:
    // What an insertion answers when it could not allocate: writes to it are lost and the key stays absent.
    static inline Value s_lost{};
};

template <typename Key, typename Value, auto Hash>
Value& KVMap<Key, Value, Hash>::operator[](KeyArgument key)
{
    if (Node* node = Find(key))
        return node->m_value;
    if (!m_table)
        InitHashTable(m_bucketCount);
    if (!m_table)
        return s_lost = Value{};

    if (!m_free) {
        const auto count = static_cast<std::uint32_t>(m_blockSize > 0 ? m_blockSize : 1);
        KVBlockChain* block = KVBlockChain::Create(m_blocks, count, sizeof(Node));
        if (!block)
            return s_lost = Value{};
        // Pushed from the last to the first, so that the block's first node is taken first.
        Node* first = static_cast<Node*>(block->GetData());
        for (Node* node = first + count; node-- != first;) {
            node->m_next = m_free;
            m_free = node;
        }
    }
    Node* node = std::exchange(m_free, m_free->m_next);
    ++m_count;
    const std::uint16_t bucket = BucketOf(key);
    node->m_bucket = bucket;
    if constexpr (kText)
        std::construct_at(&node->m_key, key);
    else
        node->m_key = key;
    node->m_value = Value{};
    node->m_next = m_table[bucket];
    m_table[bucket] = node;
    return node->m_value;
}

template <typename Key, typename Value, auto Hash>
int KVMap<Key, Value, Hash>::RemoveKey(KeyArgument key)
{
    if (!m_table)
        return 0;
    for (Node** link = &m_table[BucketOf(key)]; *link; link = &(*link)->m_next) {
        Node* node = *link;
        if (Matches(node, key)) {
            *link = node->m_next;
            if constexpr (kText)
                std::destroy_at(&node->m_key);
            --m_count;
            node->m_next = m_free;
            m_free = node;
            return 1;
        }
    }
    return 0;
}

template <typename Key, typename Value, auto Hash>
void KVMap<Key, Value, Hash>::RemoveAll()
{
    if constexpr (kText) {
        for (unsigned bucket = 0; m_table && bucket < m_bucketCount; ++bucket) {
            for (Node* node = m_table[bucket]; node; node = node->m_next)
                std::destroy_at(&node->m_key);
        }
    }
    FreeStorage();
}

template <typename Key, typename Value, auto Hash>
void KVMap<Key, Value, Hash>::FreeStorage()
{
    KVFreeCounted(m_table);
    if (m_blocks)
        m_blocks->FreeDataChain();
    m_table = nullptr;
    m_blocks = nullptr;
    m_free = nullptr;
    m_count = 0;
}

template <typename Key, typename Value, auto Hash>
void KVMap<Key, Value, Hash>::InitHashTable(unsigned short bucketCount)
{
    KVFreeCounted(m_table);
    m_table = nullptr;
    // No buckets would leave no place for a key; the count stays as it was.
    if (bucketCount == 0)
        return;
    if ((m_table = static_cast<Node**>(KVAllocCounted(sizeof(Node*) * bucketCount)))) {
        std::memset(static_cast<void*>(m_table), 0, sizeof(Node*) * bucketCount);
        m_bucketCount = bucketCount;
    }
}

template <typename Key, typename Value, auto Hash>
void KVMap<Key, Value, Hash>::GetNextAssoc(KVPosition& position, Key& key, Value& value) const
{
    const Node* node = position == BeforeFirst() ? FirstFrom(0) : static_cast<const Node*>(position);
    if (!node) {
        position = nullptr;
        return;
    }
    key = node->m_key;
    value = node->m_value;
    position = node->m_next ? node->m_next : FirstFrom(node->m_bucket + 1u);
}

class KVMapLPVoidLPVoid : public KVMap<void*, void*, KVMapHash::Pointer> {
    KV_DECLARE_CLASS(KVMapLPVoidLPVoid)
public:
    KVMapLPVoidLPVoid();
    explicit KVMapLPVoidLPVoid(std::int32_t blockSize);
    ~KVMapLPVoidLPVoid() override;
};

class KVMapLPVoidULong : public KVMap<void*, unsigned long, KVMapHash::Pointer> {
    KV_DECLARE_CLASS(KVMapLPVoidULong)
public:
    KVMapLPVoidULong();
    explicit KVMapLPVoidULong(std::int32_t blockSize);
    ~KVMapLPVoidULong() override;
};

// Archivable. Only the low 16 bits of a key choose its bucket.
class KVMapULongLPKVFirst : public KVMap<unsigned long, KVFirst*, KVMapHash::Number> {
    KV_DECLARE_CLASS(KVMapULongLPKVFirst)
public:
    KVMapULongLPKVFirst();
    explicit KVMapULongLPKVFirst(std::int32_t blockSize);
    ~KVMapULongLPKVFirst() override;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

class KVMapULongLPVoid : public KVMap<unsigned long, void*, KVMapHash::ShiftedNumber> {
    KV_DECLARE_CLASS(KVMapULongLPVoid)
public:
    KVMapULongLPVoid();
    explicit KVMapULongLPVoid(std::int32_t blockSize);
    ~KVMapULongLPVoid() override;
};

// Archivable.
class KVMapUShortLPKVFirst : public KVMap<unsigned short, KVFirst*, KVMapHash::Short> {
    KV_DECLARE_CLASS(KVMapUShortLPKVFirst)
public:
    KVMapUShortLPKVFirst();
    explicit KVMapUShortLPKVFirst(std::int32_t blockSize);
    ~KVMapUShortLPKVFirst() override;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

// Archivable. Keys are case-sensitive.
class KVDictionaryLPKVFirst : public KVMap<KVString, KVFirst*, KVMapHash::Text> {
    KV_DECLARE_CLASS(KVDictionaryLPKVFirst)
public:
    KVDictionaryLPKVFirst();
    explicit KVDictionaryLPKVFirst(std::int32_t blockSize);
    ~KVDictionaryLPKVFirst() override;

    static unsigned short HashKey(const char* text) { return KVMapHash::Text(text); }
    // Deletes every value with its key and empties the dictionary.
    KVSuccess DeleteAll();

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

class KVDictionaryLPVoid : public KVMap<KVString, void*, KVMapHash::Text> {
    KV_DECLARE_CLASS(KVDictionaryLPVoid)
public:
    KVDictionaryLPVoid();
    explicit KVDictionaryLPVoid(std::int32_t blockSize);
    ~KVDictionaryLPVoid() override;

    static unsigned short HashKey(const char* text) { return KVMapHash::Text(text); }
};

class KVDictionaryULong : public KVMap<KVString, unsigned long, KVMapHash::Text> {
    KV_DECLARE_CLASS(KVDictionaryULong)
public:
    KVDictionaryULong();
    explicit KVDictionaryULong(std::int32_t blockSize);
    ~KVDictionaryULong() override;

    static unsigned short HashKey(const char* text) { return KVMapHash::Text(text); }
};

KVArchiveIn& operator>>(KVArchiveIn& archive, KVMapULongLPKVFirst*& map);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVMapUShortLPKVFirst*& map);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVDictionaryLPKVFirst*& map);
