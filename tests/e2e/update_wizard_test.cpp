// The update wizard of the built engine, worked as a person would over an installed product: a package added and
// removed again, a directory changed, the installed files listed, and the whole product removed.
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

// A product of two top-level packages: the program with its documents, installed silently, and extras, which are
// not ticked by default and so wait for the update wizard.
std::string Description()
{
    return testing::WithCrLf(R"(INSTALLER VERSION = 32
PRODUCT = Kelvora Update
DISK = Update disk, files, more, .

[Update]
CLASS = UPD
NAME = Program
VERSION = 1.0
ISTOPLEVEL = YES
ACTIONS =
    FILE 40, Update disk, plain.txt, DEST_DIR
    FILE 9000, Update disk, kvver1.dll, DEST_DIR, program.dll
    PACKAGE UPD_DOCS
END

[Documents]
CLASS = UPD_DOCS
NAME = Documents
VERSION = 1.0
ACTIONS =
    FILE 30, Update disk, guide.txt, DOCUMENT_DIR
    FILE 9000, Update disk, kvver1.dll, DOCUMENT_DIR, viewer.exe
END

[Extras]
CLASS = UPD_EXTRAS
NAME = Extras
VERSION = 1.0
ISTOPLEVEL = YES
DEFAULT CHECK = NO
ACTIONS =
    FILE 20, Update disk, extra.txt, DEST_DIR
    FILE 9000, Update disk, kvver2.dll, DEST_DIR, extra.dll
END
)");
}

void LayOutMedia(const std::string& media)
{
    testing::WriteBytes(media + "\\update.inb", Description());
    testing::WriteBytes(media + "\\files\\plain.txt", "The program's text.\r\n");
    testing::WriteBytes(media + "\\files\\guide.txt", "The guide.\r\n");
    testing::WriteBytes(media + "\\files\\extra.txt", "An extra.\r\n");
    testing::WriteBytes(media + "\\files\\kvver1.dll", ReadBytes(testing::TestsDirectory() + "\\kvver1.dll"));
    testing::WriteBytes(media + "\\files\\kvver2.dll", ReadBytes(testing::TestsDirectory() + "\\kvver2.dll"));
}

} // namespace

