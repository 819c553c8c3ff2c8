#include "foundation/core/text/reg_exp.h"

#include "foundation/core/memory.h"
#include "foundation/core/text/string.h"
#include "foundation/core/text/text_functions.h"
#include "foundation/services/charset/charset_manager.h"

#include <cstring>
#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::uint16_t> Compiled(const char* pattern)
{
    std::uint16_t program[KVRegExp::ProgramCells] = {};
    REQUIRE(CompileRegExp(pattern, program, KVRegExp::ProgramCells) == KVRegExp::Compiled);
    std::vector<std::uint16_t> cells;
    for (const std::uint16_t* cell = program; *cell != KVRegExp::EndCell; cell += *cell == KVRegExp::ByteClass ? 17 : 1)
        cells.insert(cells.end(), cell, cell + (*cell == KVRegExp::ByteClass ? 17 : 1));
    cells.push_back(KVRegExp::EndCell);
    return cells;
}

// The matched text, or "-" when there is no match; an empty match shows as "@offset".
std::string FirstMatch(const char* pattern, const char* text)
{
    const KVRegExp expression(pattern);
    REQUIRE(expression.GetStatus() == KVRegExp::Ready);
    const char* start = nullptr;
    const char* end = MatchRegExp(text, static_cast<std::uint32_t>(std::strlen(text)), expression.GetProgram(), start);
    if (!end)
        return "-";
    if (end == start)
        return "@" + std::to_string(start - text);
    return std::string(start, end);
}

} // namespace

TEST_CASE("a pattern compiles into cells, repeats in front of their item")
{
    using C = KVRegExp;
    const struct {
        const char* pattern;
        std::vector<std::uint16_t> cells;
    } cases[] = {
        {"x*", {C::ZeroOrMore, 'x', C::EndCell}},
        {"a$b", {'a', '$', 'b', C::EndCell}},
        {"^a.$", {C::StartAnchor, 'a', C::AnyByte, C::EndAnchor, C::EndCell}},
        {"a^b+", {'a', '^', C::OneOrMore, 'b', C::EndCell}},
        {"u?", {C::Optional, 'u', C::EndCell}},
        {"\\x41\\101\\^a\\X4g", {'A', 'A', 1, 4, 'g', C::EndCell}},
        {"\\n\\T\\s\\e\\q\\.", {10, 9, 32, 27, 'q', '.', C::EndCell}},
        {"\\0\\1777", {0, 127, '7', C::EndCell}},
        {"a\\", {'a', '\\', C::EndCell}},
    };
    for (const auto& [pattern, cells] : cases) {
        CAPTURE(pattern);
        CHECK(Compiled(pattern) == cells);
    }

    // The set of a class: bit b in cell b / 16.
    const std::vector<std::uint16_t> digits = Compiled("[0-9]*");
    REQUIRE(digits.size() == 19);
    CHECK(digits[0] == C::ZeroOrMore);
    CHECK(digits[1] == C::ByteClass);
    CHECK(digits[2 + '0' / 16] == 0x03FF);
    CHECK(Compiled("[^\\x00-\\xfe]")[1 + 15] == 0x8000);
}

TEST_CASE("a pattern that cannot compile says why")
{
    const std::string longest(255, 'a');
    const struct {
        std::string pattern;
        int code, status;
    } cases[] = {
        {"", KVRegExp::EmptyOrLeadingRepeat, KVRegExp::Empty},
        {"*x", KVRegExp::EmptyOrLeadingRepeat, KVRegExp::Empty},
        {"?", KVRegExp::EmptyOrLeadingRepeat, KVRegExp::Empty},
        {"a**", KVRegExp::BadSyntax, KVRegExp::Malformed},
        {"a+?", KVRegExp::BadSyntax, KVRegExp::Malformed},
        {"^*", KVRegExp::BadSyntax, KVRegExp::Malformed},
        {"[abc", KVRegExp::BadSyntax, KVRegExp::Malformed},
        {"[a\\", KVRegExp::BadSyntax, KVRegExp::Malformed},
        {std::string(300, 'a'), KVRegExp::BadSyntax, KVRegExp::Malformed},
        {longest, KVRegExp::Compiled, KVRegExp::Ready},
        {longest + "a", KVRegExp::BadSyntax, KVRegExp::Malformed},
        {longest + "*", KVRegExp::BadSyntax, KVRegExp::Malformed},
    };
    for (const auto& [pattern, code, status] : cases) {
        CAPTURE(pattern);
        KVRegExp expression("x");
        CHECK(expression.Compile(pattern.c_str()) == code);
        CHECK(expression.GetStatus() == status);
    }
    CHECK(CompileRegExp("x", nullptr, KVRegExp::ProgramCells) == KVRegExp::NoProgram);
}

TEST_CASE("a class keeps a cell for the end of the program")
{
    // 238 cells and a class fill the program exactly; one cell more leaves no room for the end cell.
    const struct {
        int before, code;
    } cases[] = {{238, KVRegExp::Compiled}, {239, KVRegExp::BadSyntax}};
    for (const auto& [before, code] : cases) {
        CAPTURE(before);
        std::uint16_t program[KVRegExp::ProgramCells + 1];
        program[KVRegExp::ProgramCells] = 0x1234;
        const std::string pattern = std::string(before, 'a') + "[xyz]";
        CHECK(CompileRegExp(pattern.c_str(), program, KVRegExp::ProgramCells) == code);
        CHECK(program[KVRegExp::ProgramCells] == 0x1234);
    }
}

