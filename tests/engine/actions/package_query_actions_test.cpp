#include "engine/actions/package_query_actions.h"
#include "engine/core/product_package.h"
#include "engine/core/run/package_lists.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

TEST_CASE("checks keep their names in order, their collected texts and whether they failed")
{
    testing::ActionFixture fixture;
    testing::SetText("WHAT", "disk");
    testing::ScriptActions actions(fixture,
                                   {"MW_SET Early, before, any", "MW_INIT A", "MW_INIT B",
                                    "MW_SET A, \"checked \", $WHAT$", "MW_FAILED B, too, small", "MW_SET B, more"});
    CHECK(actions.EachInstall() == "111111");
    CHECK(testing::Variable("MW_CHECKS") == "A,B");
    CHECK(testing::Variable("MW_CHECK_EARLY") == "beforeany\r\n");
    CHECK(testing::Variable("MW_RESULT_EARLY") == "<none>");
    CHECK(testing::Variable("MW_CHECK_A") == "checked disk\r\n");
    CHECK(testing::Variable("MW_RESULT_A") == "YES");
    CHECK(testing::Variable("MW_CHECK_B") == "\r\ntoosmall\r\nmore\r\n");
    CHECK(testing::Variable("MW_RESULT_B") == "NO");

    testing::ScriptActions again(fixture, {"MW_INIT A", "MW_INIT", "LOG nothing, to, log"});
    CHECK(again.EachInstall() == "111");
    CHECK(testing::Variable("MW_CHECKS") == "A,B,A,");
    CHECK(testing::Variable("MW_CHECK_A") == "");
    CHECK(testing::Variable("MW_RESULT_A") == "YES");
    CHECK(fixture.Log() == std::vector<std::string>{"nothingtolog"});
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
        CHECK(actions.EachInstall() == "11");
        CHECK(context.IsProgressShown() == shown);
    }
}

namespace {

// The product's packages as a run sees them: Core is being installed, Docs is installed and being removed, Help is
// installed and stays, Extra is known and not installed.
struct PackageRun : testing::ActionFixture {
    PackageRun()
    {
        Package().SetClass("Self");
        for (const char* name : {"Core", "Docs", "Help", "Extra", "Suite"})
            Add(name);
        Find("Docs").SetInstalled(KVFullyInstalled);
        Find("Help").SetInstalled(KVFullyInstalled);
        MakeInstallList();
        MakeRemoveList();
        Get_InstallList()->AddTail(&Find("Core"));
        Get_RemoveList()->AddTail(&Find("Docs"));
    }
    ~PackageRun() { DeleteRunLists(); }

    void Add(const char* name) { (new KVPackage(&Product()))->SetClass(name); }
    KVPackage& Find(const char* name)
    {
        KVPackage* package = Product().FindPackage(name);
        REQUIRE(package);
        return *package;
    }
};

} // namespace

TEST_CASE("the package questions answer YES or NO by the run's lists and the product's packages")
{
    PackageRun run;
    testing::SetText("WHICH", "Core");
    const struct {
        const char* line;
        const char* installing;
        const char* removing;
    } cases[] = {
        {"PACK_ISINSTALLED $WHICH$, A", "YES", "NO"}, {"PACK_ISINSTALLED Docs, A", "NO", "NO"},
        {"PACK_ISREMOVED Docs, A", "NO", "YES"},      {"PACK_ISREMOVED Core, A", "NO", "NO"},
        {"PACK_ISPRESENT Extra, A", "YES", "YES"},    {"PACK_ISPRESENT Nope, A", "NO", "NO"},
        {"PACK_ISHEREAFTER Core, A", "YES", "NO"},    {"PACK_ISHEREAFTER Help, A", "YES", "YES"},
        {"PACK_ISHEREAFTER Docs, A", "YES", "NO"},    {"PACK_ISHEREAFTER Extra, A", "NO", "NO"},
        {"PACK_ISHEREAFTER Nope, A", "NO", "NO"},
    };
    for (const auto& [line, installing, removing] : cases) {
        CAPTURE(line);
        testing::ScriptActions actions(run, {line});
        REQUIRE(actions.Read() == 1);
        CHECK(actions.EachInstall() == "1");
        CHECK(testing::Variable("A") == installing);
        CHECK(actions.EachRemove() == "1");
        CHECK(testing::Variable("A") == removing);
    }
    // A question without a variable name stores nothing and still succeeds.
    testing::ScriptActions bare(run, {"PACK_ISPRESENT Core", "PACK_ISHEREAFTER", "PACK_GETVERSION", "PACK_ISINSTALLED",
                                      "PACK_ISREMOVED", "PACK_SETPARAM", "PACK_SETPARAM VERSION", "PACK_SETPARENT"});
    CHECK(bare.EachInstall() == "11111111");
    CHECK(bare.EachRemove() == "11111111");
    CHECK(testing::Variable("") == "<none>");
}

