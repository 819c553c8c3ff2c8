// KVString's plain searches, cursors, edits by replacement, substitution, removal and insertion, and its substrings.
#include "foundation/core/text/string.h"

#include "foundation/core/text/string_pieces.h"

#include <algorithm>
#include <cstring>

namespace {

int ToOffset(const char* text, const char* found)
{
    return found ? static_cast<int>(found - text) : -1;
}

} // namespace

int KVString::Find(char ch) const
{
    return ToOffset(m_text, static_cast<const char*>(std::memchr(m_text, ch, GetLength())));
}

int KVString::Find(const char* text) const
{
    return text ? ToOffset(m_text, std::strstr(m_text, text)) : -1;
}

int KVString::FindOneOf(const char* set) const
{
    return set ? ToOffset(m_text, std::strpbrk(m_text, set)) : -1;
}

int KVString::ReverseFind(char ch) const
{
    return ToOffset(m_text, std::strrchr(m_text, ch));
}

void KVString::InitCursor(unsigned short& cursor) const
{
    cursor = 0;
}

KVBool KVString::EndCursor(unsigned short& cursor) const
{
    if (cursor < GetLength())
        return KVFalse;
    cursor = GetLength();
    return KVTrue;
}

unsigned short KVString::IncCursor(unsigned short& cursor, unsigned short count) const
{
    cursor = static_cast<unsigned short>(std::min<unsigned>(unsigned(cursor) + count, GetLength()));
    return cursor;
}

void KVString::SetCursor(unsigned short& cursor, unsigned short position) const
{
    cursor = std::min(position, GetLength());
}

unsigned short KVString::CheckCursor(unsigned short& cursor) const
{
    cursor = std::min(cursor, GetLength());
    return cursor;
}

namespace {

// The shapes every cursor search shares, over what as bytes; a null what is never found.
int FindNextBytes(const KVString& string, unsigned short& cursor, const char* what, unsigned length)
{
    if (cursor > string.GetLength()) {
        cursor = string.GetLength();
        return -1;
    }
    const int hit = KVFindBytes(string, string.GetLength(), cursor, what, length);
    if (hit >= 0)
        cursor = static_cast<unsigned short>(hit);
    return hit;
}

int FindNextAdvanceBytes(const KVString& string, unsigned short& cursor, const char* what, unsigned length)
{
    const int hit = cursor > string.GetLength() ? -1 : KVFindBytes(string, string.GetLength(), cursor, what, length);
    cursor = hit >= 0 ? static_cast<unsigned short>(hit + 1) : string.GetLength();
    return hit;
}

int SearchBytes(const KVString& string, KVStringIterator& iterator, const char* what, unsigned length)
{
    const int index = iterator.GetIndex();
    if (index < 0 || index >= string.GetLength())
        return 0;
    const int hit = KVFindBytes(string, string.GetLength(), static_cast<unsigned>(index), what, length);
    iterator.Init(&string, static_cast<const char*>(string) + (hit >= 0 ? hit : string.GetLength()));
    return hit >= 0 ? 1 : 0;
}

unsigned LengthOf(const char* text)
{
    return text ? static_cast<unsigned>(std::strlen(text)) : 0;
}

} // namespace

int KVString::FindNext(unsigned short& cursor, char ch) const
{
    return FindNextBytes(*this, cursor, &ch, 1);
}

int KVString::FindNext(unsigned short& cursor, const char* text) const
{
    return FindNextBytes(*this, cursor, text, LengthOf(text));
}

int KVString::FindNext(unsigned short& cursor, const KVString& text) const
{
    return FindNextBytes(*this, cursor, text.m_text, &text == this ? 0 : text.GetLength());
}

int KVString::FindNextAdvance(unsigned short& cursor, char ch) const
{
    return FindNextAdvanceBytes(*this, cursor, &ch, 1);
}

int KVString::FindNextAdvance(unsigned short& cursor, const char* text) const
{
    return FindNextAdvanceBytes(*this, cursor, text, LengthOf(text));
}

