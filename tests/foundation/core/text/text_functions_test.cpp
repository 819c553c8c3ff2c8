/*
 * Pins down the plain text and memory functions: copying, comparing, searching, splitting,
 * trimming, padding and case mapping. Each test runs on small local buffers and checks the answer
 * together with the bytes left behind, because many limits show only there, such as a missing
 * terminator or an untouched byte past the count. The functions work on raw pointers, so the
 * caller has to supply buffers large enough for the result. The case tables at the end are filled
 * by their init functions before a byte is looked up in them.
 */
#include "foundation/core/text/text_functions.h"

#include "foundation/services/charset/charset_table.h"

#include <cstring>
#include <doctest/doctest.h>
#include <string>
#include <string_view>
#include <vector>

TEST_CASE("bounded copies and appends")
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    StrNCpy(buffer, "ab", 5);
    // A short source is padded with zeros up to the count of 5, and the sixth byte keeps its x.
    CHECK(std::string_view(buffer, 6) == std::string_view("ab\0\0\0x", 6));

    std::memset(buffer, 'x', sizeof buffer);
    StrNCpy(buffer, "abcdef", 3);
    CHECK(std::string_view(buffer, 4) == "abcx"); // no terminator

    char text[16] = "ab";
    // The count limits the characters taken from the source, not the size of the destination: two
    // of "cdef" are added to "ab".
    StrNCat(text, "cdef", 2);
    CHECK(std::string_view(text) == "abcd");
    StrNCat(text, "xy", 10);
    CHECK(std::string_view(text) == "abcdxy");
    StrCat(StrCpy(text, "one"), "two");
    CHECK(std::string_view(text) == "onetwo");
    CHECK(StrLen(text) == 6);

    // The list ends at the first null pointer, so the text after it is not appended.
    CHECK(std::string_view(Concat(text, "a", "bc", static_cast<const char*>(nullptr), "never")) == "abc");
    CHECK(std::string_view(Concat(text, "x")) == "x");
    CHECK(Concat(nullptr, "x") == nullptr);
}

TEST_CASE("text comparisons")
{
    CHECK(StrNCmp("abcx", "abcy", 3) == 0);
    CHECK(StrNCmp("abcx", "abcy", 4) < 0);
    CHECK(StrNCmp("\xc8", "d", 1) > 0); // bytes compare unsigned
    CHECK(StrNCmp("ab", "ab", 10) == 0);
    CHECK(StrNCmp("ab", "abc", 10) < 0);
    CHECK(StrCmp("abc", "abc") == 0);
    // By byte value 'a' (0x61) would come after 'B' (0x42); the negative answer shows that the
    // order goes by letter before case.
    CHECK(StrCmp("a", "B") < 0);
    CHECK(StrICmp("SETUP", "setup") == 0);
}

TEST_CASE("finding characters and texts")
{
    const char* text = "abcabc";
    CHECK(StrChr(text, 'c') == text + 2);
    // The terminator counts as part of the text, so a search for 0 answers the end instead of
    // null.
    CHECK(StrChr(text, 0) == text + 6);
    CHECK(StrChr(text, 'z') == nullptr);
    CHECK(StrRChr(text, 'c') == text + 5);
    CHECK(StrRChr(text, 'z') == nullptr);
    CHECK(StrStr(text, "ca") == text + 2);
    CHECK(StrStr(text, "") == text);
    CHECK(StrStr(text, "cb") == nullptr);
    CHECK(StrPBrk(text, "xc") == text + 2);
    CHECK(StrPBrk(text, "xyz") == nullptr);

    const unsigned char bytes[] = {1, 2, 0, 3};
    CHECK(MemChr(bytes, 3, 4) == bytes + 3);
    CHECK(MemChr(bytes, 3, 3) == nullptr);
    CHECK(MemChr(bytes, 1, 0) == nullptr);
}

TEST_CASE("splitting a text into tokens")
{
    char text[] = ",,one, two,,three,";
    std::vector<std::string> tokens;
    // The first call names the text and the later ones pass null to go on from the remembered
    // place, so two texts can't be split in turns. Leading, doubled and trailing separators give
    // no empty tokens.
    for (char* token = StrTok(text, ", "); token; token = StrTok(nullptr, ", "))
        tokens.emplace_back(token);
    CHECK(tokens == std::vector<std::string>{"one", "two", "three"});
    CHECK(StrTok(nullptr, ",") == nullptr);

    char blanks[] = "   ";
    CHECK(StrTok(blanks, " ") == nullptr);
}

