/*
 * Tests the list boxes, combo boxes and multi-column lists against real Windows controls in a
 * dialog from a fixture library. A test makes the dialog, asks it for a control object by item id,
 * acts through that object or through window messages, and compares the object's answers with the
 * control's state and with the codes the dialog has recorded. Two helpers change the process while
 * they live: one replaces imported device context functions to count calls, the other installs a
 * small raster font. Objects are declared so that whatever a dialog still uses is destroyed after
 * it, or is detached before the test ends.
 */
#include "config/common/configuration_start.h"
#include "gui/controls/column_list.h"
#include "gui/controls/list_controls.h"
#include "gui/controls/list_view_requests.h"
#include "gui/controls/list_windows.h"
#include "gui/framework/font.h"
#include "gui/framework/images/image.h"
#include "gui/framework/window.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "tests/config/registry/configuration_fixture.h"
#include "tests/fixtures/libraries/kvfixlst.h"
#include "tests/gui/framework/message_library.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The list dialog of the fixture library, modeless, recording the codes that climb to it.
class ListDialog : public KVDialog {
public:
    // The template is looked up in the current resource module, so the fixture library takes that
    // place while the dialog is made.
    ListDialog() : KVDialog(nullptr, nullptr, 0, 0), m_library(LoadLibraryA("kvfixlst.dll"))
    {
        REQUIRE(bool(m_library));
        const HINSTANCE outer = GetResourceModule();
        SetResourceModule(m_library.Get());
        SetTemplate(LISTS_DIALOG);
        const int run = Run();
        // Put back before the result is checked; a failing REQUIRE throws and would otherwise
        // leave the fixture library in place for later tests.
        SetResourceModule(outer);
        REQUIRE(run == 0);
    }

    int OnInitDialog() override { return 1; }
    // Adds one entry to both vectors, so an index means the same notification in each. LastValue
    // relies on this.
    int Notify(KVControlNotification* notification) override
    {
        codes.push_back({notification->GetControlId(), notification->GetCode()});
        values.push_back(notification->GetValue());
        return 1;
    }
    // Counts only notifications that match both the item and the code.
    int Count(unsigned short item, std::int32_t code) const
    {
        int count = 0;
        for (const auto& [id, c] : codes)
            count += id == item && c == code;
        return count;
    }
    HWND Item(int id) const { return GetDlgItem(GetWnd()->m_hWnd, id); }

    // The value of the last notification with the code, or a value that none has.
    std::int32_t LastValue(std::int32_t code) const
    {
        // Walks from the newest entry back. Testing before the decrement keeps the unsigned index
        // from wrapping, also when nothing was recorded. The item id is not compared, so two lists
        // sending the same code are not told apart.
        for (std::size_t i = codes.size(); i-- > 0;)
            if (codes[i].second == code)
                return values[i];
        return 0x7FFFFFFF;
    }

    std::vector<std::pair<unsigned short, std::int32_t>> codes;
    std::vector<std::int32_t> values;

private:
    UniqueLibrary m_library;
};

// The arrays cannot be copied, so each list of texts lives on its own.
const KVArrayKVString& Texts(std::initializer_list<const char*> texts)
{
    // The vector holds pointers, so a returned reference stays valid when a later call makes the
    // vector grow. The arrays live until the program ends.
    static std::vector<std::unique_ptr<KVArrayKVString>> made;
    made.push_back(std::make_unique<KVArrayKVString>());
    for (const char* text : texts)
        made.back()->Add(KVString(text));
    return *made.back();
}

// Copies the characters, so that comparisons are made by content and doctest can print them.
std::string Str(const KVString& text)
{
    return static_cast<const char*>(text);
}

// Pastes the text into the edit part of a combo, as the user would with the clipboard.
void Paste(HWND combo, const char* text)
{
    // The text goes to the combo's edit child, so a combo without an edit part fails here.
    const HWND edit = GetDlgItem(combo, kComboEditId);
    REQUIRE(edit);
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(memory)), text);
    GlobalUnlock(memory);
    // The clipboard owns the memory from here on, so it is not freed.
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    // Selects the old text, so that the paste replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_PASTE, 0, 0);
}

// Counts the device contexts that this program takes from the system and gives back, by standing in for the
// system's functions in the program's import table while it lives.
class DeviceContextCount {
public:
    DeviceContextCount() { Patch(true); }
    ~DeviceContextCount() { Patch(false); }
    DeviceContextCount(const DeviceContextCount&) = delete;
    DeviceContextCount& operator=(const DeviceContextCount&) = delete;

    int Taken() const { return s_taken; }
    // Stays above 0 while a device context has been taken and not yet released.
    int Outstanding() const { return s_taken - s_given; }

private:
    enum Slot { kGetDC, kGetDCEx, kGetWindowDC, kReleaseDC, kSlots };

    static HDC WINAPI CountedGetDC(HWND window)
    {
        // Calls the saved address. Calling GetDC by name would go through the changed import entry
        // and come back here without end.
        return Took(reinterpret_cast<decltype(&::GetDC)>(s_system[kGetDC])(window));
    }
    static HDC WINAPI CountedGetDCEx(HWND window, HRGN clip, DWORD flags)
    {
        return Took(reinterpret_cast<decltype(&::GetDCEx)>(s_system[kGetDCEx])(window, clip, flags));
    }
    static HDC WINAPI CountedGetWindowDC(HWND window)
    {
        return Took(reinterpret_cast<decltype(&::GetWindowDC)>(s_system[kGetWindowDC])(window));
    }
    static int WINAPI CountedReleaseDC(HWND window, HDC dc)
    {
        const int released = reinterpret_cast<decltype(&::ReleaseDC)>(s_system[kReleaseDC])(window, dc);
        // Only a successful release counts, so a wrong handle stays visible in Outstanding.
        s_given += released ? 1 : 0;
        return released;
    }
    static HDC Took(HDC dc)
    {
        // A failed call returns null and leaves nothing to give back, so it is not counted.
        s_taken += dc ? 1 : 0;
        return dc;
    }

