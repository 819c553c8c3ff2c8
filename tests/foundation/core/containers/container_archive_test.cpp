#include "foundation/core/containers/array.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/containers/map.h"
#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/memory_stream.h"
#include "tests/foundation/core/streams/stream_bytes.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

// An instance of another module's class, carried inside the containers.
class ContainerTestItem : public KVFirst {
    KV_DECLARE_CLASS(ContainerTestItem)
public:
    ContainerTestItem() = default;
    ContainerTestItem(const char* name, long number) : m_name(name), m_number(number) {}

    void SerializeIn(KVArchiveIn& archive) override
    {
        archive >> m_name;
        archive >> m_number;
    }
    void SerializeOut(KVArchiveOut& archive) override
    {
        archive << m_name;
        archive << m_number;
    }

    KVString m_name;
    long m_number = 0;
};
KV_IMPLEMENT_CLASS(ContainerTestItem, KVFirst, KVCreateObject<ContainerTestItem>)

namespace {

// "02 00 ab" as bytes; a quoted run stands for its characters.
std::string Hex(const char* text)
{
    std::string bytes;
    for (const char* at = text; *at;) {
        if (*at == ' ') {
            ++at;
        } else if (*at == '"') {
            for (++at; *at != '"'; ++at)
                bytes += *at;
            ++at;
        } else {
            bytes += static_cast<char>(std::strtoul(std::string(at, 2).c_str(), nullptr, 16));
            at += 2;
        }
    }
    return bytes;
}

// What the writer puts into a header-less archive over a memory block.
std::string Written(const std::function<void(KVArchiveOut&)>& write)
{
    KVMemory memory;
    KVMemoryOutputStream stream(&memory);
    {
        KVArchiveOut archive(&stream, 0);
        write(archive);
    }
    return testing::WrittenBytes(memory);
}

// Reads from the bytes through a header-less archive; answers the archive's state afterwards.
long Read(const std::string& bytes, const std::function<void(KVArchiveIn&)>& read)
{
    KVMemory memory;
    testing::Load(memory, bytes);
    KVMemoryInputStream stream(&memory);
    KVArchiveIn archive(&stream, 0);
    read(archive);
    return archive.GetState();
}

std::vector<long> Items(const KVList<KVFirst*>& list)
{
    std::vector<long> numbers;
    for (KVPosition position = list.GetHeadPosition(); position;) {
        const KVFirst* item = list.GetNext(position);
        numbers.push_back(item ? static_cast<const ContainerTestItem*>(item)->m_number : -1);
    }
    return numbers;
}

// Counted blocks made and not given back since construction.
class LeakCheck {
public:
    std::uint32_t Outstanding() const { return (GetAllocCount() - m_allocated) - (GetFreeCount() - m_freed); }

private:
    std::uint32_t m_allocated = GetAllocCount(), m_freed = GetFreeCount();
};

} // namespace

