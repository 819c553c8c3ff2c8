#include "engine/actions/file_actions.h"
#include "engine/actions/file_copy.h"
#include "engine/actions/package_actions.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

using testing::ScriptActions;

namespace {

// The media folder and the destination of one test, known to the scripts as SRC and DEST_DIR.
struct FileRun {
    explicit FileRun(testing::ActionFixture& fixture)
        : media(fixture.Scratch() / "media"), dest(fixture.Scratch() / "dest"), actions(fixture)
    {
        ResetFileCopyHost();
        testing::MakeDirectories(media);
        testing::MakeDirectories(dest);
        actions.SetDirectory("SRC", media);
        actions.SetDirectory("DEST_DIR", dest);
    }
    ~FileRun() { ResetFileCopyHost(); }

    const testing::MessageTexts texts;
    const std::string media;
    const std::string dest;
    ScriptActions actions;
};

// The answers of the interactive host: the folder chooser's and those of the disk prompt, in turn.
struct Answers {
    Answers()
    {
        ResetFileCopyHost();
        g_chosen.clear();
        g_prompts.clear();
        g_asked = 0;
        KVFileCopyHost& host = Get_FileCopyHost();
        host.isSilent = [] { return 0; };
        host.chooseDirectory = [](const KVDirectory*, const KVString&) {
            ++g_asked;
            return KVString(g_chosen.c_str());
        };
        host.promptForDisk = [](const KVString&, KVString& folder) {
            const auto [end, path] = g_prompts.at(static_cast<std::size_t>(g_asked++));
            folder = path.c_str();
            return end;
        };
    }
    ~Answers() { ResetFileCopyHost(); }

    static inline std::string g_chosen;
    static inline std::vector<std::pair<int, std::string>> g_prompts;
    static inline int g_asked = 0;
};

constexpr int kPromptCancel = 2;
constexpr int kPromptBrowsed = 3;

} // namespace

TEST_CASE("FILE installs into its directory or DEST_DIR, and hands the installed file to the package's variable")
{
    testing::ActionFixture fixture;
    FileRun run(fixture);
    testing::MakeDirectories(run.dest + "\\bin");
    run.actions.SetDirectory("BIN_DIR", run.dest + "\\bin");
    testing::WriteBytes(run.media + "\\tool.txt", "new tool");
    // A text of the same name in the product's own set must not hide the file.
    fixture.Package().SetVariable("TOOL_FILE", new KVStringVariable("before"));
    REQUIRE(run.actions.Read({"FILE 8, SRC"}) == 0);
    run.actions.Clear();
    REQUIRE(run.actions.Read(
                {"FILE 8, SRC, tool.txt, BIN_DIR, , TOOL_FILE", "FILE 8, SRC, tool.txt, NO_SUCH_DIR, a.txt"}) == 1);

    CHECK(run.actions.Install() == 1);
    CHECK(testing::ReadBytes(run.dest + "\\bin\\tool.txt") == "new tool");
    CHECK(testing::ReadBytes(run.dest + "\\a.txt") == "new tool");
    KVVariable* value = nullptr;
    REQUIRE(fixture.Package().LookupVariable("TOOL_FILE", value));
    CHECK(value->GetKind() == KVVariableFile);
    CHECK(testing::Text(value->GetText()).find("tool.txt") != std::string::npos);
    CHECK(run.actions.At(0).GetProgressSteps() == 1);
}