    static void Patch(bool on)
    {
        // The order must be that of Slot, since the position here also picks the saved address.
        const struct {
            const char* name;
            ULONG_PTR counted;
        } standIns[kSlots] = {
            {"GetDC", reinterpret_cast<ULONG_PTR>(&CountedGetDC)},
            {"GetDCEx", reinterpret_cast<ULONG_PTR>(&CountedGetDCEx)},
            {"GetWindowDC", reinterpret_cast<ULONG_PTR>(&CountedGetWindowDC)},
            {"ReleaseDC", reinterpret_cast<ULONG_PTR>(&CountedReleaseDC)},
        };
        // The module handle is the address where the program is loaded, and the offsets in its
        // headers count from there.
        auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
        const auto* nt =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        int patched = 0;
        // The list of imported libraries has no count; an entry whose Name is 0 ends it.
        for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             library->Name; ++library) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + library->Name), "user32.dll") != 0)
                continue;
            // Two tables run side by side: this one still has the names, while the one at
            // FirstThunk has had its entries replaced by the loader with the functions' addresses.
            // That is why both pointers advance together.
            const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                // An import by ordinal has no name, and its value must not be read as the offset
                // of one.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const char* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
                for (int slot = 0; slot < kSlots; ++slot) {
                    if (std::strcmp(name, standIns[slot].name) != 0)
                        continue;
                    DWORD protection = 0;
                    // The import table may be write-protected, so the entry is made writable for
                    // the change and then gets its old protection back.
                    REQUIRE(
                        VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection));
                    if (on)
                        s_system[slot] = reinterpret_cast<void*>(slots->u1.Function);
                    slots->u1.Function = on ? standIns[slot].counted : reinterpret_cast<ULONG_PTR>(s_system[slot]);
                    VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
                    ++patched;
                }
            }
        }
        // If none of the functions were found, the counts would stay 0 and a check for balance
        // would prove nothing.
        REQUIRE(patched > 0);
        // Runs on removal too, so the counts have to be read while the object still lives.
        s_taken = s_given = 0;
    }

    static inline void* s_system[kSlots] = {};
    static inline int s_taken = 0, s_given = 0;
};

// A bitmap font of one size and blank characters, in the raster font file format, made for this process only: the
// systems that the tests run on need have no raster face of their own.
class RasterFont {
public:
    static constexpr const char* kFace = "Kelvora Test Raster";

    RasterFont()
    {
        char folder[MAX_PATH] = "";
        GetTempPathA(sizeof folder, folder);
        // The process id keeps two test programs running at the same time from writing the same
        // file.
        m_path = std::string(folder) + "kvraster" + std::to_string(GetCurrentProcessId()) + ".fnt";
        const std::string bytes = Bytes();
        {
            // The inner block closes the file before the font is loaded from it.
            const UniqueHandle file(
                CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            REQUIRE(file.Get() != INVALID_HANDLE_VALUE);
            DWORD written = 0;
            REQUIRE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        }
        // FR_PRIVATE hides the font from other programs. The call returns the number of fonts it
        // added, and the file holds one.
        REQUIRE(AddFontResourceExA(m_path.c_str(), FR_PRIVATE, nullptr) == 1);
    }
    ~RasterFont()
    {
        // The path and flags must equal those of the loading call. It comes before the deletion,
        // since a loaded font can keep its file in use.
        RemoveFontResourceExA(m_path.c_str(), FR_PRIVATE, nullptr);
        DeleteFileA(m_path.c_str());
    }
    RasterFont(const RasterFont&) = delete;
    RasterFont& operator=(const RasterFont&) = delete;

private:
    // Cells 6 pixels wide and 8 high, of which 2 are internal leading.
    static std::string Bytes()
    {
        constexpr int first = 0x20, last = 0x7E, characters = last - first + 1, height = 8, width = 6;
        constexpr int header = 118, table = (characters + 1) * 4;
        // With 95 characters the table takes 96 * 4 = 384 bytes, so the bits start at 118 + 384 =
        // 502 and the face name at 502 + 95 * 8 = 1262.
        constexpr int bits = header + table, face = bits + characters * height;
        const int size = face + static_cast<int>(std::strlen(kFace)) + 1;
        std::string out;
        // Writes the low byte first, as the format wants it: 0x200 becomes 00 02.
        const auto word = [&](int value) {
            out += static_cast<char>(value & 0xFF);
            out += static_cast<char>((value >> 8) & 0xFF);
        };
        const auto dword = [&](int value) {
            word(value & 0xFFFF);
            word((value >> 16) & 0xFFFF);
        };
        const auto byte = [&](int value) { out += static_cast<char>(value); };
        word(0x200);
        dword(size);
        out += std::string(60, '\0');
        word(0);      // raster
        word(8);      // points
        word(96);     // vertical resolution
        word(96);     // horizontal resolution
        word(6);      // ascent
        word(2);      // internal leading
        word(0);      // external leading
        byte(0);      // italic
        byte(0);      // underline
        byte(0);      // strike-out
        word(400);    // weight
        byte(0);      // character set
        word(width);  // pixel width
        word(height); // pixel height
        byte(0x30);   // fixed pitch, modern
        word(width);  // average width
        word(width);  // maximum width
        byte(first);
        byte(last);
        // Counted from the first character, so the question mark is 63 - 32 = 31.
        byte('?' - first); // default character
        byte(0);           // break character: the blank
        word(2);           // bytes per row
        dword(0);          // device name
        dword(face);
        dword(0); // bits pointer
        dword(bits);
        byte(0);
        // A field added, left out or given the wrong width above would shift the table and is
        // caught here.
        REQUIRE(out.size() == header);
        // Runs one past the last character, because the table ends with an extra entry. That one
        // has width 0 and points at the last glyph's bits, 502 + 94 * 8 = 1254, to stay inside the
        // data.
        for (int c = 0; c <= characters; ++c) {
            word(c < characters ? width : 0);
            word(bits + std::min(c, characters - 1) * height);
        }
        // A cell 6 pixels wide fits into one byte per row, so a glyph takes 8 bytes; zeros make it
        // blank.
        out += std::string(static_cast<std::size_t>(characters * height), '\0');
        out += kFace;
        out += '\0';
        REQUIRE(static_cast<int>(out.size()) == size);
        return out;
    }

    std::string m_path;
};

// The window text of a combo with an edit part is the text of that part.
std::string EditOf(HWND combo)
{
    char text[64] = "";
    GetWindowTextA(combo, text, sizeof text);
    return text;
}

} // namespace

