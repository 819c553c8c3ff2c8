#include "foundation/core/text/string.h"

#include "foundation/core/memory.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

std::string Text(const KVSubString& view)
{
    return view.IsNull() ? "<null>" : std::string(view.GetClampedStart(), view.GetClampedLength());
}

} // namespace

TEST_CASE("offset searches answer -1 when nothing is found")
{
    const KVString text("abcabc");
    CHECK(text.Find('c') == 2);
    CHECK(text.ReverseFind('c') == 5);
    CHECK(text.Find('x') == -1);
    CHECK(text.Find("ca") == 2);
    CHECK(text.Find("x") == -1);
    CHECK(text.FindOneOf("xc") == 2);
    CHECK(text.FindOneOf("xy") == -1);
    CHECK(KVString().Find('a') == -1);

    // The character search looks at the whole length; the text search stops at a NUL.
    const KVString withNul("ab\0cd", 5);
    CHECK(withNul.Find('d') == 4);
    CHECK(withNul.Find("cd") == -1);
}

TEST_CASE("a cursor stays inside the string")
{
    const KVString text("abcd");
    unsigned short cursor = 9;
    CHECK(text.CheckCursor(cursor) == 4);
    text.InitCursor(cursor);
    CHECK(cursor == 0);
    CHECK(text.IncCursor(cursor, 3) == 3);
    CHECK(text.EndCursor(cursor) == KVFalse);
    CHECK(text.IncCursor(cursor, 65535) == 4);
    CHECK(text.EndCursor(cursor) == KVTrue);
    text.SetCursor(cursor, 2);
    CHECK(cursor == 2);
    text.SetCursor(cursor, 7);
    CHECK(cursor == 4);
    cursor = 7;
    CHECK(text.EndCursor(cursor) == KVTrue);
    CHECK(cursor == 4);
}

TEST_CASE("a cursor loop visits every occurrence once and ends")
{
    const struct {
        const char *text, *what;
        std::vector<int> hits;
    } cases[] = {
        {"aaa", "a", {0, 1, 2}}, {"aaaa", "aa", {0, 1, 2}}, {"xabyab", "ab", {1, 4}}, {"abc", "x", {}}, {"abc", "", {}},
    };
    for (const auto& [text, what, hits] : cases) {
        CAPTURE(text);
        CAPTURE(what);
        const KVString string(text);
        for (int form = 0; form < 2; ++form) {
            std::vector<int> visited;
            unsigned short cursor;
            string.InitCursor(cursor);
            while (!string.EndCursor(cursor) && visited.size() < 10) {
                const int hit =
                    form == 0 ? string.FindNextAdvance(cursor, what) : string.FindNextAdvance(cursor, KVString(what));
                if (hit >= 0)
                    visited.push_back(hit);
            }
            CHECK(visited == hits);
        }
    }

    KVString text("abab");
    unsigned short cursor = 1;
    CHECK(text.FindNext(cursor, 'a') == 2);
    CHECK(cursor == 2);
    CHECK(text.FindNext(cursor, "ab") == 2);
    cursor = 3;
    CHECK(text.FindNext(cursor, KVString("a")) == -1);
    CHECK(cursor == 3);
    CHECK(text.FindNext(cursor, text) == -1); // not the string itself
    cursor = 8;
    CHECK(text.FindNext(cursor, 'a') == -1);
    CHECK(cursor == 4);
    cursor = 0;
    CHECK(text.FindNextAdvance(cursor, 'x') == -1);
    CHECK(cursor == 4);
}

TEST_CASE("an iterator search moves onto the hit, or to the terminator")
{
    KVString text("a.b.c");
    KVStringIterator at = text.GetStartIterator();
    CHECK(text.Search(at, '.') == 1);
    CHECK(at.GetIndex() == 1);
    ++at;
    KVString dot(".");
    CHECK(text.Search(at, dot) == 1);
    CHECK(at.GetIndex() == 3);
    CHECK(text.Search(at, "x") == 0);
    CHECK(at.GetIndex() == 5);
    CHECK(text.Search(at, '.') == 0); // at the terminator
    at.ToStart();
    CHECK(text.Search(at, text.GetRight(1)) == 1);
    CHECK(at.GetIndex() == 4);
    at.ToStart();
    CHECK(text.Search(at, text) == 0);
    at.ToStart();
    CHECK(text.Search(at, KVSubString()) == 0);
}

