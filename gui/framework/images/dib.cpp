/*
 * Reads, checks, converts and paints device-independent bitmaps held in movable global blocks,
 * laid out as header, colour table and pixels without gaps. KVCheckDIBHeader is the gate:
 * functions that take a block lock it through LockedDIB and check its layout before they touch the
 * table or the pixels. DIBFromFileBytes first reworks the file variants that this check refuses
 * and then ends in DIBFromBytes, which checks again before copying. DIBNumColors and
 * DIBColorTableSize are the exception and take the header as it is. Returned blocks, palettes and
 * bitmaps belong to the caller.
 */
#include "gui/framework/images/dib.h"

#include "platform/win32/handles.h"

#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr std::uint32_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr std::uint32_t kCoreHeaderSize = sizeof(BITMAPCOREHEADER);
constexpr std::uint32_t kFileHeaderSize = 14;
// Sizes come back as 16 bits, and GDI's coordinates are never larger.
constexpr std::int32_t kLargestSide = 32767;

template <typename Value>
Value Read(const void* at)
{
    // Copied instead of cast, because a header inside a file begins at byte 14 and need not be
    // aligned for its type.
    Value value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool IsBitCount(unsigned bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Bytes of one uncompressed row, padded to a multiple of 4: 5 pixels of 24 bits are 120 bits, (120
// + 31) / 32 is 4, so the row takes 16 bytes. The width is converted to unsigned and must not be
// negative.
std::uint64_t RowBytes(unsigned bits, std::int32_t width)
{
    return (std::uint64_t(bits) * std::uint64_t(width) + 31) / 32 * 4;
}

// A block stays locked for the lifetime of the object.
class LockedDIB {
public:
    // A null handle or a failed lock leaves m_bytes null; Check then returns false and the
    // destructor unlocks nothing.
    explicit LockedDIB(HGLOBAL dib) : m_dib(dib), m_bytes(dib ? static_cast<std::uint8_t*>(GlobalLock(dib)) : nullptr)
    {
    }
    ~LockedDIB()
    {
        if (m_bytes)
            GlobalUnlock(m_dib);
    }
    // A copy would unlock the block a second time.
    LockedDIB(const LockedDIB&) = delete;
    LockedDIB& operator=(const LockedDIB&) = delete;

    // The layout, when the block is sound.
    bool Check(KVDIBLayout& layout) const { return m_bytes && KVCheckDIBHeader(m_bytes, GlobalSize(m_dib), layout); }
    std::uint8_t* Bytes() const { return m_bytes; }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_bytes); }

private:
    HGLOBAL m_dib;
    std::uint8_t* m_bytes;
};

// Returns an unlocked block that the caller must free. If locking fails, UniqueGlobal frees it
// here.
HGLOBAL MovableCopy(const void* bytes, std::size_t count)
{
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, count));
    if (!block)
        return nullptr;
    void* target = GlobalLock(block.Get());
    if (!target)
        return nullptr;
    std::memcpy(target, bytes, count);
    GlobalUnlock(block.Get());
    return block.Release();
}

// A 40-byte header with a 4-byte colour table in place of a core header and its 3-byte table.
std::vector<std::uint8_t> WidenedCoreDIB(const std::uint8_t* bytes, const KVDIBLayout& layout)
{
    // The layout must come from KVCheckDIBHeader for these same bytes, since nothing is measured
    // again here. With 16 colours, the 12 + 48 bytes in front of the pixels become 40 + 64.
    const auto core = Read<BITMAPCOREHEADER>(bytes);
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderSize;
    header.biWidth = core.bcWidth;
    header.biHeight = core.bcHeight;
    header.biPlanes = 1;
    header.biBitCount = core.bcBitCount;
    header.biCompression = BI_RGB;
    header.biSizeImage = layout.pixelBytes;
    header.biClrUsed = layout.colors;
    std::vector<std::uint8_t> block(kInfoHeaderSize + layout.colors * 4 + layout.pixelBytes);
    std::memcpy(block.data(), &header, sizeof header);
    const std::uint8_t* entry = bytes + kCoreHeaderSize;
    std::uint8_t* wide = block.data() + kInfoHeaderSize;
    // The fourth byte of each wide entry keeps the zero the vector was filled with. After the loop
    // both pointers stand at the pixels, which the last copy relies on.
    for (std::uint32_t i = 0; i < layout.colors; ++i, entry += 3, wide += 4)
        std::memcpy(wide, entry, 3);
    std::memcpy(wide, entry, layout.pixelBytes);
    return block;
}

} // namespace