TEST_CASE("a list box selects by text and index in single, extended and sorted lists")
{
    ListDialog dialog;
    KVListBox* single = nullptr;
    KVListBox* extended = nullptr;
    KVListBox* sorted = nullptr;
    REQUIRE(dialog.GetListBox(single, LISTS_SINGLE) == 1);
    REQUIRE(dialog.GetListBox(extended, LISTS_EXTENDED) == 1);
    REQUIRE(dialog.GetListBox(sorted, LISTS_SORTED) == 1);
    // The single and extended lists keep the order beta, alpha, gamma; the sorted one has alpha,
    // beta, gamma.
    for (KVListBox* list : {single, extended, sorted})
        list->AddStrings(Texts({"beta", "alpha", "gamma"}));

    // An extended list counts as multiple, and reports nothing selected while nothing is.
    CHECK(extended->IsMultiSelect() != 0);
    // Starts with a value that is no answer, so the -1 below must have been written by the call.
    int index = 7;
    CHECK_FALSE(extended->GetSelectedIndex(index));
    CHECK(index == -1);
    // The answer is false because "delta" is missing, yet gamma, which is found whatever the case,
    // is selected all the same.
    CHECK_FALSE(extended->SelectStrings(Texts({"GAMMA", "delta"}), 1));
    KVArraySLong selected;
    CHECK(extended->GetSelectedIndexes(selected));
    REQUIRE(selected.GetSize() == 1);
    CHECK(selected.GetAt(0) == 2);
    CHECK(extended->IsStringSelected(KVString("gamma")));

    // The selected string of a multiple selection is the caret's item, while that one is selected.
    CHECK(extended->SelectIndex(0, 1));
    KVString caret;
    // Items 0 and 2 are selected. With the caret on 2 the answer is gamma; on 1, which is alpha
    // and not selected, it is beta, the first selected one.
    for (const auto& [at, expected] : {std::pair{2, "gamma"}, std::pair{1, "beta"}}) {
        CAPTURE(at);
        SendMessageA(dialog.Item(LISTS_EXTENDED), LB_SETCARETINDEX, WPARAM(at), 0);
        CHECK(extended->GetSelectedString(caret));
        CHECK(Str(caret) == expected);
    }
    extended->DeselectAll();
    CHECK_FALSE(extended->GetSelectedString(caret));
    CHECK(caret.GetLength() == 0);

    // Deselecting a single selection clears it whatever the text.
    CHECK(single->SelectString(KVString("alpha"), 1));
    CHECK(single->SelectString(KVString("x"), 0));
    // A single-selection list box answers the question for a count with LB_ERR, which is -1, so
    // both 0 and -1 mean none.
    CHECK(single->GetSelCount() <= 0);
    CHECK_FALSE(single->GetSelectedIndex(index));
    CHECK(single->SelectIndex(2, 1));
    KVString text;
    CHECK(single->GetSelectedString(text));
    CHECK(Str(text) == "gamma");

    // A sorted list appends wherever it was asked to insert.
    CHECK(sorted->InsertString(KVString("able"), 2) == 0);
    CHECK(sorted->GetString(0, text));
    CHECK(Str(text) == "able");
    // An index past the end also empties the text, so no old value is left to be mistaken for an
    // answer.
    CHECK_FALSE(sorted->GetString(9, text));
    CHECK(text.GetLength() == 0);

    // The first item with the data.
    single->SetItemData(0, 5);
    single->SetItemData(2, 5);
    CHECK(single->FindItemData(5, index));
    CHECK(index == 0);
    CHECK(single->GetItemData(99) == 0);
    CHECK(single->RemoveString(KVString("ALPHA")));
    // The first call already removed it, ignoring the case, and there was no second one.
    CHECK_FALSE(single->RemoveString(KVString("alpha")));
    CHECK(single->GetCount() == 2);

    // Keys below 0x30 are reported with their code.
    SetFocus(dialog.Item(LISTS_SINGLE));
    // VK_DOWN is 0x28 and so lies below that limit.
    SendMessageA(dialog.Item(LISTS_SINGLE), WM_KEYDOWN, VK_DOWN, 0);
    CHECK(dialog.Count(LISTS_SINGLE, kListKeyReported) == 1);
}

TEST_CASE("a combo box finds the last data, and refuses indexes that name no item")
{
    ListDialog dialog;
    KVComboBox* combo = nullptr;
    REQUIRE(dialog.GetComboBox(combo, LISTS_CHOICE) == 1);
    combo->AddStrings(Texts({"a", "x", "c"}));
    combo->SetItemData(0, 9);
    combo->SetItemData(2, 9);
    int index = 0;
    CHECK(combo->FindItemData(9, index));
    // Items 0 and 2 both hold 9. A combo answers with the last, 2, where a list box would give the
    // first.
    CHECK(index == 2);

    CHECK(combo->ReplaceString(1, KVString("b")));
    // One below the first index, one just past the last of the three items, and one far beyond.
    const struct {
        int index;
    } invalid[] = {{-1}, {3}, {50}};
    for (const auto& [bad] : invalid) {
        CAPTURE(bad);
        CHECK_FALSE(combo->ReplaceString(bad, KVString("z")));
        CHECK_FALSE(combo->DeleteString(bad));
    }
    KVString text;
    std::string all;
    for (int i = 0; i < combo->GetCount(); ++i) {
        combo->GetString(i, text);
        all += Str(text);
    }
    // Shows the replaced text and also that the refused calls left the items alone.
    CHECK(all == "abc");
    CHECK(combo->FindStringMatchCase(KVString("b"), index));
    CHECK_FALSE(combo->FindStringMatchCase(KVString("B"), index));
    // A failed search overwrites the index that the search before it had found.
    CHECK(index == -1);
    // Finding an item does not select it.
    CHECK_FALSE(combo->HasSelection());
    // Unlike FindStringMatchCase, selecting by text ignores the case.
    CHECK(combo->SelectString(KVString("C")));
    CHECK(combo->GetSelectedString(text));
    CHECK(Str(text) == "c");
}