TEST_CASE("a removal within an update counts what the run installs as staying")
{
    PackageRun run;
    const struct {
        const char* profile; // null: no SPROFILE
        const char* core;
        const char* docs;
    } cases[] = {{nullptr, "NO", "NO"}, {"Update", "YES", "YES"}, {"remove", "NO", "NO"}};
    for (const auto& [profile, core, docs] : cases) {
        CAPTURE(profile ? profile : "(none)");
        run.Product().SetVariable("SPROFILE", profile ? new KVStringVariable(profile) : nullptr);
        testing::ScriptActions actions(run, {"PACK_ISHEREAFTER Core, C", "PACK_ISHEREAFTER Docs, D"});
        CHECK(actions.EachRemove() == "11");
        CHECK(testing::Variable("C") == core);
        CHECK(testing::Variable("D") == docs);
    }
}

TEST_CASE("PACK_SETPARAM sets a package keyword that PACK_GETVERSION and the questions then see")
{
    PackageRun run;
    testing::SetText("MINOR", "2");
    testing::ScriptActions actions(run, {"PACK_SETPARAM VERSION, Extra, 4, ., $MINOR$", "PACK_GETVERSION Extra, V",
                                         "PACK_GETVERSION Nope, W", "PACK_SETPARAM INSTALLED, Extra, Yes",
                                         "PACK_ISHEREAFTER Extra, H", "PACK_SETPARAM NOSUCH, Extra, 1",
                                         "PACK_SETPARAM VERSION, Nope, 9"});
    CHECK(actions.EachInstall() == "1111111");
    CHECK(testing::Variable("V") == "4.2");
    CHECK(testing::Variable("W") == "<none>");
    CHECK(testing::Variable("H") == "YES");
    CHECK(testing::Text(run.Find("Extra").GetVersion().GetText()) == "4.2");
}

TEST_CASE("PACK_SETPARENT makes the package a member of its parent once, and its removal changes nothing")
{
    PackageRun run;
    run.Find("Help").SetInstalled(KVFullyInstalled);
    testing::ScriptActions actions(run, {"PACK_SETPARENT Suite", "PACK_SETPARENT Help", "PACK_SETPARENT Nope"});
    CHECK(actions.EachInstall() == "111");
    KVListLPKVFirst& members = run.Find("Suite").GetActionList(KVListActions);
    REQUIRE(members.GetCount() == 1);
    auto* line = static_cast<KVSetupAction*>(members.GetHead());
    CHECK(std::string(line->GetKeyword()) == "PACKAGE");
    CHECK(line->GetPackage() == &run.Find("Suite"));
    REQUIRE(line->GetArguments().GetSize() == 1);
    CHECK(testing::Text(line->GetArguments().GetAt(0)) == "Self");
    CHECK(run.Find("Suite").GetInstalledState() == KVPartlyInstalled);
    CHECK(run.Find("Help").GetInstalledState() == KVFullyInstalled);

    // A parent that already requires the package gets no second line, but is still counted as partly installed.
    run.Find("Extra").AddRequired(&run.Package());
    run.Package().AddParent(&run.Find("Extra"));
    testing::ScriptActions again(run, {"PACK_SETPARENT Extra"});
    CHECK(again.EachInstall() == "1");
    CHECK(run.Find("Extra").GetActionList(KVListActions).GetCount() == 0);
    CHECK(run.Find("Extra").GetInstalledState() == KVPartlyInstalled);
    CHECK(actions.EachRemove() == "111");
    CHECK(members.GetCount() == 1);
}
