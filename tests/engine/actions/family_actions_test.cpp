#include "config/common/configuration_start.h"
#include "config/common/mirror_entry.h"
#include "config/common/root_accessors.h"
#include "engine/actions/family_actions.h"
#include "engine/core/setup_settings.h"
#include "foundation/core/containers/list.h"
#include "platform/win32/handles.h"
#include "tests/engine/actions/script_actions.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

constexpr char kConfiguration[] = "Software\\Kelvora\\Kelvo Configuration";

class FamilyFixture : public testing::ActionFixture {
public:
    FamilyFixture()
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
        static_cast<void>(ConfigurationInitialisations(0));
        Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
    }
    ~FamilyFixture()
    {
        DeleteConfigRoot();
        ConfigurationRelease();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Kelvora");
    }
};

bool KeyExists(const std::string& path)
{
    UniqueKey key;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kConfiguration) + path).c_str(), 0, KEY_READ,
                         key.Receive()) == ERROR_SUCCESS;
}

std::vector<std::string> Agents(const char* member)
{
    const KVRegisterySection init =
        Get_ConfigRoot()->GetSubSection(FamilyMemberSection(member)).GetSubSection("Kel Initialization");
    KVListKVString list;
    std::vector<std::string> texts;
    if (!init.IsNull() && init.GetListStringValue("AgentDll List", list) == 1) {
        for (KVPosition position = list.GetHeadPosition(); position;)
            texts.push_back(testing::Text(list.GetNext(position)));
    }
    return texts;
}

DWORD Identifier(const char* member, const char* name)
{
    UniqueKey key;
    DWORD value = 0xFFFFFFFF;
    DWORD size = sizeof value;
    const std::string path = std::string(kConfiguration) + "\\Kelvora" + member + "\\Kel Initialization\\Agent ID";
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS)
        RegQueryValueExA(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    return value;
}

} // namespace

TEST_CASE("an agent is listed once for each member, and its removal takes the emptied sections with it")
{
    FamilyFixture fixture;
    testing::SetText("WHO", "Beta");
    testing::ScriptActions actions(fixture, {"AGENT agent.dll, Alpha, $WHO$", "AGENT agent.dll, Alpha",
                                             "AGENT other.dll, Beta", "AGENT lonely.dll"});
    CHECK(actions.EachInstall() == "1111");
    CHECK(Agents("Alpha") == std::vector<std::string>{"agent.dll"});
    CHECK(Agents("Beta") == std::vector<std::string>{"agent.dll", "other.dll"});

    CHECK(actions.At(0).DoRemove() == 1);
    CHECK_FALSE(KeyExists("\\KelvoraAlpha"));
    CHECK(Agents("Beta") == std::vector<std::string>{"other.dll"});
    CHECK(actions.At(2).DoRemove() == 1);
    CHECK_FALSE(KeyExists("\\KelvoraBeta"));
    CHECK(actions.EachDoRemove() == "1111");
}

TEST_CASE("a family identifier is a number under the member's Agent ID, removed with the emptied sections")
{
    FamilyFixture fixture;
    testing::ScriptActions actions(
        fixture, {"FAMILY ID, 12, Alpha", "FAMILY Other, twelve, Alpha", "FAMILY ID, 3", "AGENT a.dll, Alpha"});
    CHECK(actions.EachInstall() == "1111");
    CHECK(Identifier("Alpha", "ID") == 12);
    CHECK(Identifier("Alpha", "Other") == 0);
    CHECK(actions.At(0).DoRemove() == 1);
    CHECK(Identifier("Alpha", "ID") == 0xFFFFFFFF);
    CHECK(actions.At(1).DoRemove() == 1);
    CHECK_FALSE(KeyExists("\\KelvoraAlpha\\Kel Initialization\\Agent ID"));
    // The agent list keeps the member's sections.
    CHECK(KeyExists("\\KelvoraAlpha\\Kel Initialization"));
}

TEST_CASE("a MASTER run over an installation records one mirror entry per member and writes nothing")
{
    FamilyFixture fixture;
    fixture.Context().SetMaster(1);
    testing::ScriptActions actions(fixture, {"AGENT agent.dll, Alpha, Beta", "FAMILY ID, 7, Gamma"});
    CHECK(actions.EachDoInstall() == "11");
    CHECK_FALSE(KeyExists("\\KelvoraAlpha"));
    KVArrayLPKVFirst& entries = fixture.Context().GetMirrorEntries();
    REQUIRE(entries.GetSize() == 3);
    const auto* family = static_cast<const KVMirrorRegEntry*>(entries.GetAt(0));
    const auto* beta = static_cast<const KVMirrorRegEntry*>(entries.GetAt(1));
    CHECK(family->GetKind() == KVMirrorLong);
    CHECK(family->GetNumber() == 7);
    CHECK(family->GetPath().GetSize() == 3);
    CHECK(testing::Text(family->GetPath().GetAt(2)) == "Agent ID");
    CHECK(family->GetOperation() == KVMirrorRegSet);
    CHECK(beta->GetKind() == KVMirrorInListString);
    CHECK(testing::Text(beta->GetPath().GetAt(0)) == "KelvoraBeta");
    CHECK(testing::Text(beta->GetPath().GetAt(1)) == "Kel Initialization");
    CHECK(beta->GetPath().GetSize() == 2);
    CHECK(testing::Text(beta->GetName()) == "AgentDll List");
    CHECK(testing::Text(*beta->GetText()) == "agent.dll");
    CHECK(actions.EachDoRemove() == "11");
    REQUIRE(entries.GetSize() == 6);
    for (int index = 0; index < 3; ++index)
        CHECK(static_cast<const KVMirrorRegEntry*>(entries.GetAt(index))->GetOperation() == KVMirrorRegDelete);
    CHECK(static_cast<const KVMirrorRegEntry*>(entries.GetAt(1))->GetKind() == KVMirrorInListString);

    fixture.Context().SetNewInstall(1);
    CHECK(actions.EachDoInstall() == "11");
    CHECK(entries.GetSize() == 6);
}

TEST_CASE("without a configuration the install steps fail and the removals do not")
{
    FamilyFixture fixture;
    DeleteConfigRoot();
    testing::ScriptActions actions(fixture, {"AGENT a.dll, Alpha", "FAMILY ID, 1, Alpha", "AGENT", "FAMILY"});
    CHECK(actions.EachDoInstall() == "0011");
    CHECK(actions.EachDoRemove() == "1111");
}
