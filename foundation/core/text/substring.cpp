#include "foundation/core/text/substring.h"

#include "foundation/core/text/string.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

unsigned short ToShort(long long value)
{
    return static_cast<unsigned short>(std::clamp<long long>(value, 0, KVString::MaxLength));
}

} // namespace

KVSubString::KVSubString(KVString* string) : m_string(string), m_length(string ? string->GetLength() : 0) {}

KVSubString::KVSubString(KVString* string, const char* from, const char* to)
{
    if (!string || !from || !to || to < from)
        return;
    const char* text = *string;
    m_string = string;
    m_offset = ToShort(from - text);
    m_length = ToShort(to - from);
}

KVSubString::KVSubString(KVString* string, const KVStringIterator& from, const KVStringIterator& to)
    : KVSubString(string, from.GetPosition(), to.GetPosition())
{
}

KVBool KVSubString::IsNull() const
{
    return m_string ? KVFalse : KVTrue;
}

KVBool KVSubString::IsEmpty() const
{
    return m_length == 0 ? KVTrue : KVFalse;
}

unsigned short KVSubString::GetStart() const
{
    return m_offset;
}

unsigned short KVSubString::GetLength() const
{
    return m_length;
}

unsigned short KVSubString::GetEnd() const
{
    return static_cast<unsigned short>(m_offset + m_length);
}

KVStringIterator KVSubString::GetStartIterator() const
{
    return m_string ? KVStringIterator(m_string, GetClampedStart()) : KVStringIterator();
}

KVStringIterator KVSubString::GetEndIterator() const
{
    return m_string ? KVStringIterator(m_string, GetClampedStart() + GetClampedLength()) : KVStringIterator();
}

KVSuccess KVSubString::Set(const KVStringIterator& from, const KVStringIterator& to)
{
    if (!m_string || from.GetString() != m_string || to.GetString() != m_string || !from.GetPosition() ||
        to.GetPosition() < from.GetPosition() || from.GetIndex() < 0 || from.GetIndex() > m_string->GetLength()) {
        SetNull();
        return 0;
    }
    m_offset = ToShort(from.GetIndex());
    m_length = ToShort(to.GetPosition() - from.GetPosition());
    return 1;
}

KVSuccess KVSubString::Set(KVString& string, const KVStringIterator& from, const KVStringIterator& to)
{
    m_string = &string;
    return Set(from, to);
}

void KVSubString::SetNull()
{
    *this = KVSubString();
}

KVSubString& KVSubString::operator=(const KVString& text)
{
    Replace(text);
    return *this;
}

KVSubString& KVSubString::operator=(const char* text)
{
    Replace(text);
    return *this;
}

void KVSubString::Replace(const KVString& text)
{
    // Sharing the text keeps its bytes where they are even when it is this view's own string.
    const KVString kept(text);
    ReplaceBy(kept, kept.GetLength());
}

void KVSubString::Replace(const KVSubString& text)
{
    const KVString kept(text);
    ReplaceBy(kept, kept.GetLength());
}

void KVSubString::Replace(const char* text)
{
    const std::string kept(text ? text : "");
    ReplaceBy(kept.data(), kept.size());
}

KVBool KVSubString::IsEqual(const KVSubString& other) const
{
    const unsigned short length = GetClampedLength();
    return length == other.GetClampedLength() && std::memcmp(GetClampedStart(), other.GetClampedStart(), length) == 0
               ? KVTrue
               : KVFalse;
}

const char* KVSubString::GetClampedStart() const
{
    if (!m_string)
        return "";
    const char* text = *m_string;
    return text + std::min(m_offset, m_string->GetLength());
}

unsigned short KVSubString::GetClampedLength() const
{
    if (!m_string)
        return 0;
    const unsigned short length = m_string->GetLength();
    return static_cast<unsigned short>(std::min<unsigned>(unsigned(m_offset) + m_length, length) -
                                       std::min(m_offset, length));
}

// The text must not lie in the viewed string's block: the callers hold a copy.
void KVSubString::ReplaceBy(const char* text, unsigned long count)
{
    if (!m_string)
        return;
    KVString& string = *m_string;
    const unsigned length = string.GetLength();
    const unsigned start = std::min<unsigned>(m_offset, length);
    const unsigned viewed = std::min<unsigned>(unsigned(m_offset) + m_length, length) - start;
    const unsigned tail = length - start - viewed;
    if (count <= viewed) {
        if (!string.MakePrivate())
            return;
        char* chars = string.m_text;
        std::memmove(chars + start + count, chars + start + viewed, tail);
        std::memcpy(chars + start, text, count);
        string.SetLength(static_cast<unsigned short>(length - (viewed - count)));
        return;
    }
    const unsigned total = std::min<unsigned long>(length + count - viewed, KVString::MaxLength);
    if (!string.Reserve(static_cast<unsigned short>(total)))
        return;
    char* chars = string.m_text;
    const unsigned written = std::min<unsigned long>(count, total - start);
    const unsigned moved = std::min(tail, total - start - written);
    std::memmove(chars + start + written, chars + start + viewed, moved);
    std::memcpy(chars + start, text, written);
    string.SetLength(static_cast<unsigned short>(total));
}

void KVStringIterator::Init(const KVString* string, const char* position)
{
    m_string = string;
    m_position = position;
}

void KVStringIterator::ToStart()
{
    if (m_string)
        m_position = *m_string;
}

void KVStringIterator::ToEnd()
{
    if (m_string)
        m_position = static_cast<const char*>(*m_string) + m_string->GetLength();
}

char KVStringIterator::operator*() const
{
    return m_position ? *m_position : 0;
}

KVStringIterator& KVStringIterator::operator++()
{
    if (m_position && *m_position)
        ++m_position;
    return *this;
}

KVStringIterator KVStringIterator::operator++(int)
{
    return ++*this;
}

KVStringIterator& KVStringIterator::operator--()
{
    if (m_string && m_position && m_position > static_cast<const char*>(*m_string))
        --m_position;
    return *this;
}

KVStringIterator KVStringIterator::operator--(int)
{
    return --*this;
}

int KVStringIterator::GetIndex() const
{
    if (!m_string || !m_position)
        return 0;
    return static_cast<int>(m_position - static_cast<const char*>(*m_string));
}

KVSuccess KVStringIterator::SetIndex(unsigned short index)
{
    if (!m_string || index > m_string->GetLength())
        return 0;
    m_position = static_cast<const char*>(*m_string) + index;
    return 1;
}
