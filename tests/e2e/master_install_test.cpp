// Master installations worked through the built engine's wizard: a master set up on the server, workstations set up
// from it, shared and local, and a new master run that takes over the one already there.
#include "tests/e2e/engine_road.h"
#include "tests/e2e/engine_windows.h"
#include "tests/e2e/launcher_road.h"
#include "tests/support/disk.h"
#include "tests/support/screenshot.h"

#include "media/messages/resource_ids.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

using testing::ReadBytes;

std::string Description()
{
    return testing::WithCrLf(R"(INSTALLER VERSION = 32
PRODUCT = Kelvora Master
DISK = Master disk, files, more, .

[Master]
CLASS = MST
NAME = Program
VERSION = 1.0
ISTOPLEVEL = YES
ACTIONS =
    FILE 40, Master disk, plain.txt, DEST_DIR
    FILE 30, Master disk, shared.txt, SHAREDATA_DIR
END
)");
}

// Two packages left out of the master's first install, each with a configuration value for the workstations.
std::string DescriptionWithSettings()
{
    return Description() + testing::WithCrLf(R"(
[First settings]
CLASS = MST_ONE
NAME = First settings
VERSION = 1.0
ISTOPLEVEL = YES
DEFAULT CHECK = NO
ACTIONS =
    CONFIG FirstRunValue, one, CONFIG_STRING, Workstations
END

[Second settings]
CLASS = MST_TWO
NAME = Second settings
VERSION = 1.0
ISTOPLEVEL = YES
DEFAULT CHECK = NO
ACTIONS =
    CONFIG SecondRunValue, two, CONFIG_STRING, Workstations
END
)");
}

void LayOutMedia(const std::string& media, const std::string& description = Description())
{
    testing::WriteBytes(media + "\\master.inb", description);
    testing::WriteBytes(media + "\\files\\plain.txt", "The program's text.\r\n");
    testing::WriteBytes(media + "\\files\\shared.txt", "Shared data.\r\n");
}

std::string Joined(const std::vector<std::string>& pages)
{
    std::string text;
    for (const std::string& page : pages)
        text += page + "; ";
    return text;
}

std::string PageTitle(testing::EngineWindows& engine)
{
    const HWND title = engine.FindItem(IDC_PAGE_TITLE);
    return title ? testing::WindowText(title) : std::string();
}

// Presses Next, and Yes to the question that it asks when one is given, and waits for another page; answers the
// title of the page that was left.
std::string Next(testing::EngineWindows& engine, const std::string& screenshot, const std::string& question = "")
{
    const std::string left = PageTitle(engine);
    testing::Screenshot(screenshot);
    REQUIRE_MESSAGE(engine.Click(IDC_WIZARD_NEXT), engine.Describe());
    if (!question.empty()) {
        REQUIRE_MESSAGE(engine.WaitForItem(IDYES), engine.Describe());
        testing::Screenshot(screenshot + "-question");
        CHECK(engine.Describe().find(question) != std::string::npos);
        REQUIRE(engine.Press("Yes"));
    }
    // While the pages change over, the title may be read from neither or from the old one.
    REQUIRE_MESSAGE(testing::WaitUntil([&] {
                        const std::string title = PageTitle(engine);
                        return !title.empty() && title != left;
                    }),
                    engine.Describe());
    return left;
}

void Choose(testing::EngineWindows& engine, int radio)
{
    const HWND button = engine.WaitForItem(radio);
    REQUIRE_MESSAGE(button, engine.Describe());
    SendMessageA(button, BM_CLICK, 0, 0);
}

// The master set up on the server through the new-install wizard: master choice, full setup, the server directory
// created on the way, and the workstations' default destination left as proposed.
void InstallMaster(const std::string& media, const std::string& server)
{
    testing::EngineWindows engine("-apppath \"" + media + "\" -lang en");
    REQUIRE_MESSAGE(engine.WaitForItem(IDC_PAGE_TITLE), engine.Describe());
    std::vector<std::string> pages;
    pages.push_back(Next(engine, "master-intro"));
    testing::SetText(engine.WaitForItem(IDC_USER_NAME), "Ada");
    pages.push_back(Next(engine, "master-user"));
    Choose(engine, IDC_CHOICE_2);
    pages.push_back(Next(engine, "master-workstation"));
    pages.push_back(Next(engine, "master-client-profile"));
    Choose(engine, IDC_SETUP_TYPE_1);
    pages.push_back(Next(engine, "master-setup-type"));
    testing::SetText(engine.WaitForItem(IDC_DIRS_DESTINATION), server);
    pages.push_back(Next(engine, "master-directory", "The directory " + server + " does not exist."));
    testing::Screenshot("master-shared-directory");
    CHECK(testing::WindowText(engine.FindItem(IDC_DIRS_SHARED)) == server + "\\ShData");
    REQUIRE(engine.Click(IDC_WIZARD_NEXT));
    REQUIRE_MESSAGE(engine.Press("OK"), engine.Describe());
    REQUIRE_MESSAGE(engine.Wait() == 0u, engine.Describe());
    CHECK(Joined(pages) == "Welcome to Kelvora Setup; User Information; Kind of Installation; Workstation Profile; "
                           "Setup Type; Installation Directories; ");
}