TEST_CASE("FILE needs its destination directory, and its bytes count on the drive of the directory it names")
{
    testing::ActionFixture fixture;
    FileRun run(fixture);
    CHECK(run.actions.Read({"FILE 4000, SRC, c.txt"}) == 0);
    CHECK(run.actions.Read({"FILE 4000, SRC, c.txt,"}) == 0);
    KVListLPKVFirst& list = fixture.Package().GetActionList(KVListActions);
    REQUIRE(run.actions.Read({"FILE 1000, SRC, a.txt, DOCUMENT_DIR", "FILE 2000, SRC, b.txt, SYSTEM_DIR",
                              "FILE 8000, SRC, d.txt, DEST_DIR", "FILE 16000, SRC, e.txt, $HELP_DIR$",
                              "FILE 32000, SRC, f.txt, , g.txt", "FILE 64000, SRC, h.txt, HELP_DIR"},
                             &list) == 1);
    unsigned long counters[kByteCounterCount] = {};
    fixture.Package().GetBytesNeeded(counters, 1);
    const struct {
        std::int32_t index;
        unsigned long bytes;
    } expected[] = {// A name between dollar signs is no variable: its file goes to DEST_DIR and counts there.
                    {KVDestDir, 56000},
                    {KVDocumentDir, 1000},
                    {KVHelpDir, 64000},
                    {kSystemDirectoryEntry, 2000}};
    for (const auto& [index, bytes] : expected) {
        CAPTURE(index);
        CHECK(counters[index] == bytes);
    }
}

TEST_CASE("FILE keeps a file under NEVER, and backs up what it replaces by name, by renaming or by copying")
{
    testing::ActionFixture fixture;
    FileRun run(fixture);
    testing::WriteBytes(run.media + "\\app.ini", "new settings");
    testing::WriteBytes(run.dest + "\\app.ini", "old settings");

    SUBCASE("NEVER leaves the file and the log alone")
    {
        REQUIRE(run.actions.Read({"FILE 12, SRC, app.ini, DEST_DIR, , , NEVER"}) == 1);
        CHECK(run.actions.Install() == 1);
        CHECK(testing::ReadBytes(run.dest + "\\app.ini") == "old settings");
        CHECK(fixture.Log().empty());
    }
    const struct {
        const char* line;
        bool oldStays;
    } cases[] = {
        {"FILE 12, SRC, app.ini, DEST_DIR, , , ALWAYS, N, , , , N, app.bak", false},
        {"FILE 12, SRC, app.ini, DEST_DIR, , , ALWAYS, N, , , , Y, app.bak", true},
    };
    for (const auto& [line, oldStays] : cases) {
        CAPTURE(line);
        SUBCASE(line)
        {
            // A stale backup is replaced; the backup keeps its own name, not the file's extension.
            testing::WriteBytes(run.dest + "\\app.bak", "stale");
            REQUIRE(run.actions.Read({line}) == 1);
            CHECK(run.actions.Install() == 1);
            CHECK(testing::ReadBytes(run.dest + "\\app.ini") == "new settings");
            CHECK(testing::ReadBytes(run.dest + "\\app.bak") == "old settings");
            CHECK_FALSE(testing::Exists(run.dest + "\\app.bak.ini"));
            REQUIRE(fixture.Log().size() >= 1);
            CHECK(fixture.Log()[0] == "Copied " + run.dest + "\\app.ini to app.bak.");
        }
    }
    SUBCASE("a backup that cannot be made stops the install before the file is touched")
    {
        testing::MakeDirectories(run.dest + "\\app.bak");
        testing::WriteBytes(run.dest + "\\app.bak\\held", "x");
        REQUIRE(run.actions.Read({"FILE 12, SRC, app.ini, DEST_DIR, , , ALWAYS, N, , , , Y, app.bak"}) == 1);
        CHECK(run.actions.Install() == 0);
        CHECK(testing::ReadBytes(run.dest + "\\app.ini") == "old settings");
        CHECK(fixture.Log().empty());
    }
    SUBCASE("a renamed file comes back when the new one does not arrive")
    {
        REQUIRE(run.actions.Read({"FILE 12, SRC, none.ini, DEST_DIR, app.ini, , ALWAYS, N, , , , N, app.bak"}) == 1);
        CHECK(run.actions.Install() == 0);
        CHECK(testing::ReadBytes(run.dest + "\\app.ini") == "old settings");
    }
}

