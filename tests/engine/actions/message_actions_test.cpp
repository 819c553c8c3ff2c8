#include "engine/actions/message_actions.h"
#include "media/messages/resource_ids.h"
#include "tests/engine/actions/script_actions.h"
#include "tests/engine/actions/window_steps.h"
#include "tests/support/message_boxes.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

using testing::ScriptActions;

TEST_CASE("in a silent run nothing is shown: CONFIRM stores its default's answer and GETTEXT its default as written")
{
    testing::ActionFixture fixture;
    const testing::MessageRun run(1);
    const testing::MessageBoxWatcher watcher;
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({
                "MESSAGEBOX \"\", WARNING, \"Nothing \", \"to see\"",
                "CONFIRM $YES_ANSWER$, INFO, Title, Yes, No, 1, Install, \" now?\"",
                "CONFIRM NO_ANSWER, INFO, Title, Yes, No, 0, Install?",
                "CONFIRM OTHER_ANSWER, INFO, Title, Yes, No, \"\", Install?",
                "CONFIRM",
                "GETTEXT $NAME$, C:\\\\temp\\\\$X$, 0, \"Your name:\"",
            }) == 1);
    CHECK(actions.Install() == 1);
    CHECK(watcher.Boxes().empty());
    CHECK(actions.Variable("YES_ANSWER") == "YES");
    CHECK(actions.Variable("NO_ANSWER") == "NO");
    CHECK(actions.Variable("OTHER_ANSWER") == "NO");
    CHECK(actions.Variable("") == std::nullopt);
    KVVariable* value = nullptr;
    REQUIRE(fixture.Package().LookupVariable("NAME", value));
    CHECK(testing::Text(value->GetText()) == "C:\\\\temp\\\\$X$");
    // Evaluated only when used, where the undefined $X$ stands for its own name.
    CHECK(actions.Evaluated("$NAME$") == "C:\\temp\\X");
}

TEST_CASE("MESSAGEBOX shows its joined text under the setup's title when its own is empty")
{
    testing::ActionFixture fixture;
    const testing::MessageRun run(0);
    fixture.Package().SetVariable("WHAT", new KVStringVariable("the tools"));
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"MESSAGEBOX \"\", ALERT, \"Close \", $WHAT$, \" first.\"", "MESSAGEBOX Own title, INFO",
                          "MESSAGEBOX"}) == 1);
    const testing::MessageBoxWatcher watcher(IDOK);
    CHECK(actions.Install() == 1);
    REQUIRE(watcher.Boxes().size() == 3);
    CHECK(watcher.Boxes()[0].title == "Kelvora Setup");
    CHECK(watcher.Boxes()[0].text == "Close the tools first.");
    CHECK(watcher.Boxes()[1].title == "Own title");
    CHECK(watcher.Boxes()[2].title == "Kelvora Setup");
    CHECK(fixture.Log() == std::vector<std::string>{"Close the tools first.", "", ""});
}

TEST_CASE("CONFIRM stores YES only for the Yes button")
{
    for (const auto& [button, answer] :
         std::vector<std::pair<int, std::string>>{{IDYES, "YES"}, {IDNO, "NO"}, {IDCANCEL, "NO"}}) {
        CAPTURE(answer);
        testing::ActionFixture fixture;
        const testing::MessageRun run(0);
        ScriptActions actions(fixture);
        REQUIRE(actions.Read({"CONFIRM $ANSWER$, WARNING, \"\", Go on, Stop, 1, \"Go on with \", \"the update?\""}) ==
                1);
        const testing::MessageBoxWatcher watcher(button);
        CHECK(actions.Install() == 1);
        REQUIRE(watcher.Boxes().size() == 1);
        CHECK(watcher.Boxes()[0].title == "Kelvora Setup");
        CHECK(watcher.Boxes()[0].text == "Go on with the update?");
        CHECK(actions.Variable("ANSWER") == answer);
    }
}

TEST_CASE("GETTEXT needs four arguments, and a variable may be named with or without its dollar signs")
{
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    CHECK(actions.Read({"GETTEXT NAME, default, 10"}) == 0);
    CHECK(VariableNameOf("$ANSWER$") == "ANSWER");
    CHECK(VariableNameOf("ANSWER") == "ANSWER");
    CHECK(VariableNameOf("$") == "");
}

TEST_CASE("GETTEXT asks in its dialog, stores what was typed escaped and offers it again the next time")
{
    testing::ActionFixture fixture;
    const testing::MessageRun run(0);
    const testing::WindowRun windows;
    fixture.Package().SetVariable("WHAT", new KVStringVariable("folder"));
    ScriptActions actions(fixture, {"GETTEXT $WHERE$, C:\\\\KV, 40, \"Which \", $WHAT$, \"?\""});
    REQUIRE(actions.Read() == 1);
    struct Shown {
        std::string title, prompt, value;
        LRESULT limit = 0;
    };
    std::vector<Shown> shown;
    const auto look = [&](HWND dialog) {
        const HWND edit = GetDlgItem(dialog, IDC_INPUT_VALUE);
        shown.push_back({testing::WindowText(dialog), testing::WindowText(GetDlgItem(dialog, IDC_INPUT_PROMPT)),
                         testing::WindowText(edit), SendMessageA(edit, EM_GETLIMITTEXT, 0, 0)});
        return edit;
    };
    {
        const testing::WindowSteps steps(windows.splash.m_hWnd, {[&](HWND dialog) {
                                             if (!dialog)
                                                 return false;
                                             SetWindowTextA(look(dialog), "C:\\temp\\$X");
                                             testing::Screenshot("gettext_input");
                                             testing::Click(dialog, IDC_INPUT_OK);
                                             return true;
                                         }});
        CHECK(actions.EachInstall() == "1");
        CHECK(steps.Done());
    }
    CHECK(actions.Variable("WHERE") == "C:\\\\temp\\\\\\$X");
    CHECK(actions.Evaluated("$WHERE$") == "C:\\temp\\$X");
    {
        // Cancelled the second time: the answer stays, and is offered as it was typed.
        const testing::WindowSteps steps(windows.splash.m_hWnd, {[&](HWND dialog) {
                                             if (!dialog)
                                                 return false;
                                             look(dialog);
                                             testing::Click(dialog, IDC_INPUT_CANCEL);
                                             return true;
                                         }});
        CHECK(actions.EachInstall() == "1");
        CHECK(steps.Done());
    }
    REQUIRE(shown.size() == 2);
    CHECK(shown[0].title == "Kelvora Setup");
    CHECK(shown[0].prompt == "Which folder?");
    CHECK(shown[0].value == "C:\\\\KV");
    CHECK(shown[0].limit == 40);
    CHECK(shown[1].value == "C:\\temp\\$X");
    CHECK(actions.Evaluated("$WHERE$") == "C:\\temp\\$X");
}
