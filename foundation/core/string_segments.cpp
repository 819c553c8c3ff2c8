/*
 * Rebuilds a text in two passes: the first records each non-empty match as a pair of offsets, the
 * second copies the stretches between them through part. With [0-9]+ as the pattern, a1b22c has
 * matches at 1 to 2 and 3 to 5 and is rebuilt as A B C.
 */
#include "foundation/core/string.h"

#include "foundation/core/reg_exp.h"
#include "foundation/services/charset/charset_manager.h"

#include <utility>
#include <vector>

void KVString::CapitalizeSegments(const KVString& pattern, KVString& text)
{
    const KVRegExp expression(pattern);
    const char* chars = text;
    const unsigned count = text.GetLength();

    // Where each match starts and ends. An empty match is passed over, or the search would stand still.
    std::vector<std::pair<unsigned, unsigned>> matches;
    for (unsigned from = 0; from < count;) {
        const char* start = nullptr;
        const char* end = expression.Search(chars, count, from, start);
        if (!end)
            break;
        const auto first = static_cast<unsigned>(start - chars), last = static_cast<unsigned>(end - chars);
        if (first == last) {
            from = first + 1;
            continue;
        }
        matches.emplace_back(first, last);
        from = last;
    }
    if (matches.empty())
        return;

    const KVCharsetTable* upper = GetUpperCaseTable();
    // A recorded match has at least one character and becomes one blank, so the rebuilt text never
    // outgrows count.
    KVString rebuilt(static_cast<unsigned short>(count));
    const auto part = [&](unsigned first, unsigned end) {
        if (first >= end)
            return;
        const char capital =
            upper ? static_cast<char>(upper->ConvertChar(static_cast<unsigned char>(chars[first]))) : chars[first];
        rebuilt.AppendBytes(&capital, 1);
        rebuilt.AppendBytes(chars + first + 1, end - first - 1);
    };
    // A match at the very start leaves this part empty, and the rebuilt text then begins with a
    // blank. Adjacent matches likewise give two blanks in a row.
    part(0, matches.front().first);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        rebuilt.AppendBytes(" ", 1);
        part(matches[i].second, i + 1 < matches.size() ? matches[i + 1].first : count);
    }
    text = rebuilt;
}
