// An input stream that translates the characters and strings it reads from another stream with a table of its own.
// Every other value passes through as it is.
#pragma once

#include "foundation/core/streams/filter_stream.h"
#include "foundation/services/charset/charset_table.h"

class KVCharsetInputStream : public KVFilterInputStream {
public:
    // The stream owns the table: give it one of its own, not a table that the charset manager caches.
    KVCharsetInputStream(KVCharsetTable* table, KVVirtualInputStream* inner, int borrowed);
    KVCharsetInputStream(const KVCharsetInputStream&) = delete;
    KVCharsetInputStream& operator=(const KVCharsetInputStream&) = delete;
    ~KVCharsetInputStream() override;

    using KVFilterInputStream::operator>>;
    KVVirtualInputStream& operator>>(char& value) override;
    KVVirtualInputStream& operator>>(KVString& string) override;

private:
    KVCharsetTable* m_table;
};
