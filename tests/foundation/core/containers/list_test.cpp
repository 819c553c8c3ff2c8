/*
 * Exercises the linked lists through their public calls: block storage, insertion, joining,
 * searching and shared strings. Forwards and Backwards walk a list from opposite ends into
 * vectors, so comparing the two results shows whether the next and previous links agree. The
 * storage cases compare the growth of the process-wide allocation and free counters, which is
 * meaningful only once the list is destroyed; hence their inner scopes.
 */
#include "foundation/core/containers/list.h"

#include "foundation/core/memory.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

template <typename List>
std::vector<unsigned long> Forwards(const List& list)
{
    std::vector<unsigned long> values;
    // GetNext gives the value at the position and moves the position on; it is null after the last
    // node, which ends the loop.
    for (KVPosition position = list.GetHeadPosition(); position;)
        values.push_back(list.GetNext(position));
    return values;
}

template <typename List>
std::vector<unsigned long> Backwards(const List& list)
{
    std::vector<unsigned long> values;
    for (KVPosition position = list.GetTailPosition(); position;)
        values.push_back(list.GetPrev(position));
    // The values were gathered tail first, so they are turned round to compare directly with
    // Forwards.
    return std::vector<unsigned long>(values.rbegin(), values.rend());
}

std::uint32_t CountBlocks(const KVBlockChain* block)
{
    std::uint32_t count = 0;
    for (; block; block = block->m_next)
        ++count;
    return count;
}

} // namespace

TEST_CASE("nodes come in blocks, are reused, and go back only when the list is emptied")
{
    // Only the growth of the two counters is compared at the end, so memory that other code
    // already holds does not matter.
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        KVListULong list;
        CHECK(list.GetBlocks() == nullptr);
        std::vector<KVPosition> positions;
        for (unsigned long value = 0; value < 11; ++value) {
            positions.push_back(list.AddTail(value));
            // The default block holds ten nodes: values 0 to 9 fit the first block and the
            // eleventh opens a second.
            CHECK(CountBlocks(list.GetBlocks()) == (value < 10 ? 1u : 2u));
        }
        for (KVPosition position : positions)
            list.RemoveAt(position);
        CHECK(list.IsEmpty());
        const KVBlockChain* blocks = list.GetBlocks();
        // The eleven removed nodes left both blocks in place, so twenty additions fit their 2 x 10
        // nodes. An unchanged first block and a count of 2 show that nothing new was allocated.
        for (unsigned long value = 0; value < 20; ++value)
            list.AddHead(value);
        CHECK(list.GetBlocks() == blocks);
        CHECK(CountBlocks(blocks) == 2);
        list.RemoveAll();
        CHECK(list.GetBlocks() == nullptr);

        // With blocks of three nodes, the fourth value needs a second block.
        KVListUShort small(3);
        for (unsigned short value = 0; value < 4; ++value)
            small.AddTail(value);
        CHECK(CountBlocks(small.GetBlocks()) == 2);
    }
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}

TEST_CASE("insertions link both ways at every place")
{
    KVListULong list;
    const KVPosition middle = list.AddTail(5);
    list.InsertBefore(middle, 4);
    list.InsertAfter(middle, 6);
    // A null position stands for the outside of the list: InsertBefore then adds at the head and
    // InsertAfter at the tail, which gives 1, 4, 5, 6, 9.
    list.InsertBefore(nullptr, 1);
    list.InsertAfter(nullptr, 9);
    list.InsertAfter(list.GetTailPosition(), 10);
    list.InsertBefore(list.GetHeadPosition(), 0);
    CHECK(Forwards(list) == std::vector<unsigned long>{0, 1, 4, 5, 6, 9, 10});
    CHECK(Backwards(list) == Forwards(list));
    CHECK(list.GetCount() == 7);
    CHECK(list.GetHead() == 0);
    CHECK(list.GetTail() == 10);

    // The position taken before the six insertions still names the 5, since inserting does not
    // move existing nodes.
    list.RemoveAt(middle);
    CHECK(list.RemoveHead() == 0);
    CHECK(list.RemoveTail() == 10);
    CHECK(Forwards(list) == std::vector<unsigned long>{1, 4, 6, 9});
    CHECK(Backwards(list) == Forwards(list));

    // Removing the sole node has to clear both ends, not only the head it was taken from.
    KVListULong single;
    single.AddHead(3);
    CHECK(single.RemoveHead() == 3);
    CHECK(single.GetHeadPosition() == nullptr);
    CHECK(single.GetTailPosition() == nullptr);
    CHECK(single.GetCount() == 0);
}