TEST_CASE("item images follow the items of an owner-drawn combo")
{
    testing::MessageLibrary library;
    ListDialog dialog;
    KVComboBox* combo = nullptr;
    REQUIRE(dialog.GetComboBox(combo, LISTS_CHOICE) == 1);
    combo->AddStrings(Texts({"one", "two"}));
    combo->SetItemData(1, 42);
    // Kept only for comparison. The handle is no longer good once the combo is made again, so
    // later lines ask the dialog for the current one.
    const HWND before = dialog.Item(LISTS_CHOICE);
    KVImageList images(BMP_FONT_KINDS, 16);
    combo->SetImageList(&images, 0);
    // The combo was made again, owner-drawn, with its items.
    CHECK(dialog.Item(LISTS_CHOICE) != before);
    CHECK((GetWindowLongA(dialog.Item(LISTS_CHOICE), GWL_STYLE) & CBS_OWNERDRAWFIXED) != 0);
    CHECK(combo->GetCount() == 2);
    CHECK(combo->GetItemData(1) == 42);

    // -1 stands for an item without an image, and below also for an index that names no item.
    CHECK(combo->GetItemImage(0) == -1);
    CHECK(combo->SetItemImage(1, 1) == 1);
    CHECK(combo->SetItemImage(5, 1) == 0);
    CHECK(combo->InsertString(KVString("zero"), 0) == 0);
    // The new first item pushed "two" from 1 to 2 and its image went with it; deleting that item
    // brings both back to 1.
    CHECK(combo->GetItemImage(2) == 1);
    CHECK(combo->DeleteString(0));
    CHECK(combo->GetItemImage(1) == 1);
    CHECK(combo->GetItemImage(7) == -1);
    combo->ResetContent();
    CHECK(combo->GetItemImage(0) == -1);
    // The image list is declared after the dialog and so destroyed before it; the combo must let
    // go of it first.
    combo->SetImageList(nullptr, 0);
}

TEST_CASE("a combo's colour reaches the items it draws and its edit part")
{
    testing::MessageLibrary library;
    ListDialog dialog;
    KVComboBox* choice = nullptr;
    KVZoomComboBox* zoom = nullptr;
    REQUIRE(dialog.GetComboBox(choice, LISTS_CHOICE) == 1);
    REQUIRE(dialog.GetZoomComboBox(zoom, LISTS_ZOOM) == 1);
    // A KVColor takes 16 bits per channel, so its 0xC000 corresponds to 0xC0 here.
    const COLORREF red = RGB(0xC0, 0, 0);

    // Made owner-drawn after its colour was given, the combo keeps drawing in it.
    choice->SetColor(KVColor(0xC000, 0, 0));
    KVImageList images(BMP_FONT_KINDS, 16);
    choice->SetImageList(&images, 0);
    // Finds only a window object that is attached to this handle. Otherwise the result is null,
    // and FromHandle's temporary objects cannot slip in.
    const auto* window = dynamic_cast<CGUIComboBox*>(CWnd::FromHandlePermanent(dialog.Item(LISTS_CHOICE)));
    REQUIRE(window);
    CHECK(window->GetTextColour() == red);
    choice->SetImageList(nullptr, 0);

    // The edit part asks the combo for its colours; without a colour of the control the default stays.
    const HWND item = dialog.Item(LISTS_ZOOM);
    const HWND edit = GetDlgItem(item, kComboEditId);
    REQUIRE(edit);
    const HDC dc = CreateCompatibleDC(nullptr);
    // Puts a different colour into the device context, sends the message an edit sends its parent
    // before painting, and reads which colour the combo left there.
    const auto askedColour = [&] {
        SetTextColor(dc, RGB(1, 2, 3));
        SendMessageA(item, WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(edit));
        return GetTextColor(dc);
    };
    CHECK(askedColour() != red);
    zoom->SetColor(KVColor(0xC000, 0, 0));
    CHECK(askedColour() == red);
    zoom->SetDefaultColor();
    // Compared with red only, because the default colour depends on the system.
    CHECK(askedColour() != red);
    DeleteDC(dc);
}

TEST_CASE("typed sizes and zoom values")
{
    const struct {
        const char* text;
        int size, zoom;
    } cases[] = {
        {"12", 12, 12}, {"1 2 0%", -1, 120},   {"", -1, -1},    {"12%%", -1, -1},
        {"-5", -1, -1}, {"123456789", -1, -1}, {"75%", -1, 75}, {" 8", -1, 8},
    };
    for (const auto& [text, size, zoom] : cases) {
        CAPTURE(std::string(text));
        CHECK(SizeFromText(text) == size);
        CHECK(ZoomFromText(text) == zoom);
    }
    // 130 and 2 fail for the number itself, 13 fails once both flags are false, and 12 fails
    // because it is already the current size.
    CHECK(AcceptsSize(13, 12, false, true));
    CHECK_FALSE(AcceptsSize(130, 12, false, true));
    CHECK_FALSE(AcceptsSize(2, 12, true, true));
    CHECK_FALSE(AcceptsSize(13, 12, false, false));
    CHECK_FALSE(AcceptsSize(12, 12, true, true));
    CHECK(AcceptsZoom(120, false, true, 10, 400));
    CHECK_FALSE(AcceptsZoom(500, false, true, 10, 400));
    // 120 is within 10 to 400, but with both flags false it is refused as 13 was above.
    CHECK_FALSE(AcceptsZoom(120, false, false, 10, 400));
}

TEST_CASE("the zoom list takes free values within its range and falls back to the current one")
{
    testing::MessageLibrary library;
    ListDialog dialog;
    KVZoomComboBox* zoom = nullptr;
    REQUIRE(dialog.GetZoomComboBox(zoom, LISTS_ZOOM) == 1);
    const HWND item = dialog.Item(LISTS_ZOOM);
    KVString text;
    REQUIRE(zoom->GetCount() == 9);
    zoom->GetString(0, text);
    CHECK(Str(text) == "10%");
    zoom->GetString(8, text);
    CHECK(Str(text) == "400%");
    CHECK(zoom->GetZoom() == 100);

    // The blanks are dropped, and the change is reported once.
    Paste(item, "1 2 0%");
    CHECK(zoom->GetZoom() == 120);
    CHECK(dialog.Count(LISTS_ZOOM, kComboChoiceChanged) == 1);
    // Above the highest zoom, so the value stays, the text goes back to the current zoom and
    // nothing is reported.
    Paste(item, "500");
    CHECK(zoom->GetZoom() == 120);
    CHECK(EditOf(item) == "120%");
    CHECK(dialog.Count(LISTS_ZOOM, kComboChoiceChanged) == 1);

    // The bounds are given the wrong way round on purpose; 250 lies between them and is still
    // taken.
    zoom->SetZoomRange(300, 200);
    Paste(item, "250");
    CHECK(zoom->GetZoom() == 250);
    // A zoom set by the program is not held to the range and is not reported: the count of 2 comes
    // from the pastes of 120 and 250.
    zoom->SetZoom(50);
    CHECK(zoom->GetZoom() == 50);
    CHECK(EditOf(item) == "50%");
    CHECK(dialog.Count(LISTS_ZOOM, kComboChoiceChanged) == 2);
}

