/*
 * Draws into a small off-screen bitmap and reads single pixels back, then follows raw GDI handles
 * to see which wrapper deletes them. The ownership tests copy a handle out of its wrapper, let the
 * wrapper go and ask GetObjectType what is left: 0 means the handle is dead. The canvas serves the
 * drawing, lending and font tests alike.
 */
#include "platform/windowing/gdi.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// A memory device context over a small bitmap, to look at what was drawn.
struct Canvas {
    Canvas()
    {
        const CClientDC screen(nullptr);
        REQUIRE(dc.CreateCompatibleDC(screen));
        // Made compatible with the screen, not with dc: a new memory context holds a monochrome
        // bitmap, and a bitmap modelled on that would lose the colours.
        REQUIRE(bitmap.CreateCompatibleBitmap(screen, 20, 20));
        dc.SelectObject(bitmap);
    }
    CDC dc;
    CBitmap bitmap;
};

} // namespace

TEST_CASE("filled rectangles and 3-D frames cover exactly their pixels")
{
    Canvas canvas;
    CDC& dc = canvas.dc;
    constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kLight = RGB(255, 255, 0),
                       kDark = RGB(0, 0, 255);
    dc.FillSolidRect(CRect(0, 0, 20, 20), kWhite);
    // Right and bottom edges are exclusive: 2 to 5 fills pixels 2, 3 and 4, so (4, 4) is red and
    // (5, 5) still white.
    dc.FillSolidRect(CRect(2, 2, 5, 5), kRed);
    CHECK(dc.GetPixel(2, 2) == kRed);
    CHECK(dc.GetPixel(4, 4) == kRed);
    CHECK(dc.GetPixel(5, 5) == kWhite);
    // The background colour of the device context is what it was.
    CHECK(GetBkColor(dc) == RGB(255, 255, 255));

    dc.Draw3dRect(CRect(10, 10, 16, 16), kLight, kDark);
    // The dark edges own both shared corners: on the top row 10 to 14 are light and 15 is dark,
    // and (10, 15) is dark too.
    const struct {
        int x, y;
        COLORREF colour;
    } pixels[] = {{10, 10, kLight}, {14, 10, kLight}, {10, 14, kLight}, {15, 10, kDark},
                  {15, 15, kDark},  {10, 15, kDark},  {12, 12, kWhite}, {16, 16, kWhite}};
    for (const auto& [x, y, colour] : pixels) {
        CAPTURE(x);
        CAPTURE(y);
        CHECK(dc.GetPixel(x, y) == colour);
    }
}

TEST_CASE("a GDI object is deleted by its owner, unless it was detached")
{
    HGDIOBJ kept = nullptr;
    {
        CBrush brush(RGB(1, 2, 3));
        REQUIRE(brush.GetSafeHandle());
        kept = brush.GetSafeHandle();
        CHECK(GetObjectType(kept) == OBJ_BRUSH);
    }
    CHECK(GetObjectType(kept) == 0);

    {
        CPen pen;
        REQUIRE(pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        // From here the test owns the pen, so it deletes the handle itself below.
        kept = pen.Detach();
    }
    CHECK(GetObjectType(kept) == OBJ_PEN);
    CHECK(DeleteObject(kept));

    CBitmap bitmap;
    REQUIRE(bitmap.CreateBitmap(7, 5, 1, 1, nullptr));
    CHECK(bitmap.GetSize() == CSize(7, 5));
    // Attaching another handle lets go of the first.
    const HGDIOBJ first = bitmap.GetSafeHandle();
    REQUIRE(bitmap.CreateBitmap(3, 3, 1, 1, nullptr));
    CHECK(GetObjectType(first) == 0);
}

TEST_CASE("a lent device context stays its lender's")
{
    Canvas canvas;
    {
        CDC lent(canvas.dc.m_hDC);
        lent.SetBkColor(RGB(9, 9, 9));
    }
    CHECK(GetObjectType(canvas.dc.m_hDC) == OBJ_MEMDC);
    CHECK(GetBkColor(canvas.dc) == RGB(9, 9, 9));
}

TEST_CASE("the font of the title bars' glyphs is there")
{
    // Without it the system draws a title bar's buttons as letters of whichever font stands in.
    LOGFONTA font{};
    font.lfHeight = -12;
    font.lfCharSet = SYMBOL_CHARSET;
    lstrcpyA(font.lfFaceName, "Marlett");
    CFont glyphs;
    REQUIRE(glyphs.CreateFontIndirect(font));
    Canvas canvas;
    canvas.dc.SelectObject(glyphs);
    char face[LF_FACESIZE] = {};
    // Creating a font succeeds even when the face is missing, so only the face that was really
    // selected tells.
    GetTextFaceA(canvas.dc, sizeof face, face);
    CHECK(std::string(face) == "Marlett");
}
