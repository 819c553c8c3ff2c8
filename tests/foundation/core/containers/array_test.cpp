#include "foundation/core/containers/array.h"

#include "foundation/core/containers/sort.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

template <typename Array>
std::vector<unsigned long> Values(const Array& array)
{
    std::vector<unsigned long> values;
    for (std::int32_t index = 0; index < array.GetSize(); ++index)
        values.push_back(static_cast<unsigned long>(array.GetAt(index)));
    return values;
}

// Counts the instances that owning arrays delete.
class ArrayTestProbe : public KVFirst {
public:
    ~ArrayTestProbe() override { ++s_destroyed; }
    static inline int s_destroyed = 0;
};

// Counted blocks made and not given back since construction.
class LeakCheck {
public:
    std::uint32_t Outstanding() const { return (GetAllocCount() - m_allocated) - (GetFreeCount() - m_freed); }

private:
    std::uint32_t m_allocated = GetAllocCount(), m_freed = GetFreeCount();
};

} // namespace

TEST_CASE("an array grows by four, then by an eighth of its size, at most 1024")
{
    KVArraySLong array;
    CHECK(array.GetData() == nullptr);
    std::vector<std::int32_t> capacities;
    for (long value = 0; value < 64; ++value) {
        REQUIRE(array.Add(value) == value);
        if (capacities.empty() || capacities.back() != array.GetCapacity())
            capacities.push_back(array.GetCapacity());
    }
    CHECK(capacities == std::vector<std::int32_t>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57, 64});
    CHECK(Values(array)[63] == 63);

    KVArrayULong large;
    large.SetSize(8192);
    CHECK(large.GetCapacity() == 8192);
    large.Add(1);
    CHECK(large.GetCapacity() == 8192 + 1024);

    KVArrayUShort stepped;
    stepped.SetSize(1, 100);
    stepped.Add(7);
    CHECK(stepped.GetCapacity() == 101);
}

TEST_CASE("the size moves within the capacity, and FreeExtra gives back the rest")
{
    KVArrayULong array;
    array.SetSize(10);
    array.SetSize(5);
    CHECK(array.GetSize() == 5);
    CHECK(array.GetCapacity() == 10);
    array.FreeExtra();
    CHECK(array.GetCapacity() == 5);
    array.RemoveAt(0, 5);
    CHECK(array.GetSize() == 0);
    CHECK(array.GetCapacity() == 5);
    array.SetSize(0);
    CHECK(array.GetData() == nullptr);
    CHECK(array.GetCapacity() == 0);

    // New elements are zero unless asked otherwise.
    array.SetSize(3);
    CHECK(Values(array) == std::vector<unsigned long>{0, 0, 0});
    array.SetAt(1, 9);
    array.SetSizeEx(2, -1, 0);
    array.SetSizeEx(3, -1, 1);
    CHECK(Values(array) == std::vector<unsigned long>{0, 9, 0});
}

TEST_CASE("insertion and removal move the tail in one piece")
{
    KVArraySLong array;
    for (long value : {1, 2, 3})
        array.Add(value);
    array.InsertAt(5, 7, 2);
    CHECK(Values(array) == std::vector<unsigned long>{1, 2, 3, 0, 0, 7, 7});
    array.InsertAt(1, 8, 2);
    CHECK(Values(array) == std::vector<unsigned long>{1, 8, 8, 2, 3, 0, 0, 7, 7});
    array.RemoveAt(0, 3);
    CHECK(Values(array) == std::vector<unsigned long>{2, 3, 0, 0, 7, 7});
    array.InsertAt(2, 5, 0);
    CHECK(array.GetSize() == 6);

    KVArraySLong other;
    other.Add(-1);
    other.Add(-2);
    array.InsertAt(1, &other);
    CHECK(Values(array) == std::vector<unsigned long>{2, 0xFFFFFFFF, 0xFFFFFFFE, 3, 0, 0, 7, 7});
    other.InsertAt(1, &other);
    CHECK(Values(other) == std::vector<unsigned long>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE});

    KVArrayULong large;
    for (unsigned long value = 0; value < 50000; ++value)
        large.Add(value);
    large.InsertAt(0, 99);
    CHECK(large.GetAt(0) == 99);
    CHECK(large.GetAt(50000) == 49999);
    large.RemoveAt(0);
    CHECK(large.GetAt(0) == 0);
    CHECK(large.GetAt(49999) == 49999);
}

