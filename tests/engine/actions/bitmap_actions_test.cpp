/*
 * Runs BITMAP and GETDLLVERSION lines against real files in a scratch directory. For BITMAP, a
 * tiny picture is written to a media folder, the action fetches it into the setup directory, and
 * the image list it builds goes to the global progress window, where a recorder notes what
 * arrives. The cases then look at the setup directory to see whether the fetched copies were
 * deleted or, in a master installation, kept until removal. For GETDLLVERSION, they follow the
 * version into a variable and into the action's own third argument, from which a later run takes
 * it back.
 */
#include "engine/actions/bitmap_actions.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/progress_dialog.h"
#include "engine/wizard/splash_window.h"
#include "foundation/services/files/file_system.h"
#include "platform/windowing/image_list.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

using testing::ScriptActions;

namespace {

// A 2 by 2 picture of 24 bits a pixel in kPictureColour, rows padded to 4 bytes. The colour is none of the 16
// that a picture of 4 bits a pixel could show.
constexpr COLORREF kPictureColour = RGB(0xC0, 0x80, 0x40);

// The size of 70 is a 14-byte file header, a 40-byte info header and 16 bytes of pixels. Fields
// not written below stay zero, which for the compression field means uncompressed.
std::string SmallBitmapFile()
{
    std::string bytes(70, '\0');
    // Writes the low bytes of the value, least significant first, as the format wants: put(2, 70,
    // 4) stores 46 00 00 00 in hexadecimal.
    const auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 70, 4);
    // Pixels start right after both headers: 14 + 40 = 54.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 2, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, 16, 4);
    for (std::size_t row = 0; row < 2; ++row)
        for (std::size_t pixel = 0; pixel < 2; ++pixel) {
            // Two pixels take 6 bytes and are padded to 8, so the last pixel starts at 54 + 8 + 3
            // = 65. Rows are stored bottom-up, which makes no difference here because all pixels
            // are alike.
            const std::size_t at = 54 + row * 8 + pixel * 3;
            // The format stores blue first, then green, then red.
            bytes[at] = static_cast<char>(GetBValue(kPictureColour));
            bytes[at + 1] = static_cast<char>(GetGValue(kPictureColour));
            bytes[at + 2] = static_cast<char>(GetRValue(kPictureColour));
        }
    return bytes;
}

bool Exists(const std::string& path)
{
    // True for directories as well, and any failure to read the attributes counts as absent.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The media with one disk folder holding the pictures, the run's setup directory, and the background window as
// the main window.
struct BillboardRun {
    explicit BillboardRun(testing::ActionFixture& fixture)
        : media(fixture.Scratch() / "media"), setup(fixture.Scratch() / "setup")
    {
        testing::MakeDirectories(media + "\\disk1");
        testing::MakeDirectories(setup);
        testing::WriteBytes(media + "\\disk1\\pic.bmp", SmallBitmapFile());
        testing::WriteBytes(media + "\\disk1\\mask.bmp", SmallBitmapFile());
        testing::WriteBytes(media + "\\product.inf", "");
        fixture.Product().SetDescriptionFile(
            Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(media.c_str()), "product.inf", KVString()));
        // The package's list receives the raw pointer, and nothing here deletes it.
        auto* disk = new KVDisk(&fixture.Package());
        KVArrayKVString items;
        // The first item is the title that BITMAP lines use to name the disk, and the second is
        // its folder under the media directory made above.
        for (const char* item : {"Disk 1", "disk1", "disk1b", "."})
            items.Add(KVString(item));
        REQUIRE(disk->SetFromList(items) == 1);
        fixture.Package().GetDisks().AddTail(disk);
        // Fetched pictures land in this directory, so the cases look here for copies left behind.
        fixture.Context().SetDirectory(KVSetupDir,
                                       Get_FileSystem()->CreateKVDirectoryFromPath(KVString(setup.c_str()), 0));
        app.m_pMainWnd = &splash;
    }
    // The application points at this object's own splash member, so a copy would point into the
    // original.
    BillboardRun(const BillboardRun&) = delete;
    // Members are destroyed in reverse order, splash before app, so the pointer is cleared while
    // both are still alive.
    ~BillboardRun() { app.m_pMainWnd = nullptr; }

    std::string media;
    std::string setup;
    testing::MessageRun messages{1};
    CWinApp app;
    CSplashWnd splash;
};

