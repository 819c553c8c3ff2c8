// The new-install wizard of the built engine, worked from outside as a person works it: pages, their buttons and
// boxes are found in the engine's process and pressed by their labels, and the run is judged by what its boxes say
// and by the files and the registry that it leaves.
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"
#include "tests/e2e/engine_road.h"
#include "tests/e2e/engine_windows.h"
#include "tests/e2e/launcher_road.h"
#include "tests/support/disk.h"
#include "tests/support/screenshot.h"

#include <commctrl.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing::ReadBytes;

constexpr DWORD kWaitMs = 60000;
constexpr char kGuide[] = "The guide.\r\n";

// The engine started over the media with its wizards, as the launcher starts it.
std::string Interactive(const std::string& media)
{
    return "-apppath \"" + media + "\" -lang en";
}

// A product of two packages under a top-level one: the core library, which a minimal setup installs too, and a
// guide for the documents directory, which only a full or a custom setup installs.
void LayOutMedia(const std::string& media)
{
    testing::WriteBytes(media + "\\wizard.inb", testing::WithCrLf(R"(INSTALLER VERSION = 32
PRODUCT = Kelvora Wizard
DISK = Wizard disk, files, more, .

[Wizard]
CLASS = WIZARD
NAME = Kelvora Wizard
VERSION = 1.0
ISTOPLEVEL = YES
DEFAULT CHECK = YES
ACTIONS =
    PACKAGE WIZARD_CORE
    PACKAGE WIZARD_GUIDE
END

[Core]
CLASS = WIZARD_CORE
NAME = Core files
VERSION = 1.0
DEFAULT CHECK = YES
ACTIONS =
    FILE 400000, Wizard disk, core.dll, DEST_DIR
END

[Guide]
CLASS = WIZARD_GUIDE
NAME = User guide
VERSION = 1.0
DEFAULT CHECK = YES
DEFAULT MINIMAL = NO
ACTIONS =
    FILE 2000000, Wizard disk, guide.txt, DOCUMENT_DIR
END
)"));
    testing::WriteBytes(media + "\\files\\core.dll", ReadBytes(testing::TestsDirectory() + "\\kvver2.dll"));
    testing::WriteBytes(media + "\\files\\guide.txt", kGuide);
}

// What a run may leave behind, taken away before each case: each starts on a machine without the products.
void ForgetInstallations()
{
    testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
    testing::DeleteKeyTree(HKEY_CURRENT_USER, testing::kFamilyKey);
    DeleteFileA(testing::StatusFilePath().c_str());
}

std::string TempDirectory()
{
    char path[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, path);
    return path;
}

// What the machine looks like to a cancelled run: nothing in the scratch directory but the media, no record of the
// products and no temporary files.
struct Machine {
    std::vector<std::string> scratch, temporary;
    bool recorded;

    static Machine Now(const testing::ScratchDirectory& directory)
    {
        return {testing::ListTree(directory.Path()), testing::ListTree(TempDirectory()),
                testing::KeyExists(HKEY_LOCAL_MACHINE, testing::kFamilyKey)};
    }
    bool operator==(const Machine&) const = default;
};

// From the introduction to the directory page of a standalone install of the given setup type.
void ToDirectories(testing::EngineWindows& run, int setupType, const std::string& shots = "")
{
    run.OnPage(IDC_INTRO_TEXT_1, shots + "intro");
    run.Next();
    run.OnPage(IDC_USER_NAME, shots + "user");
    run.Type(IDC_USER_NAME, "Ada Tester");
    run.Next();
    run.OnPage(IDC_CHOICE_1, shots + "workstation");
    run.Next();
    run.OnPage(IDC_SETUP_TYPE_1, shots + "setup_type");
    run.Click(setupType);
    run.Next();
    run.OnPage(IDC_DIRS_DESTINATION, shots + "directories");
}

// On to the package tree of a custom install into the destination, which Setup is allowed to create.
void ToComponents(testing::EngineWindows& run, const std::string& destination, const std::string& shots = "")
{
    ToDirectories(run, IDC_SETUP_TYPE_3, shots);
    run.Type(IDC_DIRS_DESTINATION, destination);
    run.Next();
    if (!testing::Exists(destination))
        CHECK(run.AnswerBox("Yes", shots + "create") ==
              "The directory " + destination + " does not exist. Do you want Setup to create it?");
    run.OnPage(IDC_COMPONENTS_TREE, shots + "components");
}

// A custom install goes on to the update wizard, which Exit leaves without a question once something was installed.
void LeaveUpdateWizard(testing::EngineWindows& run, const std::string& shot)
{
    run.OnPage(IDC_SUMMARY_REMOVE_TREE, shot);
    CHECK(run.Text(IDC_WIZARD_NEXT) == "E&xit");
    run.Next();
}

// A box's text as it was given: the box breaks long lines at a blank.
std::string Unwrapped(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

constexpr char kSucceeded[] = "The installation is complete.";

} // namespace

TEST_CASE("a full, a minimal and a custom install put in place exactly the files of their setup type")
{
    const struct {
        std::string what;
        int setupType;
        bool guide;
    } cases[] = {
        {"full", IDC_SETUP_TYPE_1, true},
        {"minimal", IDC_SETUP_TYPE_2, false},
        {"custom", IDC_SETUP_TYPE_3, true},
    };
    for (const auto& [what, setupType, guide] : cases) {
        CAPTURE(what);
        ForgetInstallations();
        const testing::ScratchDirectory scratch;
        const std::string media = scratch / "media";
        const std::string dest = scratch / "Wizard";
        LayOutMedia(media);
        testing::EngineWindows run(Interactive(media));
        const std::string shots = what + "_";
        if (setupType == IDC_SETUP_TYPE_3) {
            ToComponents(run, dest, shots);
            run.Next();
        } else {
            ToDirectories(run, setupType, shots);
            // Without a choice of packages the directory page ends the wizard.
            CHECK(run.Text(IDC_WIZARD_NEXT) == "&Install");
            run.Type(IDC_DIRS_DESTINATION, dest);
            run.Next();
            run.AnswerBox("Yes", shots + "create");
        }
        CHECK(run.AnswerBox("OK", shots + "done") == kSucceeded);
        if (setupType == IDC_SETUP_TYPE_3)
            LeaveUpdateWizard(run, shots + "update");
        REQUIRE(run.Wait() == 0u);

        CHECK(ReadBytes(dest + "\\core.dll") == ReadBytes(media + "\\files\\core.dll"));
        CHECK(testing::Exists(dest + "\\UserDocs\\guide.txt") == guide);
        CHECK(testing::Exists(dest + "\\SetUp\\Setup.inb"));
        const std::string directories =
            std::string(testing::kFamilyKey) + "\\Kelvo Configuration\\General\\Directories\\";
        CHECK(testing::ReadString(HKEY_LOCAL_MACHINE, directories + "Local Kelvo", "Name") == "Wizard");
    }
}

TEST_CASE("Back keeps every choice, and Cancel on any page asks first and then leaves the machine as it was")
{
    const struct {
        std::string page;
        int item;
    } cases[] = {
        {"intro", IDC_INTRO_TEXT_1},           {"user", IDC_USER_NAME},
        {"workstation", IDC_CHOICE_1},         {"setup_type", IDC_SETUP_TYPE_1},
        {"directories", IDC_DIRS_DESTINATION}, {"components", IDC_COMPONENTS_TREE},
    };
    for (const auto& [page, item] : cases) {
        CAPTURE(page);
        ForgetInstallations();
        const testing::ScratchDirectory scratch;
        const std::string media = scratch / "media";
        const std::string dest = scratch / "Wizard";
        LayOutMedia(media);
        const Machine before = Machine::Now(scratch);
        testing::EngineWindows run(Interactive(media));

        // Forward with a name, an organisation, the custom setup type and a destination of its own, then back.
        run.OnPage(IDC_INTRO_TEXT_1, "");
        run.Next();
        run.Type(IDC_USER_NAME, "Ada Tester");
        run.Type(IDC_USER_ORGANIZATION, "Tests Ltd");
        run.Next();
        run.OnPage(IDC_CHOICE_1, "");
        run.Next();
        run.Click(IDC_SETUP_TYPE_3);
        run.Next();
        run.Type(IDC_DIRS_DESTINATION, dest);
        run.Next();
        run.AnswerBox("Yes", "");
        run.OnPage(IDC_COMPONENTS_TREE, "");
        const std::string lastCaption = run.Caption();
        run.Back();
        run.OnPage(IDC_DIRS_DESTINATION, "");
        CHECK(run.Text(IDC_DIRS_DESTINATION) == dest);
        CHECK(run.Text(IDC_DIRS_SHARED) == dest + "\\ShData");
        run.Back();
        run.OnPage(IDC_SETUP_TYPE_1, "");
        CHECK(run.IsChecked(IDC_SETUP_TYPE_3));
        run.Back();
        run.OnPage(IDC_CHOICE_1, "");
        CHECK(run.IsChecked(IDC_CHOICE_1));
        run.Back();
        run.OnPage(IDC_USER_NAME, "");
        CHECK(run.Text(IDC_USER_NAME) == "Ada Tester");
        CHECK(run.Text(IDC_USER_ORGANIZATION) == "Tests Ltd");
        CHECK(run.Caption() == "Kelvora Setup - Step 1");
        run.Back();
        run.OnPage(IDC_INTRO_TEXT_1, "");
        CHECK(run.Caption() == "Kelvora Setup");
        // And forward again to the page under test, each step as it was.
        for (std::size_t step = 1; cases[step - 1].item != item; ++step) {
            run.Next();
            if (cases[step].item == IDC_COMPONENTS_TREE)
                CHECK(run.AnswerBox("Yes", "").find(dest) != std::string::npos);
            run.OnPage(cases[step].item, "");
        }
        if (item == IDC_COMPONENTS_TREE)
            CHECK(run.Caption() == lastCaption);

        run.Item(item);
        run.Cancel();
        CHECK(run.AnswerBox("Go On", "cancel_" + page) ==
              "Setup has not changed anything on this computer yet. If you quit now, it stays as it is.\n\nDo "
              "you want to go on with Setup?");
        run.OnPage(item, "");
        run.Cancel();
        run.AnswerBox("Quit Setup", "");
        REQUIRE(run.Wait() == 0u);
        CHECK(Machine::Now(scratch) == before);
        CHECK_FALSE(testing::Exists(dest));
    }
}

TEST_CASE("the package tree carries ticks both ways, the drive list follows, and only the ticked packages go in")
{
    ForgetInstallations();
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string dest = scratch / "Wizard";
    LayOutMedia(media);
    testing::EngineWindows run(Interactive(media));
    ToComponents(run, dest);

    // The need of drive C: alone, in the last column; no row at all when nothing is needed.
    const auto needs = [&](const std::vector<std::string>& expected) {
        return testing::WaitUntil(
            [&] {
                std::vector<std::string> needed;
                for (const std::string& row : run.Rows(IDC_COMPONENTS_DRIVES))
                    needed.push_back(row.substr(row.rfind(" | ") + 3));
                return needed == expected;
            },
            kWaitMs);
    };
    const std::string both = "2 344 KB", core = "391 KB";
    CHECK(needs({both}));
    const HWND tree = run.Item(IDC_COMPONENTS_TREE);
    run.Focus(tree);
    // A letter takes the caret to the package of that initial, and the space bar ticks or unticks it.
    const auto toggle = [&](char initial) {
        testing::SendChar(tree, initial);
        testing::SendChar(tree, ' ');
    };

    toggle('U');
    CHECK(needs({core}));
    testing::Screenshot("tree_guide_off");
    CHECK(run.IsEnabled(IDC_WIZARD_NEXT));
    // With its last child unticked the parent is unticked too, and there is nothing to install.
    toggle('C');
    CHECK(needs({}));
    CHECK(testing::WaitUntil([&] { return !run.IsEnabled(IDC_WIZARD_NEXT); }, kWaitMs));
    testing::Screenshot("tree_all_off");
    // Ticking the parent ticks every child.
    toggle('K');
    CHECK(needs({both}));
    CHECK(testing::WaitUntil([&] { return run.IsEnabled(IDC_WIZARD_NEXT); }, kWaitMs));
    testing::Screenshot("tree_all_on");
    toggle('U');
    CHECK(needs({core}));

    run.Next();
    CHECK(run.AnswerBox("OK", "tree_done") == kSucceeded);
    LeaveUpdateWizard(run, "tree_update");
    REQUIRE(run.Wait() == 0u);
    CHECK(ReadBytes(dest + "\\core.dll") == ReadBytes(media + "\\files\\core.dll"));
    CHECK_FALSE(testing::Exists(dest + "\\UserDocs\\guide.txt"));
    const std::string setup = ReadBytes(dest + "\\SetUp\\Setup.inb");
    CHECK(setup.find(testing::WithCrLf("CLASS = WIZARD_CORE\nNAME = Core files\nVERSION = 1.0\nINSTALLED = YES\n")) !=
          std::string::npos);
    CHECK(setup.find(testing::WithCrLf("CLASS = WIZARD_GUIDE\nNAME = User guide\nVERSION = 1.0\nINSTALLED = NO\n")) !=
          std::string::npos);
}

TEST_CASE("each refusal of the directory checks says why and keeps the directory page")
{
    ForgetInstallations();
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    LayOutMedia(media);
    // An earlier installation that this machine no longer records, and a directory with an older program in it.
    const std::string earlier = scratch / "Earlier";
    REQUIRE(testing::RunEngine("-apppath \"" + media + "\" -lang en -s -d \"" + earlier + "\"").exitCode == 0u);
    REQUIRE(testing::Exists(earlier + "\\SetUp\\Setup.inb"));
    ForgetInstallations();
    const std::string program = scratch / "Program";
    testing::WriteBytes(program + "\\Korvel.exe", "MZ");
    const std::string missing = scratch / "Missing";

    testing::EngineWindows run(Interactive(media));
    ToDirectories(run, IDC_SETUP_TYPE_1);
    const std::string caption = run.Caption();
    const struct {
        std::string what, destination, shared;
        // The questions answered Yes before the refusal, and the refusal with the button that closes it.
        std::vector<std::string> yes;
        std::string refusal, answer;
    } cases[] = {
        {"no destination",
         "",
         scratch / "Shared",
         {},
         "No usable directory is given for the products. Type a full path, such as C:\\Kelvora, then try again.",
         "OK"},
        {"no shared data",
         missing,
         "",
         {},
         "No usable directory is given for shared data. Type a full path, such as C:\\Kelvora, then try again.",
         "OK"},
        {"a destination not to be made",
         missing,
         missing + "\\ShData",
         {},
         "The directory " + missing + " does not exist. Do you want Setup to create it?",
         "No"},
        // Nothing of the path is there to write in.
        {"a drive that is not there",
         "Q:\\Nowhere",
         "Q:\\Nowhere\\ShData",
         {"Q:\\Nowhere"},
         "No usable directory is given for Q:. Type a full path, such as C:\\Kelvora, then try again.",
         "OK"},
        {"an older program",
         program,
         program + "\\ShData",
         {},
         "This directory holds the program of an earlier version, which this installation cannot replace. Choose "
         "another directory.",
         "OK"},
        {"an earlier installation",
         earlier,
         earlier + "\\ShData",
         {},
         "The products are already installed in this directory. Choose another directory, or start Setup from that "
         "installation to update it.",
         "OK"},
    };
    for (const auto& [what, destination, shared, yes, refusal, answer] : cases) {
        CAPTURE(what);
        run.Type(IDC_DIRS_DESTINATION, destination);
        run.Type(IDC_DIRS_SHARED, shared);
        run.Next();
        for (const std::string& asked : yes)
            CHECK(run.AnswerBox("Yes", "").find(asked) != std::string::npos);
        CHECK(Unwrapped(run.AnswerBox(answer, "refused_" + what)) == refusal);
        run.OnPage(IDC_DIRS_DESTINATION, "");
        CHECK(run.Caption() == caption);
        CHECK(run.Text(IDC_DIRS_DESTINATION) == destination);
    }
    CHECK_FALSE(testing::Exists(missing));
    run.Cancel();
    run.AnswerBox("Quit Setup", "");
    REQUIRE(run.Wait() == 0u);
    CHECK_FALSE(testing::KeyExists(HKEY_LOCAL_MACHINE, testing::kFamilyKey));
}

bool IsProgress(HWND window)
{
    const HWND bar = GetDlgItem(window, IDC_PROGRESS_BAR);
    return bar && testing::ClassOf(bar) == "msctls_progress32";
}

// A failed install leaves the wizard on its last page, from which Cancel goes without asking: the run has begun.
void LeaveAfterFailure(testing::EngineWindows& run)
{
    run.OnPage(IDC_DIRS_DESTINATION, "");
    run.Cancel();
    REQUIRE(run.Wait() == 0u);
}

// A full install into a destination whose core.dll, the older version, this process holds open: the media are laid
// out on a machine without the products and the wizard is walked through the directory page, so that the copy has
// begun and meets the file in use.
struct InstallOverFileInUse {
    InstallOverFileInUse()
    {
        ForgetInstallations();
        LayOutMedia(media);
        testing::WriteBytes(target, ReadBytes(testing::TestsDirectory() + "\\kvver1.dll"));
        lock.Reset(CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        REQUIRE(lock);
        run.emplace(Interactive(media));
        ToDirectories(*run, IDC_SETUP_TYPE_1);
        run->Type(IDC_DIRS_DESTINATION, dest);
        run->Next();
    }

    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string dest = scratch / "Wizard";
    const std::string target = dest + "\\core.dll";
    UniqueHandle lock;
    std::optional<testing::EngineWindows> run;
};

TEST_CASE("a file in use reaches its dialog from a wizard install, and each answer does what its label says")
{
    const std::string kept = ReadBytes(testing::TestsDirectory() + "\\kvver1.dll");
    const struct {
        std::string answer;
        bool replaced, guide;
        std::string outcome;
    } cases[] = {
        {"Try Again", true, true, kSucceeded},
        {"Skip File", false, true,
         "The installation is complete, but some files could not be installed as they are on the media. The install "
         "log in the setup directory lists them."},
        {"Stop Setup", false, false,
         "Setup could not complete the installation. The install log in the setup directory tells which step failed; "
         "correct it and start Setup again."},
    };
    for (const auto& [answer, replaced, guide, outcome] : cases) {
        CAPTURE(answer);
        InstallOverFileInUse install;
        const std::string &media = install.media, &dest = install.dest, &target = install.target;
        UniqueHandle& lock = install.lock;
        testing::EngineWindows& run = *install.run;

        const HWND problem = run.WaitForDialog(testing::IsFileProblem);
        REQUIRE(problem);
        CHECK(Unwrapped(testing::WindowText(GetDlgItem(problem, IDC_PROBLEM_TEXT))) ==
              "The file " + target +
                  " is in use by another program, so Setup cannot replace it. Close that program if you can.");
        // The details can be looked at first, and leave the question as it was.
        testing::Screenshot("file_problem");
        testing::PressIn(problem, "Details...");
        const HWND details = run.WaitForDialog(testing::IsFileDetails);
        REQUIRE(details);
        testing::Screenshot("file_details");
        CHECK(testing::WindowText(GetDlgItem(details, IDC_DETAILS_SOURCE_PATH)) == media + "\\files\\core.dll");
        CHECK(testing::WindowText(GetDlgItem(details, IDC_DETAILS_EXISTING_PATH)) == target);
        testing::PressIn(details, "Close");
        REQUIRE(testing::WaitUntil([&] { return !IsWindow(details); }, kWaitMs));
        REQUIRE(IsWindowVisible(problem));

        if (answer == "Try Again")
            lock.Reset();
        testing::PressIn(problem, answer);
        CHECK(Unwrapped(run.AnswerBox("OK", "file_problem_" + answer)) == outcome);
        if (answer == "Stop Setup")
            LeaveAfterFailure(run);
        REQUIRE(run.Wait() == 0u);
        lock.Reset();
        CHECK(ReadBytes(target) == (replaced ? ReadBytes(media + "\\files\\core.dll") : kept));
        CHECK(testing::Exists(dest + "\\UserDocs\\guide.txt") == guide);
    }
}

TEST_CASE("stopping the install while it copies is not reported as a success")
{
    const std::string kept = ReadBytes(testing::TestsDirectory() + "\\kvver1.dll");
    // A file in use holds the copy at its first file, so that Stop Setup is pressed while the copy is under way.
    InstallOverFileInUse install;
    const std::string &dest = install.dest, &target = install.target;
    UniqueHandle& lock = install.lock;
    testing::EngineWindows& run = *install.run;
    const HWND problem = run.WaitForDialog(testing::IsFileProblem);
    REQUIRE(problem);
    const HWND progress = run.WaitForDialog(IsProgress);
    REQUIRE(progress);

    // Go On keeps the run going; Stop Setup ends it once the file in hand is dealt with.
    testing::PressIn(progress, "Stop Setup");
    CHECK(Unwrapped(run.AnswerBox("Go On", "copy_stop_question")) ==
          "Setup has not finished. If you stop now, the products will not be fully installed.  Do you want to go on "
          "with Setup?");
    testing::PressIn(progress, "Stop Setup");
    // The question about the file in hand goes with the run.
    run.AnswerBox("Stop Setup", "");
    CHECK(Unwrapped(run.AnswerBox("OK", "copy_stopped")) ==
          "Setup did not complete the installation. What was installed before it stopped stays in place; start Setup "
          "again to finish it.");
    CHECK_FALSE(IsWindow(problem));
    LeaveAfterFailure(run);
    lock.Reset();
    CHECK(ReadBytes(target) == kept);
    CHECK_FALSE(testing::Exists(dest + "\\UserDocs\\guide.txt"));
}

bool IsDiskPrompt(HWND window)
{
    return GetDlgItem(window, IDC_DISK_TEXT) && GetDlgItem(window, IDC_DISK_BROWSE);
}

TEST_CASE("a missing disk reaches its prompt from a wizard install, and each answer does what its label says")
{
    const std::string skipped = "The installation is complete, but some files could not be installed as they are on "
                                "the media. The install log in the setup directory lists them.";
    const std::string failed = "Setup could not complete the installation. The install log in the setup directory "
                               "tells which step failed; correct it and start Setup again.";
    const struct {
        std::string what;
        // The prompt's answers in order; a file question comes between Cancel and the next answer.
        std::vector<std::string> answers;
        std::string question, outcome;
        bool guide;
    } cases[] = {
        // With no disk in drive A: OK asks again.
        {"ok_cancel_skip", {"OK", "Cancel"}, "Skip File", skipped, false},
        {"cancel_retry_browse", {"Cancel", "Browse..."}, "Try Again", kSucceeded, true},
        {"cancel_stop", {"Cancel"}, "Stop Setup", failed, false},
    };
    for (const auto& [what, answers, question, outcome, guide] : cases) {
        CAPTURE(what);
        ForgetInstallations();
        const testing::ScratchDirectory scratch;
        const std::string media = scratch / "media";
        const std::string dest = scratch / "Wizard";
        const std::string other = scratch / "Disk Two";
        LayOutMedia(media);
        DeleteFileA((media + "\\files\\guide.txt").c_str());
        testing::WriteBytes(other + "\\guide.txt", kGuide);
        testing::EngineWindows run(Interactive(media));
        ToDirectories(run, IDC_SETUP_TYPE_1);
        run.Type(IDC_DIRS_DESTINATION, dest);
        run.Next();
        run.AnswerBox("Yes", "");

        for (const std::string& answer : answers) {
            const HWND prompt = run.WaitForDialog(IsDiskPrompt);
            REQUIRE(prompt);
            CHECK(testing::WindowText(GetDlgItem(prompt, IDC_DISK_TEXT)) == "Insert the disk labelled Wizard disk.");
            // The progress says which file waits for the disk, and where it goes.
            const HWND progress = run.WaitForDialog(IsProgress);
            REQUIRE(progress);
            CHECK(testing::WindowText(GetDlgItem(progress, IDC_PROGRESS_TEXT)) ==
                  "Copying guide.txt to " + dest + "\\UserDocs\\guide.txt...");
            testing::Screenshot("disk_prompt");
            testing::PressIn(prompt, answer);
            // The prompt stays up under its chooser until a folder is chosen.
            if (answer == "Browse...")
                run.ChooseFolder(other, "disk_chooser");
            REQUIRE(testing::WaitUntil([&] { return !IsWindow(prompt); }, kWaitMs));
            if (answer != "Cancel")
                continue;
            const HWND problem = run.WaitForDialog(testing::IsFileProblem);
            REQUIRE(problem);
            CHECK(testing::WindowText(GetDlgItem(problem, IDC_PROBLEM_TEXT)) ==
                  "The file " + dest + "\\UserDocs\\guide.txt could not be installed.");
            testing::Screenshot("disk_problem");
            testing::PressIn(problem, question);
        }
        CHECK(Unwrapped(run.AnswerBox("OK", "disk_" + what)) == outcome);
        if (question == "Stop Setup")
            LeaveAfterFailure(run);
        REQUIRE(run.Wait() == 0u);
        CHECK(ReadBytes(dest + "\\core.dll") == ReadBytes(media + "\\files\\core.dll"));
        CHECK(ReadBytes(dest + "\\UserDocs\\guide.txt") == (guide ? kGuide : ""));
    }
}
