#include "engine/actions/profile_actions.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <string>

namespace {

std::string IniValue(const std::string& path, const char* section, const char* key)
{
    char value[256] = "";
    GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, path.c_str());
    return value;
}

} // namespace

TEST_CASE("an INI value written by a script reads back through the system and goes again on removal")
{
    testing::ActionFixture fixture;
    const std::string ini = fixture.Scratch() / "app.ini";
    testing::SetText("WHERE", ini.c_str());
    testing::SetText("V", "C:\\$X");
    testing::ScriptActions actions(fixture,
                                   {"SETFILE F, $WHERE$", "WRITEPROFILESTRING F, Main, Path, $V$",
                                    "WRITEPROFILESTRING F, Main, Other, 1", "WRITEPROFILESTRING F, Lone, Key, 2"});
    REQUIRE(actions.Read() == 1);
    CHECK(actions.EachInstall() == "1111");
    CHECK(IniValue(ini, "Main", "Path") == "C:\\$X");
    CHECK(IniValue(ini, "Lone", "Key") == "2");

    SUBCASE("reading it stores an escaped text that evaluates back, and records it for the removal")
    {
        testing::ScriptActions read(fixture,
                                    {"GETPROFILESTRING F, Main, Path, GOT", "GETPROFILESTRING F, Main, No, GOT"});
        CHECK(read.EachInstall() == "10");
        CHECK(testing::Variable("GOT") == "C:\\\\\\$X");
        KVString evaluated;
        CHECK(testing::Text(fixture.Package().Evaluate("$GOT$", evaluated)) == "C:\\$X");
        CHECK(testing::Text(read.At(0).GetArguments().GetAt(4)) == "C:\\\\\\$X");
        testing::SetText("GOT", "changed");
        CHECK(read.At(0).Prepare() == 1);
        CHECK(testing::Variable("GOT") == "C:\\\\\\$X");
    }
    SUBCASE("the removal takes a section away with its last key only")
    {
        CHECK(actions.At(1).DoRemove() == 1);
        CHECK(IniValue(ini, "Main", "Path") == "<none>");
        CHECK(IniValue(ini, "Main", "Other") == "1");
        CHECK(actions.At(3).Prepare() == 1);
        CHECK(actions.At(3).DoRemove() == 1);
        CHECK(actions.At(3).Prepare() == 0);
        CHECK(testing::ReadBytes(ini).find("[Lone]") == std::string::npos);
        CHECK(testing::ReadBytes(ini).find("[Main]") != std::string::npos);
    }
}

TEST_CASE("a value longer than the first buffer and the sections by number come whole")
{
    testing::ActionFixture fixture;
    const std::string ini = fixture.Scratch() / "long.ini";
    const std::string value(300, 'v');
    testing::WriteBytes(ini, "[First]\r\nKey=" + value + "\r\n[Second]\r\nA=1\r\n[Third]\r\nB=2\r\n");
    testing::SetText("WHERE", ini.c_str());
    testing::ScriptActions actions(fixture, {"SETFILE F, $WHERE$", "GETPROFILESTRING F, First, Key, LONG"});
    CHECK(actions.EachInstall() == "11");
    CHECK(testing::Variable("LONG") == value);

    const struct {
        const char* index;
        int result;
        const char* name;
    } cases[] = {{"1", 1, "First"}, {"3", 1, "Third"}, {"4", 0, "<none>"}, {"0", 0, "<none>"}, {"x", 0, "<none>"}};
    for (const auto& [index, result, name] : cases) {
        CAPTURE(index);
        fixture.Product().SetVariable("NAME", nullptr);
        const std::string line = std::string("GETSECTION F, ") + index + ", NAME";
        testing::ScriptActions section(fixture, {line.c_str()});
        CHECK(section.EachInstall() == std::to_string(result));
        CHECK(testing::Variable("NAME") == name);
    }
}

TEST_CASE("the environment is read escaped, and a missing variable stores nothing")
{
    testing::ActionFixture fixture;
    SetEnvironmentVariableA("KV_TEST_ENV", "C:\\TMP");
    SetEnvironmentVariableA("KV_TEST_UNSET", nullptr);
    testing::ScriptActions actions(fixture, {"GETENV KV_TEST_ENV, ENV", "GETENV KV_TEST_UNSET, UNSET"});
    CHECK(actions.EachInstall() == "11");
    CHECK(testing::Variable("ENV") == "C:\\\\TMP");
    CHECK(testing::Variable("UNSET") == "<none>");
    SetEnvironmentVariableA("KV_TEST_ENV", nullptr);
}

TEST_CASE("file and directory variables are made from paths")
{
    testing::ActionFixture fixture;
    testing::SetText("HERE", fixture.Scratch().Path().c_str());
    testing::ScriptActions actions(fixture, {"SETFILE F, \"C:\\\\NEW\\\\FILE.INI\"", "SETDIRECTORY D, $HERE$",
                                             "SETDIRECTORY(Y) GONE, \"C:\\\\NOTHERE\"",
                                             "SETDIRECTORY ASKED, \"C:\\\\NOTHERE\""});
    REQUIRE(actions.Read() == 1);
    // No question can be answered here: the last line finds no directory and fails.
    CHECK(actions.EachDoInstall() == "1100");
    CHECK(testing::Variable("F") == "C:\\NEW\\FILE.INI");
    CHECK(testing::Variable("D") == fixture.Scratch().Path());
    CHECK(testing::Variable("GONE") == "<none>");
    CHECK(actions.At(3).Prepare() == 0);
    CHECK(actions.At(3).m_error == 0);
}

TEST_CASE("profile lines that are too short are refused, and a variable of the wrong kind fails cleanly")
{
    testing::ActionFixture fixture;
    for (const char* line : {"GETPROFILESTRING F, S, K", "WRITEPROFILESTRING F, S, K", "GETSECTION F", "GETENV X",
                             "SETFILE F", "SETDIRECTORY D"}) {
        CAPTURE(line);
        testing::ScriptActions actions(fixture, {line});
        CHECK(actions.Read() == 0);
    }
    testing::SetText("T", "C:\\some.ini");
    testing::SetText("EMPTY", "");
    testing::ScriptActions actions(fixture,
                                   {"WRITEPROFILESTRING T, S, K, V", "GETPROFILESTRING T, S, K, V", "GETSECTION T, 1",
                                    "WRITEPROFILESTRING NONE, S, K, V", "SETFILE F, $EMPTY$"});
    REQUIRE(actions.Read() == 1);
    CHECK(actions.EachDoInstall() == "00000");
    CHECK(actions.At(0).DoRemove() == 0);
}
