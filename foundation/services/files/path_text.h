// Small conversions between the library's strings and standard string views, for the file code's own use. A
// string's length is 16 bits, so a longer text is cut at its limit.
#pragma once

#include "foundation/core/text/string.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kvfiles {

inline std::string_view View(const KVString& text)
{
    return {static_cast<const char*>(text), text.GetLength()};
}

inline KVString Text(std::string_view text)
{
    const auto count = static_cast<unsigned short>(std::min<std::size_t>(text.size(), KVString::MaxLength));
    return count == 0 ? KVString() : KVString(text.data(), count);
}

// A joined with B by one backslash, unless A already ends with one.
inline std::string JoinPath(std::string_view a, std::string_view b)
{
    std::string path(a);
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path += b;
}

} // namespace kvfiles
