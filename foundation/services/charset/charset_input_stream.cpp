/*
 * Each read goes to the base filter stream first, and the value it delivers is then translated in
 * place, if there is a table.
 */
#include "foundation/services/charset/charset_input_stream.h"

#include "foundation/core/text/string.h"

KVCharsetInputStream::KVCharsetInputStream(KVCharsetTable* table, KVVirtualInputStream* inner, int borrowed)
    : KVFilterInputStream(inner, borrowed), m_table(table)
{
}

KVCharsetInputStream::~KVCharsetInputStream()
{
    delete m_table;
}

KVVirtualInputStream& KVCharsetInputStream::operator>>(char& value)
{
    KVVirtualInputStream& answered = KVFilterInputStream::operator>>(value);
    if (m_table)
        value = static_cast<char>(m_table->ConvertChar(static_cast<std::uint8_t>(value)));
    return answered;
}

KVVirtualInputStream& KVCharsetInputStream::operator>>(KVString& string)
{
    // Convert may get the same string twice: it then skips the copy and translates the buffer
    // directly.
    KVVirtualInputStream& answered = KVFilterInputStream::operator>>(string);
    if (m_table)
        m_table->Convert(string, string);
    return answered;
}
