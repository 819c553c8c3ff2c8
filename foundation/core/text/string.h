// KVString, the text type of the whole system: a reference-counted, copy-on-write byte string. Its block always comes
// from and returns to kitbase's counted allocator, so a string made in one module may be released in another.
//
// The block holds a 16-bit capacity, a 16-bit length, an 8-bit use count and then the NUL-terminated text, which is
// where the string points. Copies share a block until one of them changes it; a block is shared by at most 254
// strings. One static empty value, never counted and never freed, stands for every string without a block. Lengths
// and positions are 16 bits: longer texts are cut at 65535 characters.
#pragma once

#include "foundation/core/success.h"
#include "foundation/core/text/format_arguments.h"
#include "foundation/core/text/substring.h"

class KVRegExp;
class KVStringFinder;

class KVString {
public:
    static constexpr unsigned short MaxLength = 65535;
    static constexpr unsigned char MaxShared = 254;

    KVString();
    KVString(const KVString& other);
    KVString(const KVSubString& view);
    KVString(char ch, unsigned short count);
    explicit KVString(unsigned short capacity);
    KVString(unsigned short minimum, const char* text);
    KVString(const char* text);
    KVString(const char* bytes, unsigned short count);
    ~KVString();
    // Gives the block back for strings kept in raw element storage; construct the string again before using it.
    void Release();

    KVString& operator=(const KVString& other);
    KVString& operator=(const char* text);
    KVString& operator=(char ch);
    KVString& operator=(const KVSubString& view);
    void Set(const char* text);

    unsigned short GetLength() const;
    KVBool IsEmpty() const;
    void Empty();
    operator const char*() const { return m_text; }

    // Writable text of at least the given capacity; ReleaseBuffer sets the length afterwards. Null, with the string
    // as it was, when the room cannot be made; the empty value's own text, which must not be written, for 0.
    char* GetBuffer(unsigned short capacity);
    char* GetBufferSetLength(unsigned short length);
    char* GetCleanBuffer(unsigned short capacity);
    void ReleaseBuffer(unsigned short length);
    void ReleaseBuffer();
    void ReduceLength(unsigned short length);

    KVString& operator+=(const KVString& text);
    KVString& operator+=(const KVSubString& view);
    KVString& operator+=(const char* text);
    KVString& operator+=(char ch);
    void Concat(const KVString& first, const KVString& second);
    void Concat(const KVString& first, const char* second);

    int Compare(const KVString& other) const;
    int Compare(const KVSubString& view) const;
    int Compare(const char* text) const;
    int CompareNoCase(const KVString& other) const;
    int CompareText(const char* text) const;
    int CompareText(const KVString& other) const;
    int CompareText(const KVSubString& view) const;
    KVBool NEqual(const KVString& other, unsigned short count) const;
    KVBool NEqual(const KVSubString& view, unsigned short count) const;
    KVBool NEqual(const char* text, unsigned short count) const;

    char GetAt(unsigned short index) const;
    char operator[](int index) const;
    void SetAt(unsigned short index, char ch);

    void MakeUpper();
    void MakeLower();
    void MakeCapitalize();
    void RemoveSpaces();
    // These make the string exactly width characters: the text cut, or filled with the pad repeated (blanks when the
    // pad is empty) in front of it (LeftPad) or behind it (RightPad).
    void LeftPad(const KVString& text, unsigned short width, const KVString& pad);
    void LeftPad(const char* text, unsigned short width, const char* pad);
    void LeftPad(const KVSubString& text, unsigned short width, const KVString& pad);
    void LeftPad(unsigned short width, const KVString& pad);
    void RightPad(const KVString& text, unsigned short width, const KVString& pad);
    void RightPad(const char* text, unsigned short width, const char* pad);
    void RightPad(const KVSubString& text, unsigned short width, const KVString& pad);
    void RightPad(unsigned short width, const KVString& pad);
    // Rebuilds the text from the parts between the pattern's matches, joined by single blanks, each part starting
    // with its capital from the process's upper-case table. A text without a match stays as it is.
    static void CapitalizeSegments(const KVString& pattern, KVString& text);