TEST_CASE("each archivable container writes its count and then its elements in their stored order")
{
    ContainerTestItem item("x", 5);
    const std::string itemBytes = Hex("ff ff ff ff 11 00 \"ContainerTestItem\" 01 00 \"x\" 05 00 00 00");

    const struct {
        const char* name;
        std::function<void(KVArchiveOut&)> write;
        std::string bytes;
    } cases[] = {
        {"signed",
         [](KVArchiveOut& archive) {
             KVArraySLong array;
             array.Add(-1);
             array.Add(2);
             array.SerializeOut(archive);
         },
         Hex("02 00 00 00 ff ff ff ff 02 00 00 00")},
        {"unsigned",
         [](KVArchiveOut& archive) {
             KVArrayULong array;
             array.Add(0x01020304);
             array.SerializeOut(archive);
         },
         Hex("01 00 00 00 04 03 02 01")},
        {"short",
         [](KVArchiveOut& archive) {
             KVArrayUShort array;
             array.Add(1);
             array.Add(2);
             array.SerializeOut(archive);
         },
         Hex("02 00 00 00 01 00 02 00")},
        {"empty", [](KVArchiveOut& archive) { KVArrayUShort().SerializeOut(archive); }, Hex("00 00 00 00")},
        {"texts",
         [](KVArchiveOut& archive) {
             KVArrayKVString array;
             array.Add("ab");
             array.Add("");
             array.SerializeOut(archive);
         },
         Hex("02 00 00 00 02 00 \"ab\" 00 00")},
        {"instances",
         [&](KVArchiveOut& archive) {
             KVArrayLPKVFirst array;
             array.Add(nullptr);
             array.Add(&item);
             array.Add(&item);
             array.SerializeOut(archive);
         },
         Hex("03 00 00 00 00 00 00 00") + itemBytes + Hex("02 00 00 00")},
        {"text list",
         [](KVArchiveOut& archive) {
             KVListKVString list;
             list.AddTail(KVString("p"));
             list.AddHead(KVString("q"));
             list.SerializeOut(archive);
         },
         Hex("02 00 00 00 01 00 \"q\" 01 00 \"p\"")},
        {"instance list",
         [&](KVArchiveOut& archive) {
             KVListLPKVFirst list;
             list.AddTail(&item);
             list.AddTail(static_cast<KVFirst*>(nullptr));
             list.SerializeOut(archive);
         },
         Hex("02 00 00 00") + itemBytes + Hex("00 00 00 00")},
        {"number map",
         [](KVArchiveOut& archive) {
             KVMapULongLPKVFirst map;
             map.SetAt(1, nullptr);
             map.SetAt(18, nullptr);
             map.SetAt(2, nullptr);
             map.SerializeOut(archive);
         },
         Hex("03 00 00 00 12 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00")},
        {"short map",
         [](KVArchiveOut& archive) {
             KVMapUShortLPKVFirst map;
             map.SetAt(0x0010, nullptr);
             map.SetAt(0x0110, nullptr);
             map.SerializeOut(archive);
         },
         Hex("02 00 00 00 10 01 00 00 00 00 10 00 00 00 00 00")},
        {"dictionary",
         [&](KVArchiveOut& archive) {
             KVDictionaryLPKVFirst dictionary;
             dictionary.SetAt("AB", nullptr);
             dictionary.SetAt("A", &item);
             dictionary.SerializeOut(archive);
         },
         Hex("02 00 00 00 02 00 \"AB\" 00 00 00 00 01 00 \"A\"") + itemBytes},
        {"empty map", [](KVArchiveOut& archive) { KVDictionaryLPKVFirst().SerializeOut(archive); }, Hex("00 00 00 00")},
    };
    for (const auto& [name, write, bytes] : cases) {
        CAPTURE(name);
        CHECK(Written(write) == bytes);
    }
}

TEST_CASE("an array read replaces its contents; a list or a map read adds to them")
{
    KVArrayULong numbers;
    for (unsigned long value : {7, 8, 9})
        numbers.Add(value);
    CHECK(Read(Hex("02 00 00 00 01 00 00 00 02 00 00 00"),
               [&](KVArchiveIn& archive) { numbers.SerializeIn(archive); }) == 0);
    CHECK(numbers.GetSize() == 2);
    CHECK(numbers.GetAt(1) == 2);

    KVArrayKVString texts;
    texts.Add("old");
    texts.Add("older");
    CHECK(Read(Hex("01 00 00 00 03 00 \"new\""), [&](KVArchiveIn& archive) { texts.SerializeIn(archive); }) == 0);
    CHECK(texts.GetSize() == 1);
    CHECK(texts.GetAt(0) == KVString("new"));

    // Two instances written, read back into a list that already holds one.
    ContainerTestItem first("a", 1), second("b", 2);
    const std::string two = Written([&](KVArchiveOut& archive) {
        KVListLPKVFirst list;
        list.AddTail(&first);
        list.AddTail(&second);
        list.SerializeOut(archive);
    });
    KVListLPKVFirst list;
    list.AddTail(static_cast<KVFirst*>(nullptr));
    CHECK(Read(two, [&](KVArchiveIn& archive) { list.SerializeIn(archive); }) == 0);
    CHECK(Items(list) == std::vector<long>{-1, 1, 2});
    delete list.RemoveTail();
    delete list.RemoveTail();

    // A dictionary holding (A, x), read into an empty one and into one where A is taken.
    ContainerTestItem x("x", 5);
    const std::string one = Written([&](KVArchiveOut& archive) {
        KVDictionaryLPKVFirst dictionary;
        dictionary.SetAt("A", &x);
        archive.WriteObject(&dictionary);
    });
    KVDictionaryLPKVFirst* read = nullptr;
    CHECK(Read(one, [&](KVArchiveIn& archive) { archive >> read; }) == 0);
    REQUIRE(read != nullptr);
    KVFirst* rebuilt = nullptr;
    CHECK(read->GetCount() == 1);
    REQUIRE(read->Lookup("A", rebuilt) == 1);
    REQUIRE(rebuilt != nullptr);
    CHECK(rebuilt != &x);
    CHECK(static_cast<ContainerTestItem*>(rebuilt)->m_name == KVString("x"));
    CHECK(static_cast<ContainerTestItem*>(rebuilt)->m_number == 5);
    CHECK(read->DeleteAll() == 1);
    delete read;

    // Entries read under a key that is present replace its value; the others join.
    ContainerTestItem y("y", 6);
    const std::string body = Written([&](KVArchiveOut& archive) {
        KVMapUShortLPKVFirst map;
        map.SetAt(1, &y);
        map.SetAt(3, nullptr);
        map.SerializeOut(archive);
    });
    KVMapUShortLPKVFirst map;
    map.SetAt(1, &x);
    map.SetAt(2, &x);
    CHECK(Read(body, [&](KVArchiveIn& archive) { map.SerializeIn(archive); }) == 0);
    CHECK(map.GetCount() == 3);
    REQUIRE(map.Lookup(1, rebuilt) == 1);
    CHECK(rebuilt != &x);
    CHECK(static_cast<ContainerTestItem*>(rebuilt)->m_number == 6);
    delete rebuilt;
}