TEST_CASE("a growth that cannot be held stores nothing")
{
    KVArrayULong array;
    array.Add(1);
    array.SetAtGrow(0x40000000, 5);
    array.InsertAt(0x40000000, 5, 1);
    array.InsertAt(0, 5, 0x7FFFFFFF);
    array.SetSize(-1);
    CHECK(Values(array) == std::vector<unsigned long>{1});
}

TEST_CASE("string slots always hold a string and give it back when they leave")
{
    const LeakCheck leaks;
    {
        KVArrayKVString array;
        array.SetSize(3);
        for (std::int32_t index = 0; index < 3; ++index)
            CHECK(array.GetAt(index).GetLength() == 0);

        array.SetAt(0, "ABC");
        array.InsertAt(1, KVString("mid"), 2);
        array.InsertAt(7, KVString("end"));
        CHECK(array.GetSize() == 8);
        CHECK(array.GetAt(6).IsEmpty());
        CHECK(array.FindIndex("ABC") == 0);
        CHECK(array.FindIndex("abc") == -1);
        CHECK(array.FindIndex("end") == 7);

        // An element of the array itself, while the array grows under it.
        array.FreeExtra();
        array.Add(array.ElementAt(7));
        array.SetAtGrow(20, array.ElementAt(0));
        array.InsertAt(0, array.ElementAt(1), 3);
        CHECK(array.GetAt(0) == KVString("mid"));
        CHECK(array.GetAt(11) == KVString("end"));
        CHECK(array.GetAt(23) == KVString("ABC"));

        array.RemoveAt(0, 4);
        array.SetSize(2);
    }
    CHECK(leaks.Outstanding() == 0);
}

TEST_CASE("only DeleteAll and the destructor of an owning array delete its instances")
{
    ArrayTestProbe::s_destroyed = 0;
    {
        KVArrayLPKVFirst owning(1);
        CHECK(owning.DeleteAll() == 0);
        owning.Add(new ArrayTestProbe);
        owning.Add(nullptr);
        owning.Add(new ArrayTestProbe);
        KVFirst* kept = owning.GetAt(0);
        owning.RemoveAt(0);
        CHECK(ArrayTestProbe::s_destroyed == 0);
        CHECK(owning.DeleteAll() == 1);
        CHECK(ArrayTestProbe::s_destroyed == 1);
        CHECK(owning.GetSize() == 0);
        owning.Add(kept);
    }
    CHECK(ArrayTestProbe::s_destroyed == 2);

    ArrayTestProbe probe;
    KVArrayLPKVFirst borrowing;
    borrowing.Add(&probe);
    CHECK(borrowing.DeleteAll() == 1);
    CHECK(borrowing.GetSize() == 0);
    CHECK(ArrayTestProbe::s_destroyed == 2);

    borrowing.Add(&probe);
    CHECK(borrowing.Get(0) == &probe);
    for (const std::int32_t outside : {-1, 1, 1000})
        CHECK(borrowing.Get(outside) == nullptr);
    KVArrayLPVoid pointers;
    pointers.Add(&probe);
    CHECK(pointers.Get(0) == &probe);
    CHECK(pointers.Get(-1) == nullptr);
    CHECK(pointers.Get(1) == nullptr);
}

TEST_CASE("an iterator walks the elements as they stood when it was made")
{
    KVIterArrayULong none(nullptr);
    CHECK_FALSE(none.HasMore());
    KVArrayULong array;
    KVIterArrayULong empty(&array);
    CHECK_FALSE(empty.HasMore());

    for (unsigned long value : {4, 5, 6})
        array.Add(value);
    std::vector<unsigned long> walked;
    for (KVIterArrayULong walk(&array); walk.HasMore();)
        walked.push_back(walk++);
    CHECK(walked == std::vector<unsigned long>{4, 5, 6});

    ArrayTestProbe probe;
    KVArrayLPKVFirst instances;
    instances.Add(&probe);
    KVIterArrayLPKVFirst over;
    CHECK_FALSE(over.HasMore());
    over.Attach(&instances);
    CHECK(over++ == &probe);
    CHECK_FALSE(over.HasMore());
}

