#include "engine/actions/package_query_actions.h"
#include "tests/engine/actions/script_run.h"

#include <doctest/doctest.h>
#include <string>

TEST_CASE("checks keep their names in order, their collected texts and whether they failed")
{
    testing::ActionFixture fixture;
    testing::SetText("WHAT", "disk");
    testing::ScriptActions actions(fixture,
                                   {"MW_SET Early, before, any", "MW_INIT A", "MW_INIT B",
                                    "MW_SET A, \"checked \", $WHAT$", "MW_FAILED B, too, small", "MW_SET B, more"});
    CHECK(actions.Install() == "111111");
    CHECK(testing::Variable("MW_CHECKS") == "A,B");
    CHECK(testing::Variable("MW_CHECK_EARLY") == "beforeany\r\n");
    CHECK(testing::Variable("MW_RESULT_EARLY") == "<none>");
    CHECK(testing::Variable("MW_CHECK_A") == "checked disk\r\n");
    CHECK(testing::Variable("MW_RESULT_A") == "YES");
    CHECK(testing::Variable("MW_CHECK_B") == "\r\ntoosmall\r\nmore\r\n");
    CHECK(testing::Variable("MW_RESULT_B") == "NO");

    testing::ScriptActions again(fixture, {"MW_INIT A", "MW_INIT", "LOG nothing, to, log"});
    CHECK(again.Install() == "111");
    CHECK(testing::Variable("MW_CHECKS") == "A,B,A,");
    CHECK(testing::Variable("MW_CHECK_A") == "");
    CHECK(testing::Variable("MW_RESULT_A") == "YES");
}

TEST_CASE("SHOWPROGRESS records whether the progress window is wanted, and SETPROGRESS needs no window")
{
    testing::ActionFixture fixture;
    KVSetupContext& context = fixture.Context();
    const struct {
        const char* line;
        int shown;
    } cases[] = {{"SHOWPROGRESS No", 0}, {"SHOWPROGRESS Maybe", 1}, {"SHOWPROGRESS n", 0}, {"SHOWPROGRESS", 1}};
    for (const auto& [line, shown] : cases) {
        CAPTURE(line);
        testing::ScriptActions actions(fixture, {line, "SETPROGRESS Copying, \" files\""});
        CHECK(actions.Install() == "11");
        CHECK(context.IsProgressShown() == shown);
    }
}