TEST_CASE("the font list lists faces, and its size list the sizes of the chosen face")
{
    testing::MessageLibrary library;
    // Declared before the dialog, so the face is installed when the font list is filled and is
    // removed only after the dialog has gone.
    const RasterFont rasterFont;
    ListDialog dialog;
    KVFontsComboBox* fonts = nullptr;
    KVComboBox* sizes = nullptr;
    {
        // Making the list and linking its size list give back every device context that they take.
        const DeviceContextCount count;
        REQUIRE(dialog.GetFontsComboBox(fonts, LISTS_FONTS) == 1);
        REQUIRE(dialog.GetComboBox(sizes, LISTS_SIZES) == 1);
        CHECK(fonts->SetSizeComboBox(sizes) == 1);
        CHECK(count.Taken() > 0);
        CHECK(count.Outstanding() == 0);
    }
    REQUIRE(fonts->GetCount() > 0);
    KVString face;
    CHECK(fonts->GetFaceName(face));

    // A TrueType face: sixteen sizes, and any size between 3 and 128 may be typed.
    int truetype = -1;
    // The item image tells the kind of face: 1 for TrueType and, further down, 0 for a raster
    // face. The search stops at the first match.
    for (int i = 0; i < fonts->GetCount() && truetype < 0; ++i)
        if (fonts->GetItemImage(i) == 1)
            truetype = i;
    REQUIRE(truetype >= 0);
    KVString name;
    fonts->GetString(truetype, name);
    // Selecting a font also fills the linked size list and sets the size in it.
    CHECK(fonts->SelectFont(KVFont(name, 12)));
    CHECK(sizes->GetCount() == 16);
    unsigned short size = 0;
    CHECK(fonts->GetFontSize(size));
    CHECK(size == 12);
    // Earlier steps may have reported changes already, so only the difference from here on counts.
    const int before = dialog.Count(LISTS_SIZES, kComboChoiceChanged);
    Paste(dialog.Item(LISTS_SIZES), "130");
    Paste(dialog.Item(LISTS_SIZES), "2");
    CHECK(dialog.Count(LISTS_SIZES, kComboChoiceChanged) == before);
    // This size lies between 3 and 128 and so is taken as typed.
    Paste(dialog.Item(LISTS_SIZES), "13");
    CHECK(dialog.Count(LISTS_SIZES, kComboChoiceChanged) == before + 1);
    KVFont chosen;
    CHECK(fonts->GetFont(chosen));
    CHECK(Str(chosen.GetFaceName()) == Str(name));
    CHECK(chosen.GetSize() == 13);
    CHECK_FALSE(fonts->SelectFont(KVFont(KVString("No Such Face"), 10)));

    // A raster face: the sizes it has, one-digit ones with a blank before them, and every device context that
    // listing them takes is given back.
    const KVString scalable = name, raster(RasterFont::kFace);
    int listed = -1;
    REQUIRE(fonts->FindString(raster, listed));
    CHECK(fonts->GetItemImage(listed) == 0);
    {
        const DeviceContextCount count;
        // Going back and forth changes the face on each call, so the size list is made anew six
        // times and a context lost along the way would show in the count.
        for (int pass = 0; pass < 3; ++pass) {
            // Succeeds although the raster face has no size 10; the face alone decides.
            CHECK(fonts->SelectFont(KVFont(raster, 10)));
            CHECK(fonts->SelectFont(KVFont(scalable, 10)));
        }
        CHECK(count.Taken() > 0);
        CHECK(count.Outstanding() == 0);
    }
    CHECK(fonts->SelectFont(KVFont(raster, 8)));
    // The font file holds a single size of 8 points.
    CHECK(sizes->GetCount() == 1);
    CHECK(sizes->FindString(KVString(" 8"), listed));
    CHECK(fonts->GetFontSize(size));
    CHECK(size == 8);
    CHECK(fonts->SetSizeComboBox(nullptr) == 1);
    // Without a linked size list there is nowhere to read a size from.
    CHECK_FALSE(fonts->GetFontSize(size));
}

TEST_CASE("the pattern list names twenty patterns")
{
    testing::MessageLibrary library;
    ListDialog dialog;
    KVPatternComboBox* patterns = nullptr;
    REQUIRE(dialog.GetPatternComboBox(patterns, LISTS_PATTERNS) == 1);
    CHECK(patterns->GetCount() == 20);
    // The runtime class shows that this list does not belong to the combos with an edit part.
    CHECK_FALSE(patterns->IsKindOf(&KVEditComboBox::classKVEditComboBox));
    int pattern = 9;
    CHECK_FALSE(patterns->GetPattern(pattern));
    // With nothing selected the call fails and also sets the number to 0, so the 9 does not
    // survive.
    CHECK(pattern == 0);
    CHECK(patterns->SetPattern(3));
    CHECK(patterns->GetPattern(pattern));
    CHECK(pattern == 3);
    patterns->SetPatternColors(KVColor(0xFFFF, 0, 0), KVColor(0, 0, 0xFFFF));
}

