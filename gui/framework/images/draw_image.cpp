/*
 * Paints an image into a rectangle of a device context. An image that holds a DIB paints itself;
 * any other is resolved to a bitmap handle, placed in the rectangle and drawn etched (masked and
 * disabled), composed off screen (masked) or copied straight over. Each of these ways finishes in
 * PutWithMode, which applies the display mode. A masked bitmap is twice as wide as its picture:
 * picture in the left half, mask in the right.
 */
#include "gui/framework/images/image.h"

#include "platform/win32/handles.h"

#include <algorithm>
#include <vector>

namespace {

// A memory device context with one bitmap selected, which goes back out before the context is deleted.
class Canvas {
public:
    // If the context, the bitmap or the selection is missing or fails, m_previous stays null and
    // the canvas tests false.
    Canvas(HDC like, HBITMAP bitmap) : m_dc(CreateCompatibleDC(like))
    {
        if (m_dc && bitmap)
            m_previous = SelectObject(m_dc.Get(), bitmap);
    }
    // m_dc is destroyed after this body has run, so the bitmap is out of the context by then.
    // Callers declare their bitmaps before their canvases, so a bitmap is also deselected before
    // it is deleted.
    ~Canvas()
    {
        if (m_previous)
            SelectObject(m_dc.Get(), m_previous);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Get() const { return m_dc.Get(); }
    explicit operator bool() const { return m_dc && m_previous; }

private:
    UniqueDc m_dc;
    HGDIOBJ m_previous = nullptr;
};

// Puts a width by height picture from the source context onto the rectangle as the mode says.
void PutWithMode(HDC dc, const RECT& rect, HDC source, int width, int height, int mode, DWORD operation)
{
    const int rectWidth = rect.right - rect.left, rectHeight = rect.bottom - rect.top;
    switch (mode) {
    case ImageCropped:
        // The smaller extent wins and nothing is scaled: a 20 by 20 picture in a 16 by 30
        // rectangle is copied as 16 by 20.
        BitBlt(dc, rect.left, rect.top, std::min(rectWidth, width), std::min(rectHeight, height), source, 0, 0,
               operation);
        break;
    case ImageStretched:
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, rect.left, rect.top, rectWidth, rectHeight, source, 0, 0, width, height, operation);
        break;
    // Natural, sized and centred pictures keep their full size and may run past the rectangle, so
    // the caller must clip if that matters.
    default:
        BitBlt(dc, rect.left, rect.top, width, height, source, 0, 0, operation);
        break;
    }
}

// The pixels of a bitmap as a monochrome picture: true where it is dark. Rows from the top.
std::vector<bool> DarkPixels(HDC dc, HBITMAP bitmap, int fullWidth, int height)
{
    // BITMAPINFO has room for one colour only, while GetDIBits stores two for a 1-bit picture.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    // The negative height asks for rows from the top, so that y = 0 is the top row.
    info.header = {sizeof(BITMAPINFOHEADER), fullWidth, -height, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
    // DIB rows are padded to 32 bits: 40 pixels give 71 / 32 = 2 units, or 8 bytes.
    const int stride = (fullWidth + 31) / 32 * 4;
    std::vector<unsigned char> bits(static_cast<std::size_t>(stride) * height);
    std::vector<bool> dark(static_cast<std::size_t>(fullWidth) * height);
    // On failure nothing counts as dark, so DrawEtched puts the background back unchanged.
    if (!GetDIBits(dc, bitmap, 0, height, bits.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
        return dark;
    const auto brightness = [](const RGBQUAD& c) { return c.rgbRed + c.rgbGreen + c.rgbBlue; };
    // The returned colour table decides which bit value is dark. With black at 0 and white at 1, a
    // 0 bit is dark.
    const bool zeroIsDark = brightness(info.colours[0]) <= brightness(info.colours[1]);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < fullWidth; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is tested in byte 1 with 0x20.
            const bool one = bits[y * stride + x / 8] & (0x80 >> (x % 8));
            dark[y * fullWidth + x] = one != zeroIsDark;
        }
    return dark;
}

void DrawEtched(HDC dc, const RECT& rect, HBITMAP bitmap, int width, int height, int mode)
{
    const std::vector<bool> dark = DarkPixels(dc, bitmap, width * 2, height);
    // One column more than the picture, because the highlight of the last pixel lands at x =
    // width.
    const UniqueGdi<HBITMAP> buffer(CreateCompatibleBitmap(dc, width + 1, height));
    const Canvas canvas(dc, buffer.Get());
    if (!canvas)
        return;
    BitBlt(canvas.Get(), 0, 0, width + 1, height, dc, rect.left, rect.top, SRCCOPY);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each row of dark holds picture and mask: with width 16, row 2 starts at 64, and
            // pixel 5 is at 69 with its mask at 85.
            const std::size_t at = static_cast<std::size_t>(y) * width * 2;
            // Dark in the picture and black, opaque, in the mask.
            if (dark[at + x] && dark[at + width + x]) {
                SetPixel(canvas.Get(), x, y, shadow);
                // Going left to right, a dark neighbour overwrites this with its own shadow, so
                // highlights remain only along right-hand edges.
                SetPixel(canvas.Get(), x + 1, y, highlight);
            }
        }
    PutWithMode(dc, rect, canvas.Get(), width + 1, height, mode, SRCCOPY);
}

// The picture half over the background, where the mask half is black; white in the mask lets the background show.
void DrawMasked(HDC dc, const RECT& rect, HDC source, int width, int height, int mode, DWORD operation)
{
    const UniqueGdi<HBITMAP> mask(CreateBitmap(width, height, 1, 1, nullptr));
    const UniqueGdi<HBITMAP> opaque(CreateBitmap(width, height, 1, 1, nullptr));
    const UniqueGdi<HBITMAP> background(CreateCompatibleBitmap(dc, width, height));
    const UniqueGdi<HBITMAP> picture(CreateCompatibleBitmap(dc, width, height));
    const Canvas maskDc(dc, mask.Get()), opaqueDc(dc, opaque.Get()), backgroundDc(dc, background.Get()),
        pictureDc(dc, picture.Get());
    if (!maskDc || !opaqueDc || !backgroundDc || !pictureDc)
        return;
    // A colour to monochrome copy makes pixels of the source's background colour white and all
    // others black, so this must be set before the mask is taken.
    SetBkColor(source, RGB(255, 255, 255));
    BitBlt(maskDc.Get(), 0, 0, width, height, source, width, 0, SRCCOPY);
    BitBlt(opaqueDc.Get(), 0, 0, width, height, maskDc.Get(), 0, 0, NOTSRCCOPY);
    // Taken with the same operation that puts the result back, so that the background comes back unchanged.
    BitBlt(backgroundDc.Get(), 0, 0, width, height, dc, rect.left, rect.top, operation);
    // Monochrome to colour copies use the target's text and background colours. Black and white
    // turn the masks into all-zero and all-one bits for the AND steps.
    for (HDC target : {backgroundDc.Get(), pictureDc.Get()}) {
        SetTextColor(target, RGB(0, 0, 0));
        SetBkColor(target, RGB(255, 255, 255));
    }
    // The background is cleared where the mask is black and the picture where it is white, so the
    // final OR never mixes the two at one pixel.
    BitBlt(backgroundDc.Get(), 0, 0, width, height, maskDc.Get(), 0, 0, SRCAND);
    BitBlt(pictureDc.Get(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    BitBlt(pictureDc.Get(), 0, 0, width, height, opaqueDc.Get(), 0, 0, SRCAND);
    BitBlt(backgroundDc.Get(), 0, 0, width, height, pictureDc.Get(), 0, 0, SRCPAINT);
    // With NOTSRCCOPY a background of 0x202020 was taken as 0xDFDFDF and returns as 0x202020,
    // while the picture, copied in plainly, comes out inverted.
    PutWithMode(dc, rect, backgroundDc.Get(), width, height, mode, operation);
}

} // namespace

void DrawImage(CDC* dc, const RECT* rect, KVImage* image, int mode, unsigned flags)
{
    if (!image || !dc || !rect)
        return;
    // Neither mode nor flags affect a DIB.
    if (image->GetDIB()) {
        image->Draw(dc, rect, nullptr);
        return;
    }
    CBitmap holder;
    const HBITMAP bitmap = image->BitmapFor(holder);
    BITMAP description{};
    if (!bitmap || !GetObjectA(bitmap, sizeof description, &description))
        return;
    if (flags & ImageButtonFace)
        FillRect(*dc, rect, GetSysColorBrush(COLOR_BTNFACE));
    const int width = (flags & ImageMasked) ? description.bmWidth / 2 : description.bmWidth;
    const int height = description.bmHeight;
    RECT target = *rect;
    // Only spare room moves the picture: 16 pixels in 40 shift by 12, while a larger picture stays
    // at the top left.
    if (mode == ImageCentred) {
        const int spareWidth = (rect->right - rect->left) - width, spareHeight = (rect->bottom - rect->top) - height;
        if (spareWidth > 0)
            OffsetRect(&target, spareWidth / 2, 0);
        if (spareHeight > 0)
            OffsetRect(&target, 0, spareHeight / 2);
    }
    // Disabled without a mask is drawn normally. The etched path comes before the bitmap is
    // selected below, since GetDIBits needs a bitmap that is in no device context.
    if ((flags & (ImageMasked | ImageDisabled)) == (ImageMasked | ImageDisabled)) {
        DrawEtched(*dc, target, bitmap, width, height, mode);
        return;
    }
    const Canvas source(*dc, bitmap);
    if (!source)
        return;
    const DWORD operation = (flags & ImagePressed) ? NOTSRCCOPY : SRCCOPY;
    if (flags & ImageMasked)
        DrawMasked(*dc, target, source.Get(), width, height, mode, operation);
    else
        PutWithMode(*dc, target, source.Get(), width, height, mode, operation);
}
