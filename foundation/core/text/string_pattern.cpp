// KVString's searches and replacements with a pattern or a string finder.
#include "foundation/core/text/string.h"

#include "foundation/core/text/reg_exp.h"
#include "foundation/core/text/string_finder.h"
#include "foundation/core/text/string_pieces.h"
#include "foundation/services/charset/charset_manager.h"

namespace {

// The first match from origin on, where the start anchor matches; a null view when there is none.
KVSubString FindMatch(const KVString& string, unsigned origin, const KVRegExp& pattern)
{
    const char* text = string;
    const char* start = nullptr;
    const char* end = pattern.Search(text + origin, string.GetLength() - origin, 0, start);
    return end ? KVViewOf(string, static_cast<unsigned>(start - text), static_cast<unsigned>(end - start))
               : KVSubString();
}

KVSubString FindBetweenMatches(const KVString& string, unsigned origin, const KVRegExp& open, const KVRegExp& close)
{
    const KVSubString opened = FindMatch(string, origin, open);
    if (opened.IsNull())
        return KVSubString();
    const KVSubString closed = FindMatch(string, opened.GetEnd(), close);
    return closed.IsNull() ? KVSubString() : KVViewOf(string, opened.GetEnd(), closed.GetStart() - opened.GetEnd());
}

KVSubString FindWithFinder(const KVString& string, unsigned origin, const KVString& what, const KVStringFinder& finder)
{
    const int found = finder.Find(string, static_cast<unsigned short>(origin), what);
    return found < 0 ? KVSubString() : KVViewOf(string, static_cast<unsigned>(found), what.GetLength());
}

} // namespace

KVSubString KVString::Find(const KVRegExp& pattern) const
{
    return FindMatch(*this, 0, pattern);
}

KVSubString KVString::Find(const KVStringIterator& from, const KVRegExp& pattern) const
{
    return FindMatch(*this, KVStartOf(*this, from), pattern);
}

KVSubString KVString::Find(const KVSubString& previous, const KVRegExp& pattern) const
{
    return FindMatch(*this, KVStartOf(*this, previous), pattern);
}

int KVString::Search(KVStringIterator& iterator, const KVRegExp& pattern) const
{
    const int index = iterator.GetIndex();
    if (index < 0 || index > GetLength())
        return 0;
    const KVSubString match = FindMatch(*this, static_cast<unsigned>(index), pattern);
    if (match.IsNull())
        return 0;
    iterator.Init(this, m_text + match.GetStart());
    return 1;
}

KVSubString KVString::FindBetween(const KVRegExp& open, const KVRegExp& close) const
{
    return FindBetweenMatches(*this, 0, open, close);
}

KVSubString KVString::FindBetween(const KVStringIterator& from, const KVRegExp& open, const KVRegExp& close) const
{
    return FindBetweenMatches(*this, KVStartOf(*this, from), open, close);
}

KVSubString KVString::FindBetween(const KVSubString& previous, const KVRegExp& open, const KVRegExp& close) const
{
    return FindBetweenMatches(*this, KVStartOf(*this, previous), open, close);
}

KVSubString KVString::Find(const KVString& what, const KVStringFinder& finder) const
{
    return FindWithFinder(*this, 0, what, finder);
}

KVSubString KVString::Find(const KVStringIterator& from, const KVString& what, const KVStringFinder& finder) const
{
    return FindWithFinder(*this, KVStartOf(*this, from), what, finder);
}

KVSubString KVString::Find(const KVSubString& previous, const KVString& what, const KVStringFinder& finder) const
{
    return FindWithFinder(*this, KVStartOf(*this, previous), what, finder);
}

namespace {

// Every match of the pattern in the string, left to right, becomes the new text. An empty match replaces nothing
// and the search moves on by one byte, so that a pattern such as "x*" cannot stall.
void ReplaceMatches(KVString& string, const KVString& pattern, const KVString& newText)
{
    const KVRegExp expression(pattern);
    if (expression.GetStatus() != KVRegExp::Ready || string.IsEmpty())
        return;
    const char* text = string;
    const unsigned length = string.GetLength();
    KVRebuild(string, [&](auto&& piece) {
        unsigned copied = 0;
        for (unsigned from = 0; from <= length;) {
            const char* start = nullptr;
            const char* end = expression.Search(text, length, from, start);
            if (!end)
                break;
            const auto matchAt = static_cast<unsigned>(start - text);
            if (end == start) {
                from = matchAt + 1;
                continue;
            }
            piece(text + copied, matchAt - copied);
            piece(newText, newText.GetLength());
            copied = from = static_cast<unsigned>(end - text);
        }
        piece(text + copied, length - copied);
    });
}

} // namespace

void KVString::Replace(const KVSubString& oldPattern, const KVString& newText)
{
    if (!oldPattern.IsEmpty() && &newText != this)
        ReplaceMatches(*this, KVString(oldPattern), newText);
}

void KVString::Replace(const KVSubString& oldPattern, const KVSubString& newText)
{
    if (!oldPattern.IsEmpty() && newText.GetString() != this)
        ReplaceMatches(*this, KVString(oldPattern), KVString(newText));
}

void KVString::Replace(const KVString& oldPattern, const KVSubString& newText)
{
    if (newText.GetString() != this)
        ReplaceMatches(*this, oldPattern, KVString(newText));
}

void KVString::CapitalizeSegments(const KVString& pattern, KVString& text)
{
    const KVRegExp expression(pattern);
    if (expression.GetStatus() != KVRegExp::Ready)
        return;
    const KVString source(text); // the parts are read from here while the text is rebuilt
    const char* chars = source;
    const unsigned length = source.GetLength();
    const auto nextMatch = [&](unsigned& from, unsigned& matchAt, unsigned& matchEnd) {
        // Empty matches separate nothing; the search moves on past them.
        for (const char* start = nullptr; from <= length;) {
            const char* end = expression.Search(chars, length, from, start);
            if (!end)
                return false;
            matchAt = static_cast<unsigned>(start - chars);
            if (end != start) {
                matchEnd = static_cast<unsigned>(end - chars);
                return true;
            }
            from = matchAt + 1;
        }
        return false;
    };
    unsigned from = 0, matchAt = 0, matchEnd = 0;
    if (!nextMatch(from, matchAt, matchEnd))
        return;

    const KVCharsetTable* upper = GetUpperCaseTable();
    KVRebuild(text, [&](auto&& piece) {
        const auto part = [&](unsigned first, unsigned end) {
            if (first == end)
                return;
            const char capital =
                upper ? static_cast<char>(upper->ConvertChar(static_cast<unsigned char>(chars[first]))) : chars[first];
            piece(&capital, 1);
            piece(chars + first + 1, end - first - 1);
        };
        unsigned partStart = 0;
        for (unsigned at = 0; nextMatch(at, matchAt, matchEnd); at = matchEnd) {
            part(partStart, matchAt);
            piece(" ", 1);
            partStart = matchEnd;
        }
        part(partStart, length);
    });
}
