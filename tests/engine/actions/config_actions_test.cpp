/*
 * Runs CONFIG, PREF, DELETECONFIG, GETCONFIG and GETPREF lines and compares the outcome with the
 * registry, read mostly through plain Windows calls and not through the code under test.
 * ConfigFixture starts each case with an empty configuration and clears it afterwards. The cases
 * cover how a line's trailing names become a section path, how removal prunes sections left empty,
 * and how values return to variables. In MASTER runs the changes go into the context's mirror
 * entries and not into the registry. The strings compared with EachInstall and its siblings hold
 * one digit for each script line, in order.
 */
#include "config/common/configuration_start.h"
#include "config/common/mirror_entry.h"
#include "config/common/root_accessors.h"
#include "engine/actions/config_actions.h"
#include "engine/core/setup_settings.h"
#include "foundation/core/containers/list.h"
#include "platform/win32/handles.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

// CONFIG lines write below this key and PREF lines below the next one, both under the local
// machine root. The fixture deletes their common parent.
constexpr char kConfiguration[] = "Software\\Kelvora\\Kelvo Configuration";
constexpr char kPreferences[] = "Software\\Kelvora\\Kelvo General Preferences";

// The configuration started over this prefix's registry with the root kept as the engine keeps it, and the actions'
// world around it.
class ConfigFixture : public testing::ActionFixture {
public:
    ConfigFixture()
    {
        // Clears whatever an earlier run left behind, so that every case starts without a
        // configuration.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
        // A first install finds no configuration yet, so the start does not succeed; the roots work all the same.
        static_cast<void>(ConfigurationInitialisations(0));
        Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
    }
    ~ConfigFixture()
    {
        // Teardown mirrors the constructor: the root section goes before the configuration it came
        // from, and the keys are deleted last.
        DeleteConfigRoot();
        ConfigurationRelease();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
    }
};

bool KeyExists(const std::string& path)
{
    UniqueKey key;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

// The value as the registry holds it: its type and its bytes, texts without their NUL.
struct RegistryValue {
    DWORD type = REG_NONE;
    std::string bytes;
};

RegistryValue ValueAt(const std::string& path, const char* name)
{
    RegistryValue value;
    UniqueKey key;
    char bytes[1024];
    DWORD size = sizeof bytes;
    // A missing key or value gives an empty result, which the cases recognise by the type
    // REG_NONE.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS ||
        RegQueryValueExA(key.Get(), name, nullptr, &value.type, reinterpret_cast<BYTE*>(bytes), &size) != ERROR_SUCCESS)
        return value;
    value.bytes.assign(bytes, size);
    // Only texts are trimmed. A number such as 0 consists of zero bytes, and stripping those would
    // make it look empty.
    while (value.type == REG_SZ && !value.bytes.empty() && value.bytes.back() == '\0')
        value.bytes.pop_back();
    return value;
}

std::string Number(unsigned long number)
{
    // The number's bytes as they lie in memory, four for an unsigned long on Windows, to compare
    // with the raw registry data.
    return std::string(reinterpret_cast<const char*>(&number), 4);
}

std::vector<std::string> ListAt(const char* path, const char* name)
{
    KVRegisterySection section = *Get_ConfigRoot();
    for (const char* part : {path})
        section = section.GetSubSection(part);
    KVListKVString list;
    std::vector<std::string> texts;
    // A missing section or list gives an empty vector, the same as a list with no entries.
    if (section.IsNull() || section.GetListStringValue(name, list) != 1)
        return texts;
    for (KVPosition position = list.GetHeadPosition(); position;)
        texts.push_back(testing::Text(list.GetNext(position)));
    return texts;
}

// Gives the action a name followed by an empty one: the reader drops an empty last argument, so such a line is made
// as copies make lines.
KVSuccess SetNameAndEmptyName(KVSetupAction& action, const char* name)
{
    // SetArguments bypasses the script reader, so the empty second argument survives.
    KVArrayKVString arguments;
    arguments.Add(KVString(name));
    arguments.Add(KVString(""));
    return action.SetArguments(arguments);
}

} // namespace

