// The typed values of the container build's configuration tree: one value of one of eighteen kinds per field. Each
// kind answers through its own getter and takes a new value through its own setter; every other getter gives a zero
// or empty value and every other setter fails. A container writes itself to an item stream as its kind followed by
// its value, and is made again by kind when a configuration file is read.
#pragma once

#include "foundation/core/containers/list.h"
#include "foundation/core/first.h"
#include "foundation/core/memory.h"
#include "foundation/core/streams/stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file_descriptor.h"

#include <cstdint>
#include <cstring>

// The numbers are written into configuration files.
enum KVDataCtrType : std::int32_t {
    KVUnknownDataType = 1,
    KVCharDataType = 2,
    KVUCharDataType = 3,
    KVByteDataType = 4,
    KVUShortDataType = 5,
    KVShortDataType = 6,
    KVULongDataType = 7,
    KVLongDataType = 8,
    KVFloatDataType = 9,
    KVDoubleDataType = 10,
    KVStringDataType = 11,
    KVMemoryDataType = 12,
    KVFileDescDataType = 13,
    KVDirectoryDataType = 14,
    KVBinaryDataType = 15,
    KVLongLittleEndianDataType = 16,
    KVLongBigEndianDataType = 17,
    KVListStringDataType = 18,
};

class KVDataCtr : public KVFirst {
public:
    explicit KVDataCtr(KVDataCtrType kind) : m_kind(kind) {}

    virtual KVDataCtrType GetType() const;
    [[nodiscard]] virtual KVSuccess CopyFrom(const KVDataCtr& other);

    virtual KVSuccess GetUnknown(void* buffer, unsigned long& size) const;
    virtual char GetChar() const;
    virtual unsigned char GetUChar() const;
    virtual std::uint8_t GetByte() const;
    virtual unsigned short GetUShort() const;
    virtual short GetShort() const;
    virtual unsigned long GetULong() const;
    virtual long GetLong() const;
    virtual float GetFloat() const;
    virtual double GetDouble() const;
    virtual const KVString& GetString() const;
    virtual const KVMemory& GetMemory() const;
    virtual const KVFileDescriptor& GetFileDesc() const;
    virtual const KVDirectory& GetDirectory() const;
    virtual KVSuccess GetBinary(void* buffer, unsigned long& size) const;
    virtual unsigned long GetLongLittleEndian() const;
    virtual unsigned long GetLongBigEndian() const;
    virtual KVSuccess GetListString(KVListKVString& list) const;

    virtual KVSuccess SetUnknown(const void* bytes, unsigned long size);
    virtual KVSuccess SetChar(char value);
    virtual KVSuccess SetUChar(unsigned char value);
    virtual KVSuccess SetByte(std::uint8_t value);
    virtual KVSuccess SetUShort(unsigned short value);
    virtual KVSuccess SetShort(short value);
    virtual KVSuccess SetULong(unsigned long value);
    virtual KVSuccess SetLong(long value);
    virtual KVSuccess SetFloat(float value);
    virtual KVSuccess SetDouble(double value);
    virtual KVSuccess SetString(const KVString& value);
    virtual KVSuccess SetMemory(const KVMemory& value);
    virtual KVSuccess SetFileDesc(const KVFileDescriptor& value);
    virtual KVSuccess SetDirectory(const KVDirectory& value);
    virtual KVSuccess SetBinary(const void* bytes, unsigned long size);
    virtual KVSuccess SetLongLittleEndian(unsigned long value);
    virtual KVSuccess SetLongBigEndian(unsigned long value);
    virtual KVSuccess SetListString(const KVListKVString& value);

    // The value alone, without the kind; a failed transfer shows in the stream's state.
    virtual void SaveValue(KVVirtualOutputStream& stream) const = 0;
    virtual void LoadValue(KVVirtualInputStream& stream) = 0;

private:
    KVDataCtrType m_kind;
};

// A new container of the kind, holding its zero or empty value; none for a kind outside 1 to 18. The caller owns it.
KVDataCtr* CreateDataCtr(KVDataCtrType kind);
// The kind as an unsigned 32-bit value, then the value.
void SaveDataCtr(KVVirtualOutputStream& stream, const KVDataCtr& value);
// Reads a kind and its value into a new container; none when the kind is unknown or a read failed.
KVDataCtr* LoadDataCtr(KVVirtualInputStream& stream);

// A value held as it is, of one of the plain kinds; the classes below only name the getter and setter of their kind.
template <KVDataCtrType Kind, typename Value>
class KVPlainDataCtr : public KVDataCtr {
public:
    explicit KVPlainDataCtr(const Value& value = Value()) : KVDataCtr(Kind), m_value(value) {}
    void SaveValue(KVVirtualOutputStream& stream) const override;
    void LoadValue(KVVirtualInputStream& stream) override;

protected:
    Value m_value;
};