TEST_CASE("unsigned arrays copy, compare, append and sort as unsigned values")
{
    KVArrayULong array;
    array.Add(1);
    array.Add(2);
    KVArrayULong tail;
    tail.Add(3);
    array += tail;
    CHECK(Values(array) == std::vector<unsigned long>{1, 2, 3});
    array += array;
    CHECK(Values(array) == std::vector<unsigned long>{1, 2, 3, 1, 2, 3});

    const KVArrayULong copy(array);
    CHECK(copy == array);
    tail.Add(4);
    CHECK_FALSE(tail == array);
    CHECK(array.Find(3) == 1);
    CHECK(array.Find(4) == 0);
    CHECK(array.FindIndex(3) == 2);
    CHECK(array.FindIndex(9) == -1);

    KVArrayULong wide;
    for (unsigned long value : {0x80000001ul, 3ul, 0xFFFFFFFFul, 0ul, 0x7FFFFFFFul, 1ul})
        wide.Add(value);
    wide.Sort();
    CHECK(Values(wide) == std::vector<unsigned long>{0, 1, 3, 0x7FFFFFFF, 0x80000001, 0xFFFFFFFF});
    const unsigned long small = 0, big = 0xFFFFFFFF;
    CHECK(KVArrayULong::Compare(&small, &big) == -1);
    CHECK(KVArrayULong::Compare(&big, &small) == 1);
    CHECK(KVArrayULong::Compare(&big, &big) == 0);
}

namespace {

int g_comparisons = 0;
std::vector<int>* g_sorted = nullptr;

// The first byte is the key; every other byte repeats it, so that a record moved only in part shows.
template <std::size_t Size>
struct Record {
    unsigned char bytes[Size];
};

std::int32_t CompareKeys(const void* left, const void* right)
{
    ++g_comparisons;
    const auto a = *static_cast<const unsigned char*>(left), b = *static_cast<const unsigned char*>(right);
    return a < b ? -1 : a > b ? 1 : 0;
}

template <std::size_t Size>
void CheckSortsRecords(std::mt19937& random)
{
    CAPTURE(Size);
    for (unsigned count = 0; count < 120; count += 7) {
        std::vector<Record<Size>> records(count);
        for (auto& record : records)
            std::fill(std::begin(record.bytes), std::end(record.bytes), static_cast<unsigned char>(random() % 20));
        KVQuickSort(records.data(), count, Size, CompareKeys);
        CAPTURE(count);
        CHECK(std::is_sorted(records.begin(), records.end(), [](auto& a, auto& b) { return a.bytes[0] < b.bytes[0]; }));
        CHECK(std::all_of(records.begin(), records.end(), [](auto& record) {
            return std::all_of(std::begin(record.bytes), std::end(record.bytes),
                               [&](auto byte) { return byte == record.bytes[0]; });
        }));
    }
}

} // namespace

TEST_CASE("the quicksort orders elements of any size and indexes through callbacks")
{
    g_comparisons = 0;
    KVQuickSort(nullptr, 0, 4, CompareKeys);
    Record<4> one{};
    KVQuickSort(&one, 1, 4, CompareKeys);
    CHECK(g_comparisons == 0);

    std::mt19937 random(7);
    CheckSortsRecords<1>(random);
    CheckSortsRecords<2>(random);
    CheckSortsRecords<4>(random);
    CheckSortsRecords<6>(random);
    CheckSortsRecords<13>(random);

    std::vector<int> values(300);
    for (int& value : values)
        value = static_cast<int>(random() % 50) - 25;
    g_sorted = &values;
    KVQuickSortIndexed(
        static_cast<unsigned>(values.size()),
        [](unsigned i, unsigned j) {
            return static_cast<std::int16_t>((*g_sorted)[i] < (*g_sorted)[j] ? -1 : (*g_sorted)[i] > (*g_sorted)[j]);
        },
        [](unsigned i, unsigned j) { std::swap((*g_sorted)[i], (*g_sorted)[j]); });
    CHECK(std::is_sorted(values.begin(), values.end()));
}