    // The formatter's own directives, not printf's: %b a KVString, %c the address of a char, %d the address of a
    // double, %f the address of a float, %l a long, %u an unsigned long, %s a text, %x the string's old content,
    // %% a percent sign. A width such as %5.2l lays a number out to 5 places before the point and 2 after it.
    template <class... Arguments>
    void SPrintf(const char* format, const Arguments&... arguments);
    void VSPrintf(const char* format, KVFormatArguments arguments);
    // Splits this string by the format into the targets; 1 when the whole format matched, else 0.
    template <class... Targets>
    int SScanf(const char* format, Targets&&... targets) const;
    int VSScanf(const char* format, KVScanTargets targets) const;

    KVSuccess GetNumber(double& value) const;
    KVSuccess GetNumber(long& value) const;
    KVSuccess GetNumber(unsigned long& value) const;
    KVSuccess GetNumber(short& value) const;
    KVSuccess GetNumber(unsigned short& value) const;
    KVSuccess GetNumber(unsigned char& value) const;
    KVSuccess GetNumber(char& value) const;
    KVSuccess GetNumber(int& value) const;
    KVSuccess GetNumber(unsigned& value) const;
    void SetNumber(double value);
    void SetNumber(long value);
    void SetNumber(unsigned long value);
    void SetNumber(short value);
    void SetNumber(unsigned short value);
    void SetNumber(unsigned char value);
    void SetNumber(char value);
    void SetNumber(int value) { SetNumber(long(value)); }
    void SetNumber(unsigned value) { SetNumber((unsigned long)value); }
    void AppendNumber(double value);
    void AppendNumber(long value);
    void AppendNumber(unsigned long value);
    void AppendNumber(short value);
    void AppendNumber(unsigned short value);
    void AppendNumber(int value) { AppendNumber(long(value)); }
    void AppendNumber(unsigned value) { AppendNumber((unsigned long)value); }

    KVStringIterator GetStartIterator() const;
    KVStringIterator GetEndIterator() const;
    void InitIterator(KVStringIterator& iterator) const;

    // ---- Search, replacement and substrings ----

    // Offsets of a character or a text, or -1. The text form stops at the text's first NUL.
    int Find(char ch) const;
    int Find(const char* text) const;
    int FindOneOf(const char* set) const;
    int ReverseFind(char ch) const;

    // A cursor is the caller's position in the text, from 0 (InitCursor) until EndCursor says the loop is over. A
    // loop of FindNextAdvance until EndCursor visits every occurrence once and always ends.
    void InitCursor(unsigned short& cursor) const;
    KVBool EndCursor(unsigned short& cursor) const;
    unsigned short IncCursor(unsigned short& cursor, unsigned short count) const;
    void SetCursor(unsigned short& cursor, unsigned short position) const;
    unsigned short CheckCursor(unsigned short& cursor) const;
    // On a hit the cursor moves onto it; otherwise it stays, and -1 is the answer.
    int FindNext(unsigned short& cursor, char ch) const;
    int FindNext(unsigned short& cursor, const char* text) const;
    int FindNext(unsigned short& cursor, const KVString& text) const;
    // On a hit the cursor moves just past the hit's first character; otherwise it moves to the end.
    int FindNextAdvance(unsigned short& cursor, char ch) const;
    int FindNextAdvance(unsigned short& cursor, const char* text) const;
    int FindNextAdvance(unsigned short& cursor, const KVString& text) const;

    // From an iterator on this string: 1 with the iterator moved onto the hit, else 0 with it at the terminator.
    int Search(KVStringIterator& iterator, char ch) const;
    int Search(KVStringIterator& iterator, const char* text) const;
    int Search(KVStringIterator& iterator, const KVString& text) const;
    int Search(KVStringIterator& iterator, const KVSubString& text) const;