class KVCharDataCtr : public KVPlainDataCtr<KVCharDataType, char> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    char GetChar() const override { return m_value; }
    KVSuccess SetChar(char value) override { return m_value = value, 1; }
};

class KVUCharDataCtr : public KVPlainDataCtr<KVUCharDataType, unsigned char> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    unsigned char GetUChar() const override { return m_value; }
    KVSuccess SetUChar(unsigned char value) override { return m_value = value, 1; }
};

class KVByteDataCtr : public KVPlainDataCtr<KVByteDataType, std::uint8_t> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    std::uint8_t GetByte() const override { return m_value; }
    KVSuccess SetByte(std::uint8_t value) override { return m_value = value, 1; }
};

class KVUShortDataCtr : public KVPlainDataCtr<KVUShortDataType, unsigned short> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    unsigned short GetUShort() const override { return m_value; }
    KVSuccess SetUShort(unsigned short value) override { return m_value = value, 1; }
};

class KVShortDataCtr : public KVPlainDataCtr<KVShortDataType, short> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    short GetShort() const override { return m_value; }
    KVSuccess SetShort(short value) override { return m_value = value, 1; }
};

class KVULongDataCtr : public KVPlainDataCtr<KVULongDataType, unsigned long> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    unsigned long GetULong() const override { return m_value; }
    KVSuccess SetULong(unsigned long value) override { return m_value = value, 1; }
};

class KVLongDataCtr : public KVPlainDataCtr<KVLongDataType, long> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    long GetLong() const override { return m_value; }
    KVSuccess SetLong(long value) override { return m_value = value, 1; }
};

class KVFloatDataCtr : public KVPlainDataCtr<KVFloatDataType, float> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    float GetFloat() const override { return m_value; }
    KVSuccess SetFloat(float value) override { return m_value = value, 1; }
};

class KVDoubleDataCtr : public KVPlainDataCtr<KVDoubleDataType, double> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    double GetDouble() const override { return m_value; }
    KVSuccess SetDouble(double value) override { return m_value = value, 1; }
};

class KVLongLittleEndianDataCtr : public KVPlainDataCtr<KVLongLittleEndianDataType, unsigned long> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    unsigned long GetLongLittleEndian() const override { return m_value; }
    KVSuccess SetLongLittleEndian(unsigned long value) override { return m_value = value, 1; }
};

class KVLongBigEndianDataCtr : public KVPlainDataCtr<KVLongBigEndianDataType, unsigned long> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    unsigned long GetLongBigEndian() const override { return m_value; }
    KVSuccess SetLongBigEndian(unsigned long value) override { return m_value = value, 1; }
};

class KVStringDataCtr : public KVPlainDataCtr<KVStringDataType, KVString> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    const KVString& GetString() const override { return m_value; }
    KVSuccess SetString(const KVString& value) override { return m_value = value, 1; }
};

class KVMemoryDataCtr : public KVPlainDataCtr<KVMemoryDataType, KVMemory> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    const KVMemory& GetMemory() const override { return m_value; }
    KVSuccess SetMemory(const KVMemory& value) override;
};

class KVFileDescDataCtr : public KVPlainDataCtr<KVFileDescDataType, KVFileDescriptor> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    const KVFileDescriptor& GetFileDesc() const override { return m_value; }
    KVSuccess SetFileDesc(const KVFileDescriptor& value) override { return m_value = value, 1; }
};

class KVDirectoryDataCtr : public KVPlainDataCtr<KVDirectoryDataType, KVDirectory> {
public:
    using KVPlainDataCtr::KVPlainDataCtr;
    const KVDirectory& GetDirectory() const override { return m_value; }
    KVSuccess SetDirectory(const KVDirectory& value) override { return m_value = value, 1; }
};

// Bytes in a block of the plain heap, which the container frees when it is replaced or destroyed.
template <KVDataCtrType Kind>
class KVBytesDataCtr : public KVDataCtr {
public:
    // The bytes are copied when both are given; otherwise the container holds nothing.
    KVBytesDataCtr(const void* bytes = nullptr, unsigned long size = 0);
    KVBytesDataCtr(const KVBytesDataCtr& other);
    KVBytesDataCtr& operator=(const KVBytesDataCtr& other);
    ~KVBytesDataCtr() override;

    unsigned long GetSize() const { return m_size; }
    void SaveValue(KVVirtualOutputStream& stream) const override;
    void LoadValue(KVVirtualInputStream& stream) override;

protected:
    // The new block is made before the old one goes, so that a failure keeps the value and a copy of its own bytes
    // reads nothing freed.
    KVSuccess Replace(const void* bytes, unsigned long size);
    KVSuccess CopyOut(void* buffer, unsigned long& size) const;

private:
    void* m_bytes = nullptr;
    unsigned long m_size = 0;
};

