#include "foundation/core/text/text_functions.h"

#include "platform/win32/win32.h"

#include <cstring>

namespace {

bool IsWhiteSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// Where StrTok goes on when it is called with null.
constinit char* g_tokenRest = nullptr;

} // namespace

char* StrCpy(char* dest, const char* src)
{
    return lstrcpyA(dest, src);
}

char* StrCat(char* dest, const char* src)
{
    return lstrcatA(dest, src);
}

char* StrNCpy(char* dest, const char* src, unsigned count)
{
    unsigned i = 0;
    for (; i < count && src[i]; ++i)
        dest[i] = src[i];
    for (; i < count; ++i)
        dest[i] = 0;
    return dest;
}

char* StrNCat(char* dest, const char* src, unsigned count)
{
    char* end = dest + std::strlen(dest);
    unsigned i = 0;
    for (; i < count && src[i]; ++i)
        end[i] = src[i];
    end[i] = 0;
    return dest;
}

int StrLen(const char* text)
{
    return lstrlenA(text);
}

int StrCmp(const char* a, const char* b)
{
    return lstrcmpA(a, b);
}

int StrICmp(const char* a, const char* b)
{
    return lstrcmpiA(a, b);
}

int StrNCmp(const char* a, const char* b, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            break;
    }
    return 0;
}

char* StrLwr(char* text)
{
    CharLowerA(text);
    return text;
}

char* StrUpr(char* text)
{
    CharUpperA(text);
    return text;
}