// Measures header, table and pixels against the available bytes and writes the caller's layout
// only on success. An 8-bit image of 10 by 10 pixels with a 40-byte header and biClrUsed 0 has 256
// colours, 1024 table bytes and rows of 12 bytes, so it needs 40 + 1024 + 120 = 1184 bytes.
bool KVCheckDIBHeader(const void* header, std::size_t available, KVDIBLayout& layout)
{
    const auto* bytes = static_cast<const std::uint8_t*>(header);
    if (!bytes || available < 4)
        return false;
    KVDIBLayout found;
    found.headerSize = Read<std::uint32_t>(bytes);
    unsigned planes = 0, entrySize = 0;
    std::uint32_t used = 0, imageSize = 0;
    if (found.headerSize == kCoreHeaderSize && available >= kCoreHeaderSize) {
        const auto core = Read<BITMAPCOREHEADER>(bytes);
        found.width = core.bcWidth;
        found.height = core.bcHeight;
        planes = core.bcPlanes;
        found.bitCount = core.bcBitCount;
        entrySize = 3;
    } else if (found.headerSize == kInfoHeaderSize && available >= kInfoHeaderSize) {
        const auto info = Read<BITMAPINFOHEADER>(bytes);
        found.width = info.biWidth;
        found.height = info.biHeight;
        planes = info.biPlanes;
        found.bitCount = info.biBitCount;
        found.compression = info.biCompression;
        used = info.biClrUsed;
        imageSize = info.biSizeImage;
        entrySize = 4;
    } else {
        return false;
    }
    // A negative height means rows saved from the top and is refused; DIBFromFileBytes turns such
    // rows before it gets here.
    if (planes != 1 || found.width <= 0 || found.width > kLargestSide || found.height <= 0 ||
        found.height > kLargestSide || !IsBitCount(found.bitCount))
        return false;
    const bool compressed = found.compression != BI_RGB;
    if (compressed && !(found.compression == BI_RLE8 && found.bitCount == 8) &&
        !(found.compression == BI_RLE4 && found.bitCount == 4))
        return false;
    if (found.bitCount <= 8) {
        // More entries than the bit count can address are refused, and a count of zero stands for
        // the full table.
        const std::uint32_t most = 1u << found.bitCount;
        if (used > most)
            return false;
        found.colors = used ? used : most;
    } else if (used != 0) {
        // Such a table would stand where the pixels are expected.
        return false;
    }
    found.tableBytes = found.colors * entrySize;
    // The sums are made in 64 bits, so a huge size cannot wrap round and seem to fit.
    const std::uint64_t before = std::uint64_t(found.headerSize) + found.tableBytes;
    if (before > available)
        return false;
    std::uint64_t pixels = 0;
    // Plain pixels are measured from the dimensions and biSizeImage is ignored. The length of
    // compressed ones does not follow from the dimensions, so the header's value counts or, when
    // it is zero, everything behind the table.
    if (!compressed)
        pixels = RowBytes(found.bitCount, found.width) * std::uint64_t(found.height);
    else
        pixels = imageSize ? imageSize : available - before;
    // Holding the total within 32 bits lets DIBByteCount and DIBFromBytes add the three parts
    // without overflow.
    if (pixels == 0 || before + pixels > available || before + pixels > std::numeric_limits<std::uint32_t>::max())
        return false;
    found.pixelBytes = static_cast<std::uint32_t>(pixels);
    layout = found;
    return true;
}

