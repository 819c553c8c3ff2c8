// Streams over another stream. Each typed operation is the inner stream's, after which the filter takes the inner
// stream's state as its own; it answers the stream that the inner operation answered, so a chain of operators goes
// on at the inner stream. A filter deletes its inner stream unless the stream is only borrowed.
#pragma once

#include "foundation/core/streams/stream.h"

class KVFilterInputStream : public KVVirtualInputStream {
public:
    KVFilterInputStream(KVVirtualInputStream* inner, int borrowed);
    ~KVFilterInputStream() override;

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
    [[nodiscard]] KVSuccess Get(KVMemory& memory) override;

protected:
    KVVirtualInputStream* GetInner() const { return m_inner; }

private:
    template <typename Value>
    KVVirtualInputStream& Forward(Value& value);
    KVSuccess Mirror(KVSuccess result);

    KVVirtualInputStream* m_inner;
    int m_borrowed;
};

class KVFilterOutputStream : public KVVirtualOutputStream {
public:
    KVFilterOutputStream(KVVirtualOutputStream* inner, int borrowed);
    ~KVFilterOutputStream() override;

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
    [[nodiscard]] KVSuccess Put(KVMemory& memory) override;

protected:
    KVVirtualOutputStream* GetInner() const { return m_inner; }

private:
    template <typename Value>
    KVVirtualOutputStream& Forward(const Value& value);
    KVSuccess Mirror(KVSuccess result);

    KVVirtualOutputStream* m_inner;
    int m_borrowed;
};