const char* StrChr(const char* text, char ch)
{
    for (;; ++text) {
        if (*text == ch)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

char* StrChr(char* text, char ch)
{
    return const_cast<char*>(StrChr(static_cast<const char*>(text), ch));
}

const char* StrRChr(const char* text, char ch)
{
    const char* found = nullptr;
    for (;; ++text) {
        if (*text == ch)
            found = text;
        if (*text == 0)
            return found;
    }
}

char* StrRChr(char* text, char ch)
{
    return const_cast<char*>(StrRChr(static_cast<const char*>(text), ch));
}

const char* StrStr(const char* text, const char* what)
{
    return std::strstr(text, what);
}

char* StrStr(char* text, const char* what)
{
    return std::strstr(text, what);
}

const char* StrPBrk(const char* text, const char* set)
{
    return std::strpbrk(text, set);
}

char* StrPBrk(char* text, const char* set)
{
    return std::strpbrk(text, set);
}

char* StrTok(char* text, const char* delimiters)
{
    char* start = text ? text : g_tokenRest;
    if (!start)
        return nullptr;
    start += std::strspn(start, delimiters);
    if (*start == 0) {
        g_tokenRest = nullptr;
        return nullptr;
    }
    char* end = start + std::strcspn(start, delimiters);
    if (*end) {
        *end = 0;
        g_tokenRest = end + 1;
    } else {
        g_tokenRest = nullptr;
    }
    return start;
}

char* StrRev(char* text)
{
    for (char *left = text, *right = text + std::strlen(text); left < right--; ++left) {
        const char kept = *left;
        *left = *right;
        *right = kept;
    }
    return text;
}

char* StrFill(char* buffer, char byte, unsigned count)
{
    std::memset(buffer, byte, count);
    buffer[count] = 0;
    return buffer;
}

char* StrPadRight(char* text, unsigned width)
{
    for (unsigned i = unsigned(std::strlen(text)); i < width; ++i)
        text[i] = ' ';
    text[width] = 0;
    return text;
}

char* StrTrimLeft(char* text)
{
    const char* first = text;
    while (IsWhiteSpace(*first))
        ++first;
    if (first != text)
        std::memmove(text, first, std::strlen(first) + 1);
    return text;
}

char* StrTrimRight(char* text)
{
    char* end = text + std::strlen(text);
    while (end > text && IsWhiteSpace(end[-1]))
        --end;
    *end = 0;
    return text;
}

int StrCutBlanks(char* text)
{
    char* end = text + std::strlen(text);
    while (end > text + 1 && end[-1] == ' ')
        --end;
    *end = 0;
    return 0;
}

char* StrRemoveBlanks(char* text)
{
    const char* first = text;
    while (*first == ' ')
        ++first;
    std::size_t length = std::strlen(first);
    while (length && first[length - 1] == ' ')
        --length;
    std::memmove(text, first, length);
    text[length] = 0;
    return text;
}

char* EatBlanks(char* text)
{
    return StrRemoveBlanks(text);
}

char* StrCompress(char* text)
{
    char* to = text;
    const char* from = text;
    for (; *from; ++from) {
        if (*from != ' ' && *from != '\t' && *from != '\n' && *from != '\r')
            *to++ = *from;
    }
    *to = 0;
    return const_cast<char*>(from);
}

char* StrLeftJustify(char* text, unsigned width)
{
    StrTrimLeft(text);
    return StrPadRight(text, width);
}

char* StrRightJustify(char* text, unsigned width)
{
    StrTrimRight(text);
    const std::size_t length = std::strlen(text);
    if (length < width) {
        const std::size_t shift = width - length;
        std::memmove(text + shift, text, length + 1);
        std::memset(text, ' ', shift);
    }
    return text;
}

char* StrCenter(char* text, unsigned width)
{
    StrTrimRight(text);
    StrTrimLeft(text);
    const std::size_t length = std::strlen(text);
    if (length < width) {
        const std::size_t shift = (width - length) / 2;
        std::memmove(text + shift, text, length + 1);
        std::memset(text, ' ', shift);
    }
    return StrPadRight(text, width);
}

const char* StrScanTo(const char* text, char ch, char* out, unsigned size)
{
    if (out && size)
        *out = 0;
    if (!text || !*text)
        return nullptr;
    const char* found = StrChr(text, ch);
    if (ch == 0)
        found = nullptr;
    if (out && size) {
        const std::size_t length = found ? std::size_t(found - text) : std::strlen(text);
        const std::size_t copied = length < size - 1 ? length : size - 1;
        std::memcpy(out, text, copied);
        out[copied] = 0;
    }
    return found ? found + 1 : nullptr;
}

char* StrScanTo(char* text, char ch, char* out, unsigned size)
{
    return const_cast<char*>(StrScanTo(static_cast<const char*>(text), ch, out, size));
}

char* StrToUpperAscii(char* text)
{
    for (char* at = text; *at; ++at)
        *at = UpperAscii(*at);
    return text;
}

char UpperAscii(char ch)
{
    return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}

char* ConcatTexts(char* out, std::initializer_list<const char*> texts)
{
    if (!out)
        return nullptr;
    char* end = out;
    for (const char* text : texts) {
        if (!text)
            break;
        const std::size_t length = std::strlen(text);
        std::memmove(end, text, length);
        end += length;
    }
    *end = 0;
    return out;
}

void* MemCpy(void* dest, const void* src, unsigned long count)
{
    return std::memmove(dest, src, count);
}

void* MemMove(void* dest, const void* src, unsigned long count)
{
    return std::memmove(dest, src, count);
}

void* MemSet(void* dest, unsigned char byte, unsigned long count)
{
    return std::memset(dest, byte, count);
}

int MemCmp(const void* a, const void* b, unsigned long count)
{
    const int order = count ? std::memcmp(a, b, count) : 0;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

const void* MemChr(const void* bytes, unsigned char byte, unsigned long count)
{
    return count ? std::memchr(bytes, byte, count) : nullptr;
}

void* MemChr(void* bytes, unsigned char byte, unsigned long count)
{
    return count ? std::memchr(bytes, byte, count) : nullptr;
}

char* StepCharForward(char*& pointer)
{
    return ++pointer;
}

const char* StepCharForward(const char*& pointer)
{
    return ++pointer;
}

char* StepCharBack(char*& pointer)
{
    return --pointer;
}

const char* StepCharBack(const char*& pointer)
{
    return --pointer;
}

char* NextChar(char* pointer)
{
    return pointer + 1;
}

const char* NextChar(const char* pointer)
{
    return pointer + 1;
}

char* PrevChar(char* pointer, const char*)
{
    return pointer - 1;
}

const char* PrevChar(const char* pointer, const char*)
{
    return pointer - 1;
}

int IsLeadByte(const char* pointer)
{
    return IsDBCSLeadByte(static_cast<BYTE>(*pointer)) ? 1 : 0;
}

int CharByteLength(const char* pointer)
{
    return IsLeadByte(pointer) ? 2 : 1;
}