// Checks nothing: the header must be complete and not null, and a size other than 12 is read as
// the 40-byte kind. Images of 16, 24 or 32 bits give 0 whatever biClrUsed says.
std::uint32_t DIBNumColors(const void* header)
{
    const auto* bytes = static_cast<const std::uint8_t*>(header);
    const auto size = Read<std::uint32_t>(bytes);
    unsigned bits = 0;
    std::uint32_t used = 0;
    if (size == kCoreHeaderSize) {
        bits = Read<BITMAPCOREHEADER>(bytes).bcBitCount;
    } else {
        const auto info = Read<BITMAPINFOHEADER>(bytes);
        bits = info.biBitCount;
        used = info.biClrUsed;
    }
    if (bits != 1 && bits != 4 && bits != 8)
        return 0;
    return used ? used : 1u << bits;
}

std::uint32_t DIBColorTableSize(const void* header)
{
    const bool core = Read<std::uint32_t>(header) == kCoreHeaderSize;
    // For 16 colours this is 48 bytes behind a core header and 64 behind the longer one.
    return DIBNumColors(header) * (core ? 3 : 4);
}

std::uint32_t DIBByteCount(HGLOBAL dib)
{
    const LockedDIB locked(dib);
    KVDIBLayout layout;
    // Adds up the checked parts instead of using GlobalSize, which may be rounded up. A null or
    // unsound block gives 0.
    return locked.Check(layout) ? layout.headerSize + layout.tableBytes + layout.pixelBytes : 0;
}

// The new block has a 40-byte header whichever of the two kinds comes in. Bytes behind the pixels
// are left out, and the input is only read.
HGLOBAL DIBFromBytes(const void* bytes, std::size_t count)
{
    KVDIBLayout layout;
    if (!KVCheckDIBHeader(bytes, count, layout))
        return nullptr;
    if (layout.headerSize == kCoreHeaderSize) {
        const auto wide = WidenedCoreDIB(static_cast<const std::uint8_t*>(bytes), layout);
        return MovableCopy(wide.data(), wide.size());
    }
    return MovableCopy(bytes, layout.headerSize + layout.tableBytes + layout.pixelBytes);
}

namespace {

// One colour channel of a bit-field pixel, scaled to 8 bits; any mask, contiguous or not, gives 0 to 255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask)
{
    // An empty mask has no lowest set bit for the loop below to find.
    if (mask == 0)
        return 0;
    unsigned shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    // The shifted mask is the largest value the channel can take. For the mask 0xF800 the shift is
    // 11 and the most is 31, so a stored 16 becomes 16 * 255 / 31 = 131. The product needs 64 bits
    // when the mask is wide.
    const std::uint64_t most = mask >> shift;
    return static_cast<std::uint8_t>(std::uint64_t((pixel & mask) >> shift) * 255 / most);
}

// Rows of 16- or 32-bit pixels with red, green and blue masks as 24-bit rows; the rows keep their order.
std::vector<std::uint8_t> WidenedBitFields(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                           unsigned bits, const std::uint32_t (&masks)[3])
{
    // Each row length is padded for itself: 3 pixels take 8 bytes at 16 bits and 12 bytes at 24.
    // The caller must have checked that the dimensions are positive and that all source rows are
    // present.
    const std::size_t from = static_cast<std::size_t>(RowBytes(bits, width));
    const std::size_t to = static_cast<std::size_t>(RowBytes(24, width));
    std::vector<std::uint8_t> rows(to * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels + from * std::size_t(y);
        std::uint8_t* out = rows.data() + to * std::size_t(y);
        for (std::int32_t x = 0; x < width; ++x, in += bits / 8, out += 3) {
            const std::uint32_t pixel = bits == 16 ? Read<std::uint16_t>(in) : Read<std::uint32_t>(in);
            // The masks come in the order red, green, blue, while a 24-bit pixel is stored blue
            // first.
            out[0] = Channel(pixel, masks[2]);
            out[1] = Channel(pixel, masks[1]);
            out[2] = Channel(pixel, masks[0]);
        }
    }
    return rows;
}

// The rows in the other order: a bitmap saved from the top becomes one counted from the bottom.
std::vector<std::uint8_t> FlippedRows(const std::uint8_t* pixels, std::size_t rowBytes, std::int32_t height)
{
    // Row 0 moves to place height - 1. Rows are copied with their padding, so rowBytes must be the
    // padded length.
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        std::memcpy(rows.data() + rowBytes * std::size_t(height - 1 - y), pixels + rowBytes * std::size_t(y), rowBytes);
    return rows;
}

} // namespace