TEST_CASE("in-place text edits")
{
    const struct {
        // Lambdas without captures turn into this one pointer type; edits with no text to answer
        // are wrapped to return their buffer.
        const char* (*edit)(char*);
        const char *text, *result;
    } cases[] = {
        {[](char* t) -> const char* { return StrRev(t); }, "abc", "cba"},
        {[](char* t) -> const char* { return StrRev(t); }, "", ""},
        {[](char* t) -> const char* { return StrTrimLeft(t); }, " \t\n\v\f\rx y ", "x y "},
        {[](char* t) -> const char* { return StrTrimRight(t); }, " x y \t\r\n", " x y"},
        {[](char* t) -> const char* { return StrTrimRight(t); }, "    ", ""},
        {[](char* t) -> const char* { return StrRemoveBlanks(t); }, "  a b \t ", "a b \t"},
        {[](char* t) -> const char* { return EatBlanks(t); }, "   ", ""},
        {[](char* t) -> const char* {
             StrCutBlanks(t);
             return t;
         },
         "ab   ", "ab"},
        {[](char* t) -> const char* {
             // A text of nothing but blanks keeps its first one, whereas StrTrimRight empties it.
             StrCutBlanks(t);
             return t;
         },
         "   ", " "},
        {[](char* t) -> const char* {
             StrCutBlanks(t);
             return t;
         },
         "", ""},
        {[](char* t) -> const char* {
             // Space, tab, line feed and carriage return are dropped from anywhere in the text,
             // but the vertical tab stays.
             StrCompress(t);
             return t;
         },
         " a\tb\nc\rd\ve ", "abcd\ve"},
        {[](char* t) -> const char* { return StrToUpperAscii(t); }, "abz\xe9!", "ABZ\xe9!"},
        {[](char* t) -> const char* { return StrUpr(t); }, "abc", "ABC"},
        {[](char* t) -> const char* { return StrLwr(t); }, "ABC", "abc"},
        {[](char* t) -> const char* { return StrLeftJustify(t, 5); }, "  ab", "ab   "},
        {[](char* t) -> const char* { return StrLeftJustify(t, 2); }, "abcd", "ab"},
        {[](char* t) -> const char* { return StrRightJustify(t, 5); }, "ab  ", "   ab"},
        {[](char* t) -> const char* { return StrRightJustify(t, 2); }, "abcd", "abcd"},
        {[](char* t) -> const char* { return StrCenter(t, 4); }, "x", " x  "},
        {[](char* t) -> const char* { return StrCenter(t, 5); }, " ab ", " ab  "},
        {[](char* t) -> const char* { return StrPadRight(t, 4); }, "a", "a   "},
        {[](char* t) -> const char* { return StrPadRight(t, 2); }, "abcd", "ab"},
    };
    // In the width rows the blanks around the text are dropped before it is placed: " ab " centred
    // in 5 leaves 3 spare places, one on the left and two on the right. A text that is too long is
    // cut by StrLeftJustify and StrPadRight but left whole by StrRightJustify.
    for (const auto& [edit, text, result] : cases) {
        CAPTURE(text);
        CAPTURE(result);
        // The zeroed 32 bytes leave room for the edits that make the text longer.
        char buffer[32] = {};
        std::strcpy(buffer, text);
        CHECK(std::string_view(edit(buffer)) == result);
    }

    char compressed[] = "a b";
    // The answer is the end of the old text, 3 characters in, although the result "ab" is only 2
    // long.
    CHECK(StrCompress(compressed) == compressed + 3);
    char filled[6] = "-----";
    CHECK(std::string_view(StrFill(filled, '*', 3)) == "***");
    CHECK(UpperAscii('q') == 'Q');
    CHECK(UpperAscii('\xe9') == '\xe9');
}

