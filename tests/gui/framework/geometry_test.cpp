/*
 * Checks the arithmetic of rectangles, points, sizes and colours by comparing each result with
 * numbers worked out by hand. Most cases build values, apply an operator or method and look at the
 * fields. The last case sends a point, a rectangle, a colour and a font through a memory stream,
 * compares the bytes, and reads them back in the same order. No state is shared between the cases.
 */
#include "gui/framework/geometry.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/memory_stream.h"
#include "gui/framework/color.h"
#include "gui/framework/font.h"

#include <doctest/doctest.h>

#include <climits>
#include <string>

using namespace std::string_literals;

namespace {

// Takes the bytes from the block's head up to its cursor, so it has to run while the cursor still
// marks the end of the output. The explicit length keeps zero bytes, at which a plain C string
// would stop.
std::string Written(const KVMemory& block)
{
    return std::string(reinterpret_cast<const char*>(block.GetHead()),
                       static_cast<std::size_t>(block.GetCursor() - block.GetHead()));
}

// The parameters let callers pass a braced list such as {5, 5, 10, 10}, which cannot stand on the
// right of == itself.
bool SameRect(const KVRect& a, const KVRect& b)
{
    return a == b;
}

} // namespace

TEST_CASE("a rectangle is empty only without width or height")
{
    // The inverted rectangle {10, 10, 5, 5} has a width and height of -5 and still counts as not
    // empty: emptiness means equal edges, not a size below 1.
    const struct {
        KVRect rect;
        bool empty;
    } cases[] = {{{5, 5, 5, 10}, true}, {{5, 5, 10, 5}, true}, {{10, 10, 5, 5}, false}, {{0, 0, 1, 1}, false}};
    for (const auto& [rect, empty] : cases) {
        CAPTURE(rect.left);
        CAPTURE(rect.right);
        CHECK(rect.IsEmpty() == empty);
    }
}

TEST_CASE("containment leaves out the right and bottom edges for points, not for rectangles")
{
    // Points inside have x from 0 to 9 and y from 0 to 19.
    const KVRect rect(0, 0, 10, 20);
    const struct {
        KVPoint point;
        bool inside;
    } points[] = {{{0, 0}, true},   {{9, 19}, true},   {{10, 19}, false},
                  {{9, 20}, false}, {{10, 20}, false}, {{-1, 5}, false}};
    for (const auto& [point, inside] : points) {
        CAPTURE(point.x);
        CAPTURE(point.y);
        CHECK(rect.Contains(point) == inside);
    }
    // A rectangle contains itself, although its own corner (10, 20) is not a contained point.
    CHECK(rect.Contains(KVRect(0, 0, 10, 20)));
    CHECK(rect.Contains(KVRect(2, 2, 3, 3)));
    CHECK_FALSE(rect.Contains(KVRect(2, 2, 11, 3)));
}

TEST_CASE("rectangles overlap, intersect and unite")
{
    // The edge rectangle shares just the line x = 10 with a, and the empty one lies within a but
    // has no width. Neither counts as an overlap.
    const KVRect a(0, 0, 10, 10), b(5, 5, 15, 15), apart(20, 20, 30, 30), edge(10, 0, 20, 10), empty(3, 3, 3, 8);
    CHECK(a.Overlaps(b));
    CHECK_FALSE(a.Overlaps(apart));
    CHECK_FALSE(a.Overlaps(edge));
    CHECK_FALSE(a.Overlaps(empty));

    // Starts with values unlike the expected ones, so a result left unwritten would show.
    KVRect result(1, 2, 3, 4);
    CHECK(result.Intersect(a, b) == 1);
    CHECK(SameRect(result, {5, 5, 10, 10}));
    // A miss also clears the result to zeros.
    CHECK(result.Intersect(a, apart) == 0);
    CHECK(SameRect(result, {}));
    // The crossing test does not look at emptiness, but an empty result answers 0.
    CHECK(result.Intersect(a, empty) == 0);
    CHECK(SameRect(result, {3, 3, 3, 8}));

    result.Union(a, b);
    CHECK(SameRect(result, {0, 0, 15, 15}));
    // An empty operand is ignored on either side; if it counted, this union would start at (3, 3)
    // instead of (20, 20).
    result.Union(empty, apart);
    CHECK(SameRect(result, apart));
    result.Union(apart, empty);
    CHECK(SameRect(result, apart));

    KVRect grown = a;
    grown.UnionWith(b);
    CHECK(SameRect(grown, {0, 0, 15, 15}));
    grown.UnionWith(empty);
    CHECK(SameRect(grown, {0, 0, 15, 15}));
    // An empty target takes over the other rectangle, so its own position (4, 4) leaves no trace.
    KVRect none(4, 4, 4, 4);
    none.UnionWith(b);
    CHECK(SameRect(none, b));
    CHECK(grown.IntersectWith(apart) == 0);
    CHECK(grown.IsEmpty());
}

TEST_CASE("rectangles move and shrink, and their corners are values of their own")
{
    // Each step starts from the previous result. Deflate moves both sides inwards, so the width
    // falls from 10 to 8 and the height from 20 to 16.
    KVRect rect(1, 2, 11, 22);
    rect.Offset(3, 4);
    CHECK(SameRect(rect, {4, 6, 14, 26}));
    rect.Deflate(1, 2);
    CHECK(SameRect(rect, {5, 8, 13, 24}));
    CHECK(SameRect(rect + KVPoint(-5, -8), {0, 0, 8, 16}));

    const KVPoint topLeft = rect.TopLeft(), bottomRight = rect.BottomRight();
    CHECK(topLeft.x == 5);
    CHECK(bottomRight.y == 24);
    // Two corners in one expression.
    const KVSize extent = rect.BottomRight() - rect.TopLeft();
    CHECK(extent.cx == 8);
    CHECK(extent.cy == 16);
    CHECK(rect.TopRight().x - rect.BottomLeft().x == 8);
}

