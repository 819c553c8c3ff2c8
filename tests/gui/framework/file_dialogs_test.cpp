/*
 * Checks how a chosen file name is completed and refused, how filter lines are put together, and
 * how the file and folder dialogs behave when operated. The dialogs are modal, so a DialogDriver
 * with the steps to perform is set up before the call that opens one. A step gets a window and
 * returns false while that window is not the one it wants or not yet ready, true once it has
 * acted. Done() is checked afterwards, since a dialog could also close without all steps having
 * run.
 */
#include "gui/framework/file_dialogs.h"

#include "foundation/services/files/file_descriptor.h"
#include "foundation/services/files/file_system.h"
#include "platform/win32/handles.h"
#include "tests/gui/framework/message_library.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

using testing::DialogDriver;

namespace {

// The type whose line comes out as "Text files|*.txt" below.
constexpr int kTextFiles = 121;

std::string TextOf(HWND window)
{
    char text[MAX_PATH] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Types a name into the file dialog and presses OK.
bool TypeName(HWND dialog, const std::string& name)
{
    // The name field is an edit control in some file dialogs and a combo box in others. With
    // neither present the step reports false.
    const HWND edit = GetDlgItem(dialog, edt1) ? GetDlgItem(dialog, edt1) : GetDlgItem(dialog, cmb13);
    if (!edit)
        return false;
    SetWindowTextA(edit, name.c_str());
    // Posted and not sent: the dialog handles OK in its own message loop after the step has
    // returned. A sent message would hold the step here for as long as the question about
    // replacing a file is open.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
    return true;
}

// Presses the button of that label in a box of the engine.
bool Press(HWND box, const std::string& label)
{
    // Looks at direct children and compares the whole label, ampersand included, so the caller
    // passes "&No".
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == label) {
            PostMessageA(child, BM_CLICK, 0, 0);
            return true;
        }
    return false;
}

// A folder on the prefix's own drive: the test's temporary directory lies on the drive that maps the host, which
// the folder browser walks only after something else in the process has opened it.
std::string TempFolder()
{
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    // Keeps the first three characters, the drive with its backslash: "C:\\Windows" gives
    // "C:\\kvchoose". The result of creating the folder is ignored because the tests share it and
    // it may already exist.
    std::string path = std::string(windows, 3) + "kvchoose";
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

std::string FullPathOf(const KVFileDescriptor* descriptor)
{
    KVString path;
    // A null descriptor is not asked for its path, so a failed choice shows up as a wrong path in
    // the comparison.
    if (descriptor)
        (void)descriptor->GetFullPath(path);
    return static_cast<const char*>(path);
}

} // namespace

TEST_CASE("a chosen name gets the selected line's extension and is checked against the lines")
{
    // Each list holds the extensions of the filter lines, and the 0 passed below selects the
    // first. The empty extension stands for a line that takes any file.
    const std::vector<std::string> texts = {"txt"}, universes = {"unv", "txt"}, anything = {""};
    const struct {
        const char *path, *typed, *extension;
        const std::vector<std::string>* lines;
        bool win32s;
        KVChosenName::Verdict verdict;
        const char* result;
    } cases[] = {
        {"C:\\", "c:", "", &texts, false, KVChosenName::BareDrive, "C:\\"},
        {"C:\\out\\report", "report", "", &texts, false, KVChosenName::Accepted, "C:\\out\\report.txt"},
        {"C:\\out\\Report.TXT", "Report.TXT", "TXT", &texts, false, KVChosenName::Accepted, "C:\\out\\Report.TXT"},
        // An extension that no line knows is part of the name.
        {"C:\\out\\report.v2", "report.v2", "v2", &texts, false, KVChosenName::Accepted, "C:\\out\\report.v2.txt"},
        {"C:\\out\\report.v2", "report.v2", "v2", &texts, true, KVChosenName::ExtensionNotAllowed,
         "C:\\out\\report.v2"},
        {"C:\\u\\abcdefgh.unv", "abcdefgh.unv", "unv", &universes, false, KVChosenName::Accepted,
         "C:\\u\\abcdefgh.unv"},
        {"C:\\u\\abcdefghi.unv", "abcdefghi.unv", "unv", &universes, false, KVChosenName::UniverseNameTooLong, ""},
        {"C:\\u\\abcdefghi", "abcdefghi", "", &universes, false, KVChosenName::UniverseNameTooLong, ""},
        // Without a name before the extension there is no name to be too long.
        {"C:\\universes\\.unv", "C:\\universes\\.unv", "unv", &universes, false, KVChosenName::Accepted,
         "C:\\universes\\.unv"},
        {"C:\\any\\data.xyz", "data.xyz", "xyz", &anything, false, KVChosenName::Accepted, "C:\\any\\data.xyz"},
    };
    // The names bind by position, so they must keep the order of the struct's fields. The same
    // report.v2 gets .txt added with win32s off and is refused unchanged with it on. For unv,
    // eight characters before the extension pass and nine do not, whether the extension was typed
    // or is still to be added.
    for (const auto& [path, typed, extension, lines, win32s, verdict, result] : cases) {
        CAPTURE(std::string(path));
        CAPTURE(win32s);
        const KVChosenName chosen = CheckChosenName(path, typed, extension, *lines, 0, win32s);
        CHECK(chosen.verdict == verdict);
        // The path is not compared for a name that is too long; the empty result in those rows is
        // a filler.
        if (verdict != KVChosenName::UniverseNameTooLong)
            CHECK(chosen.path == result);
    }
    // The refusal names the path as it would have been saved.
    CHECK(CheckChosenName("C:\\a.v2", "a.v2", "v2", texts, 0, false).shownPath == "C:\\a.v2.txt");
}

TEST_CASE("filter lines describe their types and remember their folders and extensions")
{
    const testing::MessageLibrary library;
    CGUIFileFilters filters;
    const KVString mine("My notes");
    CHECK(filters.AddFileType(kTextFiles, nullptr, nullptr) == 1);
    // One line can cover several types. Its own description replaces that of the type, and the
    // patterns are joined with a semicolon.
    CHECK(filters.AddFilter({kTextFiles, 51}, &mine, nullptr) == 1);
    CHECK(filters.GetFilter() == "Text files|*.txt|My notes|*.txt;*.*||");
    // The extensions of a line are joined with a bar: "txt" and the empty one of type 51 give
    // "txt|".
    CHECK(filters.GetExtensions() == std::vector<std::string>{"txt", "txt|"});
    CHECK(filters.GetFolders() == std::vector<std::string>{"", ""});
    CHECK(FileTypeDescriptionMessage(9999) == 0);
    // An empty extension turns into *.*, and the order of the list is kept.
    CHECK(FilterPatterns({"", "unv"}) == "*.*;*.unv");
}

TEST_CASE("the save dialog adds the type's extension and asks before it replaces a file")
{
    const testing::MessageLibrary library;
    const std::string folder = TempFolder();
    const std::string existing = folder + "\\notes.txt";
    {
        // Creates the file and closes it again at the end of the block. It is opened without
        // sharing, so an open handle would get in the way of the dialog.
        const UniqueHandle file(CreateFileA(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    KVDirectory* start = Get_FileSystem()->CreateKVDirectoryFromPath(KVString(folder.c_str()), 0);
    REQUIRE(start);
    CGUIFileFilters filters;
    filters.AddFileType(kTextFiles, nullptr, nullptr);
    std::string question;
    // Three steps in order: "notes" becomes notes.txt, which exists and brings up the question;
    // "&No" returns to the file dialog; "fresh" is new and is accepted without a question.
    const DialogDriver driver({
        [](HWND dialog) {
            testing::Screenshot("file_chooser");
            return TypeName(dialog, "notes");
        },
        [&](HWND box) {
            // The engine's own question, not the file dialog.
            if (!Press(box, "&No"))
                return false;
            question = TextOf(box);
            return true;
        },
        [](HWND dialog) { return TypeName(dialog, "fresh"); },
    });
    const KVString title("Save the install log");
    KVFileDescriptor* chosen =
        CGUIFileFilters::ChooseFile(filters, "report", start, &title, kTextFiles, nullptr, 0, 0, 0);
    CHECK(driver.Done());
    // The box carries the full path with the added extension as its window text, so this also
    // shows that the extension is added before the check for an existing file.
    CHECK(question == existing);
    CHECK(FullPathOf(chosen) == folder + "\\fresh.txt");
    // The descriptor is handed to the caller, who gives it back through the file system.
    if (chosen)
        CHECK(Get_FileSystem()->DeleteKVFileDescriptor(chosen));
    CHECK(Get_FileSystem()->DeleteKVDirectory(start));
    DeleteFileA(existing.c_str());
}

TEST_CASE("the folder chooser opens on the folder it is given")
{
    const testing::MessageLibrary library;
    const std::string folder = TempFolder();
    KVDirectory* start = Get_FileSystem()->CreateKVDirectoryFromPath(KVString(folder.c_str()), 0);
    REQUIRE(start);
    const DialogDriver driver({[](HWND dialog) {
        // The browser selects the folder once it has filled its tree.
        if (lstrcmpiA(testing::SelectedFolderName(dialog).c_str(), "kvchoose") != 0)
            return false;
        testing::Screenshot("folder_chooser");
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
        return true;
    }});
    KVDirectory* chosen = ChooseDirectory(start, "Where should the product go?");
    CHECK(driver.Done());
    REQUIRE(chosen);
    KVString path;
    CHECK(chosen->GetFullPath(path));
    // The product is zero when either comparison is, so the path may come with or without a
    // trailing backslash.
    CHECK(lstrcmpiA(path, (folder + "\\").c_str()) * lstrcmpiA(path, folder.c_str()) == 0);
    // The result is deleted apart from the start folder; the chooser takes over neither.
    CHECK(Get_FileSystem()->DeleteKVDirectory(chosen));
    CHECK(Get_FileSystem()->DeleteKVDirectory(start));
}

TEST_CASE("the older systems' folder chooser answers the folder that it shows")
{
    const testing::MessageLibrary library;
    const std::string folder = TempFolder();
    std::string caption, okLabel;
    // The texts are read while the dialog is open and captured by reference, because the checks
    // come after it has closed.
    const DialogDriver driver({[&](HWND dialog) {
        caption = TextOf(dialog);
        okLabel = TextOf(GetDlgItem(dialog, IDOK));
        testing::Screenshot("folder_chooser_older");
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
        return true;
    }});
    CGUIDirectoryDialog dialog("Where should the product go?", folder.c_str(), nullptr);
    REQUIRE(dialog.DoModal() == IDOK);
    CHECK(driver.Done());
    CHECK(caption == "Choose a Folder");
    CHECK(okLabel == "OK");
    // Takes the part before the file name, as nFileOffset is where that name begins. For
    // "C:\\kvchoose\\" the offset is 12, so the trailing backslash is included and the comparison
    // expects it.
    const std::string chosen(dialog.m_ofn.lpstrFile, dialog.m_ofn.nFileOffset);
    CHECK(lstrcmpiA(chosen.c_str(), (folder + "\\").c_str()) == 0);
}
