// A tour of everything that the wizards show, run through the built engine as a person would: every page of the
// new-install, master and update wizards, the dialogs that their buttons open and the boxes that end a run. Each
// stop checks that it came in the order a person meets it; with KV_SCREENSHOTS set it is also pictured, for a person
// to look at.
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "tests/e2e/engine_road.h"
#include "tests/e2e/engine_windows.h"
#include "tests/e2e/launcher_road.h"
#include "tests/support/disk.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using testing::EngineWindows;
using testing::ReadBytes;

constexpr DWORD kWaitMs = 60000;

// A program with its guide, which comes in two languages, and extras that wait to be asked for and have a picture
// of their own in the package list. The program's package runs two machine checks, one of which fails, so that their
// results are shown.
std::string Description()
{
    return testing::WithCrLf(R"(INSTALLER VERSION = 32
PRODUCT = Kelvora Tour
DISK = Tour disk, files, more, .

[Tour]
CLASS = TOUR
NAME = Kelvora Tour
VERSION = 1.0
ISTOPLEVEL = YES
ACTIONS =
    PACKAGE TOUR_CORE
    PACKAGE TOUR_GUIDE
END

[Core]
CLASS = TOUR_CORE
NAME = Program files
VERSION = 1.0
ACTIONS =
    MW_INIT MEMORY
    MW_SET MEMORY, "64 MB of memory found; 16 MB are needed."
    MW_INIT DISK SPEED
    MW_FAILED DISK SPEED, "The drive answers too slowly for the program's index files."
    FILE 400000, Tour disk, core.dll, DEST_DIR
END

[Guide]
CLASS = TOUR_GUIDE
NAME = User guide
VERSION = 1.0
ACTIONS =
    FILE 2000000, Tour disk, guide.txt, DOCUMENT_DIR
END

[Guide in English]
CLASS = TOUR_GUIDE_EN
NAME = English
VERSION = 1.0
LANGUAGE = English, en
LANG PARENT = TOUR_GUIDE
ACTIONS =
    FILE 30, Tour disk, guide_en.txt, DOCUMENT_DIR
END

[Guide in German]
CLASS = TOUR_GUIDE_DE
NAME = Deutsch
VERSION = 1.0
LANGUAGE = Deutsch, de
LANG PARENT = TOUR_GUIDE
ACTIONS =
    FILE 30, Tour disk, guide_de.txt, DOCUMENT_DIR
END

[Extras]
CLASS = TOUR_EXTRAS
NAME = Extras
VERSION = 1.0
ICON = 2
ISTOPLEVEL = YES
DEFAULT CHECK = NO
ACTIONS =
    FILE 20, Tour disk, extra.txt, DEST_DIR
END
)");
}

void LayOutMedia(const std::string& media)
{
    testing::WriteBytes(media + "\\tour.inb", Description());
    testing::WriteBytes(media + "\\files\\core.dll", ReadBytes(testing::TestsDirectory() + "\\kvver2.dll"));
    testing::WriteBytes(media + "\\files\\guide.txt", "The guide.\r\n");
    testing::WriteBytes(media + "\\files\\extra.txt", "An extra.\r\n");
    testing::WriteBytes(media + "\\files\\guide_en.txt", "The guide's English pages.\r\n");
    testing::WriteBytes(media + "\\files\\guide_de.txt", "The guide's German pages.\r\n");
}

void ForgetInstallations()
{
    testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
    testing::DeleteKeyTree(HKEY_CURRENT_USER, testing::kFamilyKey);
}

std::string Interactive(const std::string& media)
{
    return "-apppath \"" + media + "\" -lang en";
}

// Waits for the page of that title, then pictures it.
void Page(EngineWindows& run, const std::string& title, const std::string& shot)
{
    const bool shown = testing::WaitUntil([&] { return run.Text(IDC_PAGE_TITLE) == title; }, kWaitMs);
    REQUIRE_MESSAGE(shown, "not on the page " << title << '\n' << run.Describe());
    testing::Screenshot(shot);
}

// Opens the dialog that the item's button opens, pictures it, and closes it with the button of that label.
void LookAtDialog(EngineWindows& run, int button, int dialogItem, const std::string& shot, const std::string& close)
{
    REQUIRE(run.Click(button));
    const HWND dialog = run.Dialog(dialogItem, shot);
    REQUIRE_MESSAGE(dialog, run.Describe());
    testing::PressIn(dialog, close);
    REQUIRE(testing::WaitUntil([&] { return !IsWindow(dialog); }, kWaitMs));
}

void Choose(EngineWindows& run, int radio)
{
    REQUIRE(run.Click(radio));
    REQUIRE(testing::WaitUntil([&] { return run.IsChecked(radio); }, kWaitMs));
}

// From the introduction to the kind of installation, with the user's name given on the way.
void ToKindOfInstallation(EngineWindows& run, const std::string& introShot, const std::string& kindShot)
{
    Page(run, "Welcome to Kelvora Setup", introShot);
    run.Next();
    Page(run, "User Information", "");
    run.Type(IDC_USER_NAME, "Ada Tester");
    run.Next();
    Page(run, "Kind of Installation", kindShot);
}

} // namespace