// The colour of an image's top-left pixel as it is drawn on the screen.
COLORREF FirstPixel(CImageList& image)
{
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory context: a new memory context holds
    // a monochrome bitmap, and a canvas matching that would lose the colour.
    const HBITMAP canvas = CreateCompatibleBitmap(screen, 1, 1);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ was = SelectObject(dc, canvas);
    ImageList_Draw(image.GetSafeHandle(), 0, dc, 0, 0, ILD_NORMAL);
    const COLORREF pixel = GetPixel(dc, 0, 0);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, was);
    DeleteObject(canvas);
    DeleteDC(dc);
    return pixel;
}

// What the progress window is handed: each billboard's mode, whether its image has a mask, and its colour.
class BillboardRecorder : public KVProgressDialog {
public:
    // Inspects the image before passing it on, then lets the base class queue it as usual.
    void AddBillboard(CImageList* image, std::int32_t mode) override
    {
        IMAGEINFO info{};
        REQUIRE(image->GetImageInfo(0, &info));
        modes.push_back(mode);
        // An image list created without a mask reports a null mask bitmap.
        masked.push_back(info.hbmMask != nullptr);
        colours.push_back(FirstPixel(*image));
        KVProgressDialog::AddBillboard(image, mode);
    }
    std::vector<std::int32_t> modes;
    std::vector<bool> masked;
    std::vector<COLORREF> colours;
};

} // namespace

TEST_CASE("BITMAP queues billboards from the disk and leaves no copies behind; a missing picture only means none")
{
    testing::ActionFixture fixture;
    BillboardRun run(fixture);
    BillboardRecorder progress;
    Set_ProgressWindow(&progress);
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({
                "BITMAP \"Disk 1\", 1, pic.bmp",
                "BITMAP \"Disk 1\", 2, pic.bmp, mask.bmp",
                // The disk never has it, and a silent run cancels the question for it.
                "BITMAP \"Disk 1\", 0, missing.bmp",
                "BITMAP \"No such disk\", 0, pic.bmp",
            }) == 1);
    // Two of the four lines find no picture, yet the list as a whole succeeds.
    CHECK(actions.Install() == 1);
    // The global would otherwise keep pointing at a local recorder after the test ends.
    Set_ProgressWindow(nullptr);
    // Only the first two lines arrive, in script order. Mode 0, which both failing lines use, must
    // not appear.
    CHECK(progress.modes == std::vector<std::int32_t>{1, 2});
    CHECK(progress.masked == std::vector<bool>{false, true});
    CHECK(progress.colours == std::vector<COLORREF>{kPictureColour, kPictureColour});
    CHECK_FALSE(Exists(run.setup + "\\pic.bmp"));
    CHECK_FALSE(Exists(run.setup + "\\mask.bmp"));
    // The pictures are already gone, and removal must not treat that as a failure.
    CHECK(actions.Remove() == 1);
}

TEST_CASE("BITMAP without a progress window, or without a main window, succeeds and queues nothing")
{
    testing::ActionFixture fixture;
    BillboardRun run(fixture);
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"BITMAP \"Disk 1\", 1, pic.bmp, mask.bmp"}) == 1);
    CHECK(actions.Install() == 1);
    // The first install had a main window but no progress window; this one has the reverse, so
    // each missing piece is tested alone.
    run.app.m_pMainWnd = nullptr;
    KVProgressDialog progress(0);
    Set_ProgressWindow(&progress);
    CHECK(actions.Install() == 1);
    Set_ProgressWindow(nullptr);
    CHECK(progress.GetQueuedBillboards() == 0);
    CHECK_FALSE(Exists(run.setup + "\\pic.bmp"));
}