TEST_CASE("CONFIG writes each kind of value under its section path, read back from the registry")
{
    ConfigFixture fixture;
    // Holds a backslash and a dollar sign, the two characters that need escaping in scripts, to
    // show that the registry gets them unescaped.
    testing::SetText("WHO", "C:\\temp\\$X");
    testing::ScriptActions actions(
        fixture,
        {"CONFIG Text, $WHO$, CONFIG_STRING, Outer, Inner", "CONFIG Plain, $WHO$, CONFIG_LISTSTRING, Outer, Inner",
         "CONFIG Other, $WHO$, NO_SUCH_KIND, Outer, Inner", "CONFIG Count, 4000000000, CONFIG_LONG, Outer",
         "CONFIG Ref, $N$, config_long, Outer", "CONFIG \"\", x, CONFIG_STRING, Made, Only",
         "CONFIG NoPath, x, CONFIG_STRING"});
    testing::SetText("N", "12");
    REQUIRE(actions.Read() == 1);
    // Every line reports success, even the one with an unknown kind and the last one, which has no
    // section path and writes nothing.
    CHECK(actions.EachInstall() == "1111111");
    const std::string inner = std::string(kConfiguration) + "\\Outer\\Inner";
    for (const char* name : {"Text", "Plain", "Other"}) {
        CAPTURE(name);
        // An unknown kind is written like a plain string.
        CHECK(ValueAt(inner, name).bytes == "C:\\temp\\$X");
    }
    // The number is above 2147483647, so it only survives if it is handled as unsigned.
    CHECK(ValueAt(std::string(kConfiguration) + "\\Outer", "Count").bytes == Number(4000000000u));
    // Numbers are read as written: a reference is no number.
    CHECK(ValueAt(std::string(kConfiguration) + "\\Outer", "Ref").bytes == Number(0));
    // An empty value name still creates the section path.
    CHECK(KeyExists(std::string(kConfiguration) + "\\Made\\Only"));
    CHECK(ValueAt(kConfiguration, "NoPath").type == REG_NONE);
    // A value straight under the root is never written, so it is not there to be found either.
    CHECK(actions.EachPrepare() == "1111110");
}

TEST_CASE("a list entry is added once, and its removal leaves the entries of other lines")
{
    ConfigFixture fixture;
    testing::ScriptActions actions(fixture, {"CONFIG Agents, a.dll, CONFIG_LISTSTRING+, Family",
                                             "CONFIG Agents, b.dll, CONFIG_LISTSTRING+, Family",
                                             "CONFIG Agents, a.dll, CONFIG_LISTSTRING+, Family"});
    // The third line repeats the first. It succeeds without adding anything, so the list holds two
    // entries and not three.
    CHECK(actions.EachInstall() == "111");
    CHECK(ListAt("Family", "Agents") == std::vector<std::string>{"a.dll", "b.dll"});
    // The entry is removed by its text, so a.dll goes even though the third line asked for it as
    // well.
    CHECK(actions.At(0).DoRemove() == 1);
    CHECK(ListAt("Family", "Agents") == std::vector<std::string>{"b.dll"});
    CHECK(actions.At(1).DoRemove() == 1);
    // With b.dll gone the list is empty, and the section that held only this list disappears too.
    // The configuration key itself stays.
    CHECK_FALSE(KeyExists(std::string(kConfiguration) + "\\Family"));
    CHECK(KeyExists(kConfiguration));
}

TEST_CASE("removing a value takes away the sections it leaves empty, up to the first that holds something")
{
    ConfigFixture fixture;
    testing::ScriptActions actions(fixture,
                                   {"CONFIG Keep, 1, CONFIG_STRING, A", "CONFIG Go, 2, CONFIG_STRING, A, B, C",
                                    "CONFIG Root, 3, CONFIG_STRING", "CONFIG Missing, 4, CONFIG_STRING, A, X"});
    CHECK(actions.EachInstall() == "1111");
    REQUIRE(KeyExists(std::string(kConfiguration) + "\\A\\B\\C"));
    // Removing Go empties C and then B, but pruning stops at A, which still holds Keep. The Root
    // line has no path and the Missing line only leaves X empty; neither may disturb A.
    for (int line = 1; line < 4; ++line)
        CHECK(actions.At(line).DoRemove() == 1);
    CHECK_FALSE(KeyExists(std::string(kConfiguration) + "\\A\\B"));
    CHECK(ValueAt(std::string(kConfiguration) + "\\A", "Keep").bytes == "1");
    CHECK(actions.At(0).DoRemove() == 1);
    // Keep was the last thing in A, so A goes now, and the pruning ends below the configuration
    // key.
    CHECK_FALSE(KeyExists(std::string(kConfiguration) + "\\A"));
    CHECK(KeyExists(kConfiguration));
}

