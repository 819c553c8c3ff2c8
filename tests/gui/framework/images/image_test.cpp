/*
 * Checks that images survive being archived and read back, that damaged archive bytes are refused,
 * and that drawing puts the right pixels on a canvas. Pictures are painted in memory, loaded from
 * resources or written to a temporary bitmap file; most go through Archived and Restored or are
 * drawn on a Canvas and compared pixel by pixel. The test that switches the resource module puts
 * the former one back at its end. The last test drives an image control on a real window with
 * mouse messages.
 */
#include "gui/framework/images/image.h"

#include "foundation/core/memory.h"
#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/memory_stream.h"
#include "gui/framework/images/dib.h"
#include "gui/framework/images/image_ctrl.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "tests/fixtures/libraries/kvfixwiz.h"
#include "tests/gui/framework/message_library.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// A small bitmap of the screen's format, filled by the painter.
template <typename Paint>
CBitmap* MakeBitmap(int width, int height, Paint paint)
{
    // Made to match the screen because a new memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    const HDC screen = GetDC(nullptr);
    auto* bitmap = new CBitmap;
    REQUIRE(bitmap->CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(nullptr, screen);
    const UniqueDc dc(CreateCompatibleDC(nullptr));
    const HGDIOBJ previous = SelectObject(dc.Get(), *bitmap);
    paint(dc.Get());
    // GDI lets a bitmap be selected into only one DC at a time, so it must leave this one before
    // Canvas selects it into its own.
    SelectObject(dc.Get(), previous);
    return bitmap;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const UniqueGdi<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

// A canvas to draw on, read back pixel by pixel.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background)
        : m_bitmap(MakeBitmap(width, height, [&](HDC dc) {
              Fill(dc, {0, 0, width, height}, background);
          }))
    {
        m_dc.Attach(CreateCompatibleDC(nullptr));
        m_previous = SelectObject(m_dc, *m_bitmap);
    }
    ~Canvas()
    {
        // The bitmap leaves the DC before m_bitmap deletes it, which happens after this body ends.
        // Detach gives up the handle so that the CDC's own destructor does not delete the DC
        // again.
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc.Detach());
    }
    CDC* Dc() { return &m_dc; }
    COLORREF At(int x, int y) { return GetPixel(m_dc, x, y); }

private:
    std::unique_ptr<CBitmap> m_bitmap;
    CDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

KVMemory Archived(std::initializer_list<const KVFirst*> objects)
{
    KVMemory block;
    KVMemoryOutputStream stream(&block);
    KVArchiveOut archive(&stream, 0);
    for (const KVFirst* object : objects)
        archive.WriteObject(object);
    return block;
}

// Reads from the block's head wherever its cursor stands; count must match the number of objects
// written. The vector owns the objects. The state in valid is taken after the last read, so it
// covers all of them.
std::vector<std::unique_ptr<KVFirst>> Restored(KVMemory& block, int count, bool* valid = nullptr)
{
    block.SetCursor(block.GetHead());
    KVMemoryInputStream stream(&block);
    KVArchiveIn archive(&stream, 0);
    std::vector<std::unique_ptr<KVFirst>> objects;
    for (int i = 0; i < count; ++i)
        objects.emplace_back(archive.ReadObject(nullptr));
    if (valid)
        *valid = archive.IsValid() && archive.GetState() == KVVirtualStream::Good;
    return objects;
}

// A 14-byte file header and a 40-byte info header come first, hence the pixel offset of 54. The
// caller passes rows already padded, bottom row first because the height is positive, and deletes
// the file afterwards.
std::string WriteBmp(const std::vector<unsigned char>& pixels24, int width, int height)
{
    std::vector<unsigned char> file = {'B', 'M'};
    const auto put = [&](std::uint32_t value, int bytes) {
        // Low byte first: a file size of 54 + 8 = 62 goes out as 62, 0, 0, 0.
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    put(54 + static_cast<std::uint32_t>(pixels24.size()), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    file.insert(file.end(), pixels24.begin(), pixels24.end());
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "img", 0, path);
    // GetTempFileNameA has already created an empty file of this name, so CREATE_ALWAYS replaces
    // it. The handle shares nothing and closes on return, before a test opens the file.
    const UniqueHandle out(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    WriteFile(out.Get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
    return path;
}

} // namespace

TEST_CASE("an image read from a file keeps its picture through an archive")
{
    // 2 x 1: blue, then red (bytes are blue, green, red), rows padded to 4 bytes.
    const std::string path = WriteBmp({255, 0, 0, 0, 0, 255, 0, 0}, 2, 1);
    KVImage loaded;
    REQUIRE(loaded.LoadFile(path.c_str()) == 1);
    // With the file gone, the restored picture can come only from the archive.
    DeleteFileA(path.c_str());
    CHECK(loaded.GetWidth() == 2);
    CHECK(loaded.GetHeight() == 1);
    KVMemory block = Archived({&loaded});
    bool valid = false;
    const auto objects = Restored(block, 1, &valid);
    CHECK(valid);
    auto* restored = dynamic_cast<KVImage*>(objects[0].get());
    REQUIRE(restored);
    REQUIRE(restored->GetBitmap());
    CHECK(restored->GetWidth() == 2);
    Canvas canvas(2, 1, kWhite);
    RECT whole{0, 0, 2, 1};
    DrawImage(canvas.Dc(), &whole, restored, ImageNatural, 0);
    CHECK(canvas.At(0, 0) == kBlue);
    CHECK(canvas.At(1, 0) == kRed);
}

TEST_CASE("a numbered image comes back as its number, and the object behind it reads correctly")
{
    const testing::MessageLibrary library;
    KVImage side(BMP_WIZARD_SIDE, 0);
    CHECK(side.GetWidth() == 175);
    KVImage plain(MakeBitmap(3, 2, [](HDC dc) { Fill(dc, {0, 0, 3, 2}, kRed); }), 0);
    KVMemory block = Archived({&side, &plain});
    bool valid = false;
    const auto objects = Restored(block, 2, &valid);
    CHECK(valid);
    auto* first = dynamic_cast<KVImage*>(objects[0].get());
    auto* second = dynamic_cast<KVImage*>(objects[1].get());
    REQUIRE(first);
    REQUIRE(second);
    CHECK(first->GetBitmapNumber() == BMP_WIZARD_SIDE);
    CHECK(first->GetBitmap() == nullptr);
    CHECK(first->GetHeight() == 295);
    // Had reading the first image used more or fewer bytes than writing it produced, this one
    // would start at the wrong place and lose its 3 x 2 size.
    CHECK(second->GetWidth() == 3);
    CHECK(second->GetHeight() == 2);
}

TEST_CASE("damaged image bytes in an archive leave the image empty or fail the archive")
{
    KVImage plain(MakeBitmap(2, 2, [](HDC dc) { Fill(dc, {0, 0, 2, 2}, kRed); }), 0);
    KVMemory block = Archived({&plain});
    // The DIB starts behind the class name, number, mask flag, size and the block's own count.
    const std::vector<unsigned char> bytes(block.GetHead(), block.GetTail());
    // Header size 40, width 2, height 2, one plane.
    const unsigned char start[] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0};
    const auto header = std::search(bytes.begin(), bytes.end(), std::begin(start), std::end(start));
    REQUIRE(header != bytes.end());
    const std::size_t at = static_cast<std::size_t>(header - bytes.begin());
    // doctest runs the test body afresh for each SUBCASE, so each damages a newly written block.
    SUBCASE("a header that claims more pixels than there are")
    {
        // The width bytes 2, 0, 0, 0 become 0xFF, 0x7F, 0, 0, which is 32767, while the pixels
        // still serve a width of 2. The object must come back, but without a bitmap.
        block.GetHead()[at + 4] = 0xFF; // width
        block.GetHead()[at + 5] = 0x7F;
        bool valid = false;
        const auto objects = Restored(block, 1, &valid);
        auto* restored = dynamic_cast<KVImage*>(objects[0].get());
        REQUIRE(restored);
        CHECK(restored->GetBitmap() == nullptr);
    }
    SUBCASE("a size that disagrees with the bytes that follow")
    {
        // Flipping the lowest bit changes the size by exactly one. valid starts as true, so the
        // false expected below must come from Restored.
        block.GetHead()[at - 8] ^= 0x01; // the image's own size field, before the block's count
        bool valid = true;
        Restored(block, 1, &valid);
        CHECK_FALSE(valid);
    }
}

TEST_CASE("a masked image lets the background show where its mask is white")
{
    // Left half: a red picture; right half: its mask, opaque (black) on the left column only.
    KVImage image(MakeBitmap(4, 1,
                             [](HDC dc) {
                                 Fill(dc, {0, 0, 2, 1}, kRed);
                                 Fill(dc, {2, 0, 3, 1}, RGB(0, 0, 0));
                                 Fill(dc, {3, 0, 4, 1}, kWhite);
                             }),
                  1);
    CHECK(image.GetWidth() == 2);
    const struct {
        unsigned flags;
        COLORREF opaque, clear;
    } cases[] = {
        {ImageMasked, kRed, kBlue},
        // Pressed: the picture inverted, the background untouched.
        {ImageMasked | ImagePressed, RGB(0, 255, 255), kBlue},
    };
    for (const auto& [flags, opaque, clear] : cases) {
        CAPTURE(flags);
        // A fresh canvas for each case, so nothing drawn by the previous one shows through the
        // clear pixel.
        Canvas canvas(4, 1, kBlue);
        RECT rect{0, 0, 2, 1};
        DrawImage(canvas.Dc(), &rect, &image, ImageNatural, flags);
        CHECK(canvas.At(0, 0) == opaque);
        CHECK(canvas.At(1, 0) == clear);
    }
    Canvas centred(6, 3, kBlue);
    RECT rect{0, 0, 6, 3};
    DrawImage(centred.Dc(), &rect, &image, ImageCentred, ImageMasked);
    // The 2 x 1 picture starts at ((6 - 2) / 2, (3 - 1) / 2) = (2, 1), where its opaque pixel
    // lands.
    CHECK(centred.At(2, 1) == kRed);
    CHECK(centred.At(0, 0) == kBlue);
}

TEST_CASE("an image list makes images of its strip only for indexes it holds")
{
    const testing::MessageLibrary library;
    const UniqueLibrary strips(LoadLibraryA("kvfixwiz.dll"));
    const HINSTANCE outer = GetResourceModule();
    SetResourceModule(strips.Get());
    KVImageList list(WIZARD_IMAGE_STRIP, 8);
    const int count = list.GetImageList().GetImageCount();
    CHECK(count == 2);
    CHECK(list.GetImageHeight() == 8);
    const std::unique_ptr<KVImage> last(list.MakeImage(static_cast<unsigned short>(count - 1), 1));
    REQUIRE(last);
    CHECK(last->HasMask() == 1);
    CHECK(last->GetWidth() == 8);
    // With two images, index 1 is the last one held and index 2 the first refused.
    CHECK(list.MakeImage(static_cast<unsigned short>(count), 0) == nullptr);
    // The second image is blue; its mask is opaque in the middle only.
    Canvas canvas(8, 8, kWhite);
    RECT rect{0, 0, 8, 8};
    DrawImage(canvas.Dc(), &rect, last.get(), ImageNatural, ImageMasked);
    CHECK(canvas.At(4, 4) == kBlue);
    CHECK(canvas.At(0, 0) == kWhite);
    // Put back before strips unloads the DLL at the end of the scope; otherwise later resource
    // lookups would use a module that is gone.
    SetResourceModule(outer);
}

TEST_CASE("an image control toggles as a two-state button and follows each image's mask")
{
    const HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    const HWND item = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 40, 40, parent, nullptr, nullptr, nullptr);
    CGUIImageCtrl control;
    REQUIRE(control.SubclassWindow(item));
    // The painters draw nothing, since only the sizes and the mask flags matter here.
    KVImage masked(MakeBitmap(4, 2, [](HDC) {}), 1), plain(MakeBitmap(2, 2, [](HDC) {}), 0);
    control.SetImage(&masked, ImageNatural);
    CHECK((control.GetFlags() & kImageCtrlMasked) != 0);
    control.SetImage(&plain, ImageNatural);
    CHECK((control.GetFlags() & kImageCtrlMasked) == 0);
    control.SetCheck(1, 0);
    CHECK(control.GetCheck() == 0);
    control.SetCheckMode(1);
    SendMessageA(item, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    CHECK(control.GetCheck() == 1);
    // Windows sends this message in place of the second button-down of a quick pair, so it has to
    // toggle as well.
    SendMessageA(item, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    CHECK(control.GetCheck() == 0);
    control.SetBorder(kEdgeRaised, 0);
    control.SetImage(&plain, ImageSized);
    RECT rect;
    GetWindowRect(item, &rect);
    // Two pixels of picture plus four for the border, which is set before SetImage so that the
    // sizing can count it.
    CHECK(rect.right - rect.left == 2 + 4);
    control.UnsubclassWindow();
    DestroyWindow(parent);
}
