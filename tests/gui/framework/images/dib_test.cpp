/*
 * Checks how bitmap files and device bitmaps become device-independent bitmaps in global memory,
 * and how these are measured, drawn and converted. A BmpFile describes a file; Make turns it into
 * bytes, WriteBmp stores them in a temporary file, Read loads that file, and Pixels shows the
 * colours it yields. Most cases change a few fields of the default 2 by 2 picture and expect
 * either the same picture or a refusal. The last case feeds mutated files through the same
 * functions.
 */
#include "gui/framework/images/dib.h"

#include "platform/win32/handles.h"
#include "tests/support/mutator.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the value's bytes as they lie in memory, which on Windows is the little-endian order of
// the format. The type of Value sets the width of the field, so callers name it where the
// argument's own type could be wrong.
template <typename Value>
void Append(Bytes& bytes, Value value)
{
    const auto* raw = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
}

// A .bmp file: the file header, then the information header and whatever follows it.
struct BmpFile {
    // 12 selects the short core header; other values use the 40-byte layout, cut or padded to this
    // size.
    std::uint32_t headerSize = 40;
    // A negative height means that the rows are stored from the top.
    std::int32_t width = 2, height = 2;
    std::uint16_t planes = 1, bitCount = 8;
    // The count goes into the header whatever the table holds, so a case can make the two
    // disagree.
    std::uint32_t compression = BI_RGB, imageSize = 0, colorsUsed = 2;
    // Each entry is four bytes: blue, green, red and one unused.
    Bytes table = {0, 0, 255, 0, 0, 255, 0, 0}; // red, then green
    Bytes gap;                                  // between the table and the pixels
    bool placePixels = false;                   // the file header names the pixels' offset
    // Has an effect only together with placePixels.
    std::int32_t offsetShift = 0;               // moves that offset
    bool padHeader = true;                      // a longer header's extra fields are there
    std::vector<std::uint32_t> headerMasks;     // the red, green and blue masks inside a longer header
    // Each row is padded to a multiple of 4 bytes, so two 8-bit pixels take 4.
    Bytes pixels = {1, 0, 0, 0, 0, 1, 0, 0};    // bottom row green, red; top row red, green

    // The header is built first, because the pixel offset and the file size depend on its length.
    // With the defaults the offset is 14 + 40 + 8 + 0 = 62 and the file is 70 bytes long.
    Bytes Make() const
    {
        Bytes header;
        // The core form has 16-bit dimensions and no fields for compression, image size or colour
        // count, so those members have no effect here.
        if (headerSize == 12) {
            Append<std::uint32_t>(header, 12);
            Append<std::uint16_t>(header, static_cast<std::uint16_t>(width));
            Append<std::uint16_t>(header, static_cast<std::uint16_t>(height));
            Append(header, planes);
            Append(header, bitCount);
        } else {
            Append(header, headerSize);
            Append(header, width);
            Append(header, height);
            Append(header, planes);
            Append(header, bitCount);
            Append(header, compression);
            Append(header, imageSize);
            Append<std::uint32_t>(header, 2835);
            Append<std::uint32_t>(header, 2835);
            Append(header, colorsUsed);
            Append<std::uint32_t>(header, 0);
            // The masks follow directly after the first 40 bytes, at offsets 40, 44 and 48.
            for (const std::uint32_t mask : headerMasks)
                Append(header, mask);
            // Brings the header to the size it claims: 108 adds 68 filler bytes, 20 cuts the
            // header short, and 40 changes nothing. The filler is not zero, so a reader that took
            // it for colours or pixels would give a wrong picture.
            if (padHeader)
                header.resize(headerSize, 0xEE);
        }
        const std::uint32_t offset = static_cast<std::uint32_t>(14 + header.size() + table.size() + gap.size());
        Bytes file = {'B', 'M'};
        Append<std::uint32_t>(file, static_cast<std::uint32_t>(offset + pixels.size()));
        Append<std::uint32_t>(file, 0);
        // An offset of 0 leaves the reader to find the pixels behind the table.
        Append<std::uint32_t>(file, placePixels ? offset + offsetShift : 0);
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), table.begin(), table.end());
        file.insert(file.end(), gap.begin(), gap.end());
        file.insert(file.end(), pixels.begin(), pixels.end());
        return file;
    }
};