TEST_CASE("a count that the stream cannot back fails it and keeps only what was read")
{
    KVArrayULong numbers;
    numbers.Add(3);
    CHECK(Read(Hex("ff ff ff 7f 01 00 00 00 02 00 00 00"),
               [&](KVArchiveIn& archive) { numbers.SerializeIn(archive); }) == -1);
    CHECK(numbers.GetSize() == 0);
    CHECK(numbers.GetCapacity() <= 4096);

    KVArrayKVString texts;
    texts.Add("old");
    CHECK(Read(Hex("ff ff ff ff 01 00 \"a\""), [&](KVArchiveIn& archive) { texts.SerializeIn(archive); }) == -1);
    CHECK(texts.GetSize() == 0);
    CHECK(Read(Hex("03 00 00 00 01 00 \"a\" 01 00 \"b\""), [&](KVArchiveIn& archive) { texts.SerializeIn(archive); }) ==
          -1);
    CHECK(texts.GetSize() == 2);
    CHECK(texts.GetAt(1) == KVString("b"));

    KVListKVString list;
    list.AddTail(KVString("kept"));
    CHECK(Read(Hex("ff ff ff ff 01 00 \"a\""), [&](KVArchiveIn& archive) { list.SerializeIn(archive); }) == -1);
    CHECK(list.GetCount() == 1);
    CHECK(Read(Hex("03 00 00 00 01 00 \"a\" 01 00 \"b\""), [&](KVArchiveIn& archive) { list.SerializeIn(archive); }) ==
          -1);
    CHECK(list.GetCount() == 3);

    KVMapULongLPKVFirst map;
    CHECK(Read(Hex("ff ff ff 7f 04 00 00 00 00 00 00 00 05 00 00 00"),
               [&](KVArchiveIn& archive) { map.SerializeIn(archive); }) == -1);
    CHECK(map.GetCount() == 1);
    CHECK(Read(Hex("00 00 00 80"), [&](KVArchiveIn& archive) { map.SerializeIn(archive); }) == -1);
    CHECK(map.GetCount() == 1);
}