// The bytes of a whole .bmp file into a block with a 40-byte header: a core header is widened, a longer header is cut
// to its first 40 bytes, and the pixels are taken from where the file header says they are. Rows saved from the top
// are turned to be counted from the bottom, and 16- or 32-bit pixels with bit-field masks become 24-bit ones, so
// every block holds what the drawing helpers and the archives expect.
static HGLOBAL DIBFromFileBytes(const std::vector<std::uint8_t>& file)
{
    // The 18 bytes cover the file header and the size field of the header behind it, both read
    // next.
    if (file.size() < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return nullptr;
    const auto pixelOffset = Read<std::uint32_t>(&file[10]);
    const std::uint8_t* header = &file[kFileHeaderSize];
    const std::size_t rest = file.size() - kFileHeaderSize;
    const auto headerSize = Read<std::uint32_t>(header);
    if (headerSize == kCoreHeaderSize) {
        // The pixels follow the table unless the file header places them.
        if (pixelOffset == 0)
            return DIBFromBytes(header, rest);
        // The pixels may stand apart from the table, so the two are joined without the gap, as
        // DIBFromBytes expects them. An offset that points into the header or the table is
        // refused.
        KVDIBLayout layout;
        if (!KVCheckDIBHeader(header, rest, layout) || pixelOffset < kFileHeaderSize + headerSize + layout.tableBytes ||
            pixelOffset > file.size())
            return nullptr;
        std::vector<std::uint8_t> joined(header, header + headerSize + layout.tableBytes);
        joined.insert(joined.end(), file.begin() + pixelOffset, file.end());
        return DIBFromBytes(joined.data(), joined.size());
    }
    // From here on 40 header bytes can be read, and the end of the header lies within the file.
    if (headerSize < kInfoHeaderSize || headerSize > rest)
        return nullptr;
    auto info = Read<BITMAPINFOHEADER>(header);
    info.biSize = kInfoHeaderSize;
    const bool bitFields = info.biCompression == BI_BITFIELDS;
    if (bitFields && info.biBitCount != 16 && info.biBitCount != 32)
        return nullptr;
    // The masks of red, green and blue: in a header long enough to hold them, else in front of the colour table.
    constexpr std::uint32_t kMasksInHeader = kInfoHeaderSize + 12;
    // Behind a 40-byte header the masks fill bytes 54 to 65 of the file, so the pixels begin at 66
    // at the earliest.
    const bool masksBehind = bitFields && headerSize < kMasksInHeader;
    std::uint32_t fileTable = masksBehind ? 12 : 0;
    if (info.biBitCount <= 8) {
        // This catches a bit count of 0 and an oversized table. An odd count such as 5 passes and
        // is refused by the check in DIBFromBytes at the end.
        if (info.biBitCount == 0 || info.biClrUsed > (1u << info.biBitCount))
            return nullptr;
        if (info.biClrUsed == 0)
            info.biClrUsed = 1u << info.biBitCount;
        fileTable = info.biClrUsed * 4;
    } else {
        // A table beside true colours only helps a palette display; it is skipped.
        if (info.biClrUsed > (std::numeric_limits<std::uint32_t>::max() >> 3))
            return nullptr;
        fileTable += info.biClrUsed * 4;
        // KVCheckDIBHeader refuses a colour count beside true colours, so the count goes together
        // with the table.
        info.biClrUsed = 0;
    }
    const std::uint64_t tableAt = std::uint64_t(kFileHeaderSize) + headerSize;
    const std::uint64_t pixelsAt = pixelOffset ? pixelOffset : tableAt + fileTable;
    // Once this has passed, the table or the masks lie wholly inside the file. The copies below
    // depend on it and must stay behind it.
    if (pixelsAt < tableAt + fileTable || pixelsAt > file.size())
        return nullptr;
    std::uint32_t masks[3]{};
    if (bitFields)
        std::memcpy(masks, masksBehind ? file.data() + tableAt : header + kInfoHeaderSize, sizeof masks);
    const bool fromTop = info.biHeight < 0;
    if (fromTop) {
        // Only plain rows can be saved from the top.
        if (info.biHeight == std::numeric_limits<std::int32_t>::min() || (info.biCompression != BI_RGB && !bitFields))
            return nullptr;
        // The smallest 32-bit value has no positive counterpart, which is why it was refused just
        // before.
        info.biHeight = -info.biHeight;
    }
    const bool plainRows = info.biCompression == BI_RGB || bitFields;
    // Rows are only turned or widened for sizes the drawing helpers take; anything else fails their check.
    if ((fromTop || bitFields) &&
        (info.biWidth <= 0 || info.biWidth > kLargestSide || info.biHeight <= 0 || info.biHeight > kLargestSide))
        return nullptr;
    // For true colours neither the masks nor the skipped table go into the block.
    const std::uint32_t storedTable = info.biBitCount <= 8 ? fileTable : 0;
    const std::size_t available = file.size() - static_cast<std::size_t>(pixelsAt);
    // The size stated in the file is ignored for plain rows. Capping the computed one, instead of
    // cutting it to 32 bits, keeps an oversized image too large for the test against the available
    // bytes.
    if (plainRows)
        info.biSizeImage = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(RowBytes(info.biBitCount, info.biWidth) * std::uint64_t(info.biHeight),
                                    std::numeric_limits<std::uint32_t>::max()));
    else if (info.biSizeImage == 0)
        info.biSizeImage = static_cast<std::uint32_t>(available);
    if (info.biSizeImage > available)
        return nullptr;
    const std::uint8_t* pixels = file.data() + pixelsAt;
    // This vector and the widened one are declared outside their branches because pixels points
    // into them until the block is filled.
    std::vector<std::uint8_t> turned;
    // Turning must come before widening: it measures the rows by the file's bit count, which
    // widening replaces with 24.
    if (fromTop) {
        turned = FlippedRows(pixels, static_cast<std::size_t>(RowBytes(info.biBitCount, info.biWidth)), info.biHeight);
        pixels = turned.data();
    }
    std::vector<std::uint8_t> widened;
    if (bitFields) {
        widened = WidenedBitFields(pixels, info.biWidth, info.biHeight, info.biBitCount, masks);
        pixels = widened.data();
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        info.biSizeImage = static_cast<std::uint32_t>(widened.size());
    }
    std::vector<std::uint8_t> block(kInfoHeaderSize + storedTable + info.biSizeImage);
    std::memcpy(block.data(), &info, sizeof info);
    // Either part may be empty and begin at the file's end, where no element can be indexed.
    std::memcpy(block.data() + kInfoHeaderSize, file.data() + tableAt, storedTable);
    std::memcpy(block.data() + kInfoHeaderSize + storedTable, pixels, info.biSizeImage);
    // The check in here also settles what was let through above, such as the bit count, the kind
    // of compression and the width of plain rows.
    return DIBFromBytes(block.data(), block.size());
}

