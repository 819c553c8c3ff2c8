// Device-independent bitmaps in movable global memory: the information header (40 bytes, or the 12-byte core form),
// the colour table and the pixel rows, as in a .bmp file without its file header. Every helper that hands out a
// block gives it to the caller, unlocked; every helper that takes one leaves it as it was.
#pragma once

#include "platform/win32/win32.h"

#include <cstddef>
#include <cstdint>

// What a header says, once it has been found sound: a block or file whose header fails the check is never used.
struct KVDIBLayout {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    // Colour-table entries stored behind the header, and their size in bytes.
    std::uint32_t colors = 0;
    std::uint32_t tableBytes = 0;
    std::uint32_t pixelBytes = 0;
};

// Checks a header against what this system draws (bottom-up rows, 1, 4, 8, 16, 24 or 32 bits, no compression or
// run-length compression of 4 or 8 bits) and against the bytes that hold it; false for anything else, and for
// sizes that do not fit in 32 bits. For a compressed bitmap without an image size, available bytes are taken.
bool KVCheckDIBHeader(const void* header, std::size_t available, KVDIBLayout& layout);

// The colour table's entries as stored: the colours-used count, else every colour for 8 bits or fewer; none above.
std::uint32_t DIBNumColors(const void* header);
std::uint32_t DIBColorTableSize(const void* header);
// Header, table and pixels; 0 for a block that fails the check.
std::uint32_t DIBByteCount(HGLOBAL dib);

// A .bmp file as a block of the form above. Rows saved from the top are turned to count from the bottom, and 16- or
// 32-bit pixels with bit-field masks are widened to 24 bits, so that no block holds either form.
HGLOBAL ReadDIBFile(const char* path);
HBITMAP ConvertDIBToBitmap(HDC dc, HGLOBAL dib);
HPALETTE CreateDIBPalette(HGLOBAL dib);
HGLOBAL DIBFromBitmap(HDC dc, HBITMAP bitmap, unsigned long* size);
int PaintDIB(HDC dc, HGLOBAL dib, const RECT* dest, const RECT* source);
void GetDIBRect(HGLOBAL dib, RECT* rect);
// A movable block holding a copy of the bytes, or null when they are no sound DIB.
HGLOBAL DIBFromBytes(const void* bytes, std::size_t count);