namespace {

constexpr int kObjectsInArchive = 10;

// One of each archivable container, sharing two items.
std::string GoodArchive()
{
    return Written([](KVArchiveOut& archive) {
        ContainerTestItem a("alpha", 1), b("beta", 2);
        KVArrayKVString texts;
        texts.Add("one");
        texts.Add("two");
        KVArrayLPKVFirst instances;
        for (KVFirst* item : {static_cast<KVFirst*>(&a), static_cast<KVFirst*>(nullptr), static_cast<KVFirst*>(&b)})
            instances.Add(item);
        instances.Add(&a);
        KVArraySLong signedNumbers;
        signedNumbers.Add(-5);
        KVArrayULong numbers;
        numbers.Add(7);
        numbers.Add(8);
        KVArrayUShort shorts;
        shorts.Add(9);
        KVListKVString textList;
        textList.AddTail(KVString("p"));
        textList.AddTail(KVString("q"));
        KVListLPKVFirst itemList;
        itemList.AddTail(&b);
        itemList.AddTail(&a);
        KVMapULongLPKVFirst numberMap;
        numberMap.SetAt(1, &a);
        numberMap.SetAt(18, &b);
        KVMapUShortLPKVFirst shortMap;
        shortMap.SetAt(0x110, &b);
        KVDictionaryLPKVFirst dictionary;
        dictionary.SetAt("A", &a);
        dictionary.SetAt("B", nullptr);
        for (const KVFirst* object :
             std::initializer_list<const KVFirst*>{&texts, &instances, &signedNumbers, &numbers, &shorts, &textList,
                                                   &itemList, &numberMap, &shortMap, &dictionary})
            archive.WriteObject(object);
    });
}

// Every instance that the containers read reach, once each.
void Collect(KVFirst* object, std::set<KVFirst*>& found)
{
    if (!object || !found.insert(object).second)
        return;
    if (object->IsKindOf(&KVArrayLPKVFirst::classKVArrayLPKVFirst)) {
        const auto* array = static_cast<KVArrayLPKVFirst*>(object);
        for (std::int32_t index = 0; index < array->GetSize(); ++index)
            Collect(array->GetAt(index), found);
    } else if (object->IsKindOf(&KVListLPKVFirst::classKVListLPKVFirst)) {
        const auto* list = static_cast<KVListLPKVFirst*>(object);
        for (KVPosition position = list->GetHeadPosition(); position;)
            Collect(list->GetNext(position), found);
    } else {
        KVPosition position = nullptr;
        KVFirst* value = nullptr;
        if (object->IsKindOf(&KVMapULongLPKVFirst::classKVMapULongLPKVFirst)) {
            const auto* map = static_cast<KVMapULongLPKVFirst*>(object);
            unsigned long key = 0;
            for (position = map->GetStartPosition(); position;) {
                map->GetNextAssoc(position, key, value);
                Collect(value, found);
            }
        } else if (object->IsKindOf(&KVMapUShortLPKVFirst::classKVMapUShortLPKVFirst)) {
            const auto* map = static_cast<KVMapUShortLPKVFirst*>(object);
            unsigned short key = 0;
            for (position = map->GetStartPosition(); position;) {
                map->GetNextAssoc(position, key, value);
                Collect(value, found);
            }
        } else if (object->IsKindOf(&KVDictionaryLPKVFirst::classKVDictionaryLPKVFirst)) {
            const auto* map = static_cast<KVDictionaryLPKVFirst*>(object);
            KVString key;
            for (position = map->GetStartPosition(); position;) {
                map->GetNextAssoc(position, key, value);
                Collect(value, found);
            }
        }
    }
}

// Reads every object the good archive holds and deletes all that was read; answers the archive's state.
long ReadAndDiscard(const std::string& bytes)
{
    std::set<KVFirst*> found;
    const long state = Read(bytes, [&](KVArchiveIn& archive) {
        for (int count = 0; count < kObjectsInArchive; ++count)
            Collect(archive.ReadObject(nullptr), found);
    });
    for (KVFirst* object : found)
        delete object;
    return state;
}

} // namespace

TEST_CASE("every prefix of a good archive of containers reads to a failure and leaks nothing")
{
    const std::string good = GoodArchive();
    REQUIRE(ReadAndDiscard(good) == 0);
    for (std::size_t length = 0; length < good.size(); ++length) {
        CAPTURE(length);
        const LeakCheck leaks;
        CHECK(ReadAndDiscard(good.substr(0, length)) == -1);
        CHECK(leaks.Outstanding() == 0);
    }
}

TEST_CASE("a damaged archive of containers reads without harm")
{
    const std::string good = GoodArchive();
    std::mt19937 random(1109);
    for (int trial = 0; trial < 600; ++trial) {
        std::string damaged = good;
        for (int hits = 1 + static_cast<int>(random() % 4); hits > 0; --hits)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        if (trial % 3 == 0)
            damaged.resize(random() % damaged.size());
        CAPTURE(trial);
        ReadAndDiscard(damaged);
    }
    CHECK(HeapValidate(GetProcessHeap(), 0, nullptr));
}