TEST_CASE("DELETECONFIG removes a named section only")
{
    ConfigFixture fixture;
    testing::ScriptActions setup(
        fixture, {"CONFIG V, 1, CONFIG_STRING, Top, Mid, Leaf", "CONFIG W, 2, CONFIG_STRING, Top, Other"});
    CHECK(setup.EachInstall() == "11");
    testing::ScriptActions deletions(fixture, {"DELETECONFIG Top, Missing, Leaf", "DELETECONFIG Top, Mid, \"\"",
                                               "DELETECONFIG \"\"", "DELETECONFIG", "DELETECONFIG Top, Mid"});
    REQUIRE(deletions.Read() == 1);
    // A path that does not exist, an empty name, no name and a section already deleted all count
    // as success. The second line does the deleting, because the reader drops its empty last
    // argument and leaves Top, Mid.
    CHECK(deletions.EachDoInstall() == "11111");
    CHECK_FALSE(KeyExists(std::string(kConfiguration) + "\\Top\\Mid"));
    CHECK(ValueAt(std::string(kConfiguration) + "\\Top\\Other", "W").bytes == "2");
    testing::ScriptActions last(fixture, {"DELETECONFIG Top, Other"});
    CHECK(last.EachInstall() == "1");
    // Top stayed as long as Other was in it. Deleting Other leaves it empty, and it is removed as
    // well.
    CHECK_FALSE(KeyExists(std::string(kConfiguration) + "\\Top"));
    CHECK(KeyExists(kConfiguration));
}

TEST_CASE("GETCONFIG and GETPREF read values into variables, escaped, and make the sections of their path")
{
    ConfigFixture fixture;
    testing::SetText("WHO", "C:\\temp\\$X");
    testing::ScriptActions setup(fixture, {"CONFIG Text, $WHO$, CONFIG_STRING, S", "CONFIG Count, 42, CONFIG_LONG, S",
                                           "PREF Pref, p, CONFIG_STRING, P"});
    CHECK(setup.EachInstall() == "111");
    CHECK(ValueAt(std::string(kPreferences) + "\\P", "Pref").bytes == "p");
    testing::ScriptActions reads(fixture, {"GETCONFIG Text, T, CONFIG_STRING, S", "GETCONFIG Count, C, CONFIG_LONG, S",
                                           "GETCONFIG None, N, CONFIG_LONG, S", "GETCONFIG None, E, CONFIG_FILE, New",
                                           "GETPREF Pref, P, CONFIG_STRING, P", "GETCONFIG Text, R, CONFIG_STRING"});
    // Reading a value that does not exist is also a success; the variable then gets a default.
    CHECK(reads.EachInstall() == "111111");
    // In the variable each backslash is doubled and the dollar sign has a backslash before it.
    // Evaluating $T$ undoes this and gives back C:\temp\$X; stored raw, $X would be taken for a
    // reference.
    CHECK(testing::Variable("T") == "C:\\\\temp\\\\\\$X");
    KVString evaluated;
    CHECK(testing::Text(fixture.Package().Evaluate("$T$", evaluated)) == "C:\\temp\\$X");
    CHECK(testing::Variable("C") == "42");
    // The defaults follow the kind: a missing number reads as 0, a missing file as empty text. R
    // is empty because its line names no section.
    CHECK(testing::Variable("N") == "0");
    CHECK(testing::Variable("E") == "");
    CHECK(testing::Variable("P") == "p");
    CHECK(testing::Variable("R") == "");
    // Merely reading through a path creates its sections.
    CHECK(KeyExists(std::string(kConfiguration) + "\\New"));
    // Into the package's scope, the product's own variables, and not the run's.
    KVVariable* value = nullptr;
    CHECK(fixture.Product().GetVariables().Lookup("T", value) == KVTrue);
    CHECK(fixture.Context().GetVariableValue("T", &value) == KVFalse);
}

TEST_CASE("file and directory values come from variables; a missing variable writes nothing")
{
    ConfigFixture fixture;
    testing::SetText("HERE", fixture.Scratch().Path().c_str());
    testing::WriteBytes(fixture.Scratch() / "data.ini", "");
    testing::SetText("FILE", (fixture.Scratch() / "data.ini").c_str());
    // For these two kinds the second argument is the name of a variable, written without dollar
    // signs. NOVAR is never set, and Wrong offers a file variable where a directory is wanted.
    testing::ScriptActions actions(fixture,
                                   {"SETDIRECTORY D, $HERE$", "SETFILE F, $FILE$", "CONFIG Dir, D, CONFIG_DIRECTORY, S",
                                    "CONFIG File, F, CONFIG_FILE, S", "CONFIG Gone, NOVAR, CONFIG_FILE, S",
                                    "CONFIG Wrong, F, CONFIG_DIRECTORY, S", "GETCONFIG Dir, GD, CONFIG_DIRECTORY, S",
                                    "GETCONFIG File, GF, CONFIG_FILE, S"});
    CHECK(actions.EachInstall() == "11111111");
    KVString evaluated;
    // The value went through the registry and came back as the same path.
    CHECK(testing::Text(fixture.Package().Evaluate("$GD$", evaluated)) == testing::Variable("D"));
    CHECK(testing::Text(fixture.Package().Evaluate("$GF$", evaluated)) == testing::Variable("F"));
    // Both lines reported success above, so only the absent value shows that nothing was written.
    CHECK(ValueAt(std::string(kConfiguration) + "\\S", "Gone").type == REG_NONE);
    CHECK(ValueAt(std::string(kConfiguration) + "\\S", "Wrong").type == REG_NONE);
}