TEST_CASE("scanning to a character")
{
    char out[16];
    const char* text = "key=value";
    // The answer points just past the character found, so a caller can go on scanning from there.
    CHECK(StrScanTo(text, '=', out, sizeof out) == text + 4);
    CHECK(std::string_view(out) == "key");
    // Null means that the character is missing, but the whole text has been copied all the same.
    CHECK(StrScanTo(text, '#', out, sizeof out) == nullptr);
    CHECK(std::string_view(out) == "key=value");
    // A size of 3 holds two characters and the terminator; the cut doesn't change the answer.
    CHECK(StrScanTo(text, '=', out, 3) == text + 4);
    CHECK(std::string_view(out) == "ke");
    CHECK(StrScanTo(text, '=', nullptr, 0) == text + 4);
    CHECK(StrScanTo("", '=', out, sizeof out) == nullptr);
    CHECK(*out == 0);
    CHECK(StrScanTo(static_cast<const char*>(nullptr), '=', out, sizeof out) == nullptr);

    // A size of 0 writes nothing at all.
    char untouched[4] = "abc";
    CHECK(StrScanTo(text, '=', untouched, 0) == text + 4);
    CHECK(std::string_view(untouched) == "abc");
}

TEST_CASE("byte ranges")
{
    std::vector<unsigned char> bytes(40100);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    const std::vector<unsigned char> original = bytes;
    // The ranges overlap with the destination 100 bytes higher, so a plain copy from the first
    // byte up would overwrite source bytes before reading them. The pattern differs at a distance
    // of 100, so a wrong copy can't pass by chance.
    MemMove(bytes.data() + 100, bytes.data(), 40000);
    CHECK(std::equal(original.begin(), original.begin() + 40000, bytes.begin() + 100));
    bytes = original;
    // This overlap runs the other way, with the destination below the source, and MemCpy has to
    // get it right too.
    MemCpy(bytes.data(), bytes.data() + 100, 40000);
    CHECK(std::equal(original.begin() + 100, original.end(), bytes.begin()));

    const unsigned char a[] = {1, 200, 3}, b[] = {1, 100, 9};
    // The first difference decides, 200 against 100, and the 3 against 9 after it doesn't count.
    // As signed bytes 200 would be -56 and turn the answer round.
    CHECK(MemCmp(a, b, 3) == 1);
    CHECK(MemCmp(b, a, 3) == -1);
    CHECK(MemCmp(a, b, 1) == 0);
    CHECK(MemCmp(a, b, 0) == 0);
    unsigned char set[4] = {};
    MemSet(set, 0xAB, 3);
    CHECK(set[2] == 0xAB);
    CHECK(set[3] == 0);
}

TEST_CASE("stepping moves one byte")
{
    char text[] = "\x82\xa0z";
    char* at = text;
    // The step moves the variable itself as well as answering it, which is why the step back ends
    // at text and not before it.
    CHECK(StepCharForward(at) == text + 1);
    CHECK(StepCharBack(at) == text);
    const char* constant = text + 2;
    CHECK(StepCharForward(constant) == text + 3);
    CHECK(StepCharBack(constant) == text + 2);
    CHECK(NextChar(text) == text + 1);
    CHECK(PrevChar(text + 2, text) == text + 1);
    CHECK(CharByteLength(text + 2) == 1);
    CHECK(IsLeadByte(text + 2) == 0);
}

TEST_CASE("the case tables map letters and leave every other byte")
{
    KVCharsetTable upper, lower;
    InitCaseToUpper(upper);
    InitCaseToLower(lower);
    // The two tables don't mirror each other: 0xE9 becomes a plain E in upper case, but no byte is
    // lowered to 0xE9 except itself.
    const struct {
        unsigned char byte, upper, lower;
    } cases[] = {
        {'a', 'A', 'a'},    {'z', 'Z', 'z'},   {'A', 'A', 'a'},    {'Z', 'Z', 'z'},
        {'0', '0', '0'},    {0xE9, 'E', 0xE9}, {0xF9, 'U', 0xF9},  {0xE0, 'A', 0xE0},
        {0xE8, 'E', 0xE8},  {0xE7, 'C', 0xE7}, {0xC9, 0xC9, 0xC9}, // a capital with an accent stays as it is
        {0xEA, 0xEA, 0xEA}, {0, 0, 0},         {0xFF, 0xFF, 0xFF},
    };
    for (const auto& [byte, capital, small] : cases) {
        CAPTURE(int(byte));
        CHECK(upper.ConvertChar(byte) == capital);
        CHECK(lower.ConvertChar(byte) == small);
    }
}
