/*
 * Carries graphs of instances over a wrapped stream as numbered references. WriteObject numbers
 * classes and instances as they first appear, and ReadObject rebuilds the same sequence by adding
 * entries to its table in the same order, so any change to one side's order has to be made on the
 * other. Both recurse through SerializeOut or SerializeIn, which can come back here for nested
 * references. Errors found here go through Fail, which marks the archive and the stream beneath
 * it.
 */
#include "foundation/core/streams/archive.h"

#include "foundation/core/containers/array.h"
#include "foundation/core/containers/map.h"

using namespace archive_reference;

namespace {

// The stored-reference table hashes instance addresses over this many buckets.
constexpr unsigned short kStoredBuckets = 67;
// The loaded-reference table grows by this many entries.
constexpr std::int32_t kLoadedStep = 64;
// Real archives nest a few levels deep; a damaged one must not run the reader out of stack.
constexpr int kDeepestNesting = 200;

// The loaded table holds class records and instances side by side; a record is one of the registered ones.
bool IsClassRecord(const void* entry)
{
    // Only addresses are compared and the entry is never dereferenced, so this works before the
    // caller knows which kind of entry it holds.
    for (const KVRuntimeClass* record = KVRuntimeClass::First(); record; record = record->m_nextClass) {
        if (record == entry)
            return true;
    }
    return false;
}

} // namespace

// Only the name travels, so the reading program needs a record of the same name; ReadObject treats
// a null result as damage.
const KVRuntimeClass* KVRuntimeClass::Load(KVVirtualInputStream& stream)
{
    KVString name;
    stream >> name;
    return FromText(name);
}

void KVRuntimeClass::Store(KVVirtualOutputStream& stream) const
{
    stream << KVString(m_className);
}

KVArchiveIn& operator>>(KVArchiveIn& archive, KVFirst*& object)
{
    object = archive.ReadObject(&KVFirst::classKVFirst);
    return archive;
}

KVArchiveOut& operator<<(KVArchiveOut& archive, const KVFirst* object)
{
    archive.WriteObject(object);
    return archive;
}

// An archive made without a header keeps these values, so GetVersion then reports a number of
// -1.0.
KVVersion::KVVersion() : m_tag("UNK-TAG"), m_label("UNK-LABEL"), m_number(-1.0) {}

KVVersion::KVVersion(const KVString& tag, const KVString& label, double number)
    : m_tag(tag), m_label(label), m_number(number)
{
}

KVVersion& KVVersion::operator=(const KVVersion& other)
{
    m_tag = other.m_tag;
    m_label = other.m_label;
    m_number = other.m_number;
    return *this;
}

KVVersion::~KVVersion() = default;

KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVVersion& version)
{
    stream << version.GetTag();
    stream << version.GetLabel();
    stream << version.GetNumber();
    return stream;
}

// The order must match the operator above: tag, label, number. The fields are read into locals
// first and the version is replaced in one step.
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVVersion& version)
{
    KVString tag, label;
    double number = 0;
    stream >> tag;
    stream >> label;
    stream >> number;
    version = KVVersion(tag, label, number);
    return stream;
}

KVArchiveOut::KVArchiveOut(KVVirtualOutputStream* stream, const KVVersion& version)
    : KVFilterOutputStream(stream, 1), m_unused(0), m_version(version)
{
    *this << m_version;
}

KVArchiveOut::KVArchiveOut(KVVirtualOutputStream* stream, int unused)
    : KVFilterOutputStream(stream, 1), m_unused(unused)
{
}

KVArchiveOut::~KVArchiveOut()
{
    Abort();
}

void KVArchiveOut::Fail()
{
    // The stream underneath fails too, so that the next value written does not make the archive good again.
    GetInner()->SetState(Failed);
    SetState(Failed);
}

// The first instance of a class writes kNewClass, the class name and its data, taking number 1 for
// the class and 2 for itself. A second instance of that class writes 0x80000001 and takes 3;
// another reference to the first instance writes just 2.
void KVArchiveOut::WriteObject(const KVFirst* object)
{
    if (!m_stored) {
        if (!(m_stored = new KVMapLPVoidULong)) {
            Fail();
            return;
        }
        m_stored->InitHashTable(kStoredBuckets);
        m_stored->SetAt(nullptr, kNull);
        // Numbering restarts together with the table, at 1 because 0 is the null reference.
        m_nextNumber = 1;
    }
    // Instances are known by address, so each must stay alive while the table does; a new one at a
    // reused address would be written as a reference to the old one.
    auto* key = const_cast<KVFirst*>(object);
    unsigned long number = kNull;
    if (!object || m_stored->Lookup(key, number)) {
        *this << number;
        return;
    }

    const KVRuntimeClass* record = object->GetRuntimeClass();
    auto* classKey = const_cast<KVRuntimeClass*>(record);
    unsigned long classNumber = kNull;
    // A known class needs one free number, a new one two. At 0x7FFFFFFE a known class still fits,
    // but a new one would push the instance to 0x7FFFFFFF and fails. That limit also keeps a class
    // number with its high bit set from equalling kNewClass.
    const bool classKnown = m_stored->Lookup(classKey, classNumber);
    // A reference is never written without the data that goes with it.
    if (m_nextNumber + (classKnown ? 0 : 1) > kLargest) {
        Fail();
        return;
    }
    if (classKnown) {
        *this << (classNumber | kClassBit);
    } else {
        *this << kNewClass;
        record->Store(*this);
        m_stored->SetAt(classKey, m_nextNumber++);
    }
    // Entered before its data is written, so that a cycle leading back to this instance becomes a
    // number instead of endless recursion.
    m_stored->SetAt(key, m_nextNumber++);
    key->SerializeOut(*this);
}

