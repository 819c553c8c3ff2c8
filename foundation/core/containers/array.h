// The growable arrays of the library, one per element type, and the forward iterators over two of them. Every array
// keeps its elements in one contiguous buffer on the plain heap, which it owns; the pointer arrays do not own what
// their elements point at, except an owning KVArrayLPKVFirst, which deletes its instances in DeleteAll and in its
// destructor. Indexes are not checked, except by Get.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/memory.h"
#include "foundation/core/text/string.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>

class KVArchiveIn;
class KVArchiveOut;

// The storage and the operations that all arrays share. A KVString slot always holds a valid string, the empty value
// at least; the other elements are plain values that are moved as bytes.
template <typename Element, typename Base = KVFirst>
class KVArray : public Base {
public:
    // The argument type: strings come by reference, everything else by value.
    using Argument = std::conditional_t<std::same_as<Element, KVString>, const KVString&, Element>;

    KVArray() = default;
    KVArray(const KVArray&) = delete;
    KVArray& operator=(const KVArray&) = delete;
    ~KVArray() override
    {
        DestroyElements(0, m_size);
        KVHeapFree(m_buffer);
    }

    std::int32_t GetSize() const { return m_size; }
    std::int32_t GetUpperBound() const { return m_size - 1; }
    void SetSize(std::int32_t size, std::int32_t growBy = -1) { SetSizeEx(size, growBy, 1); }
    void SetSizeEx(std::int32_t size, std::int32_t growBy, int init) { static_cast<void>(Resize(size, growBy, init)); }
    void FreeExtra();
    void RemoveAll() { SetSizeEx(0, -1, 1); }

    Element GetAt(std::int32_t index) const { return m_buffer[index]; }
    void SetAt(std::int32_t index, Argument value) { m_buffer[index] = value; }
    Element& ElementAt(std::int32_t index) { return m_buffer[index]; }
    Element& operator[](std::int32_t index) { return ElementAt(index); }
    Element operator[](std::int32_t index) const { return GetAt(index); }

    void SetAtGrow(std::int32_t index, Argument value);
    std::int32_t Add(Argument value);
    void InsertAt(std::int32_t index, Argument value, std::int32_t count = 1);
    void InsertAt(std::int32_t index, const KVArray* other);
    void RemoveAt(std::int32_t index, std::int32_t count = 1);

    // What tests and iterators look at.
    std::int32_t GetCapacity() const { return m_capacity; }
    std::int32_t GetGrowBy() const { return m_growBy; }
    const Element* GetData() const { return m_buffer; }

protected:
    // Sets the size as SetSizeEx does; false, with only the step changed, when the buffer could not be made large
    // enough or the size cannot be held.
    [[nodiscard]] bool Resize(std::int32_t size, std::int32_t growBy, int init);

    // Replaces the contents with count elements that readSome delivers a run at a time: readSome(first, n) fills
    // slots from first on and answers how many it filled, fewer than n when the stream failed. The buffer grows with
    // what has been read, so a count that the stream cannot back allocates little; what was not read is not kept.
    template <typename ReadSome>
    bool ReadElements(std::uint32_t count, ReadSome readSome);
    // The stored form of every array is the count, then the elements. ReadCounted reads the count and hands
    // readSome to ReadElements; a count that the stream does not back leaves the archive failed.
    template <typename Archive, typename ReadSome>
    void ReadCounted(Archive& archive, ReadSome readSome);
    // The text and object arrays store their elements one by one: readOne(slot) reads one into its slot and
    // answers whether it could.
    template <typename Archive, typename ReadOne>
    void ReadEach(Archive& archive, ReadOne readOne);
    template <typename Archive>
    void WriteEach(Archive& archive);
    // The numeric arrays store the raw little-endian buffer.
    template <typename Archive>
    void ReadRaw(Archive& archive);
    template <typename Archive>
    void WriteRaw(Archive& archive);

    Element* m_buffer = nullptr;
    std::int32_t m_size = 0;
    std::int32_t m_capacity = 0;
    std::int32_t m_growBy = 0;

private:
    static constexpr bool kStrings = std::same_as<Element, KVString>;
    static constexpr std::int32_t kLargestSize =
        static_cast<std::int32_t>(std::min<std::size_t>(0x7FFFFFFF, 0x7FFFFFFF / sizeof(Element)));

    // Slots first to first + count - 1 become zero, or empty strings.
    void ClearElements(std::int32_t first, std::int32_t count)
    {
        if constexpr (kStrings)
            std::uninitialized_default_construct_n(m_buffer + first, count);
        else
            std::memset(static_cast<void*>(m_buffer + first), 0, sizeof(Element) * count);
    }
    // Strings are released from the last to the first; plain values need nothing.
    void DestroyElements(std::int32_t first, std::int32_t count)
    {
        if constexpr (kStrings) {
            for (std::int32_t index = first + count; index-- > first;)
                std::destroy_at(m_buffer + index);
        }
    }
    void MoveElements(std::int32_t to, std::int32_t from, std::int32_t count)
    {
        std::memmove(static_cast<void*>(m_buffer + to), static_cast<const void*>(m_buffer + from),
                     sizeof(Element) * count);
    }
    bool Reallocate(std::int32_t capacity)
    {
        void* buffer = KVHeapRealloc(m_buffer, sizeof(Element) * static_cast<std::size_t>(capacity));
        if (!buffer)
            return false;
        m_buffer = static_cast<Element*>(buffer);
        m_capacity = capacity;
        return true;
    }
};

