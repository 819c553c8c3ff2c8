#include "foundation/core/memory.h"
#include "foundation/core/text/number_text.h"
#include "foundation/core/text/string.h"

#include <clocale>
#include <cstring>
#include <doctest/doctest.h>
#include <string>
#include <string_view>

namespace {

std::string_view View(const KVString& string)
{
    return std::string_view(string, string.GetLength());
}

template <class... Arguments>
KVString Formatted(const char* format, const Arguments&... arguments)
{
    KVString string("old content");
    string.SPrintf(format, arguments...);
    return string;
}

} // namespace

TEST_CASE("the formatter's directives")
{
    const KVString name("setup");
    const KVString withNul("a\0b", 3);
    double tenth = 0.1, huge = 1e21, value = 1234.56, big = 123.9;
    float pi = 3.14159f;
    char ch = 'x';
    const struct {
        std::string_view expected;
        KVString formatted;
    } cases[] = {
        {"abc: 12", Formatted("%s: %l", "abc", 12L)},
        {"0.1", Formatted("%d", &tenth)},
        {"1E+21", Formatted("%d", &huge)},
        {"3.141590", Formatted("%f", &pi)},
        {"[setup]", Formatted("[%b]", &name)},
        {std::string_view("a\0b!", 4), Formatted("%b!", &withNul)},
        {"x", Formatted("%c", &ch)},
        {"xxx", Formatted("%3c", &ch)},
        {"", Formatted("%0c", &ch)},
        {"4294967295 -1", Formatted("%u %l", -1L, 4294967295UL)},
        {"100%", Formatted("%l%%", 100)},
        {"1", Formatted("%l", KVTrue)},
        {"%5s 7", Formatted("%5s %l", 7L)}, // %5s takes no argument
        {"%5.1b%5x", Formatted("%5.1b%5x")},
        {"%q and %", Formatted("%q and %")},
        {"     3.14", Formatted("%6.2f", &pi)},
        {"3", Formatted("%1.0d", &big)},
        {"   42.00", Formatted("%5.2l", 42L)},
        {"34.5", Formatted("%2.1d", &value)},
        {"5.00", Formatted("%.2l", 5L)},
        {"1234", Formatted("%4.d", &value)},
        {"1234.560", Formatted("%.3d", &value)},
        {"-12", Formatted("%3l", -12L)},
        {"12", Formatted("%2l", -12L)}, // the sign counts as a place
    };
    for (const auto& [expected, formatted] : cases) {
        CAPTURE(expected);
        CHECK(View(formatted) == expected);
    }
}

TEST_CASE("a width with only W or only P sizes the text that is laid out")
{
    const KVString name("name");
    KVString string;
    string.SPrintf("%8u%8u%b", 12UL, 3456UL, &name);
    CHECK(View(string) == "      12    3456name");
    double half = 0.5;
    string.SPrintf("%.3d|%4.d|%8d", &half, &half, &half);
    CHECK(View(string) == "0.500|   0|       0.5");
}

TEST_CASE("a formatted text stops at 65535 characters")
{
    char ch = '-';
    KVString string;
    string.SPrintf("%9999999c", &ch);
    CHECK(string.GetLength() == 65535);
    string.SPrintf("%x%x[end]");
    CHECK(string.GetLength() == 65535);
    CHECK(View(string).substr(65530) == "-----");
    CHECK(static_cast<const char*>(string)[65535] == 0);
}

TEST_CASE("every argument and the format see the string's content from before the call")
{
    KVString string("ab");
    string.SPrintf("[%x]");
    CHECK(View(string) == "[ab]");

    string = "ab";
    string.SPrintf("%s%s", static_cast<const char*>(string), static_cast<const char*>(string));
    CHECK(View(string) == "abab");

    string = "self";
    string.SPrintf("%b-%b", &string, &string);
    CHECK(View(string) == "self-self");

    string = "abcdef";
    string.SPrintf("%s|%x", static_cast<const char*>(string) + 3);
    CHECK(View(string) == "def|abcdef");

    string = "value %l!";
    string.SPrintf(string, 5L);
    CHECK(View(string) == "value 5!");

    // The same in a block with room for the result, which the text could otherwise be written over.
    KVString roomy(64, "ab");
    roomy.SPrintf("<%b>", &roomy);
    CHECK(View(roomy) == "<ab>");
    roomy = "abc";
    roomy.SPrintf("<%s>", static_cast<const char*>(roomy) + 1);
    CHECK(View(roomy) == "<bc>");
    roomy = "%l%l";
    roomy.SPrintf(roomy, 123L, 4L);
    CHECK(View(roomy) == "1234");

    // A copy that shares the block keeps it.
    string = "shared";
    const KVString copy(string);
    string.SPrintf("%b+", &copy);
    CHECK(View(string) == "shared+");
    CHECK(View(copy) == "shared");
}