std::string WriteBmp(const Bytes& bytes)
{
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempFileNameA with 0 also creates the file, which reserves the name; CREATE_ALWAYS then
    // overwrites it. The caller deletes the file.
    GetTempFileNameA(folder, "bmp", 0, path);
    // Opened without sharing. The handle is closed on return, before a caller opens the file
    // again.
    const UniqueHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return path;
}

// Gives an empty owner when the file is refused. The file is deleted before the block is used, so
// the DIB cannot depend on it.
UniqueGlobal Read(const BmpFile& bmp)
{
    const std::string path = WriteBmp(bmp.Make());
    UniqueGlobal dib(ReadDIBFile(path.c_str()));
    DeleteFileA(path.c_str());
    return dib;
}

// The colours of a DIB as a screen-compatible bitmap shows them, rows from the top.
std::vector<COLORREF> Pixels(HGLOBAL dib, int width, int height)
{
    const HDC screen = GetDC(nullptr);
    const UniqueGdi<HBITMAP> bitmap(ConvertDIBToBitmap(screen, dib));
    // Released before the REQUIRE, which would otherwise leave by exception with the screen
    // context still held.
    ReleaseDC(nullptr, screen);
    REQUIRE(bool(bitmap));
    const UniqueDc dc(CreateCompatibleDC(nullptr));
    const HGDIOBJ previous = SelectObject(dc.Get(), bitmap.Get());
    std::vector<COLORREF> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colours.push_back(GetPixel(dc.Get(), x, y));
    // The bitmap must be out of the context before its owner deletes it, because GDI does not
    // delete a selected bitmap.
    SelectObject(dc.Get(), previous);
    return colours;
}

// Leaves the block locked so that the reference stays valid. Each caller unlocks it after its last
// use, or copies the header first.
const BITMAPINFOHEADER& HeaderOf(HGLOBAL dib)
{
    return *static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
}

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);

} // namespace

TEST_CASE("a bitmap with a short colour table is drawn from its own pixels")
{
    const UniqueGlobal dib = Read(BmpFile{});
    REQUIRE(bool(dib));
    CHECK(DIBNumColors(GlobalLock(dib.Get())) == 2);
    CHECK(DIBColorTableSize(GlobalLock(dib.Get())) == 8);
    // Two unlocks, one for each GlobalLock in the two checks above.
    GlobalUnlock(dib.Get());
    GlobalUnlock(dib.Get());
    // The header, two colours of 4 bytes, and two rows of 4 bytes.
    CHECK(DIBByteCount(dib.Get()) == 40 + 8 + 8);
    // The file starts with the bottom row, indexes 1 and 0 (green, red); the expected list starts
    // with the top row.
    CHECK(Pixels(dib.Get(), 2, 2) == std::vector<COLORREF>{kRed, kGreen, kGreen, kRed});
    RECT rect;
    GetDIBRect(dib.Get(), &rect);
    CHECK(rect.right == 2);
    CHECK(rect.bottom == 2);
}

