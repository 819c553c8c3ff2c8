/*
 * Gives the arrays their archive form and adds the searches and the operations of the unsigned
 * array. Loading runs from a class's SerializeIn through ReadEach or ReadRaw to ReadCounted, which
 * reads the count and lets ReadElements grow the buffer while a callback fills it. Saving writes
 * the count and then the elements. Both directions call the KVFirst version first, and that order
 * has to stay the same on both sides.
 */
#include "foundation/core/containers/array.h"

#include "foundation/core/containers/container_archive.h"
#include "foundation/core/containers/sort.h"

using containers::IsGood;

// ReadRaw and WriteRaw copy the buffer as bytes, so another element width would change the stored
// form.
static_assert(sizeof(long) == 4 && sizeof(unsigned short) == 2, "stored elements have fixed widths");

// The archivable arrays pass a function that creates an instance; KVArrayLPVoid, which has no
// archive form, passes null.
KV_IMPLEMENT_CLASS(KVArrayKVString, KVFirst, KVCreateObject<KVArrayKVString>)
KV_IMPLEMENT_CLASS(KVArrayLPKVFirst, KVFirst, KVCreateObject<KVArrayLPKVFirst>)
KV_IMPLEMENT_CLASS(KVArrayLPVoid, KVFirst, nullptr)
KV_IMPLEMENT_CLASS(KVArraySLong, KVFirst, KVCreateObject<KVArraySLong>)
KV_IMPLEMENT_CLASS(KVArrayULong, KVFirst, KVCreateObject<KVArrayULong>)
KV_IMPLEMENT_CLASS(KVArrayUShort, KVFirst, KVCreateObject<KVArrayUShort>)

// ---- the stored form ----

template <typename Element, typename Base>
template <typename Archive, typename ReadSome>
void KVArray<Element, Base>::ReadCounted(Archive& archive, ReadSome readSome)
{
    std::uint32_t count = 0;
    // When the count cannot be read, the array keeps its former contents; after this point they
    // are replaced, and a count of 0 empties the array.
    if (!containers::ReadUnsignedCount(archive, count))
        return;
    if (!ReadElements(count, readSome))
        archive.SetState(-1);
}

template <typename Element, typename Base>
template <typename Archive, typename ReadOne>
void KVArray<Element, Base>::ReadEach(Archive& archive, ReadOne readOne)
{
    // The answer is the number of slots filled before the first failure. With five elements
    // announced and the third one failing, it is 2, and ReadElements cuts the array to those two.
    ReadCounted(archive, [&](std::int32_t first, std::int32_t run) {
        std::int32_t read = 0;
        while (read < run && readOne(m_buffer[first + read]))
            ++read;
        return read;
    });
}

template <typename Element, typename Base>
template <typename Archive>
void KVArray<Element, Base>::WriteEach(Archive& archive)
{
    archive << static_cast<long>(m_size);
    for (std::int32_t index = 0; index < m_size; ++index)
        archive << m_buffer[index];
}

// ---- KVArrayKVString ----

KVArrayKVString::KVArrayKVString() = default;
KVArrayKVString::~KVArrayKVString() = default;

// The first match wins when a text occurs more than once; an empty array gives -1.
std::int32_t KVArrayKVString::FindIndex(const KVString& text) const
{
    for (std::int32_t index = 0; index < m_size; ++index) {
        if (m_buffer[index] == text)
            return index;
    }
    return -1;
}

void KVArrayKVString::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    ReadEach(archive, [&](KVString& slot) {
        KVString text;
        archive >> text;
        if (!IsGood(archive))
            return false;
        // The slot is assigned only after a good read, so a half-read text never reaches the
        // array.
        slot = text;
        return true;
    });
}

void KVArrayKVString::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    WriteEach(archive);
}

// ---- KVArrayLPKVFirst ----

KVArrayLPKVFirst::KVArrayLPKVFirst() = default;

KVArrayLPKVFirst::KVArrayLPKVFirst(std::int32_t owns)
{
    m_owns = owns;
}

KVArrayLPKVFirst::~KVArrayLPKVFirst()
{
    // The base destructor frees just the buffer, so owned instances have to be deleted here, while
    // the elements can still be walked.
    if (m_buffer)
        DeleteAll();
}

int KVArrayLPKVFirst::DeleteAll()
{
    if (!m_buffer)
        return 0;
    if (m_owns) {
        // Null elements do no harm, but an owning array must not hold the same instance twice,
        // since each element is deleted. The iterator steps on before the delete.
        for (KVIterArrayLPKVFirst walk(this); walk.HasMore();)
            delete walk++;
    }
    // Emptying also frees the buffer, so a second call answers 0.
    SetSizeEx(0, -1, 1);
    return 1;
}

KVFirst* KVArrayLPKVFirst::Get(std::int32_t index) const
{
    // A null answer can also be a stored null element; compare the index with GetSize to tell the
    // two apart.
    return index >= 0 && index < m_size ? m_buffer[index] : nullptr;
}

void KVArrayLPKVFirst::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    ReadEach(archive, [&](KVFirst*& slot) { return containers::ReadInstance(archive, slot); });
}

void KVArrayLPKVFirst::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    WriteEach(archive);
}

// ---- KVArrayLPVoid ----

KVArrayLPVoid::KVArrayLPVoid() = default;
KVArrayLPVoid::~KVArrayLPVoid() = default;

void* KVArrayLPVoid::Get(std::int32_t index) const
{
    return index >= 0 && index < m_size ? m_buffer[index] : nullptr;
}

// ---- the numeric arrays ----

