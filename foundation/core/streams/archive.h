// Object archives: a graph of instances carried through a stream. Each instance is written once, behind its class
// name or the number of a class written before, and later references to it become numbers; the reader finds each
// class again by name among the class records and rebuilds the instance through its record. Plain values between
// the references go straight to the stream underneath. Neither archive owns the stream or the instances it carries:
// every instance that ReadObject makes belongs to the caller.
#pragma once

#include "foundation/core/streams/filter_stream.h"
#include "foundation/core/text/string.h"

#include <cstdint>

class KVArrayLPVoid;
class KVMapLPVoidULong;

// The header of an archive.
class KVVersion : public KVFirst {
public:
    KVVersion();
    KVVersion(const KVString& tag, const KVString& label, double number);
    KVVersion(const KVVersion& other) = default;
    KVVersion& operator=(const KVVersion& other);
    ~KVVersion() override;

    const KVString& GetTag() const { return m_tag; }
    const KVString& GetLabel() const { return m_label; }
    double GetNumber() const { return m_number; }

private:
    KVString m_tag;
    KVString m_label;
    double m_number;
};

// Tag, label and number, each through the stream's own operation.
KVVirtualOutputStream& operator<<(KVVirtualOutputStream& stream, const KVVersion& version);
KVVirtualInputStream& operator>>(KVVirtualInputStream& stream, KVVersion& version);

// Reference numbers: 0 is null; classes and instances share one sequence from 1, in the order first written. A
// class reference has the high bit set, and a class not written before is announced by all bits set.
namespace archive_reference {
constexpr unsigned long kNull = 0;
constexpr unsigned long kClassBit = 0x80000000;
constexpr unsigned long kNewClass = 0xFFFFFFFF;
constexpr unsigned long kLargest = 0x7FFFFFFE;
} // namespace archive_reference

class KVArchiveOut : public KVFilterOutputStream {
public:
    // Writes the header at once.
    KVArchiveOut(KVVirtualOutputStream* stream, const KVVersion& version);
    // No header.
    KVArchiveOut(KVVirtualOutputStream* stream, int unused);
    KVArchiveOut(const KVArchiveOut&) = delete;
    KVArchiveOut& operator=(const KVArchiveOut&) = delete;
    ~KVArchiveOut() override;

    // One reference: null, an instance written before, or a new instance with its class and its own data. When the
    // numbers run out the archive fails and writes nothing.
    void WriteObject(const KVFirst* object);

    const KVVersion& GetVersion() const { return m_version; }
    // Forgets every reference; the next one starts a new numbering.
    void Abort();
    void Close();
    void Flush();

private:
    void Fail();

    int m_unused;
    unsigned long m_nextNumber = 1;
    KVMapLPVoidULong* m_stored = nullptr;
    KVVersion m_version;
};

class KVArchiveIn : public KVFilterInputStream {
public:
    // Reads the header at once. The version given is not compared with it; a caller that cares asks GetVersion.
    KVArchiveIn(KVVirtualInputStream* stream, const KVVersion& expected);
    KVArchiveIn(KVVirtualInputStream* stream, int unused);
    KVArchiveIn(const KVArchiveIn&) = delete;
    KVArchiveIn& operator=(const KVArchiveIn&) = delete;
    ~KVArchiveIn() override;

    // One reference, as the writer put it. Null for a null reference and for an instance that is not of the expected
    // class (null expects any class); damage (a class or reference that names nothing, a class that cannot be made,
    // nesting beyond any real archive) also fails the archive.
    KVFirst* ReadObject(const KVRuntimeClass* expected);

    const KVVersion& GetVersion() const { return m_version; }
    bool IsValid() const { return m_valid != 0; }
    void Abort();
    void Close();
    void Flush();

private:
    KVFirst* Fail();
    KVFirst* Checked(KVFirst* object, const KVRuntimeClass* expected) const;

    int m_unused;
    KVArrayLPVoid* m_loaded = nullptr;
    KVVersion m_version;
    int m_valid = 1;
    int m_depth = 0;
};
