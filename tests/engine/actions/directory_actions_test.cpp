#include "engine/actions/directory_actions.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"
#include "tests/engine/actions/script_actions.h"
#include "tests/engine/actions/window_steps.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_boxes.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

using testing::ScriptActions;

namespace {

std::vector<std::string> Args(const KVSetupAction& action)
{
    std::vector<std::string> args;
    for (std::int32_t index = 0; index < action.GetArguments().GetSize(); ++index)
        args.push_back(testing::Text(action.GetArguments().GetAt(index)));
    return args;
}

} // namespace

TEST_CASE("DIRECTORY makes a sub-directory, defines its variable, records its name, and removes it only when empty")
{
    testing::ActionFixture fixture;
    const std::string dest = fixture.Scratch() / "dest";
    testing::MakeDirectories(dest);
    ScriptActions actions(fixture);
    actions.SetDirectory("DEST_DIR", dest);
    fixture.Package().SetVariable("SUB", new KVStringVariable("Data"));
    REQUIRE(actions.Read({"DIRECTORY DEST_DIR, $SUB$, DATA_DIR", "DIRECTORY NO_SUCH_DIR, Other"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(testing::Exists(dest + "\\Data"));
    CHECK(testing::Exists(dest + "\\Other"));
    CHECK(Args(actions.At(0)) == std::vector<std::string>{"DEST_DIR", "$SUB$", "DATA_DIR", "Data"});
    KVVariable* value = nullptr;
    REQUIRE(fixture.Package().LookupVariable("DATA_DIR", value));
    CHECK(value->GetKind() == KVVariableDirectory);
    CHECK(testing::Text(value->GetText()).find("Data") != std::string::npos);

    SUBCASE("a later run finds it from the recorded name")
    {
        fixture.Package().SetVariable("SUB", new KVStringVariable("Changed"));
        fixture.Package().SetVariable("DATA_DIR", nullptr);
        CHECK(actions.Prepare() == 1);
        CHECK(fixture.Package().LookupVariable("DATA_DIR", value));
        testing::WriteBytes(dest + "\\Data\\kept.txt", "x");
        CHECK(actions.Remove() == 1);
        CHECK(testing::Exists(dest + "\\Data\\kept.txt"));
        CHECK_FALSE(testing::Exists(dest + "\\Other"));
        REQUIRE(DeleteFileA((dest + "\\Data\\kept.txt").c_str()));
        CHECK(actions.Remove() == 1);
        CHECK_FALSE(testing::Exists(dest + "\\Data"));
        CHECK(testing::Exists(dest));
    }
    SUBCASE("a file in the way fails the step")
    {
        testing::WriteBytes(dest + "\\Taken", "file");
        actions.Clear();
        REQUIRE(actions.Read({"DIRECTORY DEST_DIR, Taken, TAKEN_DIR"}) == 1);
        const testing::MessageRun run(0);
        const testing::MessageBoxWatcher watcher;
        CHECK(actions.Install() == 0);
        REQUIRE(watcher.Boxes().size() == 1);
        CHECK(watcher.Boxes()[0].text.find("Taken") != std::string::npos);
        CHECK_FALSE(fixture.Package().LookupVariable("TAKEN_DIR", value));
        CHECK(testing::ReadBytes(dest + "\\Taken") == "file");
    }
}

TEST_CASE("directory lines with an empty name or too few arguments never remove the directory they are based on")
{
    testing::ActionFixture fixture;
    const std::string dest = fixture.Scratch() / "dest";
    testing::MakeDirectories(dest);
    ScriptActions actions(fixture);
    actions.SetDirectory("DEST_DIR", dest);
    fixture.Package().SetVariable("EMPTY", new KVStringVariable(""));
    REQUIRE(actions.Read({"DIRECTORY", "DIRECTORY DEST_DIR", "DIRECTORY DEST_DIR, \"\", X, \"\"",
                          "DIRECTORY DEST_DIR, ..", "SHAREDIR", "SHAREDIR $EMPTY$"}) == 1);
    for (int index = 0; index < 6; ++index)
        CHECK(actions.At(index).Install() == 0);
    CHECK(actions.Remove() == 1);
    CHECK(actions.Prepare() == 0);
    CHECK(testing::Exists(dest));
}

TEST_CASE("DIREXIST answers for a full path or a name in a directory variable")
{
    testing::ActionFixture fixture;
    const std::string dest = fixture.Scratch() / "dest";
    testing::MakeDirectories(dest + "\\Here");
    testing::WriteBytes(dest + "\\file.txt", "x");
    ScriptActions actions(fixture);
    actions.SetDirectory("DEST_DIR", dest);
    KVString full((dest + "\\Here").c_str());
    EscapeScriptText(full);
    fixture.Package().SetVariable("FULL", new KVStringVariable(full));
    const struct {
        std::string line;
        int result;
        const char* answer;
        bool defined;
    } cases[] = {
        {"DIREXIST $FULL$, \"\", ANSWER", 1, "YES", false},
        {"DIREXIST Here, DEST_DIR, ANSWER, HERE_DIR", 1, "YES", true},
        {"DIREXIST Here, UNKNOWN_DIR, ANSWER", 1, "YES", false},
        {"DIREXIST Gone, DEST_DIR, ANSWER", 0, "NO", false},
        {"DIREXIST file.txt, DEST_DIR, ANSWER", 0, "NO", false},
        {"DIREXIST \"\", \"\", ANSWER", 0, "NO", false},
    };
    for (const auto& [line, result, answer, defined] : cases) {
        CAPTURE(line);
        actions.Clear();
        fixture.Package().SetVariable("HERE_DIR", nullptr);
        REQUIRE(actions.Read({line.c_str()}) == 1);
        CHECK(actions.At(0).Install() == result);
        CHECK(actions.Variable("ANSWER") == answer);
        KVVariable* value = nullptr;
        CHECK(static_cast<bool>(fixture.Package().LookupVariable("HERE_DIR", value)) == defined);
    }
    CHECK(actions.Read({"DIREXIST only"}) == 0);
}

TEST_CASE("SHAREDIR makes its directory under DEST_DIR, but a shared installation only looks for it")
{
    testing::ActionFixture fixture;
    const std::string dest = fixture.Scratch() / "dest";
    testing::MakeDirectories(dest);
    ScriptActions actions(fixture);
    actions.SetDirectory("DEST_DIR", dest);
    REQUIRE(actions.Read({"SHAREDIR Shared, SHARED_DIR"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(testing::Exists(dest + "\\Shared"));
    CHECK(actions.Prepare() == 1);
    CHECK(actions.Remove() == 1);
    CHECK_FALSE(testing::Exists(dest + "\\Shared"));

    fixture.Context().SetShared(KVTrue);
    // The product here has no setup directory to find it in.
    CHECK(actions.Install() == 0);
    CHECK(actions.Prepare() == 0);
    CHECK_FALSE(testing::Exists(dest + "\\Shared"));
    testing::MakeDirectories(dest + "\\Shared");
    CHECK(actions.Remove() == 1);
    CHECK(testing::Exists(dest + "\\Shared"));
}

TEST_CASE("SHAREDIR in a shared installation asks for a missing directory, unless silent or told to go on")
{
    testing::ActionFixture fixture;
    const std::string media = fixture.Scratch() / "media";
    testing::WriteBytes(media + "\\product.inf", "");
    fixture.Product().SetDescriptionFile(
        Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(media.c_str()), "product.inf", KVString()));
    fixture.Context().SetShared(KVTrue);
    KVVariable* value = nullptr;

    SUBCASE("found in the product's setup directory")
    {
        testing::MakeDirectories(media + "\\Fonts");
        ScriptActions actions(fixture, {"SHAREDIR Fonts, FONTS_DIR"});
        CHECK(actions.EachInstall() == "1");
        CHECK(actions.Variable("FONTS_DIR").value_or("").find(media + "\\Fonts") == 0);
    }
    SUBCASE("silent, or with the error option: nobody is asked, and the step fails")
    {
        testing::MessageRun run(1);
        const testing::MessageBoxWatcher watcher;
        ScriptActions actions(fixture, {"SHAREDIR Fonts, FONTS_DIR"});
        CHECK(actions.EachDoInstall() == "0");
        CHECK(watcher.Boxes().empty());
        CHECK(fixture.Log() == std::vector<std::string>{"The directory Fonts was not found."});
        run.m_options.SetSilent(0);
        ScriptActions going_on(fixture, {"SHAREDIR(Y) Fonts, FONTS_DIR"});
        CHECK(going_on.EachDoInstall() == "0");
        CHECK(going_on.EachPrepare() == "0");
        CHECK_FALSE(fixture.Package().LookupVariable("FONTS_DIR", value));
    }
    SUBCASE("asked, and the user cancels")
    {
        const testing::MessageRun run(0);
        const testing::WindowRun windows;
        std::string text;
        const testing::WindowSteps steps(
            windows.splash.m_hWnd,
            {testing::ReadAndPress(IDC_ASK_DIRECTORY_TEXT, text, "sharedir_question", IDC_ASK_DIRECTORY_CANCEL)});
        ScriptActions actions(fixture, {"SHAREDIR Fonts, FONTS_DIR"});
        CHECK(actions.EachDoInstall() == "0");
        CHECK(steps.Done());
        CHECK(text.find("Fonts") != std::string::npos);
        CHECK_FALSE(fixture.Package().LookupVariable("FONTS_DIR", value));
    }
    SUBCASE("asked, and the user shows where it is")
    {
        const std::string elsewhere = fixture.Scratch() / "elsewhere";
        testing::MakeDirectories(elsewhere);
        const testing::MessageRun run(0);
        const testing::WindowRun windows;
        HWND question = nullptr;
        HWND chooser = nullptr;
        const testing::WindowSteps steps(windows.splash.m_hWnd,
                                         {[&](HWND dialog) {
                                              if (!dialog)
                                                  return false;
                                              question = dialog;
                                              testing::Click(dialog, IDC_ASK_DIRECTORY_BROWSE);
                                              return true;
                                          },
                                          [&](HWND dialog) {
                                              if (!dialog || dialog == question)
                                                  return false;
                                              chooser = dialog;
                                              // The chooser fills its tree after it shows; a selection made
                                              // before then is lost, so it is made until it holds.
                                              SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE,
                                                           reinterpret_cast<LPARAM>(elsewhere.c_str()));
                                              return testing::SelectedFolderName(dialog) == "elsewhere";
                                          },
                                          [&](HWND dialog) {
                                              if (dialog != chooser)
                                                  return false;
                                              testing::Click(dialog, IDOK);
                                              return true;
                                          }});
        ScriptActions actions(fixture, {"SHAREDIR Fonts, FONTS_DIR"});
        CHECK(actions.EachDoInstall() == "1");
        CHECK(steps.Done());
        const std::string chosen = actions.Variable("FONTS_DIR").value_or("");
        CHECK(lstrcmpiA(chosen.c_str(), elsewhere.c_str()) * lstrcmpiA(chosen.c_str(), (elsewhere + "\\").c_str()) ==
              0);
    }
}