// Returns null when the file cannot be opened, is larger than a signed 32-bit size, is read short
// or holds no usable bitmap. There is one way out, so the earlier cursor is put back in each of
// these cases.
HGLOBAL ReadDIBFile(const char* path)
{
    const HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    HGLOBAL dib = nullptr;
    const UniqueHandle file(
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (file && GetFileSizeEx(file.Get(), &size) && size.QuadPart <= std::numeric_limits<std::int32_t>::max()) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        if (ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
            read == bytes.size())
            dib = DIBFromFileBytes(bytes);
    }
    SetCursor(previous);
    return dib;
}

// Null also for an image without a colour table, so callers cannot take null alone as a sign of an
// unsound block.
HPALETTE CreateDIBPalette(HGLOBAL dib)
{
    const LockedDIB locked(dib);
    KVDIBLayout layout;
    if (!locked.Check(layout) || layout.colors == 0)
        return nullptr;
    // LOGPALETTE already contains one entry, so the storage has one to spare.
    std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + layout.colors * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    // The checked layout allows at most 256 colours, so the count fits 16 bits.
    palette->palNumEntries = static_cast<WORD>(layout.colors);
    const unsigned entrySize = layout.headerSize == kCoreHeaderSize ? 3 : 4;
    const std::uint8_t* entry = locked.Bytes() + layout.headerSize;
    // Table entries are stored blue, green, red, while a palette entry begins with red.
    for (std::uint32_t i = 0; i < layout.colors; ++i, entry += entrySize)
        palette->palPalEntry[i] = {entry[2], entry[1], entry[0], 0};
    return ::CreatePalette(palette);
}

