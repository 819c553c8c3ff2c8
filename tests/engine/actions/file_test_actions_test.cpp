#include "engine/actions/file_test_actions.h"
#include "media/messages/resource_ids.h"
#include "tests/engine/actions/script_actions.h"
#include "tests/engine/actions/window_steps.h"
#include "tests/support/message_boxes.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>
#include <string>

using testing::ScriptActions;

namespace {

struct Files {
    explicit Files(testing::ActionFixture& fixture)
        : setup(fixture.Scratch() / "setup"), dest(fixture.Scratch() / "dest")
    {
        testing::WriteBytes(setup + "\\setup.ini", "[x]\r\n");
        testing::MakeDirectories(setup + "\\folder.ini");
        testing::WriteBytes(dest + "\\data.bin", std::string(1234, 'd'));
    }
    std::string setup;
    std::string dest;
};

} // namespace

TEST_CASE("the file operations answer for the file in their directory, or in DEST_DIR")
{
    testing::ActionFixture fixture;
    const Files files(fixture);
    ScriptActions actions(fixture);
    actions.SetDirectory("SETUP_DIR", files.setup);
    actions.SetDirectory("DEST_DIR", files.dest);
    fixture.Context().SetVariable("TEXT_VAR", new KVStringVariable(files.setup.c_str()));
    REQUIRE(actions.Read({
                "FILEISREADABLE \"setup.ini\", SETUP_DIR, R1",
                "FILEISREADABLE \"folder.ini\", SETUP_DIR, R2",
                "FILEISREADABLE \"data.bin\", NO_SUCH_DIR, R3",
                "FILEISREADABLE \"data.bin\", TEXT_VAR, R4",
                "FILEISWRITABLE \"setup.ini\", SETUP_DIR, W1",
                "FILEISWRITABLE \"folder.ini\", SETUP_DIR, W2",
                "FILEGETSIZE data.bin, DEST_DIR, S1",
                "FILEGETSIZE missing.bin, DEST_DIR, S2",
                "FILEGETDATE data.bin, DEST_DIR, D1",
                "FILESETDATE data.bin, DEST_DIR, \"1999-01-01\"",
                "FILEISREADABLE \"data.bin\", DEST_DIR",
            }) == 1);
    CHECK(actions.Install() == 1);
    const struct {
        const char* name;
        const char* value;
    } expected[] = {{"R1", "YES"}, {"R2", "NO"},   {"R3", "YES"}, {"R4", "YES"}, {"W1", "YES"},
                    {"W2", "NO"},  {"S1", "1234"}, {"S2", "0"},   {"D1", ""}};
    for (const auto& [name, value] : expected) {
        CAPTURE(std::string(name));
        CHECK(actions.Variable(name) == value);
    }
}

