/*
 * Checks the hash maps for iteration order, text hashing, lookup, storage and ownership.
 * KeysInOrder walks a map from GetStartPosition through GetNextAssoc, and the resulting order
 * reveals which bucket a key fell into. The expected orders rest on a default table of 17 buckets
 * and on new entries going to the front of their bucket, so a change to either breaks them.
 */
#include "foundation/core/containers/map.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

template <typename Key, typename Value, auto Hash>
std::vector<Key> KeysInOrder(const KVMap<Key, Value, Hash>& map)
{
    std::vector<Key> keys;
    for (KVPosition position = map.GetStartPosition(); position;) {
        Key key{};
        Value value{};
        map.GetNextAssoc(position, key, value);
        keys.push_back(key);
    }
    return keys;
}

// Overload resolution prefers this more specialised form for KVString keys. Its std::string
// results hold their own copies and compare easily with literals.
template <typename Value, auto Hash>
std::vector<std::string> KeysInOrder(const KVMap<KVString, Value, Hash>& map)
{
    std::vector<std::string> keys;
    for (KVPosition position = map.GetStartPosition(); position;) {
        KVString key;
        Value value{};
        map.GetNextAssoc(position, key, value);
        keys.emplace_back(key);
    }
    return keys;
}

// The counter is shared by the probes, so a test resets it before making one.
class MapTestProbe : public KVFirst {
public:
    ~MapTestProbe() override { ++s_destroyed; }
    static inline int s_destroyed = 0;
};

void* Pointer(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

} // namespace

TEST_CASE("iteration runs bucket by bucket and newest first within a bucket")
{
    // Key mod 65536 without a shift: 1, 18 and 65537 share bucket 1, 0 and 17 bucket 0.
    KVMapULongLPKVFirst numbers;
    for (unsigned long key : {1ul, 18ul, 65537ul, 0ul, 17ul, 5ul})
        numbers.SetAt(key, nullptr);
    // 65537 is cut to 16 bits, giving 1, before the division by 17. Taken whole it would leave 2
    // and land behind 18 and 1 in another bucket.
    CHECK(KeysInOrder(numbers) == std::vector<unsigned long>{17, 0, 65537, 18, 1, 5});

    // (key >> 4) mod 65536: 0x00, 0x01 and 0x110 share bucket 0.
    KVMapULongLPVoid shifted;
    for (unsigned long key : {0x00ul, 0x10ul, 0x110ul, 0x01ul})
        shifted.SetAt(key, nullptr);
    // 0x110 >> 4 is 17, which wraps round to bucket 0, while 0x10 >> 4 is 1 and comes last.
    CHECK(KeysInOrder(shifted) == std::vector<unsigned long>{0x01, 0x110, 0x00, 0x10});

    KVMapUShortLPKVFirst shorts;
    for (unsigned short key : {0x0010, 0x0110, 0x0020})
        shorts.SetAt(key, nullptr);
    // Shifted by 4 the keys are 1, 17 and 2, so they fall in buckets 1, 0 and 2. Unshifted they
    // would fall in 16, 0 and 15, and 0x0020 would come before 0x0010.
    CHECK(KeysInOrder(shorts) == std::vector<unsigned short>{0x0110, 0x0010, 0x0020});

    KVMapLPVoidLPVoid pointers;
    for (std::uintptr_t key : {0x10u, 0x110u, 0x20u, 0x1Fu})
        pointers.SetAt(Pointer(key), nullptr);
    // 0x10 and 0x1F both shift to 1 and share a bucket, where the newer 0x1F comes first.
    CHECK(KeysInOrder(pointers) == std::vector<void*>{Pointer(0x110), Pointer(0x1F), Pointer(0x10), Pointer(0x20)});
}

TEST_CASE("a dictionary hashes its texts by 33 in 16 bits and keeps their case")
{
    const struct {
        // "AB" is 65 * 33 + 66 = 2211. "abc" reaches 108966, which 16 bits cut to 43430. The last
        // case needs the byte read as unsigned; sign extension would give 0xFFE9.
        const char* text;
        unsigned short hash;
    } cases[] = {{"", 0}, {"A", 65}, {"AB", 2211}, {"abc", 43430}, {"\xE9", 0xE9}};
    for (const auto& [text, hash] : cases) {
        CAPTURE(text);
        CHECK(KVDictionaryULong::HashKey(text) == hash);
    }

    KVDictionaryULong dictionary;
    CHECK(dictionary.GetHashTableSize() == 17);
    for (const char* key : {"A", "AB", "abc", "Path", "PATH", ""})
        dictionary.SetAt(key, 1);
    CHECK(dictionary.GetCount() == 6);
    // Buckets 14, 1, 12, 11, 14 and 0: PATH, newer than A, comes first in their bucket.
    CHECK(KeysInOrder(dictionary) == std::vector<std::string>{"", "AB", "Path", "abc", "PATH", "A"});
    unsigned long value = 0;
    CHECK(dictionary.Lookup("path", value) == 0);
    CHECK(dictionary.Lookup("PATH", value) == 1);
}

