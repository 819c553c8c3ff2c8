#include "foundation/core/per_process.h"

#include "foundation/core/memory.h"

#include <cstring>

namespace {

constexpr std::uintptr_t kBeforeFirst = static_cast<std::uintptr_t>(-1);

// What an insertion hands back when it could not allocate: writes to it are lost, and the key stays absent.
void* g_lostValue = nullptr;

} // namespace

KVBlockChain* KVBlockChain::Create(KVBlockChain*& anchor, std::uint32_t count, std::uint32_t elementSize)
{
    const std::uint64_t bytes = sizeof(KVBlockChain) + std::uint64_t{count} * elementSize;
    if (bytes > 0x7FFFFFFFu)
        return nullptr;
    auto* block = static_cast<KVBlockChain*>(KVAllocCounted(static_cast<std::size_t>(bytes)));
    if (!block)
        return nullptr;
    std::memset(block, 0, static_cast<std::size_t>(bytes));
    block->m_next = anchor;
    block->m_count = count;
    anchor = block;
    return block;
}

void KVBlockChain::FreeDataChain()
{
    for (KVBlockChain* block = this; block;)
        KVFreeCounted(std::exchange(block, block->m_next));
}

KVPtrMap::~KVPtrMap()
{
    RemoveAll();
}

void KVPtrMap::InitHashTable(std::uint16_t bucketCount)
{
    KVFreeCounted(m_table);
    m_table = nullptr;
    if (bucketCount == 0)
        return;
    if ((m_table = static_cast<Node**>(KVAllocCounted(sizeof(Node*) * bucketCount)))) {
        std::memset(m_table, 0, sizeof(Node*) * bucketCount);
        m_bucketCount = bucketCount;
    }
}

std::uint16_t KVPtrMap::BucketOf(std::uint32_t key) const
{
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(HashKey(key)) % m_bucketCount);
}

KVPtrMap::Node* KVPtrMap::Find(std::uint32_t key) const
{
    if (!m_table)
        return nullptr;
    for (Node* node = m_table[BucketOf(key)]; node; node = node->m_next) {
        if (node->m_key == key)
            return node;
    }
    return nullptr;
}

int KVPtrMap::Lookup(std::uint32_t key, void*& value) const
{
    const Node* node = Find(key);
    if (!node)
        return 0;
    value = node->m_value;
    return 1;
}

void*& KVPtrMap::operator[](std::uint32_t key)
{
    if (Node* node = Find(key))
        return node->m_value;
    if (!m_table)
        InitHashTable(m_bucketCount);
    if (!m_table)
        return g_lostValue = nullptr;

    if (!m_free) {
        const std::uint32_t nodes = m_blockSize > 0 ? static_cast<std::uint32_t>(m_blockSize) : 1;
        KVBlockChain* block = KVBlockChain::Create(m_blocks, nodes, sizeof(Node));
        if (!block)
            return g_lostValue = nullptr;
        // Pushed from the last to the first, so that the block's first node is taken first.
        Node* first = static_cast<Node*>(block->GetData());
        for (Node* node = first + nodes; node-- != first;) {
            node->m_next = m_free;
            m_free = node;
        }
    }

    Node* node = std::exchange(m_free, m_free->m_next);
    ++m_count;
    const std::uint16_t bucket = BucketOf(key);
    node->m_bucket = bucket;
    node->m_key = key;
    node->m_value = nullptr;
    node->m_next = m_table[bucket];
    m_table[bucket] = node;
    return node->m_value;
}

void*& KVPtrMap::SetAt(std::uint32_t key, void* value)
{
    void*& slot = (*this)[key];
    slot = value;
    return slot;
}

int KVPtrMap::RemoveKey(std::uint32_t key)
{
    if (!m_table)
        return 0;
    for (Node** link = &m_table[BucketOf(key)]; *link; link = &(*link)->m_next) {
        Node* node = *link;
        if (node->m_key == key) {
            *link = node->m_next;
            --m_count;
            node->m_next = m_free;
            m_free = node;
            return 1;
        }
    }
    return 0;
}

void KVPtrMap::RemoveAll()
{
    KVFreeCounted(m_table);
    if (m_blocks)
        m_blocks->FreeDataChain();
    m_table = nullptr;
    m_blocks = nullptr;
    m_free = nullptr;
    m_count = 0;
}

KVPosition KVPtrMap::GetStartPosition() const
{
    return m_count == 0 ? nullptr : reinterpret_cast<KVPosition>(kBeforeFirst);
}

KVPtrMap::Node* KVPtrMap::FirstFrom(std::uint32_t bucket) const
{
    for (; m_table && bucket < m_bucketCount; ++bucket) {
        if (m_table[bucket])
            return m_table[bucket];
    }
    return nullptr;
}

void KVPtrMap::GetNextAssoc(KVPosition& position, std::uint32_t& key, void*& value) const
{
    const Node* node =
        reinterpret_cast<std::uintptr_t>(position) == kBeforeFirst ? FirstFrom(0) : static_cast<Node*>(position);
    if (!node) {
        position = nullptr;
        return;
    }
    key = node->m_key;
    value = node->m_value;
    position = node->m_next ? node->m_next : FirstFrom(node->m_bucket + 1u);
}

void* KVPtrMap::GetForProcess() const
{
    void* value = nullptr;
    Lookup(GetCurrentProcessId(), value);
    return value;
}

void KVPtrMap::SetForProcess(void* value)
{
    SetAt(GetCurrentProcessId(), value);
}

namespace {

constinit KVProcessSlot<HINSTANCE__> g_dllInstance;
constinit KVProcessSlot<KVMemory> g_nullMemory;
constinit KVProcessSlot<KVString> g_stringContext;
// The flag is kept in the pointer itself.
constinit KVProcessSlot<void> g_memoryReleased;

} // namespace

HINSTANCE Get_DllInstance()
{
    return g_dllInstance.Get();
}

void Set_DllInstance(HINSTANCE instance)
{
    g_dllInstance.Set(instance);
}

KVMemory* Get_NullMemory()
{
    return g_nullMemory.Get();
}

void Set_NullMemory(KVMemory* memory)
{
    g_nullMemory.Set(memory);
}

KVString* Get_StringContext()
{
    return g_stringContext.Get();
}

void Set_StringContext(KVString* string)
{
    g_stringContext.Set(string);
}

std::uint16_t Get_MemoryReleased()
{
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(g_memoryReleased.Get()));
}

void Set_MemoryReleased(std::uint16_t released)
{
    g_memoryReleased.Set(reinterpret_cast<void*>(std::uintptr_t{released}));
}

KVSuccess MemoryInitialisations(int)
{
    return 1;
}

void MemoryRelease()
{
    Set_MemoryReleased(1);
}

void MemoryReleaseHook() {}