TEST_CASE("removing FILE deletes and logs a plain file, and only lowers the count of a shared one; DELETEFILE")
{
    testing::ActionFixture fixture;
    FileRun run(fixture);
    testing::WriteBytes(run.dest + "\\plain.txt", "plain");
    testing::WriteBytes(run.dest + "\\shared.txt", "shared");
    REQUIRE(run.actions.Read({"FILE 5, SRC, plain.txt, DEST_DIR", "FILE 6, SRC, shared.txt, DEST_DIR, , , ALWAYS, Y",
                              "FILE 5, SRC, gone.txt, DEST_DIR"}) == 1);
    CHECK(run.actions.EachPrepare() == "110");
    CHECK(run.actions.Remove() == 1);
    CHECK_FALSE(testing::Exists(run.dest + "\\plain.txt"));
    CHECK(testing::ReadBytes(run.dest + "\\shared.txt") == "shared");
    REQUIRE(fixture.Log().size() == 1);
    CHECK(fixture.Log()[0] == "Deleted the file " + run.dest + "\\plain.txt.");

    run.actions.Clear();
    testing::WriteBytes(run.dest + "\\old.txt", "old");
    REQUIRE(run.actions.Read({"DELETEFILE DEST_DIR, old.txt", "DELETEFILE NO_SUCH_DIR, missing.txt", "DELETEFILE"}) ==
            1);
    CHECK(run.actions.EachInstall() == "111");
    CHECK_FALSE(testing::Exists(run.dest + "\\old.txt"));
}

TEST_CASE("PACKAGE names one class; ASKPATH and ASKDISK set their variable in the package's scope")
{
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    const std::string disk = fixture.Scratch() / "disk";
    const std::string other = fixture.Scratch() / "other";
    testing::MakeDirectories(disk);
    testing::MakeDirectories(other);
    testing::WriteBytes(disk + "\\data.ca_", "compressed");
    fixture.Package().SetVariable("PICKED", new KVStringVariable("before"));

    CHECK(actions.Read({"PACKAGE one, two"}) == 0);
    actions.Clear();
    CHECK(actions.Read({"PACKAGE one"}) == 1);
    actions.Clear();

    SUBCASE("a cancelled folder chooser leaves the variable; a chosen folder becomes a directory value")
    {
        const Answers answers;
        REQUIRE(actions.Read({"ASKPATH PICKED, C:\\, Where to?"}) == 1);
        CHECK(actions.Install() == 1);
        CHECK(actions.Variable("PICKED") == "before");
        Answers::g_chosen = disk;
        CHECK(actions.Install() == 1);
        KVVariable* value = nullptr;
        REQUIRE(fixture.Package().LookupVariable("PICKED", value));
        CHECK(value->GetKind() == KVVariableDirectory);
        CHECK(testing::Text(value->GetText()).find("disk") != std::string::npos);
    }
    SUBCASE("ASKDISK asks until the folder holds the file, or its compressed form")
    {
        const Answers answers;
        Answers::g_prompts = {{kPromptBrowsed, other}, {kPromptBrowsed, disk}};
        REQUIRE(actions.Read({"ASKDISK PICKED, data.cab, Insert the data disk"}) == 1);
        CHECK(actions.Install() == 1);
        CHECK(Answers::g_asked == 2);
        KVVariable* value = nullptr;
        REQUIRE(fixture.Package().LookupVariable("PICKED", value));
        CHECK(value->GetKind() == KVVariableDirectory);
        CHECK(testing::Text(value->GetText()).find("disk") != std::string::npos);
    }
    SUBCASE("ASKDISK without a file takes the first folder; Cancel fails and leaves the variable")
    {
        const Answers answers;
        Answers::g_prompts = {{kPromptBrowsed, other}, {kPromptCancel, ""}};
        REQUIRE(actions.Read({"ASKDISK PICKED, , Any disk"}) == 1);
        CHECK(actions.Install() == 1);
        CHECK(actions.Evaluated("$PICKED$").find("other") != std::string::npos);
        fixture.Package().SetVariable("PICKED", new KVStringVariable("before"));
        CHECK(actions.Install() == 0);
        CHECK(actions.Variable("PICKED") == "before");
    }
    SUBCASE("a silent run opens neither window")
    {
        REQUIRE(actions.Read({"ASKPATH PICKED, C:\\Windows", "ASKDISK PICKED, , Any disk"}) == 1);
        CHECK(actions.EachInstall() == "10");
        CHECK(actions.Variable("PICKED") == "before");
    }
}
