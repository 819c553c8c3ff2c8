// What the string searches and edits share: finding bytes in a range, views by offset, and rebuilding a string from
// pieces. Only the string's own sources include this.
#pragma once

#include "foundation/core/text/string.h"

#include <algorithm>
#include <string_view>

// The first occurrence of the length bytes of what in text[from, count), or -1; an empty what is never found.
inline int KVFindBytes(const char* text, unsigned count, unsigned from, const char* what, unsigned length)
{
    if (!what || length == 0 || from > count || length > count - from)
        return -1;
    const std::size_t hit = std::string_view(text, count).find(std::string_view(what, length), from);
    return hit == std::string_view::npos ? -1 : static_cast<int>(hit);
}

// A view of this string; a search reads its string and may still hand out a view that writes to it.
inline KVSubString KVViewOf(const KVString& string, unsigned offset, unsigned length)
{
    const char* text = string;
    return KVSubString(const_cast<KVString*>(&string), text + offset, text + offset + length);
}

// Where a search from an iterator, or behind a previous view, begins: never beyond the length.
inline unsigned KVStartOf(const KVString& string, const KVStringIterator& from)
{
    return static_cast<unsigned>(std::clamp(from.GetIndex(), 0, int(string.GetLength())));
}

inline unsigned KVStartOf(const KVString& string, const KVSubString& previous)
{
    return std::min<unsigned>(previous.GetEnd(), string.GetLength());
}

// The string becomes the pieces that produce(piece) hands to piece(bytes, count) in turn, cut at the longest
// length. produce runs twice, once to measure and once to write, and reads the string's old text both times.
template <class Producer>
void KVRebuild(KVString& string, Producer&& produce)
{
    unsigned long long measured = 0;
    produce([&](const char*, unsigned count) { measured += count; });
    const auto total = static_cast<unsigned>(std::min<unsigned long long>(measured, KVString::MaxLength));

    KVString rebuilt;
    char* out = total ? rebuilt.GetBufferSetLength(static_cast<unsigned short>(total)) : nullptr;
    if (total && !out)
        return; // no memory: the string stays as it was
    unsigned written = 0;
    produce([&](const char* bytes, unsigned count) {
        count = std::min(count, total - written);
        std::copy_n(bytes, count, out + written);
        written += count;
    });
    string = rebuilt;
}