template <typename Element, typename Base>
bool KVArray<Element, Base>::Resize(std::int32_t size, std::int32_t growBy, int init)
{
    if (growBy != -1)
        m_growBy = growBy;
    if (size < 0 || size > kLargestSize)
        return false;

    if (size == 0) {
        if (m_buffer) {
            RemoveAt(0, m_size);
            KVHeapFree(m_buffer);
            m_buffer = nullptr;
            m_capacity = 0;
        }
        return true;
    }
    if (!m_buffer) {
        if (!(m_buffer = static_cast<Element*>(KVHeapAlloc(sizeof(Element) * static_cast<std::size_t>(size)))))
            return false;
        if (init || kStrings)
            ClearElements(0, size);
        m_size = m_capacity = size;
        return true;
    }
    if (size <= m_capacity) {
        if (size > m_size && (init || kStrings))
            ClearElements(m_size, size - m_size);
        else if (size < m_size)
            RemoveAt(size, m_size - size);
        m_size = size;
        return true;
    }

    std::int32_t step = m_growBy;
    if (step == 0)
        step = std::clamp(m_size / 8, 4, 1024);
    const std::int64_t grown = std::int64_t{m_capacity} + step;
    const std::int32_t capacity =
        size >= grown ? size : static_cast<std::int32_t>(std::min<std::int64_t>(grown, kLargestSize));
    if (!Reallocate(capacity))
        return false;
    if (init || kStrings)
        ClearElements(m_size, size - m_size);
    m_size = size;
    return true;
}

template <typename Element, typename Base>
void KVArray<Element, Base>::FreeExtra()
{
    if (m_size == m_capacity)
        return;
    if (m_size <= 0) {
        KVHeapFree(m_buffer);
        m_buffer = nullptr;
        m_capacity = m_size = 0;
        return;
    }
    // A heap that cannot give the smaller block leaves the larger one in use.
    static_cast<void>(Reallocate(m_size));
}

template <typename Element, typename Base>
void KVArray<Element, Base>::SetAtGrow(std::int32_t index, Argument value)
{
    // A copy first: the value may be an element of this array, which growing moves.
    const Element copy = value;
    if (index >= m_size && !Resize(index + 1, -1, 1))
        return;
    m_buffer[index] = copy;
}

template <typename Element, typename Base>
std::int32_t KVArray<Element, Base>::Add(Argument value)
{
    const Element copy = value;
    const std::int32_t index = m_size;
    if (index == kLargestSize || !Resize(index + 1, -1, 1))
        return -1;
    m_buffer[index] = copy;
    return index;
}

template <typename Element, typename Base>
void KVArray<Element, Base>::InsertAt(std::int32_t index, Argument value, std::int32_t count)
{
    if (count <= 0)
        return;
    const Element copy = value;
    if (index >= m_size) {
        if (std::int64_t{index} + count > kLargestSize || !Resize(index + count, -1, 1))
            return;
    } else {
        const std::int32_t oldSize = m_size;
        if (std::int64_t{oldSize} + count > kLargestSize || !Resize(oldSize + count, -1, 0))
            return;
        // The empty strings that growing put at the end are overwritten here; they own nothing.
        MoveElements(index + count, index, oldSize - index);
        ClearElements(index, count);
    }
    for (std::int32_t slot = index; slot < index + count; ++slot)
        m_buffer[slot] = copy;
}

template <typename Element, typename Base>
void KVArray<Element, Base>::InsertAt(std::int32_t index, const KVArray* other)
{
    if (!other || other->m_size <= 0)
        return;
    if (other == this) {
        // The elements move while they are inserted, so a copy of them goes in.
        KVArray copy;
        copy.InsertAt(0, other);
        if (copy.m_size == m_size)
            InsertAt(index, &copy);
        return;
    }
    const std::int32_t before = m_size;
    InsertAt(index, other->GetAt(0), other->m_size);
    if (m_size == before)
        return;
    for (std::int32_t offset = 0; offset < other->m_size; ++offset)
        SetAt(index + offset, other->GetAt(offset));
}

template <typename Element, typename Base>
void KVArray<Element, Base>::RemoveAt(std::int32_t index, std::int32_t count)
{
    DestroyElements(index, count);
    if (index + count < m_size)
        MoveElements(index, index + count, m_size - (index + count));
    m_size -= count;
}

