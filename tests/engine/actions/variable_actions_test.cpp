/*
 * Feeds single script lines to ScriptActions, runs them with Install, Prepare or Remove, and then
 * looks a variable up by name or evaluates a text that refers to it. Values that a line depends on
 * are put into the run context or the package before the line runs. A returned 1 stands for
 * success and 0 for failure, so ABORT is judged by a 0 together with the work that was still done.
 */
#include "engine/core/product_package.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>

using testing::ScriptActions;

TEST_CASE("SET, SETNUM and SUBSTRING compute what their lines say")
{
    const struct {
        const char* line;
        const char* name;
        // No value means that the variable must be gone, not empty: where the separator is
        // missing, L takes the whole text and R is removed.
        std::optional<std::string> value;
    } cases[] = {
        {"SET X, \"a\", \"b\"", "X", "ab"},
        {"SET X", "X", ""},
        {"SET $X$, $DEST$\\\\bin", "X", "C:\\app\\bin"},
        {"SETNUM N, 7, \"/\", 2", "N", "3"},
        {"SETNUM N, 7, \"%\", 2", "N", "9"},
        {"SETNUM N, 7, \"-\", 9", "N", "-2"},
        {"SETNUM N, 6, \"*\", 7", "N", "42"},
        {"SETNUM N, \"abc\"", "N", "0"},
        {"SETNUM N, 7, \"/\", 0", "N", "7"},
        {"SETNUM N, 7, \"-\"", "N", "7"},
        {"SETNUM N, 2147483647, \"+\", 1", "N", "-2147483648"},
        {"SETNUM N, -2147483648, \"/\", -1", "N", "-2147483648"},
        {"SUBSTRING \"a,b,c\", \",\", L, R", "L", "a"},
        {"SUBSTRING \"a,b,c\", \",\", L, R", "R", "b,c"},
        {"SUBSTRING \"a,b,c\", \",\", L, R, N", "L", "a,b"},
        {"SUBSTRING \"a,b,c\", \",\", L, R, N", "R", "c"},
        {"SUBSTRING \"a,b,c\", \",\", L, R, y", "R", "b,c"},
        {"SUBSTRING \"abXYcd\", \"XY\", L, R", "R", "Ycd"},
        {"SUBSTRING \"abc\", \",\", L, R", "L", "abc"},
        {"SUBSTRING \"abc\", \",\", L, R", "R", std::nullopt},
    };
    // With N as the last argument the split is at the last separator, so "a,b,c" gives "a,b" and
    // "c"; otherwise it is at the first. Division by zero and a missing operand leave the 7 as it
    // was, and 2147483647 + 1 wraps to -2147483648.
    for (const auto& [line, name, value] : cases) {
        const std::string text = line;
        CAPTURE(text);
        testing::ActionFixture fixture;
        // The stored text has a doubled backslash, because a value is evaluated when it is used:
        // C:\\app comes out as C:\app.
        fixture.Context().SetVariable("DEST", new KVStringVariable("C:\\\\app"));
        // R starts with a value, so that a removed R can be told from one that was never set.
        fixture.Package().SetVariable("R", new KVStringVariable("old"));
        ScriptActions actions(fixture);
        REQUIRE(actions.Read({line}) == 1);
        CHECK(actions.Install() == 1);
        CHECK(actions.Variable(name) == value);
    }
}

TEST_CASE("SUBSTRING escapes its parts so that evaluating them gives the text back")
{
    testing::ActionFixture fixture;
    // Evaluated, this text is C:\temp\$X$;D:\n. If the parts were stored unescaped, evaluating $L$
    // would take $X$ for a reference.
    fixture.Package().SetVariable("SOURCE", new KVStringVariable("C:\\\\temp\\\\\\$X\\$;D:\\\\n"));
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"SUBSTRING $SOURCE$, \";\", L, R"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(actions.Evaluated("$L$") == "C:\\temp\\$X$");
    CHECK(actions.Evaluated("$R$") == "D:\\n");
}

TEST_CASE(
    "SET, SETG and SETP store in the product, the run and the saved set; UNSET removes from the first that has it")
{
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    REQUIRE(actions.Read({"SET A, 1", "SETG B, 2", "SETP C, 3"}) == 1);
    CHECK(actions.Install() == 1);
    KVVariable* value = nullptr;
    CHECK(fixture.Product().GetVariables().Lookup("A", value));
    CHECK(fixture.Context().GetVariableValue("B", &value));
    CHECK(fixture.Product().GetHeaderVariables().Lookup("C", value));

    // Now A exists in both the product and the run. UNSET removes only the product's, so the
    // lookup falls through to "global". An unknown name such as NOBODY is no failure.
    fixture.Context().SetVariable("A", new KVStringVariable("global"));
    actions.Clear();
    REQUIRE(actions.Read({"UNSET $A$", "UNSET B", "UNSET NOBODY"}) == 1);
    CHECK(actions.Install() == 1);
    CHECK(actions.Variable("A") == "global");
    CHECK_FALSE(fixture.Context().GetVariableValue("B", &value));
}

TEST_CASE("SET and SETNUM also run before a removal, and a SET whose result holds a reference is evaluated at use")
{
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    // The escaped dollars leave $WHO$ in the stored value. WHO is set only after Prepare, yet
    // evaluating LATER finds it.
    REQUIRE(actions.Read({"SET LATER, \\$WHO\\$", "SETNUM N, 1, +, 1"}) == 1);
    CHECK(actions.Prepare() == 1);
    CHECK(actions.Variable("N") == "2");
    fixture.Package().SetVariable("WHO", new KVStringVariable("me"));
    CHECK(actions.Evaluated("$LATER$") == "me");
}

TEST_CASE("ABORT fails its own step and every later remove step, which still does its work")
{
    testing::ActionFixture fixture;
    ScriptActions actions(fixture);
    // An unset N counts as 0, so Install makes it 1 and Remove makes it 2, which shows that SETNUM
    // ran both times although both calls answer 0.
    REQUIRE(actions.Read({"SETNUM N, $N$, +, 1", "ABORT", "SPLIT whatever, it, says"}) == 1);
    CHECK(actions.Install() == 0);
    CHECK(IsRunAborted());
    CHECK(actions.Remove() == 0);
    CHECK(actions.Variable("N") == "2");
    CHECK(actions.At(2).Remove() == 0);
}