TEST_CASE("a master installation keeps the fetched pictures, and its removal deletes them")
{
    testing::ActionFixture fixture;
    BillboardRun run(fixture);
    fixture.Context().SetMaster(1);
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"BITMAP \"Disk 1\", 0, pic.bmp, mask.bmp"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(Exists(run.setup + "\\pic.bmp"));
    CHECK(Exists(run.setup + "\\mask.bmp"));
    CHECK(actions.Remove() == 1);
    CHECK_FALSE(Exists(run.setup + "\\pic.bmp"));
    CHECK_FALSE(Exists(run.setup + "\\mask.bmp"));
    // Reset only after the removal, since keeping the pictures and deleting them later both depend
    // on the master setting.
    fixture.Context().SetMaster(0);
}

TEST_CASE("GETDLLVERSION reads the library's version into the variable and keeps it for the removal")
{
    testing::ActionFixture fixture;
    const std::string plain = fixture.Scratch() / "plain.txt";
    testing::WriteBytes(plain, "no resources");
    const auto fileValue = [](const std::string& path) {
        return new KVFileVariable(
            Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(path.c_str()), KVString(), KVString()));
    };
    fixture.Context().SetVariable("LIB1", fileValue(testing::TestsDirectory() + "\\kvver1.dll"));
    fixture.Context().SetVariable("LIB2", fileValue(testing::TestsDirectory() + "\\kvver2.dll"));
    fixture.Context().SetVariable("PLAIN", fileValue(plain));
    fixture.Context().SetVariable("GONE", fileValue(fixture.Scratch() / "gone.dll"));
    // Names a library in plain text, which is the wrong kind of variable: the action needs a file
    // variable.
    fixture.Context().SetVariable("TEXT", new KVStringVariable("kvver1.dll"));

    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"GETDLLVERSION LIB1, V1", "GETDLLVERSION LIB2, V2, \"stale\""}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(actions.Variable("V1") == "1.0.0.0");
    CHECK(actions.Variable("V2") == "2.0.0.0");
    // The line had two arguments; installing appended the version as a third. The second line
    // already had a third, "stale", and there the version replaces it.
    CHECK(actions.At(0).GetArguments().GetSize() == 3);
    CHECK(std::string(actions.At(0).GetArguments().GetAt(2)) == "1.0.0.0");
    CHECK(std::string(actions.At(1).GetArguments().GetAt(2)) == "2.0.0.0");

    for (const char* variable : {"PLAIN", "GONE", "TEXT", "UNDEFINED"}) {
        CAPTURE(std::string(variable));
        // Set again for each pass, so that "before" proves the failing action left its output
        // variable alone.
        fixture.Context().SetVariable("OUT", new KVStringVariable("before"));
        ScriptActions failing(fixture);
        const std::string line = std::string("GETDLLVERSION ") + variable + ", OUT";
        REQUIRE(failing.Read({line.c_str()}) == 1);
        CHECK(failing.Install() == 0);
        CHECK(failing.Variable("OUT") == "before");
        CHECK(failing.At(0).GetArguments().GetSize() == 2);
    }

    // The removal in a later run reads the stored version; a line with one argument is refused.
    ScriptActions later(fixture);
    REQUIRE(later.Read({"GETDLLVERSION LIB1, KEPT, \"C:\\\\odd\\\\3.1\""}) == 1);
    CHECK(later.Prepare() == 1);
    CHECK(later.Evaluated("$KEPT$") == "C:\\odd\\3.1");
    ScriptActions refused(fixture);
    CHECK(refused.Read({"GETDLLVERSION LIB1"}) == 0);
}