template <typename Element, typename Base>
template <typename Archive>
void KVArray<Element, Base>::ReadRaw(Archive& archive)
{
    // For 5000 elements read into an array without storage, the runs are 4096 and 904. If the
    // second fails, it counts as 0 and the first 4096 elements stay.
    ReadCounted(archive, [&](std::int32_t first, std::int32_t run) {
        // A run arrives whole or not at all.
        void* at = m_buffer + first;
        const bool read = archive.ReadNBytes(at, static_cast<unsigned long>(run) * sizeof(Element)) == 1;
        return read && IsGood(archive) ? run : 0;
    });
}

template <typename Element, typename Base>
template <typename Archive>
void KVArray<Element, Base>::WriteRaw(Archive& archive)
{
    archive << static_cast<long>(m_size);
    static_cast<void>(archive.WriteNBytes(m_buffer, static_cast<unsigned long>(m_size) * sizeof(Element)));
}

KVArraySLong::KVArraySLong() = default;
KVArraySLong::~KVArraySLong() = default;

void KVArraySLong::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    ReadRaw(archive);
}

void KVArraySLong::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    WriteRaw(archive);
}

KVArrayUShort::KVArrayUShort() = default;
KVArrayUShort::~KVArrayUShort() = default;

void KVArrayUShort::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    ReadRaw(archive);
}

void KVArrayUShort::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    WriteRaw(archive);
}

KVArrayULong::KVArrayULong() = default;

// The base is named with its default constructor because its copy constructor is deleted. The
// growth step of the other array is not taken over.
KVArrayULong::KVArrayULong(const KVArrayULong& other) : KVArray()
{
    SetSize(other.GetSize());
    // SetSize reports no failure, so a failed allocation shows only in the size; the copy is then
    // left empty.
    if (m_size != other.GetSize())
        return;
    std::int32_t index = 0;
    for (KVIterArrayULong walk(&other); walk.HasMore();)
        m_buffer[index++] = walk++;
}

KVArrayULong::~KVArrayULong() = default;

int KVArrayULong::Find(unsigned long value) const
{
    return FindIndex(value) >= 0 ? 1 : 0;
}

std::int32_t KVArrayULong::FindIndex(unsigned long value) const
{
    for (std::int32_t index = 0; index < m_size; ++index) {
        if (m_buffer[index] == value)
            return index;
    }
    return -1;
}

int KVArrayULong::operator==(const KVArrayULong& other) const
{
    // The test for size 0 keeps memcmp away from the null buffers of empty arrays. Capacity and
    // growth step play no part in equality.
    return m_size == other.m_size &&
                   (m_size == 0 || std::memcmp(m_buffer, other.m_buffer, sizeof *m_buffer * m_size) == 0)
               ? 1
               : 0;
}

KVArrayULong& KVArrayULong::operator+=(const KVArrayULong& other)
{
    const std::int32_t oldSize = m_size;
    const std::int32_t added = other.m_size;
    // The sum is formed in 64 bits so that it cannot wrap before it is compared with the largest
    // element count. Beyond that limit, or when the buffer cannot grow, the array stays unchanged
    // and the caller gets no sign of it.
    if (added <= 0 || std::int64_t{oldSize} + added > 0x7FFFFFFF / static_cast<std::int64_t>(sizeof *m_buffer))
        return *this;
    // Growing first: the other array may be this one.
    if (!Resize(oldSize + added, -1, 0))
        return *this;
    // Both sizes were taken before growing, and other.m_buffer is read only now. Adding [1, 2] to
    // itself therefore copies slots 0 and 1 to 2 and 3 of the new buffer, giving [1, 2, 1, 2].
    std::memmove(m_buffer + oldSize, other.m_buffer, sizeof *m_buffer * added);
    return *this;
}

void KVArrayULong::Sort()
{
    KVQuickSort(m_buffer, static_cast<unsigned>(m_size), sizeof *m_buffer, [](const void* left, const void* right) {
        return Compare(static_cast<const unsigned long*>(left), static_cast<const unsigned long*>(right));
    });
}

std::int32_t KVArrayULong::Compare(const unsigned long* left, const unsigned long* right)
{
    // Comparing instead of subtracting keeps large values in order: 0xFFFFFFFF minus 1, taken as a
    // signed 32-bit number, would be -2 and would put the larger value first.
    return *left < *right ? -1 : *left > *right ? 1 : 0;
}

void KVArrayULong::SerializeIn(KVArchiveIn& archive)
{
    KVFirst::SerializeIn(archive);
    ReadRaw(archive);
}

void KVArrayULong::SerializeOut(KVArchiveOut& archive)
{
    KVFirst::SerializeOut(archive);
    WriteRaw(archive);
}

// ---- archive operators ----

KVArchiveIn& operator>>(KVArchiveIn& archive, KVArrayKVString*& array)
{
    // The record must be that of the pointer's own class, because ReadObjectOf casts the result to
    // that class without a further check.
    return containers::ReadObjectOf(archive, array, KVArrayKVString::classKVArrayKVString);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVArrayLPKVFirst*& array)
{
    return containers::ReadObjectOf(archive, array, KVArrayLPKVFirst::classKVArrayLPKVFirst);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVArraySLong*& array)
{
    return containers::ReadObjectOf(archive, array, KVArraySLong::classKVArraySLong);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVArrayULong*& array)
{
    return containers::ReadObjectOf(archive, array, KVArrayULong::classKVArrayULong);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVArrayUShort*& array)
{
    return containers::ReadObjectOf(archive, array, KVArrayUShort::classKVArrayUShort);
}