HBITMAP ConvertDIBToBitmap(HDC dc, HGLOBAL dib)
{
    const UniqueGdi<HPALETTE> palette(CreateDIBPalette(dib));
    const LockedDIB locked(dib);
    KVDIBLayout layout;
    if (!locked.Check(layout))
        return nullptr;
    HPALETTE previous = nullptr;
    // The palette is realised before the bitmap is made, because CreateDIBitmap matches the
    // colours to what the device context holds then.
    if (palette) {
        previous = SelectPalette(dc, palette.Get(), false);
        RealizePalette(dc);
    }
    const HBITMAP bitmap =
        CreateDIBitmap(dc, &locked.Info()->bmiHeader, CBM_INIT, locked.Bytes() + layout.headerSize + layout.tableBytes,
                       locked.Info(), DIB_RGB_COLORS);
    // The palette must leave the device context before UniqueGdi deletes it on return.
    if (palette)
        SelectPalette(dc, previous, false);
    return bitmap;
}

// Works in two passes: a block for header and table is filled first, then grown by the size of the
// pixels and filled with them. The bitmap must not be selected into a device context, as GetDIBits
// requires.
HGLOBAL DIBFromBitmap(HDC dc, HBITMAP bitmap, unsigned long* size)
{
    // Cleared first, so a failure at any later step leaves 0.
    if (size)
        *size = 0;
    BITMAP description{};
    if (!GetObjectA(bitmap, sizeof description, &description))
        return nullptr;
    const unsigned bits = description.bmPlanes * description.bmBitsPixel;
    if (!IsBitCount(bits))
        return nullptr;
    const std::uint32_t colors = bits <= 8 ? 1u << bits : 0;
    const std::uint32_t headerBytes = kInfoHeaderSize + colors * 4;
    UniqueGlobal block(GlobalAlloc(GHND, headerBytes));
    if (!block)
        return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderSize;
    header.biWidth = description.bmWidth;
    header.biHeight = description.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    {
        // The inner scope ends the lock before GlobalReAlloc changes the block.
        const LockedDIB locked(block.Get());
        if (!locked.Bytes())
            return nullptr;
        std::memcpy(locked.Bytes(), &header, sizeof header);
        // With a null pixel buffer the system only fills in the description. The size and colour
        // count are still set from this function's own figures afterwards.
        GetDIBits(dc, bitmap, 0, description.bmHeight, nullptr, reinterpret_cast<BITMAPINFO*>(locked.Bytes()),
                  DIB_RGB_COLORS);
        std::memcpy(&header, locked.Bytes(), sizeof header);
    }
    const std::uint64_t computed = RowBytes(bits, description.bmWidth) * std::uint64_t(description.bmHeight);
    // Keeps header, table and pixels together within 32 bits. An 8-bit bitmap of 20 by 10 pixels
    // has 1064 bytes in front and 200 bytes of pixels, so the block takes 1264.
    if (computed > std::numeric_limits<std::uint32_t>::max() - headerBytes)
        return nullptr;
    header.biSizeImage = static_cast<std::uint32_t>(computed);
    header.biClrUsed = colors;
    // On failure the old block is still valid and is freed by its owner. On success the old handle
    // may be gone, so it is given up without being freed before the new one takes its place.
    const HGLOBAL grown = GlobalReAlloc(block.Get(), headerBytes + header.biSizeImage, GMEM_MOVEABLE);
    if (!grown)
        return nullptr;
    (void)block.Release();
    block.Reset(grown);
    {
        const LockedDIB locked(block.Get());
        if (!locked.Bytes())
            return nullptr;
        std::memcpy(locked.Bytes(), &header, sizeof header);
        if (!GetDIBits(dc, bitmap, 0, description.bmHeight, locked.Bytes() + headerBytes,
                       reinterpret_cast<BITMAPINFO*>(locked.Bytes()), DIB_RGB_COLORS))
            return nullptr;
        // The system may have rewritten the counts; the block keeps the table it was given room for.
        std::memcpy(locked.Bytes(), &header, sizeof header);
    }
    if (size)
        *size = headerBytes + header.biSizeImage;
    return block.Release();
}

