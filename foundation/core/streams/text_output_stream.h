// An output stream for indented text over a borrowed stream: a TAB written as a character becomes the indentation
// prefix, level copies of the fill text. Other values go through unchanged.
#pragma once

#include "foundation/core/streams/filter_stream.h"
#include "foundation/core/text/string.h"

class KVTextOutputStream : public KVFilterOutputStream {
public:
    explicit KVTextOutputStream(KVVirtualOutputStream* inner);

    // These answer the text stream itself and leave its state as it is.
    KVVirtualOutputStream& operator<<(const KVString& string) override;
    KVVirtualOutputStream& operator<<(double value) override;
    KVVirtualOutputStream& operator<<(float value) override;
    KVVirtualOutputStream& operator<<(long value) override;
    KVVirtualOutputStream& operator<<(unsigned long value) override;
    KVVirtualOutputStream& operator<<(short value) override;
    KVVirtualOutputStream& operator<<(unsigned short value) override;
    KVVirtualOutputStream& operator<<(char value) override;

    using KVFilterOutputStream::operator<<;

    void Indent();
    void Unindent();
    unsigned short GetLevel() const { return m_level; }
    const KVString& GetPrefix() const { return m_prefix; }

private:
    template <typename Value>
    KVVirtualOutputStream& Pass(const Value& value);

    static constexpr unsigned short kStep = 2;

    unsigned short m_level = 1;
    KVString m_prefix;
    KVString m_fill;
};