TEST_CASE("the update wizard adds and removes packages, changes a directory and lists the installed files")
{
    const testing::ScratchDirectory scratch;
    const std::string media = scratch / "media";
    const std::string dest = scratch / "Update";
    LayOutMedia(media);
    const testing::EngineRun silent = testing::RunEngine("-apppath \"" + media + "\" -lang en -s -d \"" + dest + "\"");
    REQUIRE(silent.exitCode == 0u);
    REQUIRE(testing::JobStatus() == "SUCCESS");
    REQUIRE(testing::Exists(dest + "\\plain.txt"));
    REQUIRE_FALSE(testing::Exists(dest + "\\extra.txt"));

    testing::EngineWindows engine("-apppath \"" + media + "\" -lang en");
    REQUIRE_MESSAGE(engine.WaitForItem(IDC_SUMMARY_INSTALL), engine.Describe());
    testing::Screenshot("update-summary");

    // Extras, the third row, ticked and installed.
    engine.ToggleTreeRow(IDC_COMPONENTS_TREE, 2);
    testing::Screenshot("update-extras-ticked");
    REQUIRE(engine.Click(IDC_SUMMARY_INSTALL));
    const bool installed = testing::WaitUntil([&] { return testing::Exists(dest + "\\extra.dll"); });
    testing::Screenshot("update-after-install");
    REQUIRE_MESSAGE(installed, engine.Describe());
    REQUIRE(engine.Press("OK"));
    CHECK(ReadBytes(dest + "\\extra.txt") == "An extra.\r\n");

    // Back on the page, which now offers the extras for removal too: the third row of that tree.
    REQUIRE(engine.WaitForPageBack());
    engine.ToggleTreeRow(IDC_SUMMARY_REMOVE_TREE, 2);
    testing::Screenshot("update-extras-to-remove");
    REQUIRE_MESSAGE(engine.Click(IDC_SUMMARY_REMOVE), engine.Describe());
    const bool removed = testing::WaitUntil([&] { return !testing::Exists(dest + "\\extra.dll"); });
    testing::Screenshot("update-after-remove");
    REQUIRE_MESSAGE(removed, engine.Describe());
    // The product stays: the box must not say that it went.
    CHECK(testing::WaitUntil(
        [&] { return engine.Describe().find("\"The removal is complete.\"") != std::string::npos; }));
    REQUIRE(engine.Press("OK"));
    CHECK_FALSE(testing::Exists(dest + "\\extra.txt"));
    CHECK(ReadBytes(dest + "\\plain.txt") == "The program's text.\r\n");
    CHECK(ReadBytes(dest + "\\UserDocs\\guide.txt") == "The guide.\r\n");
    REQUIRE(engine.WaitForPageBack());

    // The directories, and from there the list of the installed programs and libraries.
    REQUIRE(engine.Click(IDC_SUMMARY_DIRECTORIES));
    REQUIRE_MESSAGE(engine.WaitForItem(IDC_SHARED_LIST), engine.Describe());
    testing::Screenshot("update-directories");
    REQUIRE(engine.Click(IDC_SHARED_FILES));
    const HWND files = engine.WaitForItem(IDC_FILE_LIST_VIEW);
    REQUIRE_MESSAGE(files, engine.Describe());
    testing::Screenshot("update-file-list");
    // The programs and libraries of every directory, the removed extras no more among them.
    std::vector<std::string> listed;
    for (const auto& row : testing::ListViewRows(files, engine.ProcessId())) {
        REQUIRE(row.size() == 5);
        listed.push_back(row[0] + " in " + row[4]);
    }
    CHECK(listed == std::vector<std::string>{"program.dll in " + dest, "viewer.exe in " + dest + "\\UserDocs"});
    REQUIRE(engine.Press("Close"));

    // The documents, the second row, moved to a directory of the user's, chosen in the folder chooser.
    const std::string documents = dest + "\\Qdocs";
    testing::MakeDirectories(documents);
    const HWND list = engine.FindItem(IDC_SHARED_LIST);
    SendMessageA(list, WM_SETFOCUS, 0, 0);
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    REQUIRE_MESSAGE(engine.Click(IDC_SHARED_BROWSE), engine.Describe());
    const HWND folders = engine.WaitForClass("SysTreeView32");
    REQUIRE_MESSAGE(folders, engine.Describe());
    testing::Screenshot("update-choose-folder");
    std::vector<std::string> labels = {"Desktop", "My Computer", "(C:)"};
    for (std::size_t from = 3, to; from < documents.size(); from = to + 1) {
        to = std::min(documents.find('\\', from), documents.size());
        labels.push_back(documents.substr(from, to - from));
    }
    REQUIRE(testing::SelectTreeViewItem(folders, engine.ProcessId(), labels));
    testing::Screenshot("update-folder-chosen");
    REQUIRE(engine.Press("OK"));
    REQUIRE(testing::WaitUntil([&] { return !IsWindow(folders); }));
    testing::Screenshot("update-directory-changed");
    REQUIRE(engine.Press("OK"));
    REQUIRE(testing::WaitUntil([&] { return !engine.FindItem(IDC_SHARED_LIST); }));
    const std::string directories = std::string(testing::kFamilyKey) + "\\Kelvo Configuration\\General\\Directories\\";
    // Kept, once the dialog has gone, where the configuration reads it back: under the section's own name.
    CHECK(testing::WaitUntil(
        [&] { return testing::ReadString(HKEY_LOCAL_MACHINE, directories + "Document", "Name") == "Qdocs"; }));
    CHECK(testing::ReadString(HKEY_LOCAL_MACHINE, directories + "Shared Data", "Name") == "ShData");
    CHECK_FALSE(testing::KeyExists(HKEY_LOCAL_MACHINE, directories + "UserDocs"));

    // Everything removed: the top row takes its documents with it, and the wizard ends once nothing is left.
    engine.ToggleTreeRow(IDC_SUMMARY_REMOVE_TREE, 0);
    testing::Screenshot("update-remove-all");
    REQUIRE(engine.Click(IDC_SUMMARY_REMOVE));
    REQUIRE_MESSAGE(engine.Press("OK"), engine.Describe());
    REQUIRE_MESSAGE(engine.Wait() == 0u, engine.Describe());
    CHECK(testing::ListTree(dest) == std::vector<std::string>{"Qdocs\\"});
    CHECK_FALSE(testing::KeyExists(HKEY_LOCAL_MACHINE, testing::kFamilyKey));
}