TEST_CASE("entries are made, replaced and removed by key")
{
    KVDictionaryLPVoid dictionary;
    int a = 0, b = 0;
    dictionary.SetAt("key", &a);
    dictionary.SetAt("key", &b);
    CHECK(dictionary.GetCount() == 1);
    void* found = nullptr;
    CHECK(dictionary.Lookup("key", found) == 1);
    CHECK(found == &b);
    // A different value is put in first, to show that a failed lookup leaves the output alone.
    found = &a;
    CHECK(dictionary.Lookup("missing", found) == 0);
    CHECK(found == &a);
    // Indexing a missing key makes an entry with a null value, so even this read raises the count
    // to 2.
    CHECK(dictionary["other"] == nullptr);
    CHECK(dictionary.GetCount() == 2);
    CHECK(dictionary.RemoveKey("key") == 1);
    CHECK(dictionary.RemoveKey("key") == 0);
    CHECK(dictionary.GetCount() == 1);

    KVMapLPVoidULong counts;
    // Counting can start without a SetAt because a new entry's value begins at 0.
    ++counts[&a];
    ++counts[&a];
    unsigned long count = 0;
    CHECK(counts.Lookup(&a, count) == 1);
    CHECK(count == 2);
    CHECK(counts.IsEmpty() == 0);
}

TEST_CASE("a table allocates at its first entry and gives everything back at once")
{
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        KVMapULongLPVoid map;
        // Removal, lookup and iteration have to cope with a map that has no table yet, and without
        // making one; the unchanged allocation count proves it.
        CHECK(map.RemoveKey(3) == 0);
        void* value = nullptr;
        CHECK(map.Lookup(3, value) == 0);
        CHECK(map.GetStartPosition() == nullptr);
        CHECK(map.HasTable() == 0);
        CHECK(GetAllocCount() == allocated);

        map.SetAt(3, Pointer(0x30));
        KVPosition position = map.GetStartPosition();
        // The start position of a filled map is an all-ones marker, not the address of an entry.
        // GetNextAssoc turns it into the first entry and leaves null after the last.
        CHECK(position == Pointer(~std::uintptr_t{0}));
        unsigned long key = 0;
        map.GetNextAssoc(position, key, value);
        CHECK(key == 3);
        CHECK(value == Pointer(0x30));
        CHECK(position == nullptr);
        CHECK(GetAllocCount() == allocated + 2); // the bucket table and one block

        // With key 3 these make eleven entries, more than the first block holds, so one more block
        // is allocated.
        for (unsigned long next = 10; next < 20; ++next)
            map.SetAt(next * 16, nullptr);
        CHECK(GetAllocCount() == allocated + 3);
        const KVBlockChain* blocks = map.GetBlocks();
        for (unsigned long next = 10; next < 20; ++next)
            map.RemoveKey(next * 16);
        // Ten entries were removed and ten others take their nodes, so neither the block chain nor
        // the allocation count changes.
        for (unsigned long next = 30; next < 40; ++next)
            map.SetAt(next, nullptr);
        CHECK(map.GetBlocks() == blocks);
        CHECK(GetAllocCount() == allocated + 3);

        map.RemoveAll();
        CHECK(map.HasTable() == 0);
        // The three frees are the bucket table and the two blocks.
        CHECK(GetFreeCount() == freed + 3);
        // With 67 buckets, 67 * 16 shifts to 67 and lands in bucket 0, ahead of 16 in bucket 1.
        // With 17 buckets it would land in bucket 16 and come last. The chosen size outlasts
        // RemoveAll.
        map.InitHashTable(67);
        map.SetAt(67 * 16, nullptr);
        map.SetAt(16, nullptr);
        CHECK(KeysInOrder(map) == std::vector<unsigned long>{67 * 16, 16});
        map.RemoveAll();
        CHECK(map.GetHashTableSize() == 67);
    }
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}

TEST_CASE("a dictionary owns its keys, and DeleteAll its values too")
{
    MapTestProbe::s_destroyed = 0;
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        KVDictionaryLPKVFirst dictionary;
        char key[] = "first";
        dictionary.SetAt(key, new MapTestProbe);
        // Changing the caller's buffer must not change the stored key, so "first" is still found
        // below.
        key[0] = 'F';
        KVFirst* value = nullptr;
        CHECK(dictionary.Lookup("first", value) == 1);
        dictionary.SetAt("second", nullptr);
        dictionary.SetAt("third", new MapTestProbe);
        dictionary.RemoveKey("second");
        // "second" held null and is already removed, so two probes are left to delete.
        CHECK(dictionary.DeleteAll() == 1);
        CHECK(MapTestProbe::s_destroyed == 2);
        CHECK(dictionary.GetCount() == 0);
        CHECK(dictionary.GetStartPosition() == nullptr);

        MapTestProbe kept;
        dictionary.SetAt("kept", &kept);
        // RemoveAll drops the entry but leaves its value alone. That matters here because kept is
        // on the stack; the final count of 3 is the two deleted probes plus kept, destroyed once.
        dictionary.RemoveAll();
        KVDictionaryULong numbers;
        numbers.SetAt("left in place", 1);
    }
    CHECK(MapTestProbe::s_destroyed == 3);
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}