// A new master run into the server's directory, which takes over the master there; the update wizard that follows
// installs with the rows of its tree given toggled, when some are given, and is then left.
void TakeOver(const std::string& media, const std::string& server, const std::string& screenshot,
              const std::vector<int>& rows = {}, const std::string& outcome = "The installation is complete.")
{
    testing::EngineWindows engine("-apppath \"" + media + "\" -lang en");
    REQUIRE_MESSAGE(engine.WaitForItem(IDC_PAGE_TITLE), engine.Describe());
    Next(engine, screenshot + "-intro");
    testing::SetText(engine.WaitForItem(IDC_USER_NAME), "Ada");
    Next(engine, screenshot + "-user");
    Choose(engine, IDC_CHOICE_2);
    Next(engine, screenshot + "-workstation");
    Next(engine, screenshot + "-client-profile");
    Choose(engine, IDC_SETUP_TYPE_1);
    Next(engine, screenshot + "-setup-type");
    testing::SetText(engine.WaitForItem(IDC_DIRS_DESTINATION), server);
    testing::Screenshot(screenshot + "-directory");
    REQUIRE(engine.Click(IDC_WIZARD_NEXT));
    REQUIRE_MESSAGE(engine.WaitForItem(IDYES), engine.Describe());
    testing::Screenshot(screenshot + "-question");
    CHECK(engine.Describe().find("A master installation is already in this") != std::string::npos);
    REQUIRE(engine.Press("Yes"));
    // The run goes on with the master that was there: the update wizard shows it in its directory.
    const HWND destination = engine.WaitForItem(IDC_SUMMARY_DESTINATION);
    REQUIRE_MESSAGE(destination, engine.Describe());
    testing::Screenshot(screenshot + "-update");
    CHECK(testing::WindowText(destination) == server);
    if (!rows.empty()) {
        for (const int row : rows)
            engine.ToggleTreeRow(IDC_COMPONENTS_TREE, row);
        testing::Screenshot(screenshot + "-ticked");
        REQUIRE(engine.Click(IDC_SUMMARY_INSTALL));
        const std::string said = engine.AnswerBox("OK", screenshot + "-outcome");
        CHECK_MESSAGE(said.find(outcome) != std::string::npos, said);
        REQUIRE(engine.WaitForPageBack());
    }
    REQUIRE(engine.Click(IDC_WIZARD_NEXT));
    // Leaving asks for confirmation only while nothing has been changed.
    if (rows.empty()) {
        const bool asked = engine.WaitForItem(IDYES) != nullptr;
        testing::Screenshot(screenshot + "-leave");
        REQUIRE(asked);
        REQUIRE(engine.Press("Quit Setup"));
    }
    REQUIRE_MESSAGE(engine.Wait() == 0u, engine.Describe());
}

// How often the text occurs in the bytes.
int Occurrences(const std::string& bytes, const std::string& text)
{
    int count = 0;
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + text.size()))
        ++count;
    return count;
}

} // namespace