TEST_CASE("headers of other sizes and placed pixels are read into a 40-byte header")
{
    SUBCASE("a core header widens its 3-byte colours")
    {
        BmpFile bmp;
        bmp.headerSize = 12;
        bmp.bitCount = 1;
        // Red and green as three bytes each; the DIB holds them as four, so the table grows from 6
        // to 8 bytes.
        bmp.table = {0, 0, 255, 0, 255, 0};
        // One bit a pixel from the highest bit down: 0x40 is 0, 1, a bottom row of red and green,
        // and 0x80 is 1, 0, a top row of green and red.
        bmp.pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
        const UniqueGlobal dib = Read(bmp);
        REQUIRE(bool(dib));
        CHECK(HeaderOf(dib.Get()).biSize == 40);
        GlobalUnlock(dib.Get());
        CHECK(DIBColorTableSize(GlobalLock(dib.Get())) == 8);
        GlobalUnlock(dib.Get());
        CHECK(Pixels(dib.Get(), 2, 2) == std::vector<COLORREF>{kGreen, kRed, kRed, kGreen});
        const UniqueGdi<HPALETTE> palette(CreateDIBPalette(dib.Get()));
        PALETTEENTRY entries[2]{};
        REQUIRE(GetPaletteEntries(palette.Get(), 0, 2, entries) == 2);
        CHECK(entries[0].peRed == 255);
        CHECK(entries[1].peGreen == 255);
    }
    SUBCASE("a longer header's extra fields are skipped")
    {
        BmpFile bmp;
        // The 68 bytes after the first 40 are dropped, so the block is as large as the one from a
        // plain header.
        bmp.headerSize = 108;
        const UniqueGlobal dib = Read(bmp);
        REQUIRE(bool(dib));
        CHECK(DIBByteCount(dib.Get()) == 40 + 8 + 8);
        CHECK(Pixels(dib.Get(), 2, 2) == std::vector<COLORREF>{kRed, kGreen, kGreen, kRed});
    }
    SUBCASE("pixels are taken from the offset in the file header")
    {
        BmpFile bmp;
        // Six bytes of index 1 lie between table and pixels. A reader that went on straight after
        // the table would see a picture entirely in green.
        bmp.gap = Bytes(6, 0x01);
        bmp.placePixels = true;
        const UniqueGlobal dib = Read(bmp);
        REQUIRE(bool(dib));
        CHECK(Pixels(dib.Get(), 2, 2) == std::vector<COLORREF>{kRed, kGreen, kGreen, kRed});
    }
    SUBCASE("a true-colour bitmap stores no colour table, even when the file has one")
    {
        BmpFile bmp;
        bmp.bitCount = 24;
        bmp.colorsUsed = 2;
        bmp.placePixels = true;
        // Two pixels of 3 bytes and 2 bytes of padding make a row of 8. The file still carries the
        // 8-byte default table, which the pixel offset steps over.
        bmp.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0};
        const UniqueGlobal dib = Read(bmp);
        REQUIRE(bool(dib));
        CHECK(DIBColorTableSize(GlobalLock(dib.Get())) == 0);
        GlobalUnlock(dib.Get());
        CHECK(Pixels(dib.Get(), 2, 2) == std::vector<COLORREF>{kGreen, kRed, kRed, kGreen});
    }
}

TEST_CASE("bitmaps saved from the top or with bit-field masks are read as rows from the bottom")
{
    // Each picture is red, green over green, red, as the first bitmap above.
    const struct {
        // Every lambda captures nothing, so it converts to the plain function pointer below.
        const char* what;
        void (*change)(BmpFile&);
    } cases[] = {
        {"8 bits from the top", [](BmpFile& b) { b.height = -2, b.pixels = {0, 1, 0, 0, 1, 0, 0, 0}; }},
        {"24 bits from the top",
         [](BmpFile& b) {
             // The first row in the file is now the top one, red and green, so the reader has to
             // turn the rows over.
             b.bitCount = 24, b.colorsUsed = 0, b.table.clear(), b.height = -2;
             b.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0};
         }},
        {"16 bits with 5-6-5 masks behind the header",
         [](BmpFile& b) {
             b.bitCount = 16, b.compression = BI_BITFIELDS, b.colorsUsed = 0;
             // The three masks, 0xF800, 0x07E0 and 0x001F, stand where a colour table would be. In
             // the pixels below, E0 07 is 0x07E0, full green, and 00 F8 is 0xF800, full red.
             b.table = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
             b.pixels = {0xE0, 0x07, 0x00, 0xF8, 0x00, 0xF8, 0xE0, 0x07};
         }},
        {"32 bits with masks in a long header, from the top",
         [](BmpFile& b) {
             b.headerSize = 124, b.bitCount = 32, b.compression = BI_BITFIELDS, b.colorsUsed = 0, b.table.clear();
             // Unusual masks that put blue in the second byte and leave the lowest byte unused.
             // The pixel FF 00 00 FF reads as 0xFF0000FF: red is full, green and blue are 0, and
             // the low FF must be ignored.
             b.headerMasks = {0xFF000000, 0x00FF0000, 0x0000FF00};
             b.height = -2, b.placePixels = true;
             b.pixels = {0xFF, 0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF};
         }},
    };
    for (const auto& [what, change] : cases) {
        const std::string reason = what;
        CAPTURE(reason);
        BmpFile bmp;
        change(bmp);
        const UniqueGlobal dib = Read(bmp);
        REQUIRE(bool(dib));
        // A copy, so the fields can be checked after the unlock.
        const BITMAPINFOHEADER header = HeaderOf(dib.Get());
        GlobalUnlock(dib.Get());
        // The stored form is uniform whatever the file used: positive height and no bit-field
        // masks.
        CHECK(header.biHeight == 2);
        CHECK(header.biCompression == BI_RGB);
        CHECK(Pixels(dib.Get(), 2, 2) == std::vector<COLORREF>{kRed, kGreen, kGreen, kRed});
    }
}

