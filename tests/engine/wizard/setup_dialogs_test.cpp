#include "engine/actions/file_paths.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/check_report.h"
#include "engine/wizard/dialogs/directory_list_dialog.h"
#include "engine/wizard/dialogs/file_list_dialog.h"
#include "engine/wizard/dialogs/languages_dialog.h"
#include "engine/wizard/dialogs/shared_settings_dialog.h"
#include "engine/wizard/startup_dialog.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/services/files/file_system.h"
#include "gui/controls/control.h"
#include "gui/controls/tree/tree_list_control.h"
#include "tests/engine/wizard/wizard_fixture.h"
#include "tests/support/disk.h"

#include <commctrl.h>
#include <doctest/doctest.h>

#include <string>
#include <vector>

using testing::WindowSteps;
using testing::WindowText;

namespace {

HWND Window(KVDialog& dialog)
{
    return dialog.GetWnd() ? dialog.GetWnd()->m_hWnd : nullptr;
}

WindowSteps::Step OnDialog(KVDialog& dialog, std::function<void(HWND)> action)
{
    return [&dialog, action](HWND active) {
        if (!active || active != Window(dialog))
            return false;
        action(active);
        return true;
    };
}

bool Enabled(HWND dialog, int item)
{
    return IsWindowEnabled(GetDlgItem(dialog, item)) != 0;
}

std::string Cell(HWND list, int row, int column)
{
    char text[256] = "";
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<std::string> Column(HWND list, int column)
{
    std::vector<std::string> cells;
    const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        cells.push_back(Cell(list, row, column));
    return cells;
}

} // namespace

TEST_CASE("the directory list shows a fixed row's path but lets only the other rows change")
{
    testing::WizardRun run;
    KVDirectoryListDialog dialog(MSG_DIRECTORY_LIST_TITLE, nullptr);
    dialog.AddRow("C:\\Kelvora\\Docs", MSG_NAME_DOCUMENTS, 1);
    dialog.AddRow("\\\\server\\help", MSG_NAME_HELP, 0);
    std::vector<std::string> labels, rowLabels, edits;
    std::vector<bool> editable;
    const auto note = [&](HWND window) {
        rowLabels.push_back(WindowText(GetDlgItem(window, IDC_DIRLIST_ROW)));
        edits.push_back(WindowText(GetDlgItem(window, IDC_DIRLIST_EDIT)));
        editable.push_back(Enabled(window, IDC_DIRLIST_EDIT) && Enabled(window, IDC_DIRLIST_BROWSE));
    };
    WindowSteps steps(nullptr, {OnDialog(dialog,
                                         [&](HWND window) {
                                             testing::Screenshot("dialog_directory_list");
                                             note(window);
                                             // Typed: a character that no path may hold becomes '-'.
                                             SetWindowTextA(GetDlgItem(window, IDC_DIRLIST_EDIT), "D:\\My*Docs");
                                             const HWND list = GetDlgItem(window, IDC_DIRLIST_LIST);
                                             SendMessageA(list, LB_SETCURSEL, 1, 0);
                                             SendMessageA(window, WM_COMMAND,
                                                          MAKEWPARAM(IDC_DIRLIST_LIST, LBN_SELCHANGE),
                                                          reinterpret_cast<LPARAM>(list));
                                         }),
                                OnDialog(dialog, [&](HWND window) {
                                    note(window);
                                    testing::Click(window, IDC_DIRLIST_OK);
                                })});
    CHECK(dialog.Run() == 1);
    CHECK(steps.Done());
    CHECK(rowLabels == std::vector<std::string>{"Documents:", "Help Files:"});
    CHECK(edits == std::vector<std::string>{"C:\\Kelvora\\Docs", "\\\\server\\help"});
    CHECK(editable == std::vector<bool>{true, false});
    CHECK(std::string(dialog.GetRowText(0)) == "D:\\My-Docs");
    CHECK(std::string(dialog.GetRowText(1)) == "\\\\server\\help");
}

TEST_CASE(
    "the shared settings keep their security part closed without flags, and a click below the rows browses nothing")
{
    testing::WizardRun run;
    const testing::ScratchDirectory scratch;
    const KVLent<KVDirectory> data(GetDirectory(scratch.Path().c_str(), 0));
    KVSharedSettingsDialog dialog(nullptr);
    dialog.AddRow(data.get(), MSG_NAME_SHARED_DATA);
    dialog.AddRow(nullptr, MSG_NAME_DOCUMENTS);
    bool securityEnabled = true, browseEnabled = true;
    std::vector<std::string> labels, paths;
    WindowSteps steps(nullptr, {OnDialog(dialog,
                                         [&](HWND window) {
                                             testing::Screenshot("dialog_shared_settings");
                                             securityEnabled = Enabled(window, IDC_SHARED_PERSONAL_SHARED) ||
                                                               Enabled(window, IDC_SHARED_SECURITY_GROUP);
                                             browseEnabled = Enabled(window, IDC_SHARED_BROWSE);
                                             const HWND list = GetDlgItem(window, IDC_SHARED_LIST);
                                             labels = Column(list, 0);
                                             paths = Column(list, 1);
                                             // A double click in the empty part of the list, below the rows.
                                             RECT client;
                                             GetClientRect(list, &client);
                                             const LPARAM below = MAKELPARAM(10, client.bottom - 4);
                                             PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, below);
                                             PostMessageA(list, WM_LBUTTONUP, 0, below);
                                             PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, below);
                                             PostMessageA(list, WM_LBUTTONUP, 0, below);
                                         }),
                                // A folder chooser in front would keep this step from ever acting.
                                OnDialog(dialog, [&](HWND window) { testing::Click(window, IDC_SHARED_OK); })});
    CHECK(dialog.Run() == 1);
    CHECK(steps.Done());
    CHECK_FALSE(securityEnabled);
    CHECK_FALSE(browseEnabled);
    CHECK(labels == std::vector<std::string>{"Shared Data", "Documents"});
    REQUIRE(paths.size() == 2);
    CHECK(paths[1].empty());
    bool flags[4] = {true, true, true, true};
    dialog.GetSecurityFlags(flags[0], flags[1], flags[2], flags[3]);
    CHECK_FALSE((flags[0] || flags[1] || flags[2] || flags[3]));
    KVDirectory* kept = dialog.GetRowDirectory(0);
    CHECK(kept != nullptr);
    CHECK(dialog.GetRowDirectory(0) == nullptr);
    Get_FileSystem()->DeleteKVDirectory(kept);
}

