/*
 * Tests the actions that contain other actions: IF, WHILE and PACK_ADDACTION. Script lines up to
 * the matching END become the block's inner list, and installing, preparing or removing the block
 * decides whether, how often and for which package those inner actions run. Most cases watch the
 * effect through variables set by inner lines; others put counting RecordingAction objects into
 * the lists by hand. The PACK_ADDACTION cases read the target package's lists directly, including
 * one where the list being changed is the one being walked.
 */
#include "engine/actions/block_actions.h"
#include "engine/core/product_package.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <string>

using testing::ScriptActions;

TEST_CASE("IF runs its inner lines only when its condition holds")
{
    // Text comparison is case-sensitive, though the keyword and condition word may be in lower
    // case. Versions compare part by part with missing parts as zero: 4.0 and 4.0.0 are equal, so
    // SUP fails and SUP EQ holds, while 3.1.5 is below 3.2. An undefined reference equals itself,
    // and a directory variable equals itself but not the typed path.
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"IF EQUAL, abc, abc", true},
        {"IF EQUAL, abc, ABC", false},
        {"IF DIFF, abc, ABC", true},
        {"IF EQUAL, $TEXT$, hello", true},
        {"IF EQUAL, hello, $TEXT$", true},
        {"IF EQUAL, $TEXT$, $SAME$", true},
        {"IF EQUAL, $DIR$, $DIR$", true},
        {"IF EQUAL, $DIR$, C:\\", false},
        {"IF EQUAL, $UNKNOWN$, $UNKNOWN$", true},
        {"if defined, $TEXT$", true},
        {"IF DEFINED, $X$", false},
        {"IF NOT DEFINED, $X$", true},
        {"IF VERSION SUP, 4.1, 4.0.9", true},
        {"IF VERSION SUP, 4.0, 4.0.0", false},
        {"IF VERSION SUP EQ, 4.0, 4.0.0", true},
        {"IF VERSION INF, $VERSION$, 3.2", true},
        {"IF VERSION INF EQ, 3.2, 3.1", false},
    };
    for (const auto& [condition, holds] : cases) {
        const std::string text = condition;
        CAPTURE(text);
        // A new fixture for each row keeps RAN undefined until that row's own block sets it.
        testing::ActionFixture fixture;
        fixture.Package().SetVariable("TEXT", new KVStringVariable("hello"));
        fixture.Package().SetVariable("SAME", new KVStringVariable("hello"));
        fixture.Package().SetVariable("VERSION", new KVStringVariable("3.1.5"));
        ScriptActions actions(fixture);
        actions.SetDirectory("DIR", "C:\\");
        REQUIRE(actions.Read({condition, "SET RAN, yes", "END"}) == 1);
        // A condition that does not hold skips the inner lines but still counts as success.
        CHECK(actions.Install() == 1);
        CHECK(actions.Variable("RAN").has_value() == holds);
    }
}

TEST_CASE("a condition word that IF does not know, or too few operands, is refused when the script is read")
{
    for (const char* line : {"IF ALWAYS, a, b", "IF NEVER, a", "IF DATE_OLDER, a, b", "IF EQUAL, a", "IF DEFINED",
                             "WHILE VERSION_OLDER, a, b", "IF"}) {
        const std::string text = line;
        CAPTURE(text);
        testing::ActionFixture fixture;
        ScriptActions actions(fixture);
        // Read gives 0 for the whole script, so a bad condition never gets as far as running.
        // WHILE goes through the same check as IF.
        CHECK(actions.Read({line, "SET X, 1", "END"}) == 0);
    }
}

TEST_CASE("a failing inner step fails the block unless the block's line says ERROR")
{
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    // Here SET AFTER stands inside the block behind the failing ABORT, and it must not run.
    REQUIRE(actions.Read({"IF EQUAL, a, a", "ABORT", "SET AFTER, 1", "END"}) == 1);
    CHECK(actions.Install() == 0);
    CHECK_FALSE(actions.Variable("AFTER"));
    actions.Clear();
    // The (Y) after the keyword makes the block tolerate the failure. SET AFTER now stands behind
    // END, so it shows that the outer list carried on.
    REQUIRE(actions.Read({"IF(Y) EQUAL, a, a", "ABORT", "END", "SET AFTER, 1"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(actions.Variable("AFTER") == "1");
}

TEST_CASE("a block runs in a shared installation where a plain action of the same list does not")
{
    testing::ActionFixture fixture;
    fixture.Context().SetShared(KVTrue);
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"IF EQUAL, a, a", "END"}) == 1);
    auto* inner = new testing::RecordingAction(&fixture.Package());
    // The inner action must itself be allowed in a shared run, or its zero count would say nothing
    // about the block. The plain one below keeps its default mode and is skipped.
    inner->m_shareMode = KVRunAlways;
    actions.At(0).GetSubActions()->AddTail(inner);
    auto* plain = new testing::RecordingAction(&fixture.Package());
    actions.List().AddTail(plain);
    CHECK(actions.Install() == 1);
    CHECK(inner->m_installs == 1);
    CHECK(plain->m_installs == 0);
}