int KVString::FindNextAdvance(unsigned short& cursor, const KVString& text) const
{
    return FindNextAdvanceBytes(*this, cursor, text.m_text, &text == this ? 0 : text.GetLength());
}

int KVString::Search(KVStringIterator& iterator, char ch) const
{
    return SearchBytes(*this, iterator, &ch, 1);
}

int KVString::Search(KVStringIterator& iterator, const char* text) const
{
    return SearchBytes(*this, iterator, text, LengthOf(text));
}

int KVString::Search(KVStringIterator& iterator, const KVString& text) const
{
    return SearchBytes(*this, iterator, text.m_text, &text == this ? 0 : text.GetLength());
}

int KVString::Search(KVStringIterator& iterator, const KVSubString& text) const
{
    return SearchBytes(*this, iterator, text.GetClampedStart(), text.GetClampedLength());
}

namespace {

KVSubString FindView(const KVString& string, unsigned from, const char* what, unsigned length)
{
    const int hit = KVFindBytes(string, string.GetLength(), from, what, length);
    return hit < 0 ? KVSubString() : KVViewOf(string, static_cast<unsigned>(hit), length);
}

KVSubString FindBetweenBytes(const KVString& string, unsigned from, const char* open, unsigned openLength,
                             const char* close, unsigned closeLength)
{
    const int opened = KVFindBytes(string, string.GetLength(), from, open, openLength);
    if (opened < 0)
        return KVSubString();
    const unsigned inside = static_cast<unsigned>(opened) + openLength;
    const int closed = KVFindBytes(string, string.GetLength(), inside, close, closeLength);
    return closed < 0 ? KVSubString() : KVViewOf(string, inside, static_cast<unsigned>(closed) - inside);
}

} // namespace

KVSubString KVString::Find(const KVString& text) const
{
    return FindView(*this, 0, text.m_text, text.GetLength());
}

KVSubString KVString::Find(const KVSubString& text) const
{
    return FindView(*this, 0, text.GetClampedStart(), text.GetClampedLength());
}

KVSubString KVString::Find(const KVStringIterator& from, const KVString& text) const
{
    return FindView(*this, KVStartOf(*this, from), text.m_text, text.GetLength());
}

KVSubString KVString::Find(const KVStringIterator& from, const KVSubString& text) const
{
    return FindView(*this, KVStartOf(*this, from), text.GetClampedStart(), text.GetClampedLength());
}

KVSubString KVString::Find(const KVStringIterator& from, const char* text) const
{
    return FindView(*this, KVStartOf(*this, from), text, LengthOf(text));
}

KVSubString KVString::Find(const KVSubString& previous, const KVString& text) const
{
    return FindView(*this, KVStartOf(*this, previous), text.m_text, text.GetLength());
}

KVSubString KVString::Find(const KVSubString& previous, const KVSubString& text) const
{
    return FindView(*this, KVStartOf(*this, previous), text.GetClampedStart(), text.GetClampedLength());
}

KVSubString KVString::Find(const KVSubString& previous, const char* text) const
{
    return FindView(*this, KVStartOf(*this, previous), text, LengthOf(text));
}

KVSubString KVString::FindBetween(const KVString& open, const KVString& close) const
{
    return FindBetweenBytes(*this, 0, open.m_text, open.GetLength(), close.m_text, close.GetLength());
}

KVSubString KVString::FindBetween(const KVSubString& open, const KVSubString& close) const
{
    return FindBetweenBytes(*this, 0, open.GetClampedStart(), open.GetClampedLength(), close.GetClampedStart(),
                            close.GetClampedLength());
}

KVSubString KVString::FindBetween(const char* open, const char* close) const
{
    return FindBetweenBytes(*this, 0, open, LengthOf(open), close, LengthOf(close));
}

KVSubString KVString::FindBetween(const KVStringIterator& from, const KVString& open, const KVString& close) const
{
    return FindBetweenBytes(*this, KVStartOf(*this, from), open.m_text, open.GetLength(), close.m_text,
                            close.GetLength());
}

KVSubString KVString::FindBetween(const KVStringIterator& from, const KVSubString& open, const KVSubString& close) const
{
    return FindBetweenBytes(*this, KVStartOf(*this, from), open.GetClampedStart(), open.GetClampedLength(),
                            close.GetClampedStart(), close.GetClampedLength());
}