TEST_CASE("the installed files are listed once per directory, by name, and sort by their sizes both ways")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "alpha.dll", std::string(10, 'x'));
    testing::WriteBytes(scratch / "beta.exe", std::string(3000, 'x'));
    testing::WriteBytes(scratch / "gamma.dll", std::string(200, 'x'));
    testing::WriteBytes(scratch / "notes.txt", "not a program");
    context.SetDirectory(KVDestDir, GetDirectory(scratch.Path().c_str(), 0));
    context.SetDirectory(KVSetupDir, GetDirectory(scratch.Path().c_str(), 0));
    context.SetDirectory(KVHelpDir, GetDirectory((scratch / "missing").c_str(), 0));

    KVFileListDialog dialog(nullptr);
    std::vector<std::vector<std::string>> names, sizes;
    const auto note = [&](HWND window) {
        const HWND list = GetDlgItem(window, IDC_FILE_LIST_VIEW);
        names.push_back(Column(list, 0));
        sizes.push_back(Column(list, 1));
    };
    const auto sortBySize = [&](HWND window) {
        note(window);
        KVControlNotification clicked(IDC_FILE_LIST_VIEW, nullptr, kColumnsHeaderClicked, 1);
        dialog.Notify(&clicked);
    };
    WindowSteps steps(nullptr,
                      {OnDialog(dialog, sortBySize), OnDialog(dialog, sortBySize), OnDialog(dialog, [&](HWND window) {
                           note(window);
                           testing::Screenshot("dialog_installed_files");
                           testing::Click(window, IDC_FILE_LIST_CLOSE);
                       })});
    CHECK(dialog.Run() == 1);
    CHECK(steps.Done());
    CHECK(dialog.GetListedDirectories().size() == 1);
    using Cells = std::vector<std::string>;
    CHECK(names == std::vector<Cells>{{"alpha.dll", "beta.exe", "gamma.dll"},
                                      {"beta.exe", "gamma.dll", "alpha.dll"},
                                      {"alpha.dll", "gamma.dll", "beta.exe"}});
    CHECK(sizes == std::vector<Cells>{{"10", "3 000", "200"}, {"3 000", "200", "10"}, {"10", "200", "3 000"}});
}