    // Views of the occurrence, null when there is none: from the start, from an iterator, or from the end of a
    // previous view so that repeated calls visit successive occurrences. An empty text is never found.
    KVSubString Find(const KVString& text) const;
    KVSubString Find(const KVSubString& text) const;
    KVSubString Find(const KVStringIterator& from, const KVString& text) const;
    KVSubString Find(const KVStringIterator& from, const KVSubString& text) const;
    KVSubString Find(const KVStringIterator& from, const char* text) const;
    KVSubString Find(const KVSubString& previous, const KVString& text) const;
    KVSubString Find(const KVSubString& previous, const KVSubString& text) const;
    KVSubString Find(const KVSubString& previous, const char* text) const;
    // The characters between open and the next close after it, delimiters excluded; null when either is missing.
    KVSubString FindBetween(const KVString& open, const KVString& close) const;
    KVSubString FindBetween(const KVSubString& open, const KVSubString& close) const;
    KVSubString FindBetween(const char* open, const char* close) const;
    KVSubString FindBetween(const KVRegExp& open, const KVRegExp& close) const;
    KVSubString FindBetween(const KVStringIterator& from, const KVString& open, const KVString& close) const;
    KVSubString FindBetween(const KVStringIterator& from, const KVSubString& open, const KVSubString& close) const;
    KVSubString FindBetween(const KVStringIterator& from, const char* open, const char* close) const;
    KVSubString FindBetween(const KVStringIterator& from, const KVRegExp& open, const KVRegExp& close) const;
    KVSubString FindBetween(const KVSubString& previous, const KVString& open, const KVString& close) const;
    KVSubString FindBetween(const KVSubString& previous, const KVSubString& open, const KVSubString& close) const;
    KVSubString FindBetween(const KVSubString& previous, const char* open, const char* close) const;
    KVSubString FindBetween(const KVSubString& previous, const KVRegExp& open, const KVRegExp& close) const;

    // Pattern searches: the view of the first match, null when there is none or the pattern did not compile. From an
    // iterator or a previous view, the start anchor matches where the search starts.
    KVSubString Find(const KVRegExp& pattern) const;
    KVSubString Find(const KVStringIterator& from, const KVRegExp& pattern) const;
    KVSubString Find(const KVSubString& previous, const KVRegExp& pattern) const;
    // 1 with the iterator moved onto the first match; 0 with the iterator left where it was.
    int Search(KVStringIterator& iterator, const KVRegExp& pattern) const;
    // The view of what where the finder finds it, or null.
    KVSubString Find(const KVString& what, const KVStringFinder& finder) const;
    KVSubString Find(const KVStringIterator& from, const KVString& what, const KVStringFinder& finder) const;
    KVSubString Find(const KVSubString& previous, const KVString& what, const KVStringFinder& finder) const;

    // Every occurrence, left to right and without overlap, by the new text; text put in is not searched again.
    void Replace(const KVString& oldText, const KVString& newText);
    void Replace(const char* oldText, const char* newText);
    // With a view for either text, the old text is a pattern and every match is replaced; empty matches are passed.
    void Replace(const KVSubString& oldPattern, const KVString& newText);
    void Replace(const KVSubString& oldPattern, const KVSubString& newText);
    void Replace(const KVString& oldPattern, const KVSubString& newText);
    // Overwrites the start of every occurrence with as much of the new text as fits in it; the length stays.
    void Substitute(const KVString& oldText, const KVString& newText);
    void Substitute(char oldChar, char newChar);
    void Substitute(const char* oldText, const char* newText);
    // Removes every occurrence.
    KVString& operator-=(const KVString& text);
    KVString& operator-=(char ch);
    KVString& operator-=(const char* text);
    // Inserts the text, or its first count characters, at a position up to the length; the rest moves right.
    void Insert(const KVString& text, unsigned short position);
    void Insert(const KVSubString& text, unsigned short position);
    void Insert(const KVString& text, unsigned short position, unsigned short count);