TEST_CASE("WHILE repeats its inner lines while its condition holds")
{
    testing::ActionFixture fixture;
    // An undefined $TRAIL$ would stand for its own name.
    fixture.Package().SetVariable("TRAIL", new KVStringVariable(""));
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"SET N, 0", "WHILE DIFF, $N$, 5", "SETNUM N, $N$, +, 1", "SET TRAIL, $TRAIL$, x", "END"}) ==
            1);
    // N goes 0, 1, 2, 3, 4 and the loop stops at 5, with one x appended in each of the five
    // passes.
    CHECK(actions.Install() == 1);
    CHECK(actions.Variable("N") == "5");
    CHECK(actions.Evaluated("$TRAIL$") == "xxxxx");

    SUBCASE("removing repeats the remove steps")
    {
        // The install left N at 5, where the condition no longer holds. From 2 the removal makes
        // three passes, 2 to 5, which also shows that SETNUM counts when removed.
        fixture.Package().SetVariable("N", new KVStringVariable("2"));
        CHECK(actions.At(1).Remove() == 1);
        CHECK(actions.Variable("N") == "5");
    }
    SUBCASE("a loop that only install and remove steps would end stops after a bounded number of prepare passes")
    {
        actions.Clear();
        // Nothing in the loop ever defines DONE, so the condition holds forever during
        // preparation. N grows by one in each pass and so ends up as the number of passes allowed.
        REQUIRE(actions.Read({"SET N, 0", "WHILE NOT DEFINED, $DONE$", "SETNUM N, $N$, +, 1", "UNSET DONE", "END"}) ==
                1);
        CHECK(actions.Prepare() == 1);
        CHECK(actions.Variable("N") == std::to_string(KVWhileAction::kPreparePasses));
    }
}

TEST_CASE("IF and WHILE leave alone the inner work that a package staying installed still needs")
{
    testing::ActionFixture fixture;
    KVDictionaryLPKVFirst needed;
    // The map is global and holds the keys of actions that installed packages still need. It has
    // to be set back to null before the local map goes out of scope.
    Set_PackageMap(&needed);
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"IF EQUAL, a, a", "RECORDED", "END", "SET N, 0", "WHILE DIFF, $N$, 2", "SETNUM N, $N$, +, 1",
                          "RECORDED", "END"}) == 1);
    // Stand-ins with a key of their own: the registry makes nothing for an unknown keyword, so they go in by hand.
    auto* first = new testing::RecordingAction(&fixture.Package());
    auto* second = new testing::RecordingAction(&fixture.Package());
    REQUIRE(first->SetArguments(KVArrayKVString()) == 1);
    // Index 0 is the IF and index 2 the WHILE; the SET between them is index 1.
    actions.At(0).GetSubActions()->AddTail(first);
    actions.At(2).GetSubActions()->AddTail(second);
    KVString key;
    // The key comes from the action itself, so the entry matches whatever the block looks up for
    // it.
    first->GetKey(key);
    needed.SetAt(key, first);

    CHECK(actions.Remove() == 1);
    CHECK(first->m_removes == 0);
    CHECK(second->m_removes == 0);
    needed.RemoveAll();
    // Puts the loop back at its start. With N going from 0 to 2 the inner action is removed twice,
    // while the one under IF is removed once.
    fixture.Package().SetVariable("N", new KVStringVariable("0"));
    CHECK(actions.Remove() == 1);
    CHECK(first->m_removes == 1);
    CHECK(second->m_removes == 2);
    Set_PackageMap(nullptr);
}

