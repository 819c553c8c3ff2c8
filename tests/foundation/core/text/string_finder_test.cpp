#include "foundation/core/text/string_finder.h"

#include "foundation/core/text/string.h"
#include "foundation/services/charset/charset_table.h"

#include <doctest/doctest.h>
#include <string>

namespace {

// a-z to A-Z, as the per-process upper-case table does.
struct UpperCaseTable : KVCharsetTable {
    UpperCaseTable()
    {
        for (int ch = 'a'; ch <= 'z'; ++ch)
            SetChar(static_cast<std::uint16_t>(ch), static_cast<unsigned char>(ch - 'a' + 'A'));
    }
};

} // namespace

TEST_CASE("a translated search finds the text whatever its case")
{
    const UpperCaseTable upper;
    const KVStringFinder finder(&upper);
    REQUIRE(finder.GetState() == KVStringFinder::Ready);
    const struct {
        const char *text, *what;
        unsigned short start;
        int found;
    } cases[] = {
        {"xxabcxx", "ABC", 0, 2},
        {"dd/mm/yyyy", "DD", 0, 0}, // a match at the start is a match
        {"/mm", "mm", 0, 1},
        {"xaaab", "AAB", 0, 2},
        {"abcABC", "abc", 1, 3},
        {"abcab", "abc", 1, KVStringFinder::NotFound},
        {"ab", "abc", 0, KVStringFinder::NotFound},
        {"abc", "", 0, KVStringFinder::NotFound},
        {"abc", "c", 4, KVStringFinder::NotFound},
    };
    for (const auto& [text, what, start, found] : cases) {
        CAPTURE(text);
        CAPTURE(what);
        CHECK(finder.Find(KVString(text), start, KVString(what)) == found);
    }

    // A text longer than a byte can count still skips exactly.
    std::string what, text(40, 'q');
    for (int i = 0; i < 300; ++i)
        what += static_cast<char>('A' + i % 26);
    for (const char ch : what)
        text += static_cast<char>(ch - 'A' + 'a');
    CHECK(finder.Find(KVString(text.c_str()), 0, KVString(what.c_str())) == 40);
}

TEST_CASE("the string's finder searches give views, null when nothing is found")
{
    const UpperCaseTable upper;
    const KVStringFinder finder(&upper);
    KVString date("dd/mm/yyyy");
    const KVSubString day = date.Find(KVString("DD"), finder);
    REQUIRE_FALSE(day.IsNull());
    CHECK(day.GetStart() == 0);
    CHECK(day.GetLength() == 2);
    const KVSubString month = date.Find(day, KVString("MM"), finder);
    CHECK(month.GetStart() == 3);
    CHECK(date.Find(month, KVString("MM"), finder).IsNull());
    KVStringIterator at = date.GetStartIterator();
    REQUIRE(at.SetIndex(4) == 1);
    CHECK(date.Find(at, KVString("Y"), finder).GetStart() == 6);
}

TEST_CASE("a finder's state follows its switches")
{
    const UpperCaseTable upper;

    KVStringFinder noTable(nullptr);
    CHECK(noTable.GetState() == KVStringFinder::Unusable);
    CHECK(noTable.Find(KVString("abc"), 0, KVString("a")) == KVStringFinder::NotFound);
    CHECK(noTable.DisableTranslation() == 0);
    CHECK(noTable.GetState() == KVStringFinder::PatternUnusable);
    CHECK(noTable.EnablePattern(KVString(",")) == KVStringFinder::PatternUnusable);
    CHECK(noTable.GetState() == KVStringFinder::Ready);
    CHECK(noTable.IsPatternOn() == KVTrue);
    CHECK(noTable.IsTranslationOn() == KVFalse);
    CHECK(noTable.EnableTranslation(nullptr) == KVStringFinder::Ready);
    CHECK(noTable.GetState() == KVStringFinder::TranslationUnusable);
    CHECK(noTable.SetPattern(KVString("*")) == KVStringFinder::TranslationUnusable);
    CHECK(noTable.GetState() == KVStringFinder::Unusable);
    CHECK(noTable.SetTable(&upper) == KVStringFinder::Unusable);
    CHECK(noTable.GetState() == KVStringFinder::PatternUnusable);
    CHECK(noTable.DisablePattern() == 0);
    CHECK(noTable.GetState() == KVStringFinder::Ready);

    const KVStringFinder badPattern{KVString("[x")};
    CHECK(badPattern.GetState() == KVStringFinder::PatternUnusable);
    CHECK(badPattern.Find(KVString("x"), 0, KVString("x")) == KVStringFinder::NotFound);
    CHECK(KVStringFinder(nullptr, KVString("[x")).GetState() == KVStringFinder::Unusable);
    CHECK(KVStringFinder(nullptr, KVString("x")).GetState() == KVStringFinder::TranslationUnusable);
    CHECK(KVStringFinder(&upper, KVString("x")).GetState() == KVStringFinder::Ready);
}

TEST_CASE("a finder with a pattern looks only at the parts between its matches")
{
    const UpperCaseTable upper;
    const struct {
        const char *pattern, *text, *what;
        bool translated;
        int found;
    } cases[] = {
        {",", "a,b,c", "b", false, 2},
        {",", "a,b,c", "a", false, 0},
        {",", "a,b,c", "c", false, 4},
        {",", "a,b,c", "x", false, KVStringFinder::NotFound},
        {",", "a,bc,d", "b", false, KVStringFinder::NotFound}, // a part must be the text
        {",", "abc", "abc", false, KVStringFinder::NotFound},  // no separator, no parts
        {", *", "ab,  cd", "cd", false, 5},
        {"x*", "axb", "b", false, 2},    // empty matches separate nothing
        {",", "a,BCD,e", "bc", true, 2}, // with translation a part must begin with the text
        {",", "a,xbc,e", "bc", true, KVStringFinder::NotFound},
    };
    for (const auto& [pattern, text, what, translated, found] : cases) {
        CAPTURE(pattern);
        CAPTURE(text);
        CAPTURE(what);
        const KVStringFinder finder =
            translated ? KVStringFinder(&upper, KVString(pattern)) : KVStringFinder(KVString(pattern));
        CHECK(finder.Find(KVString(text), 0, KVString(what)) == found);
    }

    // Without table and pattern the finder searches plainly.
    KVStringFinder plain(KVString(","));
    plain.DisablePattern();
    CHECK(plain.Find(KVString("abcabc"), 1, KVString("bc")) == 1);
    CHECK(plain.Find(KVString("abcabc"), 2, KVString("bc")) == 4);
    CHECK(plain.Find(KVString("abc"), 0, KVString("BC")) == KVStringFinder::NotFound);
}
