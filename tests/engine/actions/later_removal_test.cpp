#include "config/common/configuration_start.h"
#include "config/common/root_accessors.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/script/script_writer.h"
#include "engine/core/setup_settings.h"
#include "foundation/core/containers/list.h"
#include "platform/win32/handles.h"
#include "tests/engine/actions/platform_runs.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kRemovalCase[] = "the installed lines are removed from their description";
constexpr char kDescriptionVariable[] = "KV_TEST_DESCRIPTION";
constexpr char kDestinationVariable[] = "KV_TEST_DESTINATION";
constexpr char kIniVariable[] = "KV_TEST_INI";
constexpr char kRegistryPath[] = "Software\\Kelvora Later";

// The package's own lines, installed in one process and removed in another.
const std::initializer_list<const char*> kInstalledLines = {
    "SETFILE F, $INI$",
    "WRITEPROFILESTRING F, Main, Key, value",
    "WRITEPROFILESTRING F, Shared, Key, kept",
    "GETPROFILESTRING F, Main, Key, READ",
    "REGISTER Name, data, CONFIG_STRING, HKEY_CURRENT_USER, Software\\\\Kelvora Later\\\\Own\\\\$READ$",
    "REGISTER Name, data, CONFIG_STRING, HKEY_CURRENT_USER, Software\\\\Kelvora Later\\\\Shared",
    "DIRECTORY DEST_DIR, Data, DATA_DIR",
    "CONFIG Value, text, CONFIG_STRING, Later, Own",
    "CONFIG Value, one, CONFIG_LISTSTRING+, Later, List",
    "AGENT agent.dll, Alpha",
    "FAMILY ID, 12, Alpha",
};

// What a package that stays installed has of the same: two of the lines above, and its own entry of the list.
const std::initializer_list<const char*> kStayingLines = {
    "WRITEPROFILESTRING F, Shared, Key, kept",
    "REGISTER Name, data, CONFIG_STRING, HKEY_CURRENT_USER, Software\\\\Kelvora Later\\\\Shared",
    "CONFIG Value, two, CONFIG_LISTSTRING+, Later, List",
};

std::string Environment(const char* name)
{
    char text[MAX_PATH * 2] = "";
    const DWORD length = GetEnvironmentVariableA(name, text, sizeof text);
    REQUIRE((length > 0 && length < sizeof text));
    return text;
}

// The configuration started over this prefix's registry, with the root kept as the engine keeps it.
struct StartedConfiguration {
    StartedConfiguration()
    {
        static_cast<void>(ConfigurationInitialisations(0));
        Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
    }
    StartedConfiguration(const StartedConfiguration&) = delete;
    ~StartedConfiguration()
    {
        DeleteConfigRoot();
        ConfigurationRelease();
    }
};

// The run's variables that the engine defines from the product: the destination and the INI file's path.
void DefineRunVariables(testing::ActionFixture& fixture, const std::string& destination, const std::string& ini)
{
    fixture.Context().SetVariable(KVString("DEST_DIR"),
                                  new KVDirectoryVariable(testing::DirectoryAt(destination).release()));
    testing::SetText("INI", ini.c_str());
}

void WriteDescription(testing::ScriptActions& actions, const std::string& path)
{
    KVLent<KVFileDescriptor> descriptor = testing::FileAt(path);
    KVLent<KVFile> file(Get_FileSystem()->CreateKVFile(descriptor.get()));
    REQUIRE((file && file->OpenWriteCreate() == 1));
    {
        KVTextScriptWriter writer(file.get());
        writer.WriteTextKeyword(KVKeyActions, "");
        for (KVPosition position = actions.List().GetHeadPosition(); position;)
            static_cast<KVSetupAction*>(actions.List().GetNext(position))->Write(writer);
        writer.WriteSectionEnd();
        REQUIRE(writer.Flush() == 1);
    }
    file->Close();
}

std::string IniValue(const std::string& ini, const char* section, const char* key)
{
    char text[64] = "";
    GetPrivateProfileStringA(section, key, "<none>", text, sizeof text, ini.c_str());
    return text;
}