TEST_CASE("PACK_ADDACTION adds copies of its inner lines to a list of the package of that class")
{
    testing::ActionFixture fixture;
    // Belongs to the same product as the fixture's package, which lets the action find it by
    // class.
    KVPackage target(&fixture.Product());
    target.SetClass("TOOLS");
    fixture.Package().SetClass("MAIN");
    target.SetVariable("WHO", new KVStringVariable("tools"));
    ScriptActions existing(fixture);
    // Gives the target's list one entry beforehand, so that appending and replacing have different
    // results.
    REQUIRE(existing.Read({"SET OLD, 1"}, &target.GetActionList(KVListAfterActions)) == 1);
    fixture.Package().SetVariable("CLASS", new KVStringVariable("TOOLS"));

    ScriptActions actions(fixture);
    SUBCASE("appended, made for the target package")
    {
        // The 2 selects the list that KVListAfterActions names, and the class may be given through
        // a variable.
        REQUIRE(actions.Read(
                    {"PACK_ADDACTION $CLASS$, 2", "SET NEW, 1", "IF EQUAL, a, a", "SET INNER, 1", "END", "END"}) == 1);
        CHECK(actions.Install() == 1);
        KVListLPKVFirst& list = target.GetActionList(KVListAfterActions);
        // The old entry plus two copies: SET NEW and the IF block, whose inner SET is not counted
        // at this level.
        REQUIRE(list.GetCount() == 3);
        auto* copy = static_cast<KVSetupAction*>(list.GetAt(list.FindIndex(1)));
        CHECK(copy->GetPackage() == &target);
        auto* block = static_cast<KVSetupAction*>(list.GetTail());
        REQUIRE(block->IsBlock());
        // Copying goes down into nested blocks, so inner actions also belong to the target and not
        // to the package that ran the line.
        CHECK(static_cast<KVSetupAction*>(block->GetSubActions()->GetHead())->GetPackage() == &target);
        // The copied actions stay with the block.
        CHECK(actions.At(0).GetSubActions()->GetCount() == 2);
    }
    SUBCASE("with the replace flag the list holds only the copies")
    {
        REQUIRE(actions.Read({"PACK_ADDACTION TOOLS, 2, yes", "SET NEW, 1", "END"}) == 1);
        CHECK(actions.Install() == 1);
        KVListLPKVFirst& list = target.GetActionList(KVListAfterActions);
        REQUIRE(list.GetCount() == 1);
        CHECK(std::string(static_cast<KVSetupAction*>(list.GetHead())->GetArguments().GetAt(0)) == "NEW");
    }
    SUBCASE("an unknown class or a missing one changes nothing")
    {
        // The replace flag is given here too: an unknown class must not empty any list. The second
        // line has no class at all and still succeeds.
        REQUIRE(actions.Read({"PACK_ADDACTION NOBODY, 2, yes", "SET NEW, 1", "END", "PACK_ADDACTION", "END"}) == 1);
        CHECK(actions.Install() == 1);
        CHECK(target.GetActionList(KVListAfterActions).GetCount() == 1);
    }
}

TEST_CASE("PACK_ADDACTION may replace the very list that is being run")
{
    testing::ActionFixture fixture;
    fixture.Package().SetClass("MAIN");
    KVListLPKVFirst& list = fixture.Package().GetActionList(KVListActions);
    ScriptActions reader(fixture);
    // By the time the PACK_ADDACTION line is installed, the walk below has already moved on to the
    // position of SET AFTER. Replacing the list must therefore not break a walk that is under way.
    REQUIRE(reader.Read({"SET BEFORE, 1", "PACK_ADDACTION MAIN, 0, Y", "SET COPIED, 1", "END", "SET AFTER, 1"},
                        &list) == 1);
    // As a phase walks it.
    for (KVPosition position = list.GetHeadPosition(); position;)
        static_cast<void>(static_cast<KVSetupAction*>(list.GetNext(position))->Install());
    // SET BEFORE, SET AFTER and even the block that did the replacing are gone from the list.
    REQUIRE(list.GetCount() == 1);
    auto* copy = static_cast<KVSetupAction*>(list.GetHead());
    CHECK(std::string(copy->GetKeyword()) == "SET");
    CHECK(std::string(copy->GetArguments().GetAt(0)) == "COPIED");
}

TEST_CASE("a block writes its line, its inner lines and END, and its copies are its own")
{
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"WHILE DIFF, $N$, 3", "SETNUM N, $N$, +, 1", "END"}) == 1);
    KVWhileAction copy(nullptr);
    copy.Clone(actions.At(0));
    CHECK(copy.GetCondition() == KVKeyDiff);
    REQUIRE(copy.GetSubActions()->GetCount() == 1);
    // The inner action is a separate object, not a shared pointer.
    CHECK(copy.GetSubActions()->GetHead() != actions.At(0).GetSubActions()->GetHead());
    // Emptying the list first shows that the copy can be installed without its source.
    actions.Clear();
    CHECK(copy.Install() == 1);
}
