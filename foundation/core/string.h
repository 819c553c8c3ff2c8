// KVString, the text type of the whole system: a reference-counted, copy-on-write byte string. Its block always comes
// from and returns to kitbase's counted allocator, so a string made in one module may be released in another.
//
// The block holds a 16-bit capacity, a 16-bit length, an 8-bit use count and then the NUL-terminated text, which is
// where the string points. Copies share a block until one of them changes it; a block is shared by at most 254
// strings. One static empty value, never counted and never freed, stands for every string without a block. Lengths
// and positions are 16 bits: longer texts are cut at 65535 characters.
#pragma once

#include "foundation/core/format_arguments.h"
#include "foundation/core/substring.h"
#include "foundation/core/success.h"

class KVRegExp;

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

    // Writable text of at least the given capacity; ReleaseBuffer sets the length afterwards.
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
    // Joins the parts of the text between the pattern's matches with single blanks, each part starting with a capital.
    void CapitalizeSegments(const KVString& pattern, const KVString& text);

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

    // ---- End of search, replacement and substrings ----

private:
    friend class KVSubString;

    unsigned short GetCapacity() const;
    unsigned char GetUseCount() const;
    void SetLength(unsigned short length);
    // Block management; see string.cpp.
    void Take(char* text);
    void Share(const KVString& other);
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
