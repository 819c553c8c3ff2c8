// Plain functions on NUL-terminated texts and byte ranges, one implementation for every module. They work byte by
// byte in the ANSI code page: none steps over double-byte characters except IsLeadByte and CharByteLength, which
// callers use where they need to. Text results are the first argument unless a function says otherwise.
#pragma once

#include <concepts>
#include <initializer_list>

class KVCharsetTable;

char* StrCpy(char* dest, const char* src);
char* StrCat(char* dest, const char* src);
// At most count characters; a shorter source is followed by zero bytes up to count, a longer one gets no terminator.
char* StrNCpy(char* dest, const char* src, unsigned count);
// At most count characters of the source, then a terminator.
char* StrNCat(char* dest, const char* src, unsigned count);
int StrLen(const char* text);
// Locale word order, case-sensitive and case-insensitive.
int StrCmp(const char* a, const char* b);
int StrICmp(const char* a, const char* b);
// Bytes compared as unsigned, at most count of them, stopping at a terminator.
int StrNCmp(const char* a, const char* b, unsigned count);
char* StrLwr(char* text);
char* StrUpr(char* text);
// The character 0 finds the terminator.
const char* StrChr(const char* text, char ch);
char* StrChr(char* text, char ch);
const char* StrRChr(const char* text, char ch);
char* StrRChr(char* text, char ch);
// An empty text to find is found at the start.
const char* StrStr(const char* text, const char* what);
char* StrStr(char* text, const char* what);
const char* StrPBrk(const char* text, const char* set);
char* StrPBrk(char* text, const char* set);
// Splits a text at the delimiters; later calls with null go on where the last one stopped.
char* StrTok(char* text, const char* delimiters);
char* StrRev(char* text);
// Sets count bytes and writes a terminator behind them.
char* StrFill(char* buffer, char byte, unsigned count);
// Blanks up to width characters and a terminator at width; a longer text is cut.
char* StrPadRight(char* text, unsigned width);
// White space: blank, tab, line feed, vertical tab, form feed and carriage return.
char* StrTrimLeft(char* text);
char* StrTrimRight(char* text);
// Trailing blanks, but never the first character; answers 0.
int StrCutBlanks(char* text);
// Leading and trailing blanks.
char* StrRemoveBlanks(char* text);
char* EatBlanks(char* text);
// Removes every blank, tab, line feed and carriage return; answers where the old terminator was.
char* StrCompress(char* text);
char* StrLeftJustify(char* text, unsigned width);
char* StrRightJustify(char* text, unsigned width);
char* StrCenter(char* text, unsigned width);
// Copies the part before the first ch into out (at most size - 1 characters and a terminator, nothing when size is
// 0) and answers the position just after that ch, or null when the text has none.
const char* StrScanTo(const char* text, char ch, char* out, unsigned size);
char* StrScanTo(char* text, char ch, char* out, unsigned size);
char* StrToUpperAscii(char* text);
char UpperAscii(char ch);
// Out becomes the texts one after another, up to the first null one; a null out gives null.
char* ConcatTexts(char* out, std::initializer_list<const char*> texts);
template <class... Texts>
requires(std::convertible_to<Texts, const char*>&&...) char* Concat(char* out, const char* first, Texts... texts)
{
    return ConcatTexts(out, {first, static_cast<const char*>(texts)...});
}

// Overlapping ranges are copied as a whole.
void* MemCpy(void* dest, const void* src, unsigned long count);
void* MemMove(void* dest, const void* src, unsigned long count);
void* MemSet(void* dest, unsigned char byte, unsigned long count);
// -1, 0 or 1, bytes compared as unsigned.
int MemCmp(const void* a, const void* b, unsigned long count);
const void* MemChr(const void* bytes, unsigned char byte, unsigned long count);
void* MemChr(void* bytes, unsigned char byte, unsigned long count);

// These step exactly one byte.
char* StepCharForward(char*& pointer);
const char* StepCharForward(const char*& pointer);
char* StepCharBack(char*& pointer);
const char* StepCharBack(const char*& pointer);
char* NextChar(char* pointer);
const char* NextChar(const char* pointer);
char* PrevChar(char* pointer, const char* start);
const char* PrevChar(const char* pointer, const char* start);
int IsLeadByte(const char* pointer);
int CharByteLength(const char* pointer);

// Fill the letters of a case mapping into a translation table and leave its other entries alone.
void InitCaseToUpper(KVCharsetTable& table);
void InitCaseToLower(KVCharsetTable& table);
