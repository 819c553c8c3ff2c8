#include "foundation/services/format/picture_walk.h"

#include "foundation/core/containers/array.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/text/string_finder.h"
#include "foundation/services/charset/charset_manager.h"
#include "foundation/services/format/locale.h"
#include "foundation/services/format/picture.h"
#include "foundation/services/format/picture_words.h"
#include "foundation/services/time/time_token.h"

#include <cctype>

std::vector<KVPictureToken> TokensOf(const KVFormat& picture)
{
    return TokensOf(picture.GetList(), picture.GetSeparators().GetLength());
}

std::vector<KVPictureToken> TokensOf(const KVListLPKVFirst* list, unsigned literalLength)
{
    std::vector<KVPictureToken> tokens;
    if (!list)
        return tokens;
    for (KVPosition position = list->GetHeadPosition(); position;) {
        KVFirst* element = list->GetNext(position);
        if (!element || !element->IsKindOf(&KVTimeFmt::classKVTimeFmt))
            continue;
        const auto* token = static_cast<const KVTimeFmt*>(element);
        const int place = token->GetPosition();
        const unsigned clamped = place < 0 ? 0 : unsigned(place) > literalLength ? literalLength : unsigned(place);
        tokens.push_back({unsigned(token->GetKind()), std::uint16_t(clamped), int(token->GetCaseMode())});
    }
    return tokens;
}

KVString WordOf(KVLocale& locale, unsigned kind)
{
    const KVArrayKVString& vocabulary = locale.GetVocabulary();
    if (kind >= unsigned(vocabulary.GetSize()))
        return KVString();
    return vocabulary.GetAt(int(kind));
}

unsigned NumberKindOf(KVLocale& locale, unsigned kind)
{
    if (kind >= KVWord::Sign && kind <= KVWord::Tab)
        return kind;
    const KVString word = WordOf(locale, kind);
    if (word.GetLength() == 0)
        return kind;
    for (unsigned number = KVWord::Sign; number <= KVWord::Tab; ++number) {
        if (WordOf(locale, number) == word)
            return number;
    }
    return kind;
}

void ApplyCaseMode(KVString& text, int caseMode)
{
    switch (caseMode) {
    case KV_CASE_UPPER:
        text.MakeUpper();
        break;
    case KV_CASE_LOWER:
        text.MakeLower();
        break;
    case KV_CASE_CAPITALISED:
        text.MakeCapitalize();
        break;
    default:
        break;
    }
}

int FindNoCase(const KVString& text, unsigned from, const KVString& word)
{
    if (word.GetLength() == 0 || from >= text.GetLength())
        return -1;
    const KVStringFinder finder(GetUpperCaseTable());
    const int found = finder.Find(text, std::uint16_t(from), word);
    return found == KVStringFinder::NotFound ? -1 : found;
}

void KVTextCursor::SkipSpace()
{
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek())))
        ++m_at;
}

bool KVTextCursor::SkipWord(const KVString& word)
{
    const unsigned length = word.GetLength();
    if (length > Left())
        return false;
    for (unsigned i = 0; i < length; ++i) {
        if (m_text[int(m_at + i)] != word[int(i)])
            return false;
    }
    m_at += length;
    return true;
}

KVSuccess ReadDigits(KVTextCursor& cursor, std::uint16_t& value, std::uint16_t maxCount, int optional)
{
    cursor.SkipSpace();
    if (!optional && !std::isdigit(static_cast<unsigned char>(cursor.Peek())))
        return KVSuccess(0);
    value = 0;
    for (std::uint16_t read = 0; read < maxCount && std::isdigit(static_cast<unsigned char>(cursor.Peek())); ++read) {
        value = std::uint16_t(value * 10 + (cursor.Peek() - '0'));
        cursor.Skip(1);
    }
    return KVSuccess(1);
}

int CountPictureDecimals(KVLocale& locale, const KVFormat& picture)
{
    int count = 0;
    bool fraction = false;
    bool exponent = false;
    bool openFraction = false;
    for (const KVPictureToken& token : TokensOf(picture)) {
        switch (NumberKindOf(locale, token.m_kind)) {
        case KVWord::DecimalPoint:
            fraction = true;
            break;
        case KVWord::Zero:
            if (fraction && !exponent && !openFraction)
                ++count;
            break;
        case KVWord::Digit:
            // Once a "#" lets the fraction run free, later "0" places cannot bound it again.
            if (fraction && !exponent) {
                openFraction = true;
                count = -1;
            }
            break;
        case KVWord::ExpUpperPlus:
        case KVWord::ExpUpperMinus:
        case KVWord::ExpLowerPlus:
        case KVWord::ExpLowerMinus:
            exponent = true;
            break;
        default:
            break;
        }
    }
    return count;
}

std::uint16_t InsertGrouping(const char* digits, std::uint16_t count, char*& cursor, const char* grouping,
                             const char* separator, std::uint16_t separatorLength)
{
    std::uint16_t written = 0;
    const char* group = grouping && *grouping ? grouping : "\0";
    unsigned groupSize = unsigned(*group) & 0x0F;
    unsigned inGroup = 0;
    for (int i = int(count) - 1; i >= 0; --i) {
        *--cursor = digits[i];
        ++written;
        ++inGroup;
        if (groupSize != 0 && inGroup == groupSize && i > 0 && digits[i - 1] != '-') {
            for (int s = int(separatorLength) - 1; s >= 0; --s) {
                *--cursor = separator[s];
                ++written;
            }
            inGroup = 0;
            if (group[1] != '\0') {
                ++group;
                groupSize = unsigned(*group) & 0x0F;
            }
        }
    }
    return written;
}