TEST_CASE("column widths split by percentages, and their stored form")
{
    // For 401 pixels, 50 and 30 per cent are cut to 200 and 120. In the first case the numbers add
    // up to 100 and the last column gets what is left, 81. In the second they add up to 90 and the
    // last gets its plain 10 per cent. In the fourth the array adds up to 110, and the third
    // column gets 20 per cent cut to 80, without the left-over pixel.
    const struct {
        std::vector<unsigned short> percentages;
        int width, columns;
        std::vector<int> widths;
    } cases[] = {
        {{50, 30, 20}, 401, 3, {200, 120, 81}},
        {{50, 30, 10}, 400, 3, {200, 120, 40}},
        // A shorter array leaves the other columns alone; a longer one sets only the columns there are.
        {{50}, 400, 3, {200}},
        {{50, 30, 20, 10}, 401, 3, {200, 120, 80}},
        {{}, 400, 2, {}},
    };
    for (const auto& [percentages, width, columns, widths] : cases) {
        CAPTURE(width);
        CHECK(PercentColumnWidths(percentages, width, columns) == widths);
    }
    CHECK(JoinColumnWidths({100, 120, 80}) == "100,120,80");
    // The name under which a list's widths are stored is built from its control id.
    CHECK(ColumnWidthsName(1021) == "MultiColumn List #1021");
    unsigned short parsed = 0;
    // The largest number an unsigned short can hold. 65536 is refused below instead of wrapping to
    // 0, and so is a trailing blank.
    CHECK(ColumnWidthFromText("65535", parsed));
    CHECK(parsed == 65535);
    for (const char* bad : {"x", "", "65536", "-1", "1 "})
        CHECK_FALSE(ColumnWidthFromText(bad, parsed));
}

namespace {

// Expects a list without columns, since it appends two of its own. The -1 means at the end, for
// columns and rows alike. The row data, 100 plus the first position, shows after a sort where a
// row came from.
void Fill(KVMCListBox* list, std::initializer_list<std::pair<const char*, const char*>> rows)
{
    list->InsertColumn("Name", -1);
    list->InsertColumn("Size", -1);
    for (const auto& [first, second] : rows) {
        const int row = list->InsertItem(-1);
        list->SetItemText(0, row, KVString(first));
        list->SetItemText(1, row, KVString(second));
        list->SetItemData(0, row, 100 + row);
    }
}

// Joins the texts of one column from top to bottom, so that a single comparison checks the order
// of the rows.
std::string Column(KVMCListBox* list, int column)
{
    std::string all;
    KVString text;
    for (int row = 0; row < list->GetCount(); ++row) {
        list->GetItemText(column, row, text);
        all += Str(text) + ";";
    }
    return all;
}

} // namespace

TEST_CASE("a multi-column list sorts by a column and keeps each row's data")
{
    ListDialog dialog;
    KVMCListBox* list = nullptr;
    REQUIRE(dialog.GetMCListBox(list, LISTS_COLUMNS) == 1);
    Fill(list, {{"one", "b"}, {"two", "A"}, {"three", "c"}});
    CHECK(list->GetColumnCount() == 2);
    CHECK(list->FindColumn(KVString("Size")) == 1);
    // Column titles are compared with their case.
    CHECK(list->FindColumn(KVString("size")) == -1);

    list->SortByColumn(1, 1);
    CHECK(Column(list, 1) == "A;b;c;");
    // Whole rows move: "two" came along with its "A".
    CHECK(Column(list, 0) == "two;one;three;");
    // 101 was given to the second row that Fill made, so the data travelled with the row too.
    CHECK(list->GetItemData(0, 0) == 101);
    CHECK(list->GetItemData(0, 1) == 100);
    // There is no column 5, and the order stays as it was.
    list->SortByColumn(5, 1);
    CHECK(Column(list, 1) == "A;b;c;");

    CHECK(list->IsSortAscending() == 1);
    // The flag holds the direction that the next toggle will use. It is 1 here, so this sort goes
    // upwards and leaves 0, and the next one goes downwards and leaves 1.
    list->ToggleSort(0);
    CHECK(Column(list, 0) == "one;three;two;");
    CHECK(list->IsSortAscending() == 0);
    list->ToggleSort(0);
    CHECK(Column(list, 0) == "two;three;one;");
    CHECK(list->IsSortAscending() == 1);

    KVMCListItem item;
    // The column comes first and the row second, as in the other calls on a cell.
    CHECK(list->GetItem(0, 0, item));
    KVString text;
    std::intptr_t data = 0;
    CHECK(item.GetText(text));
    CHECK(Str(text) == "two");
    CHECK(item.GetData(data));
    CHECK(data == 101);
    CHECK_FALSE(list->GetItem(0, 9, item));
    // A failed GetItem also clears the item, so the text "two" from the call before cannot be read
    // by mistake.
    CHECK_FALSE(item.GetText(text));
    CHECK(list->GetItemImage(0, 9) == -1);
    CHECK_FALSE(list->DeleteItem(9));
    // Removes the row whose text in column 0 matches, ignoring the case.
    CHECK(list->RemoveString(KVString("ONE"), 0));
    CHECK(list->GetCount() == 2);
}

TEST_CASE("a list view made for a dialog item shows its selection always, and shares only the image list it is given")
{
    testing::MessageLibrary library;
    // Declared before the dialog, so the images are still there when the list view is destroyed.
    KVImageList images(BMP_FONT_KINDS, 16);
    ListDialog dialog;
    KVMCListBox* list = nullptr;
    REQUIRE(dialog.GetMCListBox(list, LISTS_COLUMNS) == 1);
    const HWND item = dialog.Item(LISTS_COLUMNS);
    // Reads the style from the window on each call, because the steps in between change it.
    const auto style = [&] { return GetWindowLongA(item, GWL_STYLE); };
    CHECK((style() & LVS_SHOWSELALWAYS) != 0);
    CHECK((style() & LVS_SHAREIMAGELISTS) == 0);

    // A list view that is already driven keeps the style its caller gave it.
    SetWindowLongA(item, GWL_STYLE, style() & ~LVS_SHOWSELALWAYS);
    KVMCListBox again;
    // Attaches a second object to a control that already has one; this must not add the style
    // again.
    REQUIRE(KVControl::Attach(&again, item) == 1);
    CHECK((style() & LVS_SHOWSELALWAYS) == 0);

    CHECK(list->SetImageList(&images, 0) == 1);
    // With this style a list view does not destroy its image list when it goes. The images belong
    // to the KVImageList, so without it they would be freed twice.
    CHECK((style() & LVS_SHAREIMAGELISTS) != 0);
}