TEST_CASE("formatting again into a string that is large enough allocates nothing")
{
    KVString string(static_cast<unsigned short>(64));
    const char* block = string;
    const std::uint32_t allocated = GetAllocCount();
    for (long i = 0; i < 5; ++i)
        string.SPrintf("item %l of %l", i, 5L);
    CHECK(View(string) == "item 4 of 5");
    CHECK(static_cast<const char*>(string) == block);
    CHECK(GetAllocCount() == allocated);
}

TEST_CASE("a directive given the wrong kind of argument, or none, inserts nothing")
{
    const KVString name("n");
    double value = 2.5;
    KVString string;
    string.SPrintf("<%s|%b|%d|%c|%l>", 1L, 2L, 3L, 4L, &name);
    CHECK(View(string) == "<||||>");
    string.SPrintf("<%l|%u|%f|%5.1d>", "text", &name, &value, "more");
    CHECK(View(string) == "<|||>");
    string.SPrintf("<%s%b%l%d%3c>");
    CHECK(View(string) == "<>");
    string.SPrintf("%s", static_cast<const char*>(nullptr));
    CHECK(View(string) == "");
}

TEST_CASE("scanning a string into targets")
{
    char key[16], value[16];
    CHECK(KVString("key=value").SScanf("%s=%s", key, value) == 1);
    CHECK(std::string_view(key) == "key");
    CHECK(std::string_view(value) == "value");

    long a = 0, b = 0;
    CHECK(KVString("12,5").SScanf("%l,%l", &a, &b) == 1);
    CHECK(a == 12);
    CHECK(b == 5);
    a = b = 0;
    CHECK(KVString("12;5").SScanf("%l,%l", &a, &b) == 0);

    KVString first, rest;
    unsigned long number = 0;
    double real = 0;
    float single = 0;
    char ch = 0;
    CHECK(KVString("v1.25 [abc] 0.5 7 tail").SScanf("v%d [%b] %f %u %b", &real, &first, &single, &number, &rest) == 1);
    CHECK(real == 1.25);
    CHECK(View(first) == "abc");
    CHECK(single == 0.5f);
    CHECK(number == 7);
    CHECK(View(rest) == "tail");

    CHECK(KVString("xy=1").SScanf("%c%s=%l", &ch, key, &a) == 1);
    CHECK(ch == 'x');
    CHECK(std::string_view(key) == "y");
    CHECK(a == 1);

    CHECK(KVString("50%off").SScanf("%l%%off", &a) == 1);
    CHECK(a == 50);
    CHECK(KVString("rate: 7%").SScanf("rate: %l%%", &a) == 1);
    CHECK(a == 7);
}

TEST_CASE("a string may scan into itself")
{
    KVString string("first,second");
    KVString other;
    CHECK(string.SScanf("%b,%b", &string, &other) == 1);
    CHECK(View(string) == "first");
    CHECK(View(other) == "second");
}

TEST_CASE("a scan fails at the first mismatch and keeps what it stored")
{
    long a = 0, b = 0;
    char text[8] = "same";
    CHECK(KVString("x=1").SScanf("y=%l", &a) == 0);
    CHECK(KVString("1=abc").SScanf("%l=%l", &a, &b) == 1); // a text without digits reads as 0
    CHECK(a == 1);
    CHECK(b == 0);
    CHECK(KVString("1=99999999999").SScanf("%l=%l", &a, &b) == 0);
    CHECK(a == 1);
    CHECK(KVString("12").SScanf("%l%l", &a, &b) == 0);
    CHECK(KVString("12").SScanf("%s", &a) == 0); // a target of the wrong kind
    CHECK(KVString("12").SScanf("%l") == 0);
    CHECK(KVString("prefix").SScanf("prefix") == 1);
    CHECK(KVString("a").SScanf("abc") == 0);
    CHECK(std::string_view(text) == "same");
}

TEST_CASE("widths of a scan")
{
    char text[16];
    KVString string;
    long a = 0;
    CHECK(KVString("abcdef,9").SScanf("%3s,%l", text, &a) == 1);
    CHECK(std::string_view(text) == "abc");
    CHECK(a == 9);
    CHECK(KVString("abcdef").SScanf("%2b", &string) == 1);
    CHECK(View(string) == "ab");
    // Any other width converts nothing and takes no argument.
    CHECK(KVString("12,34").SScanf("%5d,%l", &a) == 1);
    CHECK(a == 34);
}