bool HasKey(const std::string& path)
{
    UniqueKey key;
    return RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

KVRegisterySection SectionAt(std::initializer_list<const char*> path)
{
    KVRegisterySection section = *Get_ConfigRoot();
    for (const char* name : path) {
        if (!section.IsNull())
            section = section.GetSubSection(name);
    }
    return section;
}

std::vector<std::string> ListAt(std::initializer_list<const char*> path, const char* name)
{
    KVListKVString list;
    std::vector<std::string> texts;
    if (KVRegisterySection section = SectionAt(path); section.IsNull() || section.GetListStringValue(name, list) != 1)
        return texts;
    for (KVPosition position = list.GetHeadPosition(); position;)
        texts.push_back(testing::Text(list.GetNext(position)));
    return texts;
}

} // namespace

TEST_CASE("an installed description removed in a later process undoes its lines, except what a staying package needs")
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
    RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryPath);
    testing::ActionFixture fixture;
    const testing::ReportedPlatform platform;
    const std::string destination = fixture.Scratch() / "dest";
    const std::string ini = destination + "\\app.ini";
    const std::string description = fixture.Scratch() / "installed.inb";
    testing::MakeDirectories(destination);
    {
        const StartedConfiguration configuration;
        DefineRunVariables(fixture, destination, ini);
        testing::ScriptActions installed(fixture, kInstalledLines);
        testing::ScriptActions staying(fixture, kStayingLines);
        REQUIRE(installed.Read() == 1);
        REQUIRE(staying.Read() == 1);
        REQUIRE(installed.EachInstall() == "11111111111");
        REQUIRE(staying.EachInstall() == "111");
        CHECK(HasKey("Software\\Kelvora Later\\Own\\value"));
        CHECK(ListAt({"Later", "List"}, "Value") == std::vector<std::string>{"one", "two"});
        WriteDescription(installed, description);
    }
    // Another value for the key that GETPROFILESTRING read: the removal must use the one recorded in its line.
    REQUIRE(WritePrivateProfileStringA("Main", "Key", "changed", ini.c_str()));

    SetEnvironmentVariableA(kDescriptionVariable, description.c_str());
    SetEnvironmentVariableA(kDestinationVariable, destination.c_str());
    SetEnvironmentVariableA(kIniVariable, ini.c_str());
    CHECK(testing::RunOnWindows(nullptr, kRemovalCase) == 0);

    CHECK_FALSE(HasKey("Software\\Kelvora Later\\Own"));
    CHECK(HasKey("Software\\Kelvora Later\\Shared"));
    CHECK(IniValue(ini, "Main", "Key") == "<none>");
    char sections[64] = "";
    const DWORD length = GetPrivateProfileSectionNamesA(sections, sizeof sections, ini.c_str());
    CHECK(std::string(sections, length) == std::string("Shared\0", 7));
    CHECK(IniValue(ini, "Shared", "Key") == "kept");
    CHECK_FALSE(testing::Exists(destination + "\\Data"));
    {
        const StartedConfiguration configuration;
        CHECK(SectionAt({"Later", "Own"}).IsNull());
        CHECK(ListAt({"Later", "List"}, "Value") == std::vector<std::string>{"two"});
        CHECK(SectionAt({"KelvoraAlpha"}).IsNull());
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryPath);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
}

// Run by the case above in a process of its own, as a later removal run is.
TEST_CASE(kRemovalCase* doctest::skip())
{
    testing::ActionFixture fixture;
    const testing::ReportedPlatform platform;
    const StartedConfiguration configuration;
    DefineRunVariables(fixture, Environment(kDestinationVariable), Environment(kIniVariable));

    KVPackage& package = fixture.Package();
    const std::unique_ptr<KVScriptFile> reader = fixture.Open(Environment(kDescriptionVariable));
    REQUIRE(reader);
    KVSuccess read;
    ReadActions(read, package.GetActionList(KVListActions), *reader, &package);
    REQUIRE(read == 1);
    REQUIRE(package.GetActionList(KVListActions).GetCount() == 11);
    package.SetInstalled(KVFullyInstalled);

    testing::ScriptActions staying(fixture, kStayingLines);
    REQUIRE(staying.Read() == 1);
    auto* needed = new KVDictionaryLPKVFirst;
    for (KVPosition position = staying.List().GetHeadPosition(); position;)
        static_cast<KVSetupAction*>(staying.List().GetNext(position))->RegisterKey(*needed);
    Set_PackageMap(needed);

    package.PrepareRemoval();
    CHECK(testing::Variable("READ") == "value");
    KVSuccess removed;
    package.RemoveActions(removed);
    CHECK(removed == 1);
    Set_PackageMap(nullptr);
    delete needed;
}
