/*
 * Forwards values to the inner stream, swapping a lone TAB character for the current indentation.
 * Indent and Unindent keep m_prefix exactly m_level characters long, so a TAB costs a single
 * string write. Tabs inside a KVString are not looked for and reach the inner stream as they are.
 */
#include "foundation/core/streams/text_output_stream.h"

namespace {

constexpr char kTab = '\t';

} // namespace

KVTextOutputStream::KVTextOutputStream(KVVirtualOutputStream* inner)
    : KVFilterOutputStream(inner, 1), m_prefix(" "), m_fill(" ")
{
}

template <typename Value>
KVVirtualOutputStream& KVTextOutputStream::Pass(const Value& value)
{
    *GetInner() << value;
    // Answering the inner stream here would let the rest of a << chain bypass the TAB handling.
    return *this;
}

KVVirtualOutputStream& KVTextOutputStream::operator<<(const KVString& string)
{
    return Pass(string);
}

KVVirtualOutputStream& KVTextOutputStream::operator<<(double value)
{
    return Pass(value);
}

KVVirtualOutputStream& KVTextOutputStream::operator<<(float value)
{
    return Pass(value);
}

KVVirtualOutputStream& KVTextOutputStream::operator<<(long value)
{
    return Pass(value);
}

KVVirtualOutputStream& KVTextOutputStream::operator<<(unsigned long value)
{
    return Pass(value);
}

KVVirtualOutputStream& KVTextOutputStream::operator<<(short value)
{
    return Pass(value);
}

KVVirtualOutputStream& KVTextOutputStream::operator<<(unsigned short value)
{
    return Pass(value);
}

KVVirtualOutputStream& KVTextOutputStream::operator<<(char value)
{
    if (value == kTab)
        return Pass(m_prefix);
    return Pass(value);
}

void KVTextOutputStream::Indent()
{
    m_level = static_cast<unsigned short>(m_level + kStep);
    m_prefix.Empty();
    // From the initial level 1 this gives 3 blanks, then 5.
    m_prefix.LeftPad(m_level, m_fill);
}

void KVTextOutputStream::Unindent()
{
    // Levels 1 and 2 both drop to 0, since the plain subtraction would wrap round at level 1.
    m_level = m_level > kStep ? static_cast<unsigned short>(m_level - kStep) : 0;
    m_prefix.ReduceLength(m_level);
}