TEST_CASE("FILEGETSIZE of a file that cannot be opened gives the largest unsigned 32-bit value")
{
    testing::ActionFixture fixture;
    const Files files(fixture);
    ScriptActions actions(fixture);
    actions.SetDirectory("DEST_DIR", files.dest);
    const HANDLE locked = CreateFileA((files.dest + "\\data.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(locked != INVALID_HANDLE_VALUE);
    REQUIRE(actions.Read({"FILEGETSIZE data.bin, DEST_DIR, S"}) == 1);
    CHECK(actions.Install() == 1);
    CloseHandle(locked);
    CHECK(actions.Variable("S") == "4294967295");
}

TEST_CASE("FILEDELETE removes the file, a read-only one too, and never a directory")
{
    testing::ActionFixture fixture;
    const Files files(fixture);
    ScriptActions actions(fixture);
    actions.SetDirectory("DEST_DIR", files.dest);
    actions.SetDirectory("SETUP_DIR", files.setup);
    REQUIRE(SetFileAttributesA((files.dest + "\\data.bin").c_str(), FILE_ATTRIBUTE_READONLY));
    REQUIRE(actions.Read({"FILEDELETE data.bin, DEST_DIR", "FILEDELETE folder.ini, SETUP_DIR",
                          "FILEDELETE \"\", DEST_DIR", "FILEDELETE missing, DEST_DIR"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK_FALSE(testing::Exists(files.dest + "\\data.bin"));
    CHECK(testing::Exists(files.setup + "\\folder.ini"));
    CHECK(testing::Exists(files.dest));
}

TEST_CASE("FILEEXIST finds the file in a directory variable, a file variable or the product's setup directory")
{
    testing::ActionFixture fixture;
    const Files files(fixture);
    ScriptActions actions(fixture);
    actions.SetDirectory("SETUP_DIR", files.setup);
    REQUIRE(actions.Read({
                "FILEEXIST SETUP_DIR, setup.ini, INI_FILE, FOUND",
                "FILEEXIST SETUP_DIR, none.ini, NONE_FILE, NOT_FOUND",
                // A file variable answers for its own file, whatever the name says.
                "FILEEXIST INI_FILE, none.ini, AGAIN, FOUND_AGAIN",
                "FILEEXIST SETUP_DIR, setup.ini, , ONLY_ANSWER",
                // No file has an empty name: the answer of the line before does not stay.
                "FILEEXIST SETUP_DIR, setup.ini, , NAMELESS",
                "FILEEXIST SETUP_DIR, \"\", , NAMELESS",
            }) == 1);
    CHECK(actions.Install() == 1);
    CHECK(actions.Variable("FOUND") == "YES");
    CHECK(actions.Variable("NOT_FOUND") == "NO");
    CHECK(actions.Variable("FOUND_AGAIN") == "YES");
    CHECK(actions.Variable("ONLY_ANSWER") == "YES");
    CHECK(actions.Variable("NAMELESS") == "NO");
    KVVariable* value = nullptr;
    REQUIRE(fixture.Package().LookupVariable("AGAIN", value));
    CHECK(value->GetKind() == KVVariableFile);
    CHECK(actions.Variable("AGAIN") == actions.Variable("INI_FILE"));
    // The file is named as every file in a directory is: its extension gives it its type.
    REQUIRE(fixture.Package().LookupVariable("INI_FILE", value));
    const KVFileDescriptor* found = static_cast<const KVFileVariable*>(value)->GetDescriptor();
    REQUIRE(found);
    CHECK(found->GetType() == KVFileTypeIni);
    CHECK(std::string(found->GetName()) == "setup");
    CHECK(actions.Variable("NONE_FILE") == files.setup + "\\none.ini");
}

TEST_CASE("a file test line with too few arguments is refused when the script is read")
{
    for (const char* line : {"FILEISWRITABLE setup.ini", "FILEDELETE", "FILESETDATE x", "FILEEXIST SETUP_DIR, x"}) {
        const std::string text = line;
        CAPTURE(text);
        testing::ActionFixture fixture;
        ScriptActions actions(fixture);
        CHECK(actions.Read({line}) == 0);
    }
}

TEST_CASE("FILEEXIST on a disk answers for the file on it; a disk not given stores nothing")
{
    testing::ActionFixture fixture;
    const std::string media = fixture.Scratch() / "media";
    testing::WriteBytes(media + "\\disk2\\data.cab", "x");
    testing::WriteBytes(media + "\\product.inf", "");
    fixture.Product().SetDescriptionFile(
        Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(media.c_str()), "product.inf", KVString()));
    auto* disk = new KVDisk(&fixture.Package());
    KVArrayKVString items;
    for (const char* item : {"Disk 2", "disk2", "disk2b", "."})
        items.Add(KVString(item));
    REQUIRE(disk->SetFromList(items) == 1);
    fixture.Package().GetDisks().AddTail(disk);

    {
        // A silent run asks nobody: the missing disk is not given.
        const testing::MessageRun run(1);
        const testing::MessageBoxWatcher watcher;
        ScriptActions actions(fixture, {"FILEEXIST \"Disk 2\", data.cab, CAB, FOUND",
                                        "FILEEXIST \"Disk 2\", other.cab, OTHER, OTHER_FOUND"});
        CHECK(actions.EachInstall() == "11");
        CHECK(actions.Variable("CAB") == media + "\\disk2\\data.cab");
        CHECK(actions.Variable("FOUND") == "YES");
        CHECK(actions.Variable("OTHER") == std::nullopt);
        CHECK(actions.Variable("OTHER_FOUND") == std::nullopt);
        CHECK(watcher.Boxes().empty());
    }

    // Otherwise the disk is asked for; the user declines.
    const testing::MessageRun run(0);
    const testing::WindowRun windows;
    std::string text;
    const testing::WindowSteps steps(
        windows.splash.m_hWnd, {testing::ReadAndPress(IDC_DISK_TEXT, text, "fileexist_disk_prompt", IDC_DISK_CANCEL)});
    ScriptActions actions(fixture, {"FILEEXIST \"Disk 2\", other.cab, OTHER, OTHER_FOUND"});
    CHECK(actions.EachInstall() == "1");
    CHECK(steps.Done());
    CHECK(text.find("Disk 2") != std::string::npos);
    CHECK(actions.Variable("OTHER_FOUND") == std::nullopt);
}