    // Copies, cut at what the string holds; a first character beyond the length gives the empty string.
    KVString Left(unsigned short count) const;
    KVString Right(unsigned short count) const;
    KVString Mid(unsigned short first) const;
    KVString Mid(unsigned short first, unsigned short count) const;
    // The same into the caller's string.
    void Left(KVString& out, unsigned short count) const;
    void Right(KVString& out, unsigned short count) const;
    void Mid(KVString& out, unsigned short first) const;
    void Mid(KVString& out, unsigned short first, unsigned short count) const;
    // The same as views of this string.
    KVSubString GetLeft(unsigned short count) const;
    KVSubString GetRight(unsigned short count) const;
    KVSubString GetMid(unsigned short first) const;
    KVSubString GetMid(unsigned short first, unsigned short count) const;

    // ---- End of search, replacement and substrings ----

private:
    friend class KVSubString;

    unsigned short GetCapacity() const;
    unsigned char GetUseCount() const;
    void SetLength(unsigned short length);
    // Block management; see string.cpp.
    void Take(char* text);
    void Share(const KVString& other);
    // Whether the address lies in this string's block, its header included.
    bool Holds(const void* address) const;
    // Both answer whether the string now holds a private block that it may write.
    bool MakePrivate(bool keepCapacity = false);
    bool Reserve(unsigned short capacity);
    void JoinInto(const KVString& first, const char* tail, unsigned short tailLength);
    void AssignBytes(const char* bytes, unsigned short count);
    void AppendBytes(const char* bytes, unsigned long count);
    void Fill(const char* text, unsigned short textLength, unsigned short width, const char* pad,
              unsigned short padLength, bool padFirst);

    char* m_text;
};

bool operator==(const KVString& a, const KVString& b);
bool operator==(const KVString& a, const char* b);
bool operator==(const char* a, const KVString& b);
bool operator==(const KVString& a, const KVSubString& b);
bool operator==(const KVSubString& a, const KVString& b);
bool operator!=(const KVString& a, const KVString& b);
bool operator!=(const KVString& a, const char* b);
bool operator!=(const char* a, const KVString& b);
bool operator!=(const KVString& a, const KVSubString& b);
bool operator!=(const KVSubString& a, const KVString& b);
bool operator<(const KVString& a, const KVString& b);
bool operator<(const KVString& a, const char* b);
bool operator<(const char* a, const KVString& b);
bool operator<(const KVString& a, const KVSubString& b);
bool operator<(const KVSubString& a, const KVString& b);
bool operator<=(const KVString& a, const KVString& b);
bool operator<=(const KVString& a, const char* b);
bool operator<=(const char* a, const KVString& b);
bool operator<=(const KVString& a, const KVSubString& b);
bool operator<=(const KVSubString& a, const KVString& b);
bool operator>(const KVString& a, const KVString& b);
bool operator>(const KVString& a, const char* b);
bool operator>(const char* a, const KVString& b);
bool operator>(const KVString& a, const KVSubString& b);
bool operator>(const KVSubString& a, const KVString& b);
bool operator>=(const KVString& a, const KVString& b);
bool operator>=(const KVString& a, const char* b);
bool operator>=(const char* a, const KVString& b);
bool operator>=(const KVString& a, const KVSubString& b);
bool operator>=(const KVSubString& a, const KVString& b);

KVString operator+(const KVString& a, const KVString& b);
KVString operator+(const KVString& a, const char* b);
KVString operator+(const char* a, const KVString& b);
KVString operator+(const KVString& a, char b);
KVString operator+(char a, const KVString& b);

template <class... Arguments>
void KVString::SPrintf(const char* format, const Arguments&... arguments)
{
    if constexpr (sizeof...(Arguments) == 0) {
        VSPrintf(format, {});
    } else {
        const KVFormatArgument list[] = {KVFormatArgument(arguments)...};
        VSPrintf(format, list);
    }
}

template <class... Targets>
int KVString::SScanf(const char* format, Targets&&... targets) const
{
    if constexpr (sizeof...(Targets) == 0) {
        return VSScanf(format, {});
    } else {
        const KVScanTarget list[] = {KVScanTarget::Of(targets)...};
        return VSScanf(format, list);
    }
}