TEST_CASE("a character array is filled no further than its size")
{
    char small[4];
    char after[4] = "ok";
    CHECK(KVString("abcdefgh=1").SScanf("%s=%s", small, after) == 1);
    CHECK(std::string_view(small) == "abc");
    CHECK(std::string_view(after) == "1");
}

TEST_CASE("numbers from a string")
{
    long value = 99;
    CHECK(KVString("no digits").GetNumber(value) == 1);
    CHECK(value == 0);
    CHECK(KVString(" -42.9").GetNumber(value) == 1);
    CHECK(value == -42);

    unsigned short small = 7;
    CHECK(KVString("-5").GetNumber(small) == 1);
    CHECK(small == 65531);
    small = 7;
    CHECK(KVString("70000").GetNumber(small) == 0);
    CHECK(small == 7);

    unsigned long script = 0;
    CHECK(KVString("-1").GetNumber(script) == 1);
    CHECK(script == 0xFFFFFFFF);

    short signedShort = 0;
    CHECK(KVString("-32769").GetNumber(signedShort) == 0);
    CHECK(KVString("-32768").GetNumber(signedShort) == 1);
    CHECK(signedShort == -32768);

    char ch = 'q';
    CHECK(KVString("128").GetNumber(ch) == 0);
    CHECK(ch == 'q');
    CHECK(KVString("-128").GetNumber(ch) == 1);
    CHECK(ch == -128);

    unsigned char byte = 0;
    CHECK(KVString("255").GetNumber(byte) == 1);
    CHECK(byte == 255);

    double real = 0;
    CHECK(KVString("2.5e3").GetNumber(real) == 1);
    CHECK(real == 2500);

    int plain = 0;
    CHECK(KVString("2147483648").GetNumber(plain) == 0);
    CHECK(KVString("123").GetNumber(plain) == 1);
    CHECK(plain == 123);
}

TEST_CASE("numbers into a string")
{
    KVString string("old");
    string.SetNumber(-2147483647L - 1);
    CHECK(View(string) == "-2147483648");
    string.SetNumber(4294967295UL);
    CHECK(View(string) == "4294967295");
    string.SetNumber(static_cast<short>(-7));
    CHECK(View(string) == "-7");
    string.SetNumber(static_cast<unsigned char>(200));
    CHECK(View(string) == "200");
    string.SetNumber('A');
    CHECK(View(string) == "65");
    string.SetNumber(0.25);
    CHECK(View(string) == "0.25");
    string.SetNumber(1e20);
    CHECK(View(string) == "1E+20");

    KVString appended("x");
    appended.AppendNumber(7);
    appended.AppendNumber(static_cast<unsigned short>(65535));
    appended.AppendNumber(-1.5);
    CHECK(View(appended) == "x765535-1.5");
}

TEST_CASE("texts to numbers and back")
{
    const struct {
        const char* text;
        long integer;
    } integers[] = {{"42", 42}, {"  -17xyz", -17}, {"+8", 8},  {"", 0},
                    {"abc", 0}, {"\t 9", 9},       {"- 3", 0}, {"99999999999", 2147483647}};
    for (const auto& [text, integer] : integers) {
        CAPTURE(text);
        CHECK(Atol(text) == integer);
        CHECK(Atoi(text) == integer);
    }
    CHECK(Atof("1.5") == 1.5);
    CHECK(Atof(" -2.5e2x") == -250);
    CHECK(Atof(".5") == 0.5);
    CHECK(Atof("inf") == 0);
    CHECK(Atof("0x10") == 0);

    char buffer[32];
    CHECK(std::string_view(Itoa(-32768, buffer)) == "-32768");
    CHECK(std::string_view(Ltoa(-2147483647L - 1, buffer)) == "-2147483648");
    CHECK(std::string_view(Ftoa(0.1f, buffer)) == "0.1");
    CHECK(std::string_view(Ftoa(1234567.0f, buffer)) == "1.23457e+06");
    CHECK(Floor(-1.5) == -2);
    CHECK(Floor(2.9) == 2);
}

TEST_CASE("a point is the decimal character whatever the run-time's locale says")
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    REQUIRE(std::setlocale(LC_ALL, "German_Germany.1252"));
    char sample[16];
    std::snprintf(sample, sizeof sample, "%g", 1.1);
    CHECK(sample[1] == ',');
    CHECK(Atof("1.5") == 1.5);
    long value = 0;
    CHECK(KVString("3.7").GetNumber(value) == 1);
    CHECK(value == 3);
    std::setlocale(LC_ALL, previous.c_str());
}