TEST_CASE("another list goes in front or behind in its own order")
{
    KVListULong other;
    other.AddTail(7);
    other.AddTail(8);
    KVListULong front, back, empty;
    front.AddTail(1);
    back.AddTail(1);
    // Adding a whole list at the head keeps its order, 7 then 8, whereas adding its values one at
    // a time would reverse them.
    const KVPosition newHead = front.AddHead(&other);
    CHECK(newHead == front.GetHeadPosition());
    const KVPosition newTail = back.AddTail(&other);
    CHECK(newTail == back.GetTailPosition());
    CHECK(Forwards(front) == std::vector<unsigned long>{7, 8, 1});
    CHECK(Forwards(back) == std::vector<unsigned long>{1, 7, 8});
    // With nothing to add there is no new node to name, so the result is null.
    CHECK(front.AddTail(&empty) == nullptr);

    // A list given itself doubles once.
    back.AddTail(&back);
    front.AddHead(&front);
    CHECK(Forwards(back) == std::vector<unsigned long>{1, 7, 8, 1, 7, 8});
    CHECK(Forwards(front) == std::vector<unsigned long>{7, 8, 1, 7, 8, 1});
}

TEST_CASE("FindIndex counts from the head and Find searches after its start")
{
    KVListLPVoid list;
    int a = 0, b = 0;
    const KVPosition first = list.AddTail(&a);
    list.AddTail(&b);
    const KVPosition last = list.AddTail(&a);
    CHECK(list.FindIndex(0) == first);
    CHECK(list.FindIndex(2) == last);
    CHECK(list.FindIndex(3) == nullptr);
    CHECK(list.Find(&a) == first);
    // The start itself is skipped: from the first node the search finds the third, and from the
    // third nothing remains.
    CHECK(list.Find(&a, first) == last);
    CHECK(list.Find(&a, last) == nullptr);
    CHECK(list.Find(nullptr) == nullptr);

    list.SetAt(first, &b);
    CHECK(list.GetAt(first) == &b);
    // GetAt gives a reference into the node, so the assignment changes the list. Together with
    // SetAt it replaces both copies of &a.
    list.GetAt(last) = &b;
    CHECK(list.Find(&a) == nullptr);
}

TEST_CASE("a text list holds a share of each string and gives it back on every way out")
{
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        KVListKVString list;
        const KVString path("C:\\KELVORA");
        list.AddTail(path);
        list.AddTail(KVString("Path"));
        list.AddHead(KVString("PATH"));
        list.AddTail(path);
        // The order is now PATH, C:\KELVORA, Path, C:\KELVORA, so index 2 is the exact match; text
        // comparison heeds case.
        CHECK(list.Find(KVString("Path")) == list.FindIndex(2));
        CHECK(list.Find(KVString("path")) == nullptr);

        const KVString head = list.RemoveHead();
        CHECK(head == KVString("PATH"));
        CHECK(list.RemoveTail() == path);
        // Only the path and "Path" are left here; dropping the head leaves "Path", whose text is
        // then replaced twice, by reference and by SetAt.
        list.RemoveAt(list.GetHeadPosition());
        list.GetHead() = "changed";
        list.SetAt(list.GetHeadPosition(), KVString("again"));
        list.AddHead(&list);
        // Three strings are still in the list when the scope ends, so its destructor has to
        // release their shares.
        list.InsertAfter(list.GetHeadPosition(), path);
    }
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}