TEST_CASE("a tour of a standalone install: its pages, their dialogs, the questions and the closing boxes")
{
    ForgetInstallations();
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string dest = scratch / "Tour";
    LayOutMedia(media);
    EngineWindows run(Interactive(media));

    Page(run, "Welcome to Kelvora Setup", "setup-01-intro");
    run.Cancel();
    CHECK(run.AnswerBox("Go On", "setup-02-cancel-question").find("Do you want to go on with Setup?") !=
          std::string::npos);
    run.Next();
    Page(run, "User Information", "");
    run.Type(IDC_USER_NAME, "Ada Tester");
    run.Type(IDC_USER_ORGANIZATION, "Tests Ltd");
    testing::Screenshot("setup-03-user");
    run.Next();
    Page(run, "Kind of Installation", "setup-04-workstation");
    run.Next();
    Page(run, "Setup Type", "");
    Choose(run, IDC_SETUP_TYPE_3);
    testing::Screenshot("setup-05-setup-type");
    run.Next();
    Page(run, "Installation Directories", "");
    run.Type(IDC_DIRS_DESTINATION, dest);
    testing::Screenshot("setup-06-directories");
    LookAtDialog(run, IDC_DIRS_FURTHER, IDC_DIRLIST_LIST, "dialog-directory-list", "Cancel");
    run.Next();
    CHECK(run.AnswerBox("Yes", "setup-07-create-question").find(dest) != std::string::npos);
    Page(run, "Components", "setup-08-components");
    LookAtDialog(run, IDC_COMPONENTS_LANGUAGES, IDC_LANGUAGES_TREE, "dialog-languages", "OK");

    // The checks that the install ran, then the box that ends it.
    run.Next();
    const HWND checks = run.Dialog(IDC_CHECKS_LIST, "dialog-check-results");
    REQUIRE_MESSAGE(checks, run.Describe());
    CHECK(testing::WindowText(GetDlgItem(checks, IDC_CHECKS_STATE)) == "Not passed");
    testing::PressIn(checks, "Close");
    CHECK(run.AnswerBox("OK", "box-success") == "The installation is complete.");

    // A custom install goes on to the update wizard.
    Page(run, "Components", "update-01-summary");
    REQUIRE(run.Click(IDC_SUMMARY_DIRECTORIES));
    const HWND settings = run.Dialog(IDC_SHARED_LIST, "dialog-directories-and-security");
    REQUIRE(settings);
    LookAtDialog(run, IDC_SHARED_FILES, IDC_FILE_LIST_VIEW, "dialog-installed-files", "Close");
    testing::PressIn(settings, "Cancel");
    REQUIRE(testing::WaitUntil([&] { return !IsWindow(settings); }, kWaitMs));

    // Other media: a directory without products is refused with a box, and the chooser comes back.
    REQUIRE(run.Click(IDC_SUMMARY_OTHER_SOURCE));
    REQUIRE(run.WaitForClass("SysTreeView32"));
    testing::Screenshot("update-02-other-media-chooser");
    run.ChooseFolder(scratch.Path(), "");
    CHECK(run.AnswerBox("OK", "update-03-no-products-box").find("found no products") != std::string::npos);
    const HWND chooser = run.WaitForClass("SysTreeView32");
    REQUIRE(chooser);
    testing::PressIn(GetAncestor(chooser, GA_ROOT), "Cancel");
    REQUIRE(testing::WaitUntil([&] { return !IsWindow(chooser); }, kWaitMs));
    run.Next();
    REQUIRE(run.Wait() == 0u);

    // A later run over the installation starts in the update wizard, and asks before it is left.
    EngineWindows again(Interactive(media));
    Page(again, "Components", "");
    again.Next();
    CHECK(again.AnswerBox("Quit Setup", "update-04-exit-question").find("Do you want to go on with Setup?") !=
          std::string::npos);
    REQUIRE(again.Wait() == 0u);
    CHECK(testing::Exists(dest + "\\UserDocs\\guide.txt"));
}

