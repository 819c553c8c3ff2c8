/*
 * Checks the map from 32-bit keys to pointers and the per-process slots that use the process id as
 * key. The map tests fix the walking order, the reuse of nodes and the number of heap calls; the
 * slot tests show that a value stored for another process is not seen.
 */
#include "foundation/core/per_process.h"

#include "foundation/core/memory.h"

#include <doctest/doctest.h>
#include <vector>

namespace {

// Turns a number into a pointer that serves only as a recognisable value and is never followed.
void* Value(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// GetNextAssoc moves the position on as it hands out a pair, and a null position ends the walk.
std::vector<std::uint32_t> KeysInOrder(const KVPtrMap& map)
{
    std::vector<std::uint32_t> keys;
    for (KVPosition position = map.GetStartPosition(); position;) {
        std::uint32_t key = 0;
        void* value = nullptr;
        map.GetNextAssoc(position, key, value);
        keys.push_back(key);
    }
    return keys;
}

} // namespace

TEST_CASE("the map walks its buckets upwards, newest first within one")
{
    KVPtrMap map;
    CHECK(map.GetStartPosition() == nullptr);
    // The order fits a bucket of key / 16 modulo the table size of 17: 0x110 / 16 is 17, which
    // falls back to bucket 0.
    for (const std::uint32_t key : {0x00u, 0x10u, 0x110u, 0x05u, 0x20u})
        map.SetAt(key, Value(key + 1));
    // 0x00, 0x110 and 0x05 share bucket 0; 0x10 is in bucket 1 and 0x20 in bucket 2.
    CHECK(KeysInOrder(map) == std::vector<std::uint32_t>{0x05, 0x110, 0x00, 0x10, 0x20});

    void* value = nullptr;
    CHECK(map.Lookup(0x110, value) == 1);
    CHECK(value == Value(0x111));
    map.SetAt(0x110, Value(7));
    CHECK(map.GetCount() == 5);
    CHECK(map.RemoveKey(0x110) == 1);
    CHECK(map.RemoveKey(0x110) == 0);
    // A failed lookup must leave the caller's variable as it was, so it is given a value that can
    // be recognised.
    value = Value(99);
    CHECK(map.Lookup(0x110, value) == 0);
    CHECK(value == Value(99));
    CHECK(KeysInOrder(map) == std::vector<std::uint32_t>{0x05, 0x00, 0x10, 0x20});
}

TEST_CASE("nodes come ten to a block and go back only all at once")
{
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        KVPtrMap map;
        for (std::uint32_t key = 0; key < 10; ++key)
            map[key] = Value(key);
        CHECK(GetAllocCount() == allocated + 2); // the table and one block
        map[10] = Value(10);
        CHECK(GetAllocCount() == allocated + 3);
        for (std::uint32_t key = 0; key < 11; ++key)
            map.RemoveKey(key);
        // Removed nodes stay with the map for reuse, so nothing has been freed yet and the next
        // insertion allocates nothing.
        CHECK(GetFreeCount() == freed);
        map[3] = Value(3);
        CHECK(GetAllocCount() == allocated + 3);
        map.RemoveAll();
        // The three frees are the table and the two node blocks. The insertion that follows has to
        // create the table again.
        CHECK(GetFreeCount() == freed + 3);
        map[3] = Value(3);
        CHECK(map.GetHashTableSize() == 17);
    }
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}

TEST_CASE("a process slot answers null until this process sets it")
{
    CHECK(Get_NullMemory() == nullptr);
    CHECK(Get_StringContext() == nullptr);
    CHECK(Get_DllInstance() == GetModuleHandleA("kitbase.dll"));

    KVPtrMap map;
    // Stored under a different process id, so the lookup for this process must still answer null.
    map.SetAt(GetCurrentProcessId() + 1, Value(1));
    CHECK(map.GetForProcess() == nullptr);
    map.SetForProcess(Value(2));
    CHECK(map.GetForProcess() == Value(2));
    map.SetForProcess(nullptr);
    CHECK(map.GetForProcess() == nullptr);

    // This flag outlives the test, so its old value is kept and put back.
    const std::uint16_t released = Get_MemoryReleased();
    Set_MemoryReleased(1);
    CHECK(Get_MemoryReleased() == 1);
    Set_MemoryReleased(released);
}
