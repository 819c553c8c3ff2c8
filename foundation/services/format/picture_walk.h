// What the recognition and the conversions share: a picture's tokens made safe to walk, the words they stand for,
// the search for a word without regard to case, and a cursor that never moves past the end of its text.
#pragma once

#include "foundation/core/text/string.h"

#include <cstdint>
#include <vector>

class KVFormat;
class KVListLPKVFirst;
class KVLocale;

struct KVPictureToken {
    unsigned m_kind = 0;
    // Clamped to the literal text, so a walk can take it as the count of literal characters before the token.
    std::uint16_t m_position = 0;
    int m_caseMode = 0;
};

// The picture's tokens in order. Entries that are no token are left out, and positions outside the literal text
// are brought inside it.
std::vector<KVPictureToken> TokensOf(const KVFormat& picture);
std::vector<KVPictureToken> TokensOf(const KVListLPKVFirst* list, unsigned literalLength);

// The vocabulary word of a kind; the empty word for a kind the vocabulary does not have.
KVString WordOf(KVLocale& locale, unsigned kind);
// The number word that a token stands for: its own kind, or the first of the number words whose text its word has.
unsigned NumberKindOf(KVLocale& locale, unsigned kind);
void ApplyCaseMode(KVString& text, int caseMode);

// The first place at or after from where the word stands in the text, letters compared through the upper-case
// table; -1 when it does not, or when the word is empty.
int FindNoCase(const KVString& text, unsigned from, const KVString& word);

class KVTextCursor {
public:
    explicit KVTextCursor(const KVString& text) : m_text(text), m_at(0), m_end(text.GetLength()) {}

    bool AtEnd() const { return m_at >= m_end; }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    unsigned Offset() const { return m_at; }
    unsigned Left() const { return m_end - m_at; }
    const char* Here() const { return static_cast<const char*>(m_text) + m_at; }
    const KVString& Text() const { return m_text; }
    // Moves on by count characters, or to the end when fewer are left.
    void Skip(unsigned count) { m_at = count < Left() ? m_at + count : m_end; }
    void SkipSpace();
    // True when the text goes on with the word, which is then skipped; an empty word always matches.
    bool SkipWord(const KVString& word);
    bool StartsWithFirstOf(const KVString& word) const { return word.GetLength() != 0 && Peek() == word[0]; }

private:
    const KVString& m_text;
    unsigned m_at;
    unsigned m_end;
};

// Skips white space, then reads up to maxCount decimal digits into value; without optional a missing digit fails.
KVSuccess ReadDigits(KVTextCursor& cursor, std::uint16_t& value, std::uint16_t maxCount, int optional);

// Decimals that a number picture shows: a count of "0" places, or -1 when a "#" lets them run free.
int CountPictureDecimals(KVLocale& locale, const KVFormat& picture);
// Copies count digits leftwards from cursor, putting the separator between the groups that the grouping text
// describes; answers the characters written.
std::uint16_t InsertGrouping(const char* digits, std::uint16_t count, char*& cursor, const char* grouping,
                             const char* separator, std::uint16_t separatorLength);
