/*
 * Checks how KVSubString, a stretch of a KVString given by start and length, reads and edits the
 * string it points at, and how iterators bound such a stretch. ViewOf makes a view from an offset
 * and a count, and View turns a whole string into a std::string_view for comparison. The view
 * refers to the string itself, not to a copy, so the string must outlive it, an assignment through
 * the view changes that string, and shortening the string changes what the view reads.
 */
#include "foundation/core/text/string.h"

#include <doctest/doctest.h>
#include <string>
#include <string_view>

namespace {

std::string_view View(const KVString& string)
{
    // Takes the stored length instead of looking for the terminator, so a wrong length shows up as
    // a mismatch.
    return std::string_view(string, string.GetLength());
}

// The view of count characters from the offset.
KVSubString ViewOf(KVString& string, unsigned short offset, unsigned short count)
{
    // KVSubString wants a pointer to the first character and one past the last: offset 7 and count
    // 3 give text + 7 and text + 10.
    const char* text = string;
    return KVSubString(&string, text + offset, text + offset + count);
}

} // namespace

TEST_CASE("a view keeps its offset and is clamped to its string's length")
{
    KVString string("0123456789");
    const KVSubString view = ViewOf(string, 7, 3);
    CHECK(view.GetStart() == 7);
    CHECK(view.GetLength() == 3);
    CHECK(view.GetEnd() == 10);

    // Leaves "01234567", so of the places 7 to 9 only the 7 remains, and the view's end falls on
    // the terminator.
    string.ReduceLength(8);
    CHECK(KVString(view) == "7");
    CHECK(view.GetEndIterator() == string.GetEndIterator());
    CHECK(*view.GetEndIterator() == 0);
    CHECK(view == KVString("7"));

    // The text now ends before the view's offset 7, so the view reads as empty and its start
    // iterator is held at the end, index 2.
    string = "01";
    CHECK(KVString(view).IsEmpty());
    CHECK(view.GetStartIterator().GetIndex() == 2);

    // An empty view still has a string and a position, while a null view has no string at all.
    const KVSubString empty = ViewOf(string, 5, 0);
    CHECK(empty.IsEmpty());
    CHECK_FALSE(empty.IsNull());
    CHECK(empty.GetEnd() == 5);
    CHECK(KVSubString().IsNull());
    CHECK(KVSubString().IsEmpty());
}

TEST_CASE("replacing the viewed characters edits the string")
{
    // The rows cover a longer, an empty, a shorter and an equally long replacement, then pure
    // insertions (count 0) at the front, at the end and into an empty string.
    const struct {
        const char *text, *by, *result;
        unsigned short offset, count;
    } cases[] = {
        {"abcd", "XYZ", "aXYZd", 1, 2}, {"abcd", "", "ad", 1, 2},     {"abcd", "Q", "aQd", 1, 2},
        {"abcd", "XY", "aXYd", 1, 2},   {"abcd", "<", "<abcd", 0, 0}, {"abcd", "!", "abcd!", 4, 0},
        {"", "new", "new", 0, 0},
    };
    for (const auto& [text, by, result, offset, count] : cases) {
        CAPTURE(text);
        CAPTURE(by);
        KVString string(text);
        KVSubString view = ViewOf(string, offset, count);
        view = by;
        CHECK(View(string) == result);
        // The view keeps its old bounds: after "aXYZd" it still spans two characters, not the
        // three just written.
        CHECK(view.GetLength() == count);
        CHECK(view.GetStart() == offset);

        KVString other(text);
        ViewOf(other, offset, count).Replace(KVString(by));
        CHECK(View(other) == result);
    }
}

TEST_CASE("a replacement leaves a string that shares the block alone")
{
    KVString string("abcd");
    const KVString copy(string);
    ViewOf(string, 1, 2) = "XYZ";
    CHECK(View(string) == "aXYZd");
    CHECK(View(copy) == "abcd");

    // Here the result is shorter than the old text and would fit into the shared block, yet the
    // write still has to go to a separate one.
    KVString shrink("abcd");
    const KVString shared(shrink);
    ViewOf(shrink, 0, 3) = "z";
    CHECK(View(shrink) == "zd");
    CHECK(View(shared) == "abcd");
}

TEST_CASE("a replacement may take its text from the same string")
{
    KVString string("abcd");
    // The source is the text being edited, so its characters must survive until they are copied:
    // "a" + "abcd" + "d".
    ViewOf(string, 1, 2).Replace(string);
    CHECK(View(string) == "aabcdd");

    KVString other("abcdef");
    ViewOf(other, 0, 2).Replace(ViewOf(other, 2, 4));
    CHECK(View(other) == "cdefcdef");

    KVString text("hello");
    ViewOf(text, 0, 1) = static_cast<const char*>(text) + 1;
    CHECK(View(text) == "elloello");
}