TEST_CASE("list-view requests mark what they carry, and own only the texts they copied")
{
    char source[] = "cell";
    KVListItemRequest item(3, 1);
    item.SetText(source, true);
    item.SetImage(2);
    item.SetData(7);
    // Changing the source afterwards shows that the request made its own copy.
    source[0] = 'x';
    // A setter marks its own part in the mask, and the list view looks only at marked parts.
    CHECK(item.Item().mask == (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM));
    CHECK(std::string(item.GetText()) == "cell");
    CHECK(item.OwnsText());
    item.SetText(source, false);
    CHECK_FALSE(item.OwnsText());
    // Compares addresses, not characters: the request now points at the caller's text, which has
    // to live as long as the request uses it.
    CHECK(item.GetText() == source);

    KVListColumnRequest column;
    column.SetWidth(80);
    column.SetFormat(LVCFMT_RIGHT);
    column.SetColumnIndex(2);
    // The column index has a bit of its own in the mask, beside those for format and width.
    CHECK(column.Column().mask == (LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM));
    CHECK(column.GetFormat() == KVListColumnRequest::kAlignedRight);
    // Centred has no counterpart here and reads back as left.
    column.SetFormat(LVCFMT_CENTER);
    CHECK(column.GetFormat() == KVListColumnRequest::kAlignedLeft);
}