TEST_CASE("a master installation, and workstations set up from it shared and local")
{
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string server = scratch / "Server";
    LayOutMedia(media);
    InstallMaster(media, server);
    CHECK(ReadBytes(server + "\\plain.txt") == "The program's text.\r\n");
    CHECK(ReadBytes(server + "\\ShData\\shared.txt") == "Shared data.\r\n");
    const std::string description = ReadBytes(server + "\\SetUp\\Setup.inb");
    CHECK(description.find("\r\nMASTER = YES\r\n") != std::string::npos);
    CHECK(description.find("INSTALL SERVER") == std::string::npos);
    CHECK(testing::Exists(server + "\\SetUp\\security.key"));

    // Another machine: nothing of the family on it, and the kit's files on the server beside the master.
    testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
    for (const char* file : {"plain.txt", "shared.txt"})
        testing::WriteBytes(server + "\\files\\" + file, ReadBytes(media + "\\files\\" + std::string(file)));

    const struct {
        const char* name;
        int mode;
    } cases[] = {{"Local", IDC_CHOICE_1}, {"Shared", IDC_CHOICE_2}};
    for (const auto& [name, mode] : cases) {
        CAPTURE(name);
        const std::string dest = scratch / name;
        testing::EngineWindows engine("-apppath \"" + server + "\" -lang en");
        REQUIRE_MESSAGE(engine.WaitForItem(IDC_PAGE_TITLE), engine.Describe());
        std::vector<std::string> pages;
        pages.push_back(Next(engine, std::string("workstation-intro")));
        testing::SetText(engine.WaitForItem(IDC_USER_NAME), "Ada");
        pages.push_back(Next(engine, "workstation-user"));
        Choose(engine, mode);
        pages.push_back(Next(engine, std::string("workstation-mode-") + name));
        Choose(engine, IDC_SETUP_TYPE_1);
        pages.push_back(Next(engine, std::string("workstation-setup-type-") + name));
        testing::SetText(engine.WaitForItem(IDC_DIRS_DESTINATION), dest);
        testing::Screenshot(std::string("workstation-directory-") + name);
        REQUIRE(engine.Click(IDC_WIZARD_NEXT));
        REQUIRE_MESSAGE(engine.Press("Yes"), engine.Describe());
        REQUIRE_MESSAGE(engine.Press("OK"), engine.Describe());
        REQUIRE_MESSAGE(engine.Wait() == 0u, engine.Describe());
        CHECK(Joined(pages) == "Welcome to Kelvora Setup; User Information; Kind of Installation; Setup Type; ");
        const bool shared = mode == IDC_CHOICE_2;
        // A shared workstation runs the program from the server; a local one has its own copy.
        CHECK(ReadBytes(dest + "\\plain.txt") == (shared ? "" : "The program's text.\r\n"));
        const std::string installed = ReadBytes(dest + "\\SetUp\\Setup.inb");
        CHECK(installed.find("\r\nINSTALL SERVER = " + server + "\\SetUp\r\n") != std::string::npos);
        CHECK(installed.find(shared ? "\r\nSHARE = YES\r\n" : "\r\nSHARE = NO\r\n") != std::string::npos);
        CHECK(installed.find("MASTER") == std::string::npos);
        CHECK(testing::ReadString(HKEY_LOCAL_MACHINE,
                                  std::string(testing::kFamilyKey) + "\\Kelvo Configuration\\Security",
                                  "Installation") == (shared ? "Shared" : "Local"));
        // The shared data stay on the server, whichever kind the workstation is.
        CHECK(ReadBytes(server + "\\ShData\\shared.txt") == "Shared data.\r\n");
        CHECK_FALSE(testing::Exists(dest + "\\ShData"));
        testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
    }
}

TEST_CASE("a new master run takes over the master already in its directory")
{
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string server = scratch / "Server";
    LayOutMedia(media);
    InstallMaster(media, server);
    testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
    testing::WriteBytes(server + "\\notes.txt", "mine\r\n");

    TakeOver(media, server, "takeover");
    CHECK(ReadBytes(server + "\\notes.txt") == "mine\r\n");
    CHECK(ReadBytes(server + "\\plain.txt") == "The program's text.\r\n");
    CHECK(ReadBytes(server + "\\SetUp\\Setup.inb").find("\r\nMASTER = YES\r\n") != std::string::npos);
}

TEST_CASE("each run over a master writes its mirror file anew, with the entries of the runs before it once")
{
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string server = scratch / "Server";
    LayOutMedia(media, DescriptionWithSettings());
    InstallMaster(media, server);
    const std::string mirror = server + "\\kvconfig.mir";
    CHECK_FALSE(testing::Exists(mirror));

    // The settings packages are the second and third rows. What is installed comes ticked, to be installed again;
    // the second run leaves the first settings as they are, so that each run records one entry of its own.
    const struct {
        std::string name;
        std::vector<int> rows;
        int first, second;
    } runs[] = {{"first", {1}, 1, 0}, {"second", {2, 1}, 1, 1}};
    for (const auto& [name, rows, first, second] : runs) {
        CAPTURE(name);
        testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
        TakeOver(media, server, "mirror-" + name, rows);
        const std::string bytes = ReadBytes(mirror);
        CHECK(Occurrences(bytes, "FirstRunValue") == first);
        CHECK(Occurrences(bytes, "SecondRunValue") == second);
    }
    // A master run writes what workstations are to get, not this machine's configuration.
    CHECK_FALSE(testing::KeyExists(HKEY_LOCAL_MACHINE,
                                   std::string(testing::kFamilyKey) + "\\Kelvo Configuration\\Workstations"));

    // The workstations would miss what a run left out of the file: a run that cannot write it has failed.
    const std::string before = ReadBytes(mirror);
    REQUIRE(SetFileAttributesA(mirror.c_str(), FILE_ATTRIBUTE_READONLY));
    testing::DeleteKeyTree(HKEY_LOCAL_MACHINE, testing::kFamilyKey);
    TakeOver(media, server, "mirror-protected", {2}, "Setup could not complete the installation.");
    CHECK(ReadBytes(mirror) == before);
    REQUIRE(SetFileAttributesA(mirror.c_str(), FILE_ATTRIBUTE_NORMAL));
}