TEST_CASE("a MASTER run over an installation records its configuration changes, newest first, and makes none")
{
    ConfigFixture fixture;
    KVSetupContext& context = fixture.Context();
    context.SetMaster(1);
    testing::ScriptActions actions(fixture, {"CONFIG First, 1, CONFIG_LONG, A, B", "CONFIG Second, s, CONFIG_STRING, A",
                                             "PREF P, p, CONFIG_STRING, A", "DELETECONFIG A, B",
                                             "CONFIG File, NOVAR, CONFIG_FILE, A"});
    SUBCASE("over an existing installation")
    {
        // DoInstall still returns 1 for each line, but the registry stays as it was.
        CHECK(actions.EachDoInstall() == "11111");
        CHECK_FALSE(KeyExists(std::string(kConfiguration) + "\\A"));
        CHECK_FALSE(KeyExists(std::string(kPreferences) + "\\A"));
        KVArrayLPKVFirst& entries = context.GetMirrorEntries();
        // Five lines give three entries: the PREF line is not recorded, and neither is the CONFIG
        // line whose variable is missing.
        REQUIRE(entries.GetSize() == 3);
        // The array holds base pointers, so the casts rely on these lines having produced registry
        // entries only. Index 0 is the latest change.
        const auto* deletion = static_cast<const KVMirrorRegEntry*>(entries.GetAt(0));
        const auto* second = static_cast<const KVMirrorRegEntry*>(entries.GetAt(1));
        const auto* first = static_cast<const KVMirrorRegEntry*>(entries.GetAt(2));
        CHECK(deletion->GetOperation() == KVMirrorRegDelete);
        CHECK(deletion->GetPath().GetSize() == 2);
        CHECK(testing::Text(*second->GetText()) == "s");
        CHECK(second->GetKind() == KVMirrorString);
        CHECK(first->GetNumber() == 1);
        CHECK(testing::Text(first->GetName()) == "First");
        CHECK(first->GetPath().GetSize() == 2);
        CHECK(first->GetOperation() == KVMirrorRegSet);
        // Removing a value is recorded as a deletion and goes in at the front, ahead of the older
        // entries.
        CHECK(actions.At(0).DoRemove() == 1);
        REQUIRE(entries.GetSize() == 4);
        CHECK(static_cast<const KVMirrorRegEntry*>(entries.GetAt(0))->GetOperation() == KVMirrorRegDelete);
    }
    SUBCASE("that is a new installation")
    {
        // With this set as well, the lines still succeed but are neither recorded nor carried out.
        context.SetNewInstall(1);
        CHECK(actions.EachDoInstall() == "11111");
        CHECK(context.GetMirrorEntries().GetSize() == 0);
        CHECK_FALSE(KeyExists(std::string(kConfiguration) + "\\A"));
    }
}

TEST_CASE("configuration lines that are short or empty give a clean result")
{
    ConfigFixture fixture;
    testing::ScriptActions actions(fixture, {"CONFIG", "CONFIG V", "CONFIG V, 1", "PREF", "GETCONFIG", "GETPREF V"});
    REQUIRE(actions.Read() == 1);
    CHECK(actions.EachDoInstall() == "111111");
    CHECK(actions.EachDoRemove() == "111111");
    // Prepare fails only for the second and third lines: they name a value that cannot be found.
    // Lines without a name, and reading lines, have nothing to miss.
    CHECK(actions.EachPrepare() == "100111");
}

