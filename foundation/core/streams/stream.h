// The two abstract byte streams through which every typed value of the library travels. Each stream carries a state
// word, 0 while good and -1 once a transfer failed; a typed operation reports failure only there. The byte form that
// the concrete streams give each value is the one wire encoding of the system: little-endian, fixed widths, a 16-bit
// length before a string and a 32-bit size before a byte block.
#pragma once

#include "foundation/core/first.h"

#include <cstdint>

class KVDirectory;
class KVFileDescriptor;
class KVMemory;
class KVString;

class KVVirtualStream : public KVFirst {
public:
    enum State : long { Good = 0, Failed = -1 };

    KVVirtualStream() = default;

    long GetState() const { return m_state; }
    virtual void SetState(long state);

private:
    long m_state = Good;
};

class KVVirtualInputStream : public KVVirtualStream {
public:
    // A descriptor or a directory is read field by field through the other operations of the same stream.
    virtual KVVirtualInputStream& operator>>(KVDirectory& directory);
    virtual KVVirtualInputStream& operator>>(KVFileDescriptor& descriptor);
    virtual KVVirtualInputStream& operator>>(KVMemory& memory) = 0;
    virtual KVVirtualInputStream& operator>>(KVString& string) = 0;
    virtual KVVirtualInputStream& operator>>(double& value) = 0;
    virtual KVVirtualInputStream& operator>>(float& value) = 0;
    virtual KVVirtualInputStream& operator>>(long& value) = 0;
    virtual KVVirtualInputStream& operator>>(unsigned long& value) = 0;
    virtual KVVirtualInputStream& operator>>(short& value) = 0;
    virtual KVVirtualInputStream& operator>>(unsigned short& value) = 0;
    virtual KVVirtualInputStream& operator>>(char& value) = 0;
    [[nodiscard]] virtual KVSuccess ReadNBytes(void* buffer, unsigned long count) = 0;
    // Reads the whole stream into the block; only streams over a container item can.
    [[nodiscard]] virtual KVSuccess Get(KVMemory& memory);
};

class KVVirtualOutputStream : public KVVirtualStream {
public:
    virtual KVVirtualOutputStream& operator<<(const KVDirectory& directory);
    virtual KVVirtualOutputStream& operator<<(const KVFileDescriptor& descriptor);
    virtual KVVirtualOutputStream& operator<<(const KVMemory& memory) = 0;
    virtual KVVirtualOutputStream& operator<<(const KVString& string) = 0;
    virtual KVVirtualOutputStream& operator<<(double value) = 0;
    virtual KVVirtualOutputStream& operator<<(float value) = 0;
    virtual KVVirtualOutputStream& operator<<(long value) = 0;
    virtual KVVirtualOutputStream& operator<<(unsigned long value) = 0;
    virtual KVVirtualOutputStream& operator<<(short value) = 0;
    virtual KVVirtualOutputStream& operator<<(unsigned short value) = 0;
    virtual KVVirtualOutputStream& operator<<(char value) = 0;
    [[nodiscard]] virtual KVSuccess WriteNBytes(const void* buffer, unsigned long count) = 0;
    // Writes the block's bytes alone, without their size; only streams over a container item can.
    [[nodiscard]] virtual KVSuccess Put(KVMemory& memory);
};

// One free reader and writer per value type; each answers the stream that the typed operation answers.
KVVirtualInputStream& Get(KVVirtualInputStream& stream, KVDirectory& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, KVFileDescriptor& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, KVMemory& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, KVString& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, double& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, float& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, long& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, unsigned long& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, short& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, unsigned short& value);
KVVirtualInputStream& Get(KVVirtualInputStream& stream, char& value);

KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, const KVDirectory& value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, const KVFileDescriptor& value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, const KVMemory& value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, const KVString& value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, double value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, float value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, long value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, unsigned long value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, short value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, unsigned short value);
KVVirtualOutputStream& Put(KVVirtualOutputStream& stream, char value);

// The host's byte order, and values read from bytes in the reverse order (the bytes themselves stay as they are).
// The streams of container files use them to keep their values little-endian on any host.
bool IsLittleEndian();
unsigned short SwapShort(const void* bytes);
unsigned long SwapLong(const void* bytes);
double SwapDouble(const void* bytes);