TEST_CASE("the matcher finds the first match of the dialect")
{
    const struct {
        const char *pattern, *text, *match;
    } cases[] = {
        {"a.*c", "zzabxczz", "abxc"},
        {"a.*b", "aXbYb", "aXb"}, // shortest before more items
        {"a.*", "xabc", "abc"},
        {"a.+", "abc", "abc"},
        {"a.+", "a", "-"},
        {"ab+c", "ac", "-"},
        {"ab+c", "xabbbc", "abbbc"},
        {"ab*c", "ac", "ac"},
        {"ax*", "axxxb", "axxx"},
        {"a*ab", "aaab", "aaab"}, // gives back what the rest needs
        {"colou?r", "color", "color"},
        {"colou?r", "colour", "colour"},
        {"ab?b", "ab", "-"}, // an optional item is not given back
        {"[^0-9]", "12a3", "a"},
        {"[a-]", "x-", "-"},
        {"[-a]", "b-", "-"},
        {"[z-a]+", "abz", "bz"}, // z-a leaves a out
        {"[\\x41-C]+", "xABCD", "ABC"},
        {"^ab", "cab", "-"},
        {"^ab", "abab", "ab"},
        {"ab$", "abab", "ab"},
        {"b$", "abab", "b"},
        {"a\\.b", "axb a.b", "a.b"},
        {"\\S", "a b", " "},
        {"[0-9]*$", "ab", "@2"},
        {"$", "ab", "@2"},
        {"a.*$", "abc", "abc"},
        {"a", "", "-"},
        {"$", "", "@0"},
        {"^", "", "@0"},
        {"^$", "", "@0"},
        {"^$", "a", "-"},
    };
    for (const auto& [pattern, text, match] : cases) {
        CAPTURE(pattern);
        CAPTURE(text);
        CHECK(FirstMatch(pattern, text) == match);
    }
}

TEST_CASE("expressions give their programs back")
{
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        KVRegExp expression(KVString("a+"));
        CHECK(expression.Compile("b") == KVRegExp::Compiled);
        CHECK(expression.Compile("*") == KVRegExp::EmptyOrLeadingRepeat);
    }
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}

TEST_CASE("strings are searched with patterns")
{
    KVString text("one two three");
    const KVRegExp word("[a-z]+");
    const KVSubString first = text.Find(word);
    CHECK(KVString(first) == "one");
    CHECK(KVString(text.Find(first, word)) == "two");

    // From an iterator the start anchor matches where the search starts.
    const KVRegExp anchored("^t[a-z]+");
    KVStringIterator at = text.GetStartIterator();
    CHECK(text.Find(at, anchored).IsNull());
    REQUIRE(at.SetIndex(4) == 1);
    CHECK(KVString(text.Find(at, anchored)) == "two");

    KVStringIterator moving = text.GetStartIterator();
    CHECK(text.Search(moving, KVRegExp("th")) == 1);
    CHECK(moving.GetIndex() == 8);
    CHECK(text.Search(moving, KVRegExp("x")) == 0);
    CHECK(moving.GetIndex() == 8);

    // A pattern that did not compile matches nothing.
    const KVRegExp broken("[ab");
    CHECK(text.Find(broken).IsNull());
    CHECK(text.Search(moving, broken) == 0);

    KVString call("f(x, y)");
    CHECK(KVString(call.FindBetween(KVRegExp("\\( *"), KVRegExp(" *\\)"))) == "x, y");
    CHECK(call.FindBetween(KVRegExp("\\["), KVRegExp("\\)")).IsNull());
}

TEST_CASE("a pattern replacement replaces every match")
{
    const struct {
        const char *text, *pattern, *replacement, *result;
    } cases[] = {
        {"baaac", "a+", "X", "bXc"}, {"a1b22c", "[0-9]+", "#", "a#b#c"},
        {"axxb", "x*", "-", "a-b"},                             // empty matches are passed by
        {"abc", "z*", "-", "abc"},   {"aaa", "^a", "X", "Xaa"}, // the start anchor stays at the start
        {"abab", "b$", "!", "aba!"}, {"abc", "[", "X", "abc"},  // does not compile
    };
    for (const auto& [text, pattern, replacement, result] : cases) {
        CAPTURE(text);
        CAPTURE(pattern);
        KVString edited(text);
        KVString patternText(pattern);
        edited.Replace(KVSubString(&patternText), KVString(replacement));
        CHECK(edited == result);

        KVString viaView(text), newText(replacement);
        viaView.Replace(KVString(pattern), KVSubString(&newText));
        CHECK(viaView == result);
    }

    // The new text may not come from the string itself.
    KVString self("abc");
    self.Replace(KVString("b"), self.GetLeft(1));
    CHECK(self == "abc");
}

TEST_CASE("segments between pattern matches are joined by blanks and begin with capitals")
{
    KVCharsetTable upper;
    InitCaseToUpper(upper);
    KVCharsetTable* const kept = GetUpperCaseTable();
    SetUpperCaseTable(&upper);
    const struct {
        const char *pattern, *text, *result;
    } cases[] = {
        {"_+", "first__second_third", "First Second Third"},
        {"[-_]", "-lead", " Lead"},      // an empty first part
        {"x*", "a-b", "a-b"},            // only empty matches: nothing changes
        {",", "none here", "none here"}, // no match: nothing changes, not even the first letter
        {" ",
         "\xe9t\xe9 \xe7"
         "a",
         "Et\xe9 Ca"},       // accented letters take their plain capitals
        {"[", "a[b", "a[b"}, // does not compile
    };
    for (const auto& [pattern, text, result] : cases) {
        CAPTURE(pattern);
        CAPTURE(text);
        KVString edited(text);
        const KVString copy(edited);
        KVString::CapitalizeSegments(KVString(pattern), edited);
        CHECK(edited == result);
        CHECK(copy == text);
    }
    SetUpperCaseTable(kept);
}