TEST_CASE("view searches visit successive occurrences")
{
    KVString text("abcbcb");
    const KVString what("bc");
    KVSubString hit = text.Find(what);
    CHECK(hit.GetStart() == 1);
    CHECK(hit.GetLength() == 2);
    hit = text.Find(hit, what);
    CHECK(hit.GetStart() == 3);
    CHECK(text.Find(hit, what).IsNull());
    CHECK(text.Find(hit, "b").GetStart() == 5);
    CHECK(text.Find(KVString()).IsNull());
    CHECK(text.Find(KVSubString(), "").IsNull());

    KVString other("xcb");
    CHECK(text.Find(other.GetRight(2)).GetStart() == 2);
    KVStringIterator at = text.GetStartIterator();
    REQUIRE(at.SetIndex(2) == 1);
    CHECK(text.Find(at, "b").GetStart() == 3);
    CHECK(text.Find(at, what).GetStart() == 3);

    // A view found writes to the string.
    text.Find(KVString("cb")) = "X";
    CHECK(text == "abXcb");
}

TEST_CASE("the text between two delimiters")
{
    KVString call("f(x) g(y)");
    CHECK(Text(call.FindBetween("(", ")")) == "x");
    CHECK(Text(call.FindBetween(KVString("g("), KVString(")"))) == "y");
    CHECK(Text(call.FindBetween(call.FindBetween("(", ")"), "(", ")")) == "y");
    KVStringIterator at = call.GetStartIterator();
    REQUIRE(at.SetIndex(3) == 1);
    CHECK(Text(call.FindBetween(at, "(", ")")) == "y");
    CHECK(Text(call.FindBetween("[", ")")) == "<null>");
    CHECK(Text(KVString("f(x").FindBetween("(", ")")) == "<null>");
    CHECK(Text(KVString("f()").FindBetween("(", ")")).empty());
    KVString open("("), close(")");
    CHECK(Text(call.FindBetween(KVSubString(&open), KVSubString(&close))) == "x");
}

TEST_CASE("a replacement goes left to right and never searches what it put in")
{
    const struct {
        const char *text, *oldText, *newText, *result;
    } cases[] = {
        {"banana", "a", "xy", "bxynxynxy"},
        {"banana", "ana", "X", "bXna"},
        {"abc", "abc", "xy", "xy"}, // the whole text by one of another length
        {"abc", "abc", "", ""},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcb", "b", "X", "aXcX"}, // equal lengths substitute
        {"abc", "", "x", "abc"},
        {"abc", "x", "yy", "abc"},
        {"", "a", "b", ""},
    };
    for (const auto& [text, oldText, newText, result] : cases) {
        CAPTURE(text);
        CAPTURE(oldText);
        CAPTURE(newText);
        KVString byStrings(text), byTexts(text);
        byStrings.Replace(KVString(oldText), KVString(newText));
        byTexts.Replace(oldText, newText);
        CHECK(byStrings == result);
        CHECK(byTexts == result);
    }

    // Neither text may be the string itself.
    KVString self("abc");
    self.Replace(self, KVString("x"));
    self.Replace(KVString("b"), self);
    CHECK(self == "abc");

    // The result is cut at the longest length.
    KVString many('a', 40000);
    many.Replace("a", "bb");
    CHECK(many.GetLength() == KVString::MaxLength);
    CHECK(many.Find('a') == -1);

    // A copy sharing the block keeps its text.
    KVString original("a-b"), shared(original);
    shared.Replace("-", "--");
    CHECK(original == "a-b");
    CHECK(shared == "a--b");
}

TEST_CASE("substitution overwrites in place and keeps the length")
{
    const struct {
        const char *text, *oldText, *newText, *result;
    } cases[] = {
        {"zabcz", "abc", "XY", "zXYcz"}, {"zzab", "ab", "XY", "zzXY"},
        {"abab", "ab", "XYZ", "XYXY"},   {"aaaa", "aa", "b", "baba"}, // goes on behind each hit
        {"abc", "", "X", "abc"},         {"abc", "b", "", "abc"},
    };
    for (const auto& [text, oldText, newText, result] : cases) {
        CAPTURE(text);
        CAPTURE(oldText);
        KVString byStrings(text), byTexts(text);
        byStrings.Substitute(KVString(oldText), KVString(newText));
        byTexts.Substitute(oldText, newText);
        CHECK(byStrings == result);
        CHECK(byTexts == result);
    }

    KVString path("a/b/c");
    path.Substitute('/', '\\');
    CHECK(path == "a\\b\\c");
    path.Substitute('\\', '\0');
    CHECK(path == "a\\b\\c");
}