KVSubString KVString::FindBetween(const KVStringIterator& from, const char* open, const char* close) const
{
    return FindBetweenBytes(*this, KVStartOf(*this, from), open, LengthOf(open), close, LengthOf(close));
}

KVSubString KVString::FindBetween(const KVSubString& previous, const KVString& open, const KVString& close) const
{
    return FindBetweenBytes(*this, KVStartOf(*this, previous), open.m_text, open.GetLength(), close.m_text,
                            close.GetLength());
}

KVSubString KVString::FindBetween(const KVSubString& previous, const KVSubString& open, const KVSubString& close) const
{
    return FindBetweenBytes(*this, KVStartOf(*this, previous), open.GetClampedStart(), open.GetClampedLength(),
                            close.GetClampedStart(), close.GetClampedLength());
}

KVSubString KVString::FindBetween(const KVSubString& previous, const char* open, const char* close) const
{
    return FindBetweenBytes(*this, KVStartOf(*this, previous), open, LengthOf(open), close, LengthOf(close));
}

void KVString::Replace(const KVString& oldText, const KVString& newText)
{
    if (&oldText == this || &newText == this || oldText.IsEmpty() || IsEmpty())
        return;
    if (oldText.GetLength() == newText.GetLength()) {
        Substitute(oldText, newText);
        return;
    }
    const char* text = m_text;
    const unsigned length = GetLength();
    KVRebuild(*this, [&](auto&& piece) {
        unsigned copied = 0;
        for (int hit; (hit = KVFindBytes(text, length, copied, oldText, oldText.GetLength())) >= 0;) {
            piece(text + copied, static_cast<unsigned>(hit) - copied);
            piece(newText.m_text, newText.GetLength());
            copied = static_cast<unsigned>(hit) + oldText.GetLength();
        }
        piece(text + copied, length - copied);
    });
}

void KVString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !newText || oldText == m_text || newText == m_text)
        return;
    // Copies, as either text may lie inside this one.
    Replace(KVString(oldText), KVString(newText));
}

void KVString::Substitute(const KVString& oldText, const KVString& newText)
{
    const unsigned oldLength = oldText.GetLength();
    const unsigned count = std::min<unsigned>(oldLength, newText.GetLength());
    if (&oldText == this || &newText == this || count == 0)
        return;
    int hit = KVFindBytes(m_text, GetLength(), 0, oldText, oldLength);
    if (hit < 0)
        return;
    const unsigned short length = GetLength();
    char* text = GetBufferSetLength(length);
    if (!text)
        return;
    for (; hit >= 0; hit = KVFindBytes(text, length, static_cast<unsigned>(hit) + oldLength, oldText, oldLength))
        std::memcpy(text + hit, newText.m_text, count);
}

void KVString::Substitute(char oldChar, char newChar)
{
    if (oldChar == 0 || newChar == 0 || Find(oldChar) < 0)
        return;
    const unsigned short length = GetLength();
    if (char* text = GetBufferSetLength(length))
        std::replace(text, text + length, oldChar, newChar);
}

void KVString::Substitute(const char* oldText, const char* newText)
{
    if (!oldText || !newText || oldText == m_text || newText == m_text)
        return;
    Substitute(KVString(oldText), KVString(newText));
}

KVString& KVString::operator-=(const KVString& text)
{
    if (&text == this) {
        Empty();
        return *this;
    }
    const unsigned count = text.GetLength();
    if (count == 0 || KVFindBytes(m_text, GetLength(), 0, text, count) < 0)
        return *this;
    unsigned length = GetLength();
    char* own = GetBufferSetLength(static_cast<unsigned short>(length));
    if (!own)
        return *this;
    // The search goes on where the removed text was, so that text joined there is found too.
    for (int hit = 0; (hit = KVFindBytes(own, length, static_cast<unsigned>(hit), text, count)) >= 0;) {
        std::memmove(own + hit, own + hit + count, length - hit - count);
        length -= count;
    }
    ReleaseBuffer(static_cast<unsigned short>(length));
    return *this;
}