TEST_CASE("points and sizes add up")
{
    // The fields show the result types: point minus point gives a size (cx), while point minus
    // size stays a point (y).
    const KVPoint point(10, 20);
    const KVSize size(3, 4);
    CHECK((point + size).x == 13);
    CHECK((point - size).y == 16);
    CHECK((point + KVPoint(1, 1)).y == 21);
    CHECK((point - KVPoint(4, 5)).cx == 6);
    CHECK((size + size).cy == 8);
    CHECK((size - KVPoint(1, 1)).cx == 2);
    CHECK((-size).cx == -3);
}

TEST_CASE("colour arithmetic keeps every channel within 16 bits")
{
    // Results are clamped to 0..65535 and fractions are cut off: 60000 + 10000 gives 65535, 100 /
    // 3 gives 33, and 3 * 1.5 gives 4. Channels multiply as plain numbers, so 300 * 300 = 90000 is
    // clamped too. Dividing by zero gives 65535, or 0 when the channel itself is 0. Adding INT_MAX
    // to a channel of 1 exceeds the range of int, yet must still end at 65535.
    const struct {
        const char* name;
        KVColor result, expected;
    } cases[] = {
        {"sum", KVColor(60000, 0, 0) + KVColor(10000, 0, 0), KVColor(65535, 0, 0)},
        {"difference", KVColor(0, 100, 0) - KVColor(0, 200, 0), KVColor(0, 0, 0)},
        {"product of two channels", KVColor(65535, 2, 300) * KVColor(65535, 3, 300), KVColor(65535, 6, 65535)},
        {"quotient", KVColor(100, 7, 9) / KVColor(3, 2, 9), KVColor(33, 3, 1)},
        {"quotient by nothing", KVColor(100, 0, 5) / KVColor(0, 0, 5), KVColor(65535, 0, 1)},
        {"number added", KVColor(65000, 10, 0) + 1000, KVColor(65535, 1010, 1000)},
        {"large number added", KVColor(1, 2, 3) + INT_MAX, KVColor(65535, 65535, 65535)},
        {"number taken", KVColor(500, 10, 0) - 100, KVColor(400, 0, 0)},
        {"scaled", KVColor(1000, 3, 65535) * 1.5, KVColor(1500, 4, 65535)},
        {"scaled down", KVColor(1000, 3, 0) / 4.0, KVColor(250, 0, 0)},
        {"scaled by a negative factor", KVColor(1000, 3, 0) * -1.0, KVColor(0, 0, 0)},
        {"divided by nothing", KVColor(1000, 0, 1) / 0.0, KVColor(65535, 0, 65535)},
    };
    for (const auto& [name, result, expected] : cases) {
        CAPTURE(name);
        CHECK(result.GetRed() == expected.GetRed());
        CHECK(result.GetGreen() == expected.GetGreen());
        CHECK(result.GetBlue() == expected.GetBlue());
    }
}

TEST_CASE("a platform colour takes the high byte of each channel")
{
    CHECK(KVColor(0xFF00, 0x80FF, 0x0012).GetPlatformColor() == RGB(0xFF, 0x80, 0x00));
    // The way back fills the high byte and leaves the low byte 0, so a round trip loses the low 8
    // bits.
    const KVColor back = KVColor::FromPlatformColor(RGB(0x12, 0x34, 0xFF));
    CHECK(back.GetRed() == 0x1200);
    CHECK(back.GetGreen() == 0x3400);
    CHECK(back.GetBlue() == 0xFF00);
}

TEST_CASE("geometry, colours and fonts have fixed stream forms")
{
    KVMemory block;
    KVMemoryOutputStream out(&block);
    out << KVPoint(1, -2) << KVRect(3, 4, 5, 6) << KVColor(0x1234, 0, 0xFFFF)
        << KVFont("Arial", 12, kFontBold | kFontUnderline);
    REQUIRE(out.GetState() == 0);
    // Integers are little-endian, so -2 becomes FE FF FF FF. The face name follows its two-byte
    // length without a terminator. "Arial" is a literal of its own because its A would otherwise
    // be read as part of the hex escape before it.
    CHECK(Written(block) == "\x01\x00\x00\x00\xFE\xFF\xFF\xFF"
                            "\x03\x00\x00\x00\x04\x00\x00\x00\x05\x00\x00\x00\x06\x00\x00\x00"
                            "\x34\x12\x00\x00\xFF\xFF"
                            "\x05\x00"
                            "Arial"
                            "\x0C\x00\x05"s);

    // Writing left the cursor at the end; it is reset so that reading begins at the first byte.
    block.SetCursor(nullptr);
    KVMemoryInputStream in(&block);
    KVPoint point;
    KVRect rect;
    KVColor colour;
    KVFont font;
    in >> point >> rect >> colour >> font;
    CHECK(in.GetState() == 0);
    CHECK(point.y == -2);
    CHECK(SameRect(rect, {3, 4, 5, 6}));
    CHECK(colour == KVColor(0x1234, 0, 0xFFFF));
    CHECK(font.GetFaceName() == "Arial");
    CHECK(font.GetSize() == 12);
    CHECK(font.IsBold());
    CHECK_FALSE(font.IsItalic());
    CHECK(font.IsUnderline());
    CHECK_FALSE(font.IsStrikeOut());
}