TEST_CASE("removal takes out every occurrence")
{
    const struct {
        const char *text, *what, *result;
    } cases[] = {
        {"hello", "l", "heo"}, {"hello", "ll", "heo"}, {"hello", "", "hello"},
        {"aabb", "ab", "ab"}, // the join is searched from where the removed text was
        {"xxxx", "xx", ""},    {"abc", "abc", ""},     {"abc", "d", "abc"},
    };
    for (const auto& [text, what, result] : cases) {
        CAPTURE(text);
        CAPTURE(what);
        KVString byString(text), byText(text);
        byString -= KVString(what);
        byText -= what;
        CHECK(byString == result);
        CHECK(byText == result);
    }

    KVString text("hello");
    text -= 'l';
    CHECK(text == "heo");
    CHECK(text.GetLength() == 3);
    text -= text;
    CHECK(text.IsEmpty());
}

TEST_CASE("insertion shifts the rest right")
{
    const struct {
        const char* text;
        unsigned short position;
        const char* result;
    } cases[] = {
        {"abcd", 2, "abXYcd"}, {"abcd", 0, "XYabcd"}, {"abcd", 4, "abcdXY"},
        {"abcd", 5, "abcd"},   {"", 0, "XY"}, // an empty string takes the text
        {"", 1, ""},
    };
    for (const auto& [text, position, result] : cases) {
        CAPTURE(text);
        CAPTURE(position);
        KVString byString(text), byView(text);
        KVString inserted("XY");
        byString.Insert(inserted, position);
        byView.Insert(KVSubString(&inserted), position);
        CHECK(byString == result);
        CHECK(byView == result);
    }

    KVString text("abcd");
    text.Insert(KVString("XYZ"), 1, 2);
    CHECK(text == "aXYbcd");
    text.Insert(KVString("Q"), 0, 9);
    CHECK(text == "QaXYbcd");
    text.Insert(KVSubString(), 0);
    CHECK(text == "QaXYbcd");

    KVString self("ab");
    self.Insert(self, 1);
    CHECK(self == "aabb");
    self.Insert(self.GetLeft(2), 4);
    CHECK(self == "aabbaa");

    KVString full('a', KVString::MaxLength - 1);
    full.Insert(KVString("XYZ"), 1);
    CHECK(full.GetLength() == KVString::MaxLength);
    CHECK(KVString(full.GetLeft(4)) == "aXYZ");
    CHECK(full[KVString::MaxLength - 1] == 'a');
}

TEST_CASE("substrings are cut at what the string holds")
{
    KVString text("abc");
    const struct {
        KVString copy;
        const char* expected;
    } copies[] = {
        {text.Left(2), "ab"},   {text.Left(10), "abc"}, {text.Right(2), "bc"},    {text.Right(9), "abc"},
        {text.Mid(1), "bc"},    {text.Mid(3), ""},      {text.Mid(5), ""},        {text.Mid(1, 1), "b"},
        {text.Mid(1, 9), "bc"}, {text.Mid(4, 1), ""},   {KVString().Left(3), ""},
    };
    for (const auto& [copy, expected] : copies) {
        CAPTURE(expected);
        CHECK(copy == expected);
    }

    KVString out("0123456789");
    text.Left(out, 2);
    CHECK(out == "ab");
    text.Right(out, 1);
    CHECK(out == "c");
    text.Mid(out, 1);
    CHECK(out == "bc");
    text.Mid(out, 0, 2);
    CHECK(out == "ab");
    text.Mid(out, 7);
    CHECK(out.IsEmpty());
    KVString shared(text);
    text.Mid(text, 1, 1);
    CHECK(text == "b");
    CHECK(shared == "abc");
    shared.Right(shared, 2);
    CHECK(shared == "bc");

    KVString viewed("abc");
    CHECK(Text(viewed.GetLeft(2)) == "ab");
    CHECK(Text(viewed.GetMid(1)) == "bc");
    CHECK(Text(viewed.GetMid(1, 1)) == "b");
    CHECK(Text(viewed.GetMid(5)).empty());
    KVSubString last = viewed.GetRight(2);
    CHECK(Text(last) == "bc");
    last = "XY";
    CHECK(viewed == "aXY");
}

TEST_CASE("searching and editing leaves no block behind")
{
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        KVString text("one two one");
        text.Replace("one", "three");
        text -= "two";
        text.Insert(KVString("x"), 0);
        text.Substitute("three", "ThReE");
        KVString left = text.Left(3), out;
        text.Mid(out, 2, 4);
        CHECK(text == "xThReE  ThReE");
    }
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}
