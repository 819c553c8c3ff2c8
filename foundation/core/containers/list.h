// The doubly linked lists of the library, one per element type. Nodes are carved from blocks that the list owns;
// a removed node goes to a free list for the next insertion, and the blocks are given back only when the list is
// emptied. A position is the address of a node and stays valid until that node is removed. Lists never delete the
// instances their pointers name; a text list holds a share of each string's block and releases it with the node.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/per_process.h"
#include "foundation/core/text/string.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

class KVArchiveIn;
class KVArchiveOut;

template <typename Element>
class KVList : public KVFirst {
public:
    using Argument = std::conditional_t<std::same_as<Element, KVString>, const KVString&, Element>;

    explicit KVList(std::int32_t blockSize = 10) : KVFirst(KVTrue), m_blockSize(blockSize) {}
    KVList(const KVList&) = delete;
    KVList& operator=(const KVList&) = delete;
    ~KVList() override { RemoveAll(); }

    std::int32_t GetCount() const { return m_count; }
    int IsEmpty() const { return m_count == 0 ? 1 : 0; }

    // The list must not be empty.
    Element& GetHead() { return m_head->m_element; }
    Element GetHead() const { return m_head->m_element; }
    Element& GetTail() { return m_tail->m_element; }
    Element GetTail() const { return m_tail->m_element; }

    KVPosition GetHeadPosition() const { return m_head; }
    KVPosition GetTailPosition() const { return m_tail; }
    Element& GetNext(KVPosition& position) { return Step(position, &Node::m_next)->m_element; }
    Element GetNext(KVPosition& position) const { return Step(position, &Node::m_next)->m_element; }
    Element& GetPrev(KVPosition& position) { return Step(position, &Node::m_prev)->m_element; }
    Element GetPrev(KVPosition& position) const { return Step(position, &Node::m_prev)->m_element; }
    Element& GetAt(KVPosition position) { return NodeAt(position)->m_element; }
    Element GetAt(KVPosition position) const { return NodeAt(position)->m_element; }
    void SetAt(KVPosition position, Argument value) { NodeAt(position)->m_element = value; }

    // Each answers the new node's position, or null when no node could be allocated (nothing is stored then).
    KVPosition AddHead(Argument value) { return Link(nullptr, m_head, value); }
    KVPosition AddTail(Argument value) { return Link(m_tail, nullptr, value); }
    KVPosition InsertBefore(KVPosition position, Argument value)
    {
        return position ? Link(NodeAt(position)->m_prev, NodeAt(position), value) : AddHead(value);
    }
    KVPosition InsertAfter(KVPosition position, Argument value)
    {
        return position ? Link(NodeAt(position), NodeAt(position)->m_next, value) : AddTail(value);
    }
    // The other list's elements in their order, in front or behind; the position of the last one added.
    KVPosition AddHead(const KVList* other);
    KVPosition AddTail(const KVList* other);

    // The list must not be empty.
    Element RemoveHead();
    Element RemoveTail();
    void RemoveAt(KVPosition position);
    void RemoveAll();

    // Null when index is not below the count.
    KVPosition FindIndex(std::int32_t index) const;
    // From the node after startAfter, or from the head when it is null.
    KVPosition Find(Argument value, KVPosition startAfter = nullptr) const;

    // What tests look at: the node blocks and the spare nodes.
    const KVBlockChain* GetBlocks() const { return m_blocks; }

private:
    static constexpr bool kStrings = std::same_as<Element, KVString>;

    struct Node {
        Node* m_next;
        Node* m_prev;
        Element m_element;
    };

    static Node* NodeAt(KVPosition position) { return static_cast<Node*>(position); }
    static Node* Step(KVPosition& position, Node* Node::*link)
    {
        Node* node = NodeAt(position);
        position = node->*link;
        return node;
    }

    // A node between prev and next holding the value, or null.
    Node* Link(Node* prev, Node* next, Argument value);
    // Takes the node out of the list and keeps it for the next insertion; its string goes.
    void Unlink(Node* node);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    std::int32_t m_count = 0;
    Node* m_free = nullptr;
    KVBlockChain* m_blocks = nullptr;
    std::int32_t m_blockSize;
};