class KVUnknownDataCtr : public KVBytesDataCtr<KVUnknownDataType> {
public:
    using KVBytesDataCtr::KVBytesDataCtr;
    KVSuccess GetUnknown(void* buffer, unsigned long& size) const override { return CopyOut(buffer, size); }
    KVSuccess SetUnknown(const void* bytes, unsigned long size) override { return Replace(bytes, size); }
};

class KVBinaryDataCtr : public KVBytesDataCtr<KVBinaryDataType> {
public:
    using KVBytesDataCtr::KVBytesDataCtr;
    KVSuccess GetBinary(void* buffer, unsigned long& size) const override { return CopyOut(buffer, size); }
    KVSuccess SetBinary(const void* bytes, unsigned long size) override { return Replace(bytes, size); }
};

class KVListStringDataCtr : public KVDataCtr {
public:
    KVListStringDataCtr();
    explicit KVListStringDataCtr(const KVListKVString& value);
    KVListStringDataCtr(const KVListStringDataCtr& other);
    KVListStringDataCtr& operator=(const KVListStringDataCtr& other);

    KVSuccess GetListString(KVListKVString& list) const override;
    KVSuccess SetListString(const KVListKVString& value) override;
    void SaveValue(KVVirtualOutputStream& stream) const override;
    void LoadValue(KVVirtualInputStream& stream) override;

private:
    KVListKVString m_value;
};

// The templates are written here, so that each module that uses a kind has its own copy of them.

// The one-byte kinds travel as a char, the others as the stream's own type of their width.
template <KVDataCtrType Kind, typename Value>
inline void KVPlainDataCtr<Kind, Value>::SaveValue(KVVirtualOutputStream& stream) const
{
    if constexpr (sizeof(Value) == 1)
        stream << static_cast<char>(m_value);
    else
        stream << m_value;
}

template <KVDataCtrType Kind, typename Value>
inline void KVPlainDataCtr<Kind, Value>::LoadValue(KVVirtualInputStream& stream)
{
    if constexpr (sizeof(Value) == 1) {
        char value = 0;
        stream >> value;
        m_value = static_cast<Value>(value);
    } else {
        stream >> m_value;
    }
}

template <KVDataCtrType Kind>
inline KVBytesDataCtr<Kind>::KVBytesDataCtr(const void* bytes, unsigned long size) : KVDataCtr(Kind)
{
    if (bytes && size != 0)
        static_cast<void>(Replace(bytes, size));
}

template <KVDataCtrType Kind>
inline KVBytesDataCtr<Kind>::KVBytesDataCtr(const KVBytesDataCtr& other) : KVDataCtr(Kind)
{
    static_cast<void>(Replace(other.m_bytes, other.m_size));
}

template <KVDataCtrType Kind>
inline KVBytesDataCtr<Kind>& KVBytesDataCtr<Kind>::operator=(const KVBytesDataCtr& other)
{
    static_cast<void>(Replace(other.m_bytes, other.m_size));
    return *this;
}

template <KVDataCtrType Kind>
inline KVBytesDataCtr<Kind>::~KVBytesDataCtr()
{
    KVHeapFree(m_bytes);
}

template <KVDataCtrType Kind>
inline KVSuccess KVBytesDataCtr<Kind>::Replace(const void* bytes, unsigned long size)
{
    if (size != 0 && !bytes)
        return 0;
    void* block = nullptr;
    if (size != 0) {
        block = KVHeapAlloc(size);
        if (!block)
            return 0;
        std::memcpy(block, bytes, size);
    }
    KVHeapFree(m_bytes);
    m_bytes = block;
    m_size = size;
    return 1;
}

template <KVDataCtrType Kind>
inline KVSuccess KVBytesDataCtr<Kind>::CopyOut(void* buffer, unsigned long& size) const
{
    const bool fits = buffer && size >= m_size;
    size = m_size;
    if (!fits)
        return 0;
    if (m_size != 0)
        std::memcpy(buffer, m_bytes, m_size);
    return 1;
}

// The bytes travel as a block of exactly their size.
template <KVDataCtrType Kind>
inline void KVBytesDataCtr<Kind>::SaveValue(KVVirtualOutputStream& stream) const
{
    KVMemory block;
    if (m_size != 0 && block.CopyIn(m_bytes, static_cast<std::uint32_t>(m_size)) == 0) {
        stream.SetState(KVVirtualStream::Failed);
        return;
    }
    stream << block;
}

template <KVDataCtrType Kind>
inline void KVBytesDataCtr<Kind>::LoadValue(KVVirtualInputStream& stream)
{
    KVMemory block;
    stream >> block;
    if (stream.GetState() == KVVirtualStream::Good && Replace(block.GetHead(), block.GetSize()) == 0)
        stream.SetState(KVVirtualStream::Failed);
}
