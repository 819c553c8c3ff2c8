/*
 * Checks the counted heap functions and the growing buffer built around a block, its size, its
 * growth step and a current position. Writes go to the position, or to a given place, and enlarge
 * the block when needed; reads are limited to what the block holds. The position has to survive a
 * move of the block.
 */
#include "foundation/core/memory.h"

#include <cstring>
#include <doctest/doctest.h>

TEST_CASE("the counted heap counts calls, not blocks")
{
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    void* block = KVAllocCounted(16);
    // Freeing null answers 0 and is not counted, which is why the free count below rises by one
    // and not by two.
    CHECK(KVFreeCounted(nullptr) == 0);
    CHECK(KVFreeCounted(block) == 1);
    CHECK(GetAllocCount() == allocated + 1);
    CHECK(GetFreeCount() == freed + 1);
}

TEST_CASE("a buffer grows by its step, exactly when it has none")
{
    // Writing 5 bytes at offset 8 of a 10-byte block needs 13, so 3 are missing. A step of 16
    // raises that to 16 and gives 26, while a step of 0 or 1 gives 13. A write that fits, 5 bytes
    // at offset 2, leaves the size at 10.
    const struct {
        std::uint32_t size, growBy, offset, written, grownSize;
    } cases[] = {
        {0, 16, 0, 7, 7}, // a first block is exactly what is written
        {10, 0, 8, 5, 13}, {10, 1, 8, 5, 13}, {10, 16, 8, 5, 26}, {10, 16, 10, 1, 26}, {10, 16, 2, 5, 10},
    };
    for (const auto& [size, growBy, offset, written, grownSize] : cases) {
        CAPTURE(size);
        CAPTURE(growBy);
        CAPTURE(offset);
        KVMemory memory(size, growBy);
        // An empty block has a null head, and no offset may be added to it.
        memory.SetCursor(memory.GetHead() ? memory.GetHead() + offset : nullptr);
        REQUIRE(memory.CopyIn("abcdefg", written) == 1);
        CHECK(memory.GetSize() == grownSize);
        CHECK(memory.Compare("abcdefg", written, memory.GetCursor()) == 0);
        // Growing may move the block, so the position is checked against the present head: the
        // offset is kept, not the old address.
        CHECK(memory.GetCursor() == memory.GetHead() + (size ? offset : 0));
    }
}

TEST_CASE("reads stay inside the block")
{
    KVMemory memory;
    char out[16] = "untouched";
    memory.CopyOut(out, 5);
    CHECK(std::strcmp(out, "untouched") == 0);
    // With nothing to compare, the answer is 0, the same as for equal bytes.
    CHECK(memory.Compare("xyz", 3) == 0);

    REQUIRE(memory.CopyIn("0123456789", 10) == 1);
    std::memset(out, '-', sizeof out);
    // Of the 100 bytes asked for, 6 remain after offset 4. The dash in the seventh place shows
    // that the copy stopped there.
    memory.CopyOut(out, 100, memory.GetHead() + 4);
    CHECK(std::string_view(out, 7) == "456789-");
    CHECK(memory.Compare("4567", 4, memory.GetHead() + 4) == 0);
    // The sign tells how the given bytes stand to the stored ones: \"3\" is below the stored \"4\"
    // and gives -1.
    CHECK(memory.Compare("3", 1, memory.GetHead() + 4) == -1);
    CHECK(memory.Compare("5", 1, memory.GetHead() + 4) == 1);

    // A place past the end has nothing to read.
    memory.SetCursor(memory.GetHead() + 1000);
    std::memset(out, '-', sizeof out);
    memory.CopyOut(out, 5);
    CHECK(std::string_view(out, 5) == "-----");
    CHECK(memory.Compare("zz", 2) == 0);
}

TEST_CASE("a write that would overflow 32 bits changes nothing")
{
    KVMemory memory(8);
    std::uint8_t* head = memory.GetHead();
    memory.SetCursor(head + 4);
    // In 32 bits, 4 + 0xFFFFFFFF wraps to 3, which would seem to fit into the 8 bytes. The same
    // holds for the fill, where the sum wraps to 2.
    CHECK(memory.Reserve(0xFFFFFFFFu) == 0);
    CHECK(memory.Fill('x', 0xFFFFFFFEu) == 0);
    CHECK(memory.GetSize() == 8);
    CHECK(memory.GetHead() == head);
    CHECK(memory.GetCursor() == head + 4);
}

TEST_CASE("writes do not move the position, and assignment copies the bytes")
{
    KVMemory memory(0, 4);
    REQUIRE(memory.CopyIn("ab", 2) == 1);
    REQUIRE(memory.CopyIn("cd", 2) == 1);
    CHECK(memory.Compare("cd", 2) == 0);
    REQUIRE(memory.Fill('z', 3, memory.GetHead() + 1) == 1);
    CHECK(memory.GetSize() == 6); // 2 bytes missing, raised to the step
    CHECK(memory.Compare("czzz", 4, memory.GetHead()) == 0);

    KVMemory copy(memory);
    CHECK(copy.GetSize() == 6);
    CHECK(copy.GetGrowBy() == 4);
    CHECK(copy.GetHead() != memory.GetHead());
    CHECK(copy.Compare("czzz", 4) == 0);
    // Self-assignment must not free the bytes before they are copied.
    copy = copy;
    CHECK(copy.Compare("czzz", 4) == 0);
    copy = KVMemory();
    CHECK(copy.GetHead() == nullptr);
    CHECK(copy.GetSize() == 0);

    // Position 3 lies outside the shrunken block of 2 bytes, so it falls back to the start; with
    // size 0 there is no block left and it becomes null.
    memory.SetCursor(memory.GetHead() + 3);
    memory.SetSize(2);
    CHECK(memory.GetCursor() == memory.GetHead());
    memory.SetSize(0);
    CHECK(memory.GetCursor() == nullptr);
    CHECK(memory.GetSize() == 0);
}