TEST_CASE("a tour of a failed install: the file problem, its details, the stop question and the failure box")
{
    ForgetInstallations();
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string dest = scratch / "Tour";
    LayOutMedia(media);
    testing::WriteBytes(dest + "\\core.dll", ReadBytes(testing::TestsDirectory() + "\\kvver1.dll"));
    const UniqueHandle lock(
        CreateFileA((dest + "\\core.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    REQUIRE(lock);
    EngineWindows run(Interactive(media));
    ToKindOfInstallation(run, "", "");
    run.Next();
    Page(run, "Setup Type", "");
    Choose(run, IDC_SETUP_TYPE_1);
    run.Next();
    Page(run, "Installation Directories", "");
    run.Type(IDC_DIRS_DESTINATION, dest);
    run.Next();

    const HWND problem = run.WaitForDialog(testing::IsFileProblem);
    REQUIRE_MESSAGE(problem, run.Describe());
    testing::Screenshot("dialog-file-problem");
    testing::PressIn(problem, "Details...");
    const HWND details = run.WaitForDialog(testing::IsFileDetails);
    REQUIRE(details);
    testing::Screenshot("dialog-file-details");
    testing::PressIn(details, "Close");
    REQUIRE(testing::WaitUntil([&] { return !IsWindow(details); }, kWaitMs));
    const HWND progress = run.WaitForDialog([](HWND window) {
        const HWND bar = GetDlgItem(window, IDC_PROGRESS_BAR);
        return bar && testing::ClassOf(bar) == "msctls_progress32";
    });
    REQUIRE(progress);
    testing::PressIn(progress, "Stop Setup");
    CHECK(run.AnswerBox("Go On", "box-stop-question").find("Do you want to go on with Setup?") != std::string::npos);
    testing::PressIn(problem, "Stop Setup");
    CHECK(run.AnswerBox("OK", "box-failure").find("Setup could not complete the installation.") != std::string::npos);
    // The run has begun, so Cancel leaves without a question.
    run.Cancel();
    REQUIRE(run.Wait() == 0u);
}

TEST_CASE("a tour of a master installation, and of a workstation set up from it with its own security")
{
    ForgetInstallations();
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string server = scratch / "Server";
    LayOutMedia(media);
    {
        EngineWindows run(Interactive(media));
        ToKindOfInstallation(run, "", "");
        Choose(run, IDC_CHOICE_2);
        testing::Screenshot("master-01-workstation");
        run.Next();
        Page(run, "Workstation Profile", "");
        Choose(run, IDC_CHOICE_3);
        testing::Screenshot("master-02-client-profile");
        run.Next();
        Page(run, "Setup Type", "");
        Choose(run, IDC_SETUP_TYPE_3);
        run.Next();
        Page(run, "Installation Directories", "");
        run.Type(IDC_DIRS_DESTINATION, server);
        testing::Screenshot("master-03-directories");
        run.Next();
        run.AnswerBox("Yes", "");
        Page(run, "Workstation Directories", "master-04-shared-directories");
        LookAtDialog(run, IDC_DIRS_FURTHER, IDC_DIRLIST_LIST, "dialog-workstation-directory-list", "Cancel");
        run.Next();
        Page(run, "Components", "master-05-components");
        run.Next();
        run.Dialog(IDC_CHECKS_LIST, "");
        run.Press("Close");
        CHECK(run.AnswerBox("OK", "") == "The installation is complete.");
        Page(run, "Components", "master-06-update-summary");
        LookAtDialog(run, IDC_SUMMARY_DIRECTORIES, IDC_SHARED_LIST, "dialog-master-directories-and-security", "Cancel");
        run.Next();
        REQUIRE(run.Wait() == 0u);
    }

    // Another machine, whose user chooses how the workstation is set up and keeps the security domain and the
    // Korvel file as the master leaves it to each workstation.
    ForgetInstallations();
    for (const char* file : {"core.dll", "guide.txt", "extra.txt", "guide_en.txt", "guide_de.txt"})
        testing::WriteBytes(server + "\\files\\" + file, ReadBytes(media + "\\files\\" + std::string(file)));
    const std::string settingsFile = server + "\\SetUp\\security.key";
    std::string settings = ReadBytes(settingsFile);
    REQUIRE_FALSE(settings.empty());
    settings = std::regex_replace(settings, std::regex("(Security Domain|Korvel) = [A-Za-z]*"), "$1 = User");
    testing::WriteBytes(settingsFile, settings);

    EngineWindows run(Interactive(server));
    ToKindOfInstallation(run, "workstation-01-intro", "workstation-02-shared-mode");
    CHECK(run.Text(IDC_CHOICE_2) == "S&hared workstation");
    run.Next();
    Page(run, "Setup Type", "");
    Choose(run, IDC_SETUP_TYPE_3);
    run.Next();
    Page(run, "Security Domain", "workstation-03-security-domain");
    run.Next();
    Page(run, "Security Files", "");
    Choose(run, IDC_SECURITY_FILES_EACH);
    REQUIRE(run.Item(IDC_SECURITY_FILES_KORVEL_LOCAL));
    testing::Screenshot("workstation-04-security-files");
    run.Next();
    Page(run, "Installation Directories", "");
    run.Type(IDC_DIRS_DESTINATION, scratch / "Workstation");
    testing::Screenshot("workstation-05-directories");
    run.Next();
    run.AnswerBox("Yes", "");
    Page(run, "Components", "workstation-06-components");
    run.Next();
    run.Dialog(IDC_CHECKS_LIST, "");
    run.Press("Close");
    CHECK(run.AnswerBox("OK", "") == "The installation is complete.");
    Page(run, "Components", "workstation-07-update-summary");
    run.Next();
    REQUIRE(run.Wait() == 0u);
}