TEST_CASE("section paths have no depth limit, and a missing or empty name names no section")
{
    ConfigFixture fixture;
    std::string deep;
    std::string twenty;
    std::string key = kConfiguration;
    std::vector<std::string> keys;
    for (int depth = 0; depth < 25; ++depth) {
        const std::string name = "N" + std::to_string(depth);
        deep += ", " + name;
        // The shorter path is the first twenty names, N0 to N19, so it is a true ancestor of the
        // 25-level path.
        if (depth < 20)
            twenty += ", " + name;
        key += "\\" + name;
        keys.push_back(key);
    }
    // The substr drops the leading comma, since the names follow the keyword directly in a
    // DELETECONFIG line.
    const std::string lines[] = {"CONFIG V, 1, CONFIG_STRING" + deep, "CONFIG W, 2, CONFIG_STRING" + twenty,
                                 "DELETECONFIG" + twenty.substr(1)};
    testing::ScriptActions actions(fixture);
    REQUIRE(actions.Read({lines[0].c_str(), lines[1].c_str(), lines[2].c_str()}) == 1);
    CHECK(actions.At(0).Install() == 1);
    CHECK(actions.At(1).Install() == 1);
    REQUIRE(ValueAt(keys[24], "V").bytes == "1");
    CHECK(actions.At(0).DoRemove() == 1);
    // Removing V prunes N24 up to N20 and stops at N19, which still holds W.
    CHECK_FALSE(KeyExists(keys[20]));
    CHECK(ValueAt(keys[19], "W").bytes == "2");
    CHECK(actions.At(2).DoInstall() == 1);
    // Deleting N19 leaves each of its parents empty in turn, so the whole chain up to N0 goes.
    CHECK_FALSE(KeyExists(keys[0]));

    // A root field that no line wrote, and a section that an empty last name would stand for.
    REQUIRE(Get_ConfigRoot()->SetStringValue("Root", "kept") == 1);
    // The first line has no path and must not touch the Root value set directly above, on install
    // or on removal.
    testing::ScriptActions empty(
        fixture, {"CONFIG Root, 3, CONFIG_STRING", "CONFIG V, 1, CONFIG_STRING, Top", "DELETECONFIG Top"});
    REQUIRE(empty.Read() == 1);
    // Without this the line would read as DELETECONFIG Top and delete the section. With an empty
    // last name it names no section, so Top and its V survive.
    REQUIRE(SetNameAndEmptyName(empty.At(2), "Top") == 1);
    CHECK(empty.EachInstall() == "111");
    CHECK(empty.At(0).DoRemove() == 1);
    CHECK(ValueAt(kConfiguration, "Root").bytes == "kept");
    CHECK(ValueAt(std::string(kConfiguration) + "\\Top", "V").bytes == "1");
}

TEST_CASE("an empty name inside a section path stands for the section reached so far")
{
    ConfigFixture fixture;
    const std::string a = std::string(kConfiguration) + "\\A";
    // The empty name sits in the middle here, where the reader keeps it. The path A, "", B leads
    // to A\B for writing, reading and deleting alike.
    testing::ScriptActions actions(fixture, {"CONFIG V, 1, CONFIG_STRING, A, \"\", B",
                                             "GETCONFIG V, R, CONFIG_STRING, A, \"\", B", "DELETECONFIG A, \"\", B"});
    REQUIRE(actions.Read() == 1);
    CHECK(actions.At(0).Install() == 1);
    CHECK(ValueAt(a + "\\B", "V").bytes == "1");
    CHECK(actions.At(0).Prepare() == 1);
    CHECK(actions.At(1).Install() == 1);
    CHECK(testing::Variable("R") == "1");
    CHECK(actions.At(0).DoRemove() == 1);
    // Pruning also copes with the empty name: B and then A are removed.
    CHECK_FALSE(KeyExists(a));
    // Written again so that the DELETECONFIG line has something to delete.
    CHECK(actions.At(0).Install() == 1);
    CHECK(actions.At(2).Install() == 1);
    CHECK_FALSE(KeyExists(a));
}

TEST_CASE("a MASTER run records no mirror entry for a line that names no section")
{
    ConfigFixture fixture;
    fixture.Context().SetMaster(1);
    testing::ScriptActions actions(
        fixture, {"DELETECONFIG", "DELETECONFIG Top", "CONFIG V, 1, CONFIG_STRING", "DELETECONFIG A, \"\", B"});
    REQUIRE(actions.Read() == 1);
    // Gives the second line the empty last name that the reader would have dropped, so that it
    // names no section.
    REQUIRE(SetNameAndEmptyName(actions.At(1), "Top") == 1);
    CHECK(actions.EachDoInstall() == "1111");
    KVArrayLPKVFirst& entries = fixture.Context().GetMirrorEntries();
    // Only the last line is recorded: the others have no name, an empty last name or no section
    // path.
    REQUIRE(entries.GetSize() == 1);
    const auto* deletion = static_cast<const KVMirrorRegEntry*>(entries.GetAt(0));
    // The entry keeps all three names, including the empty one in the middle.
    CHECK(deletion->GetPath().GetSize() == 3);
    CHECK(deletion->GetOperation() == KVMirrorRegDelete);
}
