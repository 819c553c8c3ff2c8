#include "engine/actions/message_actions.h"
#include "tests/engine/actions/script_actions.h"
#include "tests/support/message_boxes.h"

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