KVString& KVString::operator-=(char ch)
{
    if (Find(ch) < 0)
        return *this;
    const unsigned short length = GetLength();
    if (char* text = GetBufferSetLength(length))
        ReleaseBuffer(static_cast<unsigned short>(std::remove(text, text + length, ch) - text));
    return *this;
}

KVString& KVString::operator-=(const char* text)
{
    if (text == m_text) {
        Empty();
        return *this;
    }
    if (text)
        *this -= KVString(text);
    return *this;
}

void KVString::Insert(const KVString& text, unsigned short position)
{
    Insert(text, position, text.GetLength());
}

void KVString::Insert(const KVSubString& text, unsigned short position)
{
    if (!text.IsEmpty() && position <= GetLength())
        Insert(KVString(text), position);
}

void KVString::Insert(const KVString& text, unsigned short position, unsigned short count)
{
    count = std::min(count, text.GetLength());
    const unsigned short length = GetLength();
    if (count == 0 || position > length)
        return;
    const KVString source(text); // keeps the inserted bytes when they come from this string's block
    const auto total = static_cast<unsigned short>(std::min<unsigned>(unsigned(length) + count, MaxLength));
    const auto written = static_cast<unsigned short>(std::min<unsigned>(count, total - position));
    char* own = GetBuffer(total);
    if (!own)
        return;
    std::memmove(own + position + written, own + position, total - position - written);
    std::memcpy(own + position, source.m_text, written);
    ReleaseBuffer(total);
}

KVString KVString::Left(unsigned short count) const
{
    return KVString(m_text, std::min(count, GetLength()));
}

KVString KVString::Right(unsigned short count) const
{
    count = std::min(count, GetLength());
    return KVString(m_text + GetLength() - count, count);
}

KVString KVString::Mid(unsigned short first) const
{
    return first >= GetLength() ? KVString()
                                : KVString(m_text + first, static_cast<unsigned short>(GetLength() - first));
}

KVString KVString::Mid(unsigned short first, unsigned short count) const
{
    if (first >= GetLength())
        return KVString();
    return KVString(m_text + first, std::min<unsigned short>(count, static_cast<unsigned short>(GetLength() - first)));
}

namespace {

// Out becomes count bytes of source from first on, in its own block when that is large enough.
void CopyInto(KVString& out, const KVString& source, unsigned first, unsigned short count)
{
    const KVString kept(source); // the bytes stay when out is source
    if (char* text = out.GetBufferSetLength(count))
        std::memmove(text, static_cast<const char*>(kept) + first, count);
}

} // namespace

void KVString::Left(KVString& out, unsigned short count) const
{
    CopyInto(out, *this, 0, std::min(count, GetLength()));
}

void KVString::Right(KVString& out, unsigned short count) const
{
    count = std::min(count, GetLength());
    CopyInto(out, *this, GetLength() - count, count);
}

void KVString::Mid(KVString& out, unsigned short first) const
{
    first = std::min(first, GetLength());
    CopyInto(out, *this, first, static_cast<unsigned short>(GetLength() - first));
}

void KVString::Mid(KVString& out, unsigned short first, unsigned short count) const
{
    first = std::min(first, GetLength());
    CopyInto(out, *this, first, std::min<unsigned short>(count, static_cast<unsigned short>(GetLength() - first)));
}

KVSubString KVString::GetLeft(unsigned short count) const
{
    return KVViewOf(*this, 0, std::min(count, GetLength()));
}

KVSubString KVString::GetRight(unsigned short count) const
{
    count = std::min(count, GetLength());
    return KVViewOf(*this, GetLength() - count, count);
}

KVSubString KVString::GetMid(unsigned short first) const
{
    first = std::min(first, GetLength());
    return KVViewOf(*this, first, static_cast<unsigned>(GetLength() - first));
}

KVSubString KVString::GetMid(unsigned short first, unsigned short count) const
{
    first = std::min(first, GetLength());
    return KVViewOf(*this, first, std::min<unsigned>(count, static_cast<unsigned>(GetLength() - first)));
}
