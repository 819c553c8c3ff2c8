// Under Win32s one copy of a library's data serves every process that loads it, so a process-wide instance is kept
// in a small hash map keyed by the current process id. KVPtrMap is that map; it has no virtual table and no base so
// that it works before any instance exists. KVBlockChain gives out the node blocks that the map, the lists and the
// maps share. KVProcessSlot is the one template behind every Get_/Set_ pair; the map never owns what it holds.
#pragma once

#include "foundation/core/success.h"
#include "platform/win32/win32.h"

#include <cstdint>

class KVMemory;
class KVString;

// An opaque node handle of the lists and maps.
using KVPosition = void*;

// A block of zeroed elements behind a small header. New blocks are linked at the head of the anchor's chain, and a
// chain is only ever freed whole.
struct KVBlockChain {
    KVBlockChain* m_next;
    std::uint32_t m_count;
    std::uint32_t m_reserved;

    // Null when the allocation fails or the size overflows.
    static KVBlockChain* Create(KVBlockChain*& anchor, std::uint32_t count, std::uint32_t elementSize);
    void* GetData() { return this + 1; }
    void FreeDataChain();
};

class KVPtrMap {
public:
    constexpr KVPtrMap() = default;
    constexpr explicit KVPtrMap(std::int32_t blockSize) : m_blockSize(blockSize) {}
    KVPtrMap(const KVPtrMap&) = delete;
    KVPtrMap& operator=(const KVPtrMap&) = delete;
    ~KVPtrMap();

    void InitHashTable(std::uint16_t bucketCount);
    static std::uint32_t HashKey(std::uint32_t key) { return key >> 4; }

    int Lookup(std::uint32_t key, void*& value) const;
    void*& operator[](std::uint32_t key);
    void*& SetAt(std::uint32_t key, void* value);
    int RemoveKey(std::uint32_t key);
    void RemoveAll();

    std::int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    std::uint16_t GetHashTableSize() const { return m_bucketCount; }
    KVPosition GetStartPosition() const;
    void GetNextAssoc(KVPosition& position, std::uint32_t& key, void*& value) const;

    // The entry of the calling process: null when it stored none.
    void* GetForProcess() const;
    void SetForProcess(void* value);

private:
    struct Node {
        Node* m_next;
        std::uint16_t m_bucket;
        std::uint32_t m_key;
        void* m_value;
    };

    std::uint16_t BucketOf(std::uint32_t key) const;
    Node* Find(std::uint32_t key) const;
    Node* FirstFrom(std::uint32_t bucket) const;

    Node** m_table = nullptr;
    std::uint16_t m_bucketCount = 17;
    std::int32_t m_count = 0;
    Node* m_free = nullptr;
    KVBlockChain* m_blocks = nullptr;
    std::int32_t m_blockSize = 10;
};

// One process-wide instance of each process. Declare a slot as a constinit static beside its Get_ and Set_
// functions; the instance itself is made and deleted by its owner's start and stop functions.
template <typename Instance>
class KVProcessSlot {
public:
    constexpr KVProcessSlot() = default;

    Instance* Get() const { return static_cast<Instance*>(m_map.GetForProcess()); }
    void Set(Instance* instance) { m_map.SetForProcess(const_cast<void*>(static_cast<const void*>(instance))); }

private:
    KVPtrMap m_map;
};

HINSTANCE Get_DllInstance();
void Set_DllInstance(HINSTANCE instance);
// The configuration's default memory and string values; nothing sets them, so they stay null.
KVMemory* Get_NullMemory();
void Set_NullMemory(KVMemory* memory);
KVString* Get_StringContext();
void Set_StringContext(KVString* string);
std::uint16_t Get_MemoryReleased();
void Set_MemoryReleased(std::uint16_t released);

KVSuccess MemoryInitialisations(int unused);
void MemoryRelease();
void MemoryReleaseHook();
