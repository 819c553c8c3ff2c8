// Streams over nothing. The null streams leave every value and their state untouched and answer success; the string
// sink takes every typed value and keeps none, but refuses raw bytes.
#pragma once

#include "foundation/core/streams/stream.h"

// An input stream that can stand in where a stream is required but no data is wanted. It overrides
// every typed operator of the base, so no overload is hidden, but not Get, which therefore still
// answers 0.
class KVNullInputStream : public KVVirtualInputStream {
public:
    KVVirtualInputStream& operator>>(KVDirectory& directory) override;
    KVVirtualInputStream& operator>>(KVFileDescriptor& descriptor) override;
    KVVirtualInputStream& operator>>(KVMemory& memory) override;
    KVVirtualInputStream& operator>>(KVString& string) override;
    KVVirtualInputStream& operator>>(double& value) override;
    KVVirtualInputStream& operator>>(float& value) override;
    KVVirtualInputStream& operator>>(long& value) override;
    KVVirtualInputStream& operator>>(unsigned long& value) override;
    KVVirtualInputStream& operator>>(short& value) override;
    KVVirtualInputStream& operator>>(unsigned short& value) override;
    KVVirtualInputStream& operator>>(char& value) override;
    [[nodiscard]] KVSuccess ReadNBytes(void* buffer, unsigned long count) override;
};

// The output counterpart, which can be shared by several users because writing changes nothing in
// it. Put is not overridden and answers 0, unlike WriteNBytes.
class KVNullOutputStream : public KVVirtualOutputStream {
public:
    KVVirtualOutputStream& operator<<(const KVDirectory& directory) override;
    KVVirtualOutputStream& operator<<(const KVFileDescriptor& descriptor) override;
    KVVirtualOutputStream& operator<<(const KVMemory& memory) override;
    KVVirtualOutputStream& operator<<(const KVString& string) override;
    KVVirtualOutputStream& operator<<(double value) override;
    KVVirtualOutputStream& operator<<(float value) override;
    KVVirtualOutputStream& operator<<(long value) override;
    KVVirtualOutputStream& operator<<(unsigned long value) override;
    KVVirtualOutputStream& operator<<(short value) override;
    KVVirtualOutputStream& operator<<(unsigned short value) override;
    KVVirtualOutputStream& operator<<(char value) override;
    [[nodiscard]] KVSuccess WriteNBytes(const void* buffer, unsigned long count) override;
};

// Declares no operators of its own, so typed values are dropped by the inherited ones and only raw
// writes behave differently.
class KVStringOutputStream : public KVNullOutputStream {
public:
    // Answers 0 for any count, including 0, so code that sends its text through here must treat
    // the failure as expected or use the typed operators.
    [[nodiscard]] KVSuccess WriteNBytes(const void* buffer, unsigned long count) override;
};