TEST_CASE("damaged and unsupported bitmap files are refused")
{
    // Each row breaks one rule. The default needs 8 pixel bytes, so 7 are too few. A colour count
    // of 0 at 8 bits means 256 colours, or 1024 table bytes, far more than the file has. One bit a
    // pixel allows 2 colours, not 3. A width of 0x7FFFFFFF at 8 bits takes more than 32 bits to
    // count a row's bits. The default offset is 62, so a shift of -4 points into the table and one
    // of 100 points past the 70 bytes of the file.
    const struct {
        const char* what;
        void (*change)(BmpFile&);
    } cases[] = {
        {"short pixels", [](BmpFile& b) { b.pixels.resize(7); }},
        {"a short colour table", [](BmpFile& b) { b.colorsUsed = 0; }},
        {"more colours than the bits hold", [](BmpFile& b) { b.bitCount = 1, b.colorsUsed = 3; }},
        {"a width whose rows overflow", [](BmpFile& b) { b.width = 0x7FFFFFFF; }},
        {"a height whose size overflows", [](BmpFile& b) { b.width = 30000, b.height = 0x7FFFFFFF; }},
        {"no width", [](BmpFile& b) { b.width = 0; }},
        {"compressed rows from the top", [](BmpFile& b) { b.compression = BI_RLE8, b.height = -2; }},
        {"three bits a pixel", [](BmpFile& b) { b.bitCount = 3; }},
        {"two planes", [](BmpFile& b) { b.planes = 2; }},
        {"bit-field masks on 8 bits", [](BmpFile& b) { b.compression = BI_BITFIELDS; }},
        {"bit-field masks cut short",
         [](BmpFile& b) {
             // Just 4 of the 12 mask bytes are there, and no pixels follow that could be taken for
             // the rest.
             b.bitCount = 16, b.compression = BI_BITFIELDS, b.colorsUsed = 0, b.table = {0, 0xF8, 0, 0};
             b.pixels.clear();
         }},
        {"a header of 20 bytes", [](BmpFile& b) { b.headerSize = 20; }},
        {"a header longer than the file", [](BmpFile& b) { b.headerSize = 4000, b.padHeader = false; }},
        {"pixels placed inside the table", [](BmpFile& b) { b.placePixels = true, b.offsetShift = -4; }},
        {"pixels placed past the end", [](BmpFile& b) { b.placePixels = true, b.offsetShift = 100; }},
    };
    for (const auto& [what, change] : cases) {
        const std::string reason = what;
        CAPTURE(reason);
        BmpFile bmp;
        change(bmp);
        CHECK(Read(bmp).Get() == nullptr);
    }
    // Long enough for a file header, at 18 bytes, but with the wrong first two letters.
    const std::string notBitmap = WriteBmp({'M', 'Z', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    CHECK(ReadDIBFile(notBitmap.c_str()) == nullptr);
    // The right letters, but fewer bytes than a file header has.
    const std::string tiny = WriteBmp({'B', 'M', 0});
    CHECK(ReadDIBFile(tiny.c_str()) == nullptr);
    DeleteFileA(notBitmap.c_str());
    DeleteFileA(tiny.c_str());
    // A path that cannot be opened gives null as well.
    CHECK(ReadDIBFile("Z:\\no such folder\\none.bmp") == nullptr);
}

TEST_CASE("a header in memory is checked against the bytes that hold it")
{
    BmpFile bmp;
    const Bytes file = bmp.Make();
    // Skips the 14-byte file header, which leaves 40 + 8 + 8 = 56 bytes.
    const Bytes block(file.begin() + 14, file.end());
    KVDIBLayout layout;
    REQUIRE(KVCheckDIBHeader(block.data(), block.size(), layout));
    CHECK(layout.colors == 2);
    CHECK(layout.tableBytes == 8);
    CHECK(layout.pixelBytes == 8);
    // With 55 bytes the last pixel byte is missing. The next check offers 3 bytes, fewer than the
    // 4 of the header's own size field.
    CHECK_FALSE(KVCheckDIBHeader(block.data(), block.size() - 1, layout));
    CHECK_FALSE(KVCheckDIBHeader(block.data(), 3, layout));
    CHECK(DIBFromBytes(block.data(), block.size() - 1) == nullptr);
    const UniqueGlobal copy(DIBFromBytes(block.data(), block.size()));
    CHECK(DIBByteCount(copy.Get()) == block.size());
}

TEST_CASE("a device bitmap becomes a DIB with a colour table only up to 8 bits")
{
    const HDC screen = GetDC(nullptr);
    const UniqueGdi<HBITMAP> colour(CreateCompatibleBitmap(screen, 3, 2));
    const UniqueGdi<HBITMAP> mono(CreateBitmap(3, 2, 1, 1, nullptr));
    for (const auto& [bitmap, bits] : {std::pair{colour.Get(), 32u}, std::pair{mono.Get(), 1u}}) {
        CAPTURE(bits);
        unsigned long size = 0;
        const UniqueGlobal dib(DIBFromBitmap(screen, bitmap, &size));
        REQUIRE(bool(dib));
        const BITMAPINFOHEADER header = HeaderOf(dib.Get());
        GlobalUnlock(dib.Get());
        // The table has 4 bytes for each of the 2^bits colours: 4 << 1 = 8 for one bit. The
        // condition also avoids shifting a 32-bit value by 32, which is undefined.
        const std::uint32_t table = bits <= 8 ? 4u << bits : 0u;
        // The colour bitmap follows the display, which may not use 32 bits; the exact sum is
        // checked only when the depth matches.
        if (header.biBitCount == bits)
            CHECK(size == 40 + table + header.biSizeImage);
        CHECK(size == DIBByteCount(dib.Get()));
    }
    // Starts at 7 to show that a failure writes 0 instead of leaving the old value.
    unsigned long size = 7;
    CHECK(DIBFromBitmap(screen, nullptr, &size) == nullptr);
    CHECK(size == 0);
    ReleaseDC(nullptr, screen);
}

TEST_CASE("a file that ends where its table or its pixels begin is read without reaching past its end")
{
    // Run-length data has no length that follows from width and height, and here the size field is
    // 0 too. The file ends right after its table, at byte 62.
    BmpFile compressed; // no pixels, and no size to say so
    compressed.compression = BI_RLE8;
    compressed.pixels.clear();
    BmpFile direct; // true colours and no table, ending at the header
    // Ends at byte 54, exactly where the header does, and has no rows.
    direct.bitCount = 24, direct.colorsUsed = 0, direct.table.clear(), direct.height = 0, direct.pixels.clear();
    for (const BmpFile& bmp : {compressed, direct}) {
        CAPTURE(bmp.bitCount);
        const UniqueGlobal dib = Read(bmp);
        // Both a refusal and a DIB pass; a DIB must at least hold its 40-byte header.
        if (dib)
            CHECK(DIBByteCount(dib.Get()) >= 40);
    }
}

TEST_CASE("mutated bitmap files are refused or read, drawn and converted without harm")
{
    BmpFile rle;
    rle.compression = BI_RLE8;
    // Run-length pairs: two pixels of index 1, end of line, two of index 0, end of bitmap.
    rle.pixels = {2, 1, 0, 0, 2, 0, 0, 1};
    BmpFile rle4 = rle;
    // With 4 bits, one byte holds two indexes that alternate through the run: 0x10 gives 1, 0 and
    // 0x01 gives 0, 1.
    rle4.bitCount = 4, rle4.compression = BI_RLE4, rle4.pixels = {2, 0x10, 0, 0, 2, 0x01, 0, 1};
    BmpFile core;
    core.headerSize = 12, core.bitCount = 1, core.colorsUsed = 0, core.table = {0, 0, 255, 0, 255, 0};
    BmpFile direct;
    direct.bitCount = 24, direct.colorsUsed = 0, direct.table.clear(), direct.placePixels = true;
    direct.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0};
    BmpFile fields; // 16 bits with masks, from the top
    fields.bitCount = 16, fields.compression = BI_BITFIELDS, fields.colorsUsed = 0, fields.height = -2;
    fields.table = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    fields.pixels = {0xE0, 0x07, 0x00, 0xF8, 0x00, 0xF8, 0xE0, 0x07};
    std::vector<std::string> seeds;
    // Six different forms, so that the mutations start from files reaching different paths of the
    // reader.
    for (const BmpFile& bmp : {BmpFile{}, rle, rle4, core, direct, fields}) {
        const Bytes bytes = bmp.Make();
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    testing::Mutator mutator(seeds, 20261229);
    const unsigned count = testing::MutationCount(1000);

    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // One file name serves all passes; each pass overwrites the contents.
    GetTempFileNameA(folder, "bmp", 0, path);
    const HDC screen = GetDC(nullptr);
    const UniqueDc dc(CreateCompatibleDC(screen));
    const UniqueGdi<HBITMAP> canvas(CreateCompatibleBitmap(screen, 8, 8));
    const HGDIOBJ previous = SelectObject(dc.Get(), canvas.Get());
    unsigned accepted = 0;
    for (unsigned i = 0; i < count; ++i) {
        CAPTURE(i);
        const std::string bytes = mutator.Next();
        {
            // Held in a scope of its own so that the handle closes before ReadDIBFile; while it is
            // open without sharing, the file could not be opened again.
            const UniqueHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            DWORD written = 0;
            REQUIRE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        }
        const UniqueGlobal dib(ReadDIBFile(path));
        // A refusal is a valid outcome, so the pass ends without a check.
        if (!dib)
            continue;
        ++accepted;
        (void)DIBByteCount(dib.Get());
        RECT rect{};
        GetDIBRect(dib.Get(), &rect);
        // The source is the whole DIB and the target the 8 by 8 canvas, so painting has to stretch
        // or shrink whatever size the mutated header gives.
        const RECT dest{0, 0, 8, 8};
        (void)PaintDIB(dc.Get(), dib.Get(), &dest, &rect);
        // The owners free the bitmap and the palette at the end of each pass; otherwise the loop
        // would pile up GDI objects.
        const UniqueGdi<HBITMAP> bitmap(ConvertDIBToBitmap(screen, dib.Get()));
        const UniqueGdi<HPALETTE> palette(CreateDIBPalette(dib.Get()));
        // The bytes after the file header are a block of their own too.
        if (bytes.size() > 14)
            (void)UniqueGlobal(DIBFromBytes(bytes.data() + 14, bytes.size() - 14));
    }
    // Takes the canvas out of the context before the two owners are destroyed.
    SelectObject(dc.Get(), previous);
    ReleaseDC(nullptr, screen);
    DeleteFileA(path);
    // The numbers are only reported; no minimum of accepted files is required.
    MESSAGE(count << " mutated bitmap files, " << accepted << " of them read");
}