template <typename Element, typename Base>
template <typename ReadSome>
bool KVArray<Element, Base>::ReadElements(std::uint32_t count, ReadSome readSome)
{
    constexpr std::int32_t kRun = 4096;
    if (count > static_cast<std::uint32_t>(kLargestSize)) {
        RemoveAll();
        return false;
    }

    const auto total = static_cast<std::int32_t>(count);
    std::int32_t done = 0;
    bool good = true;
    while (good && done < total) {
        // What the buffer already holds is filled at once; beyond it the array grows a run at a time.
        const std::int32_t run = std::min(total - done, std::max(m_capacity - done, kRun));
        if (!Resize(done + run, -1, 1)) {
            good = false;
            break;
        }
        const std::int32_t read = readSome(done, run);
        done += read;
        good = read == run;
    }
    SetSizeEx(done, -1, 1);
    return good;
}

// A text array, archivable. FindIndex compares texts exactly, byte for byte.
class KVArrayKVString : public KVArray<KVString> {
    KV_DECLARE_CLASS(KVArrayKVString)
public:
    KVArrayKVString();
    ~KVArrayKVString() override;

    std::int32_t FindIndex(const KVString& text) const;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

// The ownership flag of an array of instances, in front of its array fields.
class KVOwnerBase : public KVFirst {
protected:
    std::int32_t m_owns = 0;
};

// An array of instances, archivable. When it owns them, DeleteAll and the destructor delete them; nothing else does.
class KVArrayLPKVFirst : public KVArray<KVFirst*, KVOwnerBase> {
    KV_DECLARE_CLASS(KVArrayLPKVFirst)
public:
    KVArrayLPKVFirst();
    explicit KVArrayLPKVFirst(std::int32_t owns);
    ~KVArrayLPKVFirst() override;

    // 0 when the array never had storage; 1 after deleting (when owning) and emptying.
    int DeleteAll();
    // Element index, or null when the index lies outside the array.
    KVFirst* Get(std::int32_t index) const;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

// An array of untyped pointers; not archivable.
class KVArrayLPVoid : public KVArray<void*> {
    KV_DECLARE_CLASS(KVArrayLPVoid)
public:
    KVArrayLPVoid();
    ~KVArrayLPVoid() override;

    void* Get(std::int32_t index) const;
};

class KVArraySLong : public KVArray<long> {
    KV_DECLARE_CLASS(KVArraySLong)
public:
    KVArraySLong();
    ~KVArraySLong() override;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

class KVArrayULong : public KVArray<unsigned long> {
    KV_DECLARE_CLASS(KVArrayULong)
public:
    KVArrayULong();
    KVArrayULong(const KVArrayULong& other);
    ~KVArrayULong() override;

    int Find(unsigned long value) const;
    std::int32_t FindIndex(unsigned long value) const;
    // 1 when both hold the same values in the same order.
    int operator==(const KVArrayULong& other) const;
    KVArrayULong& operator+=(const KVArrayULong& other);
    // Ascending, as unsigned values.
    void Sort();
    static std::int32_t Compare(const unsigned long* left, const unsigned long* right);

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

class KVArrayUShort : public KVArray<unsigned short> {
    KV_DECLARE_CLASS(KVArrayUShort)
public:
    KVArrayUShort();
    ~KVArrayUShort() override;

    void SerializeIn(KVArchiveIn& archive) override;
    void SerializeOut(KVArchiveOut& archive) override;
};

KVArchiveIn& operator>>(KVArchiveIn& archive, KVArrayKVString*& array);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVArrayLPKVFirst*& array);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVArraySLong*& array);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVArrayULong*& array);
KVArchiveIn& operator>>(KVArchiveIn& archive, KVArrayUShort*& array);

// Walks an array's buffer directly from its first element to its last; it is valid only while the array is neither
// resized nor destroyed.
template <typename Element, typename Array>
class KVArrayIterator : public KVFirst {
public:
    KVArrayIterator() : KVFirst(KVTrue) {}
    explicit KVArrayIterator(const Array* array) : KVFirst(KVTrue) { Attach(array); }

    int HasMore() const { return m_current < m_end ? 1 : 0; }
    // Only while HasMore answers 1.
    Element operator++(int) { return *m_current++; }

protected:
    void Attach(const Array* array)
    {
        if (!array || array->GetSize() <= 0) {
            m_current = m_end = nullptr;
            return;
        }
        m_current = array->GetData();
        m_end = m_current + array->GetSize();
    }

private:
    const Element* m_current = nullptr;
    const Element* m_end = nullptr;
};

class KVIterArrayLPKVFirst : public KVArrayIterator<KVFirst*, KVArrayLPKVFirst> {
public:
    using KVArrayIterator::Attach;
    using KVArrayIterator::KVArrayIterator;
};

class KVIterArrayULong : public KVArrayIterator<unsigned long, KVArrayULong> {
public:
    using KVArrayIterator::KVArrayIterator;
};