TEST_CASE("a multi-column list selects rows, refuses a second selection and can lock its selection")
{
    ListDialog dialog;
    KVMCListBox* one = nullptr;
    KVMCListBox* many = nullptr;
    REQUIRE(dialog.GetMCListBox(one, LISTS_ONE_ROW) == 1);
    REQUIRE(dialog.GetMCListBox(many, LISTS_COLUMNS) == 1);
    Fill(one, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    Fill(many, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    CHECK(one->IsMultiSelect() == 0);
    CHECK(many->IsMultiSelect() == 1);

    CHECK(one->SelectIndex(0, 1));
    KVArraySLong rows;
    rows.Add(1);
    // Row 0 is already selected and the list allows one row, so the call is refused and row 1
    // stays unselected. SelectIndex below moves the selection instead.
    CHECK_FALSE(one->SelectIndexes(rows, 1));
    CHECK_FALSE(one->IsSelected(1));
    CHECK(one->SelectIndex(2, 1));
    CHECK(one->GetSelCount() == 1);
    // The last argument asks for the case to match: "C" finds the selected "c" with 0 and not with
    // 1.
    CHECK(one->IsStringSelected(KVString("C"), 0, 0));
    CHECK_FALSE(one->IsStringSelected(KVString("C"), 0, 1));

    // False because "zz" does not exist, but the row with "b" is selected nevertheless.
    CHECK_FALSE(many->SelectStrings(Texts({"b", "zz"}), 0, 1));
    CHECK(many->IsSelected(1));
    CHECK(many->SelectString(KVString("C"), 0, 1));
    KVArrayKVString texts;
    // Rows 1 and 2 are selected, and the texts are taken from column 1.
    CHECK(many->GetSelectedStrings(texts, 1));
    REQUIRE(texts.GetSize() == 2);
    CHECK(Str(texts.GetAt(0)) == "2");
    CHECK(Str(texts.GetAt(1)) == "3");

    // Locked: neither a program nor a click changes the selection.
    many->SetSelectable(0);
    CHECK_FALSE(many->SelectIndex(0, 1));
    RECT cell{};
    // LVM_GETITEMRECT reads from this field which part of the row is wanted, before it fills in
    // the rectangle.
    cell.left = LVIR_BOUNDS;
    SendMessageA(dialog.Item(LISTS_COLUMNS), LVM_GETITEMRECT, 0, LPARAM(&cell));
    // A point just inside row 0, the row that is not selected, so a click that got through would
    // be noticed.
    const LPARAM at = MAKELPARAM(cell.left + 5, (cell.top + cell.bottom) / 2);
    SendMessageA(dialog.Item(LISTS_COLUMNS), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(dialog.Item(LISTS_COLUMNS), WM_LBUTTONUP, 0, at);
    CHECK_FALSE(many->IsSelected(0));
    // Rows 1 and 2 keep the selection they had before it was locked.
    CHECK(many->GetSelCount() == 2);
    many->SetSelectable(1);
    CHECK(many->SelectIndex(0, 1));
    many->DeselectAll();
    CHECK(many->GetSelCount() == 0);
    int row = 5;
    CHECK_FALSE(many->GetSelectedIndex(row));
    // With nothing selected the old 5 is replaced by -1.
    CHECK(row == -1);
}

TEST_CASE("clicks on a multi-column list tell the cell under the mouse, also when the list is scrolled sideways")
{
    ListDialog dialog;
    KVMCListBox* list = nullptr;
    REQUIRE(dialog.GetMCListBox(list, LISTS_COLUMNS) == 1);
    const HWND view = dialog.Item(LISTS_COLUMNS);
    for (const char* title : {"Name", "Size", "Kind"})
        list->InsertColumn(title, -1);
    for (int row = 0; row < 5; ++row)
        REQUIRE(list->InsertItem(-1) == row);
    const auto cellCentre = [&](int row, int column) {
        // The message takes its input in the rectangle itself: the wanted part in left and the
        // column in top.
        RECT cell{LVIR_BOUNDS, column, 0, 0};
        REQUIRE(SendMessageA(view, LVM_GETSUBITEMRECT, WPARAM(row), LPARAM(&cell)));
        // A sub-item's bounds of column 0 are the whole row's; the first column is as wide as its header.
        if (column == 0)
            cell.right = cell.left + list->GetColumnWidth(0);
        return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    };
    // The list tells its dialog of a click; the value is the cell where the mouse cursor is.
    const auto clickAt = [&](POINT point, int code) {
        ClientToScreen(view, &point);
        REQUIRE(SetCursorPos(point.x, point.y));
        NMHDR header{view, LISTS_COLUMNS, static_cast<UINT>(code)};
        SendMessageA(dialog.GetWnd()->m_hWnd, WM_NOTIFY, LISTS_COLUMNS, LPARAM(&header));
    };

    clickAt(cellCentre(3, 2), NM_RCLICK);
    // The high word is the column and the low word the row, here column 2 and row 3.
    CHECK(dialog.LastValue(kColumnsRightClicked) == 0x00020003);
    clickAt(cellCentre(4, 1), NM_DBLCLK);
    // A double click tells only the row, so column 1 does not show in the value.
    CHECK(dialog.LastValue(kColumnsDoubleClicked) == 4);
    // Forty pixels below the centre of the last row there is no row, and the value is -1.
    const POINT below{cellCentre(4, 0).x, cellCentre(4, 0).y + 40};
    clickAt(below, NM_RCLICK);
    CHECK(dialog.LastValue(kColumnsRightClicked) == -1);
    clickAt(below, NM_DBLCLK);
    CHECK(dialog.LastValue(kColumnsDoubleClicked) == -1);
    // The three new columns are equally wide, so three widths and 20 pixels lie to the right of
    // the last one.
    const POINT beyond{list->GetColumnWidth(0) * 3 + 20, cellCentre(1, 0).y};
    clickAt(beyond, NM_RCLICK);
    CHECK(dialog.LastValue(kColumnsRightClicked) == -1);

    // Scrolled sideways, the columns are counted from where the row now starts.
    for (int column = 0; column < 3; ++column)
        REQUIRE(list->SetColumnWidth(column, 250));
    SendMessageA(view, LVM_SCROLL, 300, 0);
    // Makes sure that the list really moved; otherwise the checks below would only repeat the ones
    // above.
    REQUIRE(GetScrollPos(view, SB_HORZ) > 0);
    clickAt(cellCentre(1, 1), NM_RCLICK);
    CHECK(dialog.LastValue(kColumnsRightClicked) == 0x00010001);
    clickAt(cellCentre(2, 2), NM_RCLICK);
    CHECK(dialog.LastValue(kColumnsRightClicked) == 0x00020002);
}

TEST_CASE("a hidden multi-column list answers its text requests itself")
{
    ListDialog dialog;
    KVMCListBox* list = nullptr;
    REQUIRE(dialog.GetMCListBox(list, LISTS_COLUMNS) == 1);
    Fill(list, {{"a", "1"}});
    // From now on this cell has no text of its own, and its text is asked for when needed.
    list->SetItemTextCallback(1, 0);
    KVString text;
    list->GetItemText(1, 0, text);
    CHECK(dialog.Count(LISTS_COLUMNS, kColumnsTextNeeded) >= 1);
    list->Show(0);
    // Counted after hiding, so that only the request of the next line could add to it.
    const int before = dialog.Count(LISTS_COLUMNS, kColumnsTextNeeded);
    list->GetItemText(1, 0, text);
    CHECK(dialog.Count(LISTS_COLUMNS, kColumnsTextNeeded) == before);
}

TEST_CASE("column widths are saved under the list's id and restored piece by piece")
{
    testing::ConfigurationFixture configuration;
    static_cast<void>(ConfigurationInitialisations(0));
    {
        KVRegisterySection section = KVCfg_GetRootSection().CreateSubSection(KVString("Lists"));
        ListDialog dialog;
        KVMCListBox* list = nullptr;
        REQUIRE(dialog.GetMCListBox(list, LISTS_COLUMNS) == 1);
        // Without columns there is nothing to save or restore, and both calls answer 0.
        CHECK(list->SaveColumnWidths(section) == 0);
        CHECK(list->RestoreColumnWidths(section) == 0);
        for (const char* title : {"Name", "Size", "Date"})
            list->InsertColumn(title, -1);
        list->SetColumnWidth(0, 100);
        list->SetColumnWidth(1, 120);
        list->SetColumnWidth(2, 80);
        CHECK(list->SaveColumnWidths(section) == 1);
        KVString value;
        // 1021 is the control id of this list, as the name is built by ColumnWidthsName.
        REQUIRE(section.GetStringValue(KVString("MultiColumn List #1021"), value) == 1);
        CHECK(Str(value) == "100,120,80");

        // Widths are set from the left until a piece cannot be used. "50,60" sets two and leaves
        // the third at 80, which counts as success. "50,x,60" keeps the 50, stops at the x and
        // answers 0. Four numbers for three columns set the three but also answer 0.
        const struct {
            const char* stored;
            int answer, first, second, third;
        } cases[] = {
            {"50,60", 1, 50, 60, 80},
            {"50,x,60", 0, 50, 120, 80},
            {"70,,90", 0, 70, 120, 80},
            {"10,20,30,40", 0, 10, 20, 30},
        };
        for (const auto& [stored, answer, first, second, third] : cases) {
            CAPTURE(std::string(stored));
            // Starts each case from the same widths, so that a column left alone shows as 100, 120
            // or 80.
            list->SetColumnWidth(0, 100);
            list->SetColumnWidth(1, 120);
            list->SetColumnWidth(2, 80);
            REQUIRE(section.SetStringValue(KVString("MultiColumn List #1021"), KVString(stored)) == 1);
            CHECK(list->RestoreColumnWidths(section) == answer);
            CHECK(list->GetColumnWidth(0) == first);
            CHECK(list->GetColumnWidth(1) == second);
            CHECK(list->GetColumnWidth(2) == third);
        }
        // A column that does not exist has the width -1.
        CHECK(list->GetColumnWidth(5) == -1);
    }
    ConfigurationRelease();
}

TEST_CASE("every list kind in one dialog, for a look")
{
    testing::MessageLibrary library;
    ListDialog dialog;
    KVListBox* single = nullptr;
    KVPatternComboBox* patterns = nullptr;
    KVZoomComboBox* zoom = nullptr;
    KVMCListBox* list = nullptr;
    REQUIRE(dialog.GetListBox(single, LISTS_SINGLE) == 1);
    REQUIRE(dialog.GetPatternComboBox(patterns, LISTS_PATTERNS) == 1);
    REQUIRE(dialog.GetZoomComboBox(zoom, LISTS_ZOOM) == 1);
    REQUIRE(dialog.GetMCListBox(list, LISTS_COLUMNS) == 1);
    single->AddStrings(Texts({"Program files", "Examples", "Help"}));
    single->SelectIndex(1, 1);
    patterns->SetPattern(4);
    zoom->SetColor(KVColor(0xC000, 0, 0));
    Fill(list, {{"Writer", "12 MB"}, {"Sheets", "9 MB"}, {"Viewer", "2 MB"}});
    // The two percentages add up to 100, so the columns share the list's width between them.
    KVArrayUShort percentages;
    percentages.Add(60);
    percentages.Add(40);
    CHECK(list->SetColumnWidthsPercent(percentages) != 0);
    list->SelectIndex(1, 1);
    UpdateWindow(dialog.GetWnd()->m_hWnd);
    // No message loop runs here, so the dialog and its children are painted at once; otherwise the
    // picture could show items not yet drawn.
    RedrawWindow(dialog.GetWnd()->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testing::Screenshot("list_kinds");
}