TEST_CASE("the check results select the first check that failed, or the first one when all passed")
{
    testing::WizardRun run;
    const struct {
        const char* name;
        std::vector<int> passed;
        std::string selected, summary;
    } cases[] = {{"all passed", {1, 1}, "MEMORY", "This computer passed every check."},
                 {"one failed",
                  {1, 0},
                  "DISK",
                  "This computer did not pass some of the checks. Choose a check to see what it found."},
                 {"none passed",
                  {0, 0},
                  "MEMORY",
                  "This computer did not pass any of the checks. Choose a check to see what it found."}};
    for (const auto& entry : cases) {
        CAPTURE(entry.name);
        KVCheckItemList items;
        KVMwCheckItem memory("MEMORY", "16 MB found", entry.passed[0]);
        KVMwCheckItem disk("DISK", "2 MB free on C:", entry.passed[1]);
        items.AddTail(&memory);
        items.AddTail(&disk);
        KVLogFileDialog dialog(&items, nullptr);
        std::string selected, summary, details, state;
        WindowSteps steps(nullptr, {OnDialog(dialog, [&](HWND window) {
                              const HWND list = GetDlgItem(window, IDC_CHECKS_LIST);
                              char text[64] = "";
                              SendMessageA(list, CB_GETLBTEXT, SendMessageA(list, CB_GETCURSEL, 0, 0),
                                           reinterpret_cast<LPARAM>(text));
                              selected = text;
                              summary = WindowText(GetDlgItem(window, IDC_CHECKS_SUMMARY));
                              details = WindowText(GetDlgItem(window, IDC_CHECKS_DETAILS));
                              state = WindowText(GetDlgItem(window, IDC_CHECKS_STATE));
                              testing::Screenshot(std::string("dialog_checks_") +
                                                  (entry.passed[1] ? "passed" : "failed"));
                              testing::Click(window, IDC_CHECKS_CLOSE);
                          })});
        CHECK(dialog.Run() == 1);
        CHECK(steps.Done());
        CHECK(selected == entry.selected);
        CHECK(summary == entry.summary);
        CHECK(details == (entry.selected == "DISK" ? "2 MB free on C:" : "16 MB found"));
        CHECK(state == ((entry.selected == "DISK" ? entry.passed[1] : entry.passed[0]) ? "Passed" : "Not passed"));
    }
}

TEST_CASE("the languages dialog wants one language, and without the current one installs in the last ticked")
{
    testing::WizardRun run;
    KVSetupContext& context = run.Context();
    KVLanguageContext* language = Get_LanguageContext();
    REQUIRE(language);
    const KVString before = language->GetLongName();
    language->SetLongName("English");
    const std::string current = "English";
    context.AddOfferedLanguage(current.c_str(), "en");
    context.AddOfferedLanguage("Deutsch", "de");
    context.AddOfferedLanguage("Italiano", "it");
    context.AddChosenLanguage(current.c_str());

    KVLanguagesDialog dialog(nullptr);
    std::string refusal;
    const auto toggle = [](HWND window, int item) {
        const HWND tree = GetDlgItem(window, IDC_LANGUAGES_TREE);
        KVTreeList* control =
            static_cast<KVTreeList*>(KVWindow::FromCWnd(CWnd::FromHandle(window))->FindControl(IDC_LANGUAGES_TREE));
        control->SetCaretItem(item);
        SetFocus(tree);
        SendMessageA(tree, WM_CHAR, ' ', 0);
    };
    WindowSteps steps(nullptr, {OnDialog(dialog,
                                         [&](HWND window) {
                                             testing::Screenshot("dialog_languages");
                                             toggle(window, 0);
                                             testing::Click(window, IDC_LANGUAGES_OK);
                                         }),
                                testing::AnswerBox(IDOK, &refusal), OnDialog(dialog, [&](HWND window) {
                                    toggle(window, 1);
                                    toggle(window, 2);
                                    testing::Click(window, IDC_LANGUAGES_OK);
                                })});
    CHECK(dialog.Run() == 1);
    CHECK(steps.Done());
    CHECK(refusal == "Tick at least one language, then choose OK.");
    CHECK(std::string(context.GetLanguage()) == "Italiano");
    REQUIRE(context.GetChosenLanguages().GetSize() == 2);
    CHECK(std::string(context.GetChosenLanguages()[0]) == "Deutsch");
    CHECK(std::string(context.GetChosenLanguages()[1]) == "Italiano");
    language->SetLongName(before);
}

TEST_CASE("the start-up dialog says that Setup is getting ready, beside its picture")
{
    testing::WizardRun run;
    KVStartupDialog dialog(nullptr, 0);
    dialog.Run();
    const HWND window = Window(dialog);
    REQUIRE(window);
    CHECK(WindowText(window) == "Kelvora Setup");
    CHECK(WindowText(GetDlgItem(window, IDC_STARTUP_TEXT)) == "Setup is getting ready. Please wait.");
    const HWND picture = GetDlgItem(window, IDC_STARTUP_PICTURE);
    REQUIRE(picture);
    UpdateWindow(picture);
    // The screen of the computer in the picture, which only the picture paints.
    const COLORREF screen = RGB(0x7A, 0xAA, 0xE6);
    RECT client{};
    GetClientRect(picture, &client);
    const HDC dc = GetDC(picture);
    int painted = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            painted += GetPixel(dc, x, y) == screen;
    ReleaseDC(picture, dc);
    CHECK(painted > 100);
    testing::Screenshot("dialog_startup");
    dialog.End(1);
}