// Returns what the GDI call returns, or 0 for an empty destination or an unsound block. No palette
// is selected here, so the caller must have done that for a palette display.
int PaintDIB(HDC dc, HGLOBAL dib, const RECT* dest, const RECT* source)
{
    if (!dest || dest->right <= dest->left || dest->bottom <= dest->top)
        return 0;
    const LockedDIB locked(dib);
    KVDIBLayout layout;
    if (!locked.Check(layout))
        return 0;
    RECT whole{0, 0, layout.width, layout.height};
    // The source rectangle counts from the top and GDI from the bottom: in an image 100 rows high,
    // a source from 10 to 30 starts at 100 - 30 = 70.
    const RECT& from = source ? *source : whole;
    const int width = dest->right - dest->left, height = dest->bottom - dest->top;
    const int fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
    const void* pixels = locked.Bytes() + layout.headerSize + layout.tableBytes;
    // Rows are counted from the bottom of the bitmap.
    if (width == fromWidth && height == fromHeight)
        return SetDIBitsToDevice(dc, dest->left, dest->top, width, height, from.left, layout.height - from.bottom, 0,
                                 layout.height, pixels, locked.Info(), DIB_RGB_COLORS);
    // This mode drops surplus rows and columns when shrinking instead of combining their bits,
    // which would give false colours. It stays set in the caller's device context.
    SetStretchBltMode(dc, COLORONCOLOR);
    return StretchDIBits(dc, dest->left, dest->top, width, height, from.left, layout.height - from.bottom, fromWidth,
                         fromHeight, pixels, locked.Info(), DIB_RGB_COLORS, SRCCOPY);
}

void GetDIBRect(HGLOBAL dib, RECT* rect)
{
    const LockedDIB locked(dib);
    KVDIBLayout layout;
    // A failed check does not fill the layout, so it is zeroed here and the caller gets an empty
    // rectangle. The rect pointer itself must not be null.
    if (!locked.Check(layout))
        layout = {};
    *rect = {0, 0, layout.width, layout.height};
}