TEST_CASE("a view that reaches past a shortened string replaces only what is left")
{
    KVString string("0123456789");
    KVSubString view = ViewOf(string, 6, 4);
    string.ReduceLength(8);
    view = "AB";
    CHECK(View(string) == "012345AB");
    // Nothing is left at offset 6 of a text of 3 characters, so the replacement lands at its end.
    string.ReduceLength(3);
    view = "xyz";
    CHECK(View(string) == "012xyz");
    KVSubString().Replace("nothing");
}

TEST_CASE("a replacement stops at 65535 characters")
{
    KVString string(std::string(65530, 'a').c_str());
    // The mark on the last character shows which end is cut: 65530 - 1 + 10 is 65539, four too
    // many, and the z goes with the last four.
    string.SetAt(65529, 'z');
    ViewOf(string, 10, 1) = "0123456789";
    CHECK(string.GetLength() == 65535);
    CHECK(View(string).substr(10, 10) == "0123456789");
    CHECK(View(string).substr(20) == std::string(65515, 'a'));
    CHECK(static_cast<const char*>(string)[65535] == 0);

    KVString full(std::string(65535, 'b').c_str());
    // With 65534 characters before the view there is room for just one, the 1.
    ViewOf(full, 65534, 1) = "123";
    CHECK(full.GetLength() == 65535);
    CHECK(View(full).back() == '1');
}

TEST_CASE("views compare by their characters")
{
    KVString a("abcabc"), b("xabc");
    CHECK(ViewOf(a, 0, 3) == ViewOf(a, 3, 3));
    CHECK(ViewOf(a, 0, 3).IsEqual(ViewOf(b, 1, 3)));
    CHECK(ViewOf(a, 0, 3) != ViewOf(a, 0, 2));
    CHECK(ViewOf(a, 0, 3) == KVString("abc"));
    CHECK(KVString("abc") == ViewOf(b, 1, 3));
    CHECK(KVString("ab") != ViewOf(b, 1, 3));
}

TEST_CASE("a view is set from two iterators on its string")
{
    KVString string("abcdef"), other("xyz");
    KVStringIterator from = string.GetStartIterator(), to = string.GetEndIterator();
    ++from;
    --to;
    KVSubString view(&string);
    CHECK(view.GetLength() == 6);
    CHECK(view.Set(from, to) == 1);
    CHECK(KVString(view) == "bcde");
    CHECK(KVString(KVSubString(&string, from, to)) == "bcde");
    CHECK(KVSubString(&string, to, from).IsNull());

    CHECK(view.Set(to, from) == 0);
    CHECK(view.IsNull());
    // Makes the view valid again, so that the null check below proves that the refused Set cleared
    // it.
    view = KVSubString(&string);
    CHECK(view.Set(other.GetStartIterator(), other.GetEndIterator()) == 0);
    CHECK(view.IsNull());
    // Passing the string along moves the view to it; without it, iterators of another string are
    // refused.
    CHECK(view.Set(other, other.GetStartIterator(), other.GetEndIterator()) == 1);
    CHECK(KVString(view) == "xyz");
    CHECK(view.GetString() == &other);
}

TEST_CASE("an iterator stays within its string's text")
{
    KVString string("abc");
    KVStringIterator it = string.GetStartIterator();
    CHECK(*it == 'a');
    CHECK(*--it == 'a'); // not before the first character
    CHECK(*it++ == 'b'); // the postfix forms answer the moved iterator
    CHECK(it.GetIndex() == 1);
    CHECK(int(it) == 1);
    ++it;
    ++it;
    CHECK(*it == 0);
    ++it;
    CHECK(it.GetIndex() == 3);
    CHECK(it == string.GetEndIterator());
    CHECK(it--.GetIndex() == 2);

    CHECK(it.SetIndex(3) == 1);
    CHECK(static_cast<const char*>(it) == static_cast<const char*>(string) + 3);
    CHECK(it.SetIndex(4) == 0);
    CHECK(it.GetIndex() == 3);
    it.ToStart();
    CHECK(it.GetIndex() == 0);
    it.ToEnd();
    CHECK(it.GetIndex() == 3);

    KVStringIterator other;
    string.InitIterator(other);
    CHECK(other == string.GetStartIterator());
    other.Init(&string, static_cast<const char*>(string) + 2);
    CHECK(*other == 'c');
    CHECK_FALSE(other == KVStringIterator(&string, static_cast<const char*>(string) + 1));
}