template <typename Element>
typename KVList<Element>::Node* KVList<Element>::Link(Node* prev, Node* next, Argument value)
{
    // A copy first: the value may live in a node of this list.
    const Element copy = value;
    if (!m_free) {
        const auto count = static_cast<std::uint32_t>(m_blockSize > 0 ? m_blockSize : 1);
        KVBlockChain* block = KVBlockChain::Create(m_blocks, count, sizeof(Node));
        if (!block)
            return nullptr;
        // Pushed from the last to the first, so that the block's first node is taken first.
        Node* first = static_cast<Node*>(block->GetData());
        for (Node* node = first + count; node-- != first;) {
            node->m_next = m_free;
            m_free = node;
        }
    }
    Node* node = std::exchange(m_free, m_free->m_next);
    node->m_prev = prev;
    node->m_next = next;
    ++m_count;
    if constexpr (kStrings)
        std::construct_at(&node->m_element, copy);
    else
        node->m_element = copy;

    (prev ? prev->m_next : m_head) = node;
    (next ? next->m_prev : m_tail) = node;
    return node;
}

template <typename Element>
void KVList<Element>::Unlink(Node* node)
{
    (node->m_prev ? node->m_prev->m_next : m_head) = node->m_next;
    (node->m_next ? node->m_next->m_prev : m_tail) = node->m_prev;
    if constexpr (kStrings)
        std::destroy_at(&node->m_element);
    --m_count;
    node->m_next = m_free;
    m_free = node;
}

template <typename Element>
KVPosition KVList<Element>::AddHead(const KVList* other)
{
    // Counted, not walked to the end: the other list may be this one, which grows while it is read.
    KVPosition added = nullptr;
    KVPosition from = other->GetTailPosition();
    for (std::int32_t left = other->GetCount(); left > 0; --left) {
        const Element value = other->GetPrev(from);
        if (KVPosition position = AddHead(value))
            added = position;
    }
    return added;
}

template <typename Element>
KVPosition KVList<Element>::AddTail(const KVList* other)
{
    KVPosition added = nullptr;
    KVPosition from = other->GetHeadPosition();
    for (std::int32_t left = other->GetCount(); left > 0; --left) {
        const Element value = other->GetNext(from);
        if (KVPosition position = AddTail(value))
            added = position;
    }
    return added;
}

template <typename Element>
Element KVList<Element>::RemoveHead()
{
    Element value = m_head->m_element;
    Unlink(m_head);
    return value;
}

template <typename Element>
Element KVList<Element>::RemoveTail()
{
    Element value = m_tail->m_element;
    Unlink(m_tail);
    return value;
}

template <typename Element>
void KVList<Element>::RemoveAt(KVPosition position)
{
    Unlink(NodeAt(position));
}

template <typename Element>
void KVList<Element>::RemoveAll()
{
    if constexpr (kStrings) {
        for (Node* node = m_head; node; node = node->m_next)
            std::destroy_at(&node->m_element);
    }
    if (m_blocks)
        m_blocks->FreeDataChain();
    m_head = m_tail = m_free = nullptr;
    m_blocks = nullptr;
    m_count = 0;
}

template <typename Element>
KVPosition KVList<Element>::FindIndex(std::int32_t index) const
{
    if (index >= m_count)
        return nullptr;
    Node* node = m_head;
    while (index-- > 0)
        node = node->m_next;
    return node;
}

template <typename Element>
KVPosition KVList<Element>::Find(Argument value, KVPosition startAfter) const
{
    for (Node* node = startAfter ? NodeAt(startAfter)->m_next : m_head; node; node = node->m_next) {
        if (node->m_element == value)
            return node;
    }
    return nullptr;
}

// Texts, archivable. Find compares exactly, byte for byte.
class KVListKVString : public KVList<KVString> {
    KV_DECLARE_CLASS(KVListKVString)
public:
    KVListKVString();
    explicit KVListKVString(std::int32_t blockSize);
    ~KVListKVString() override;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

// Instances, archivable; the list does not own them.
class KVListLPKVFirst : public KVList<KVFirst*> {
    KV_DECLARE_CLASS(KVListLPKVFirst)
public:
    KVListLPKVFirst();
    explicit KVListLPKVFirst(std::int32_t blockSize);
    ~KVListLPKVFirst() override;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

class KVListLPVoid : public KVList<void*> {
    KV_DECLARE_CLASS(KVListLPVoid)
public:
    KVListLPVoid();
    explicit KVListLPVoid(std::int32_t blockSize);
    ~KVListLPVoid() override;
};

class KVListULong : public KVList<unsigned long> {
    KV_DECLARE_CLASS(KVListULong)
public:
    KVListULong();
    explicit KVListULong(std::int32_t blockSize);
    ~KVListULong() override;
};

class KVListUShort : public KVList<unsigned short> {
    KV_DECLARE_CLASS(KVListUShort)
public:
    KVListUShort();
    explicit KVListUShort(std::int32_t blockSize);
    ~KVListUShort() override;
};

KVArchiveIn& operator>>(KVArchiveIn& archive, KVListKVString*& list);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVListLPKVFirst*& list);