void KVArchiveOut::Abort()
{
    delete m_stored;
    m_stored = nullptr;
    m_nextNumber = 1;
}

void KVArchiveOut::Close()
{
    Flush();
}

void KVArchiveOut::Flush() {}

KVArchiveIn::KVArchiveIn(KVVirtualInputStream* stream, const KVVersion&) : KVFilterInputStream(stream, 1), m_unused(0)
{
    *this >> m_version;
}

KVArchiveIn::KVArchiveIn(KVVirtualInputStream* stream, int unused) : KVFilterInputStream(stream, 1), m_unused(unused) {}

KVArchiveIn::~KVArchiveIn()
{
    Abort();
}

KVFirst* KVArchiveIn::Fail()
{
    GetInner()->SetState(Failed);
    SetState(Failed);
    return nullptr;
}

// Null passes through as null, and a null expected class accepts any instance.
KVFirst* KVArchiveIn::Checked(KVFirst* object, const KVRuntimeClass* expected) const
{
    return !object || !expected || object->IsKindOf(expected) ? object : nullptr;
}

KVFirst* KVArchiveIn::ReadObject(const KVRuntimeClass* expected)
{
    if (!m_valid)
        return nullptr;
    if (!m_loaded) {
        if (!(m_loaded = new KVArrayLPVoid))
            return Fail();
        // Room for the first references at once; entry 0 stands for null.
        m_loaded->SetSize(kLoadedStep, kLoadedStep);
        if (m_loaded->GetSize() != kLoadedStep) {
            Abort();
            return Fail();
        }
        m_loaded->SetSize(1);
    }

    unsigned long tag = kNull;
    *this >> tag;
    // Without this check a tag left at zero by a failed read would pass for a null reference.
    if (GetState() != Good)
        return nullptr;

    const auto known = static_cast<unsigned long>(m_loaded->GetSize());
    if (tag < kClassBit) {
        void* entry = tag < known ? m_loaded->Get(static_cast<std::int32_t>(tag)) : nullptr;
        // A plain number must name an earlier instance. If entry 1 is a class record, a tag of 1
        // is damage, since casting the record to KVFirst would be wrong.
        if (tag != kNull && (!entry || IsClassRecord(entry)))
            return Fail();
        return Checked(static_cast<KVFirst*>(entry), expected);
    }

    const KVRuntimeClass* record = nullptr;
    if (tag == kNewClass) {
        if (known > kLargest)
            return Fail();
        // The class is added before its instance, as the writer numbers them.
        if (!(record = KVRuntimeClass::Load(*this)) || m_loaded->Add(const_cast<KVRuntimeClass*>(record)) < 0)
            return Fail();
    } else {
        // Clearing the high bit gives the table index: 0x80000001 refers to entry 1, which has to
        // be a class record.
        const unsigned long classNumber = tag & ~kClassBit;
        void* entry = classNumber < known ? m_loaded->Get(static_cast<std::int32_t>(classNumber)) : nullptr;
        if (!entry || !IsClassRecord(entry))
            return Fail();
        record = static_cast<const KVRuntimeClass*>(entry);
    }

    // A class that cannot be made leaves its data unread, so nothing after it can be read either.
    if (m_depth >= kDeepestNesting || static_cast<unsigned long>(m_loaded->GetSize()) > kLargest)
        return Fail();
    KVFirst* object = record->CreateObject();
    if (!object)
        return Fail();
    // The instance joins the table before its data is read, so references back to it resolve while
    // it is still incomplete. If it cannot be added, nothing else holds it and it is deleted here.
    if (m_loaded->Add(object) < 0) {
        delete object;
        return Fail();
    }
    ++m_depth;
    object->SerializeIn(*this);
    --m_depth;
    // The class is checked only after the data is read, so the stream stands past the instance
    // even when null is returned.
    return Checked(object, expected);
}

void KVArchiveIn::Abort()
{
    // Only the table goes, not the instances. The numbering starts again, so this has to happen at
    // the same point in the stream as the writer's Abort.
    delete m_loaded;
    m_loaded = nullptr;
}

void KVArchiveIn::Close()
{
    Flush();
}

void KVArchiveIn::Flush() {}
