#include "config/common/configuration_globals.h"
#include "config/common/configuration_start.h"
#include "config/common/root_finders.h"
#include "foundation/core/text/string.h"
#include "tests/config/registry/configuration_fixture.h"

#include <new>

namespace {

using testing::ConfigurationFixture;
using testing::KeyExists;

} // namespace

TEST_CASE("the fixed sections of the product configuration are found but never made, those of the preferences are")
{
    const ConfigurationFixture fixture;
    CHECK(KVCfg_GetGeneralSection().IsNull());
    REQUIRE_FALSE(KVCfg_GetRootSection().CreateSubSection(lpGeneralSection).IsNull());
    CHECK_FALSE(KVCfg_GetGeneralSection().IsNull());
    CHECK(KVCfg_GetLanguageSection().IsNull());
    CHECK(KVCfg_GetDirectoriesSection().IsNull());
    CHECK(KVCfg_GetFileNamesSection().IsNull());
    CHECK_FALSE(KeyExists("Software\\Kelvora\\Kelvo Configuration\\General\\Language Settings"));

    const KVRegisterySection languages = KVPrfGen_GetLanguageSection();
    REQUIRE_FALSE(languages.IsNull());
    CHECK(languages.GetName() == "#General#Language Settings");
    CHECK(KeyExists("Software\\Kelvora\\Kelvo General Preferences\\General\\Language Settings"));
    CHECK_FALSE(KVPrfGen_GetDirectoriesSection().IsNull());
    CHECK(KeyExists("Software\\Kelvora\\Kelvo General Preferences\\General\\Directories"));
}

TEST_CASE("an application's section is found by its id, and an id outside the family finds none")
{
    const ConfigurationFixture fixture;
    REQUIRE_FALSE(KVCfg_GetRootSection().CreateSubSection(lpRastowApplSection).IsNull());
    const KVRegisterySection rastow = KVAppl_GetRootSectionFromID(KVApplicationRastow);
    REQUIRE_FALSE(rastow.IsNull());
    CHECK(rastow.GetName() == "#Rastow");
    CHECK(KVAppl_GetRootSectionFromID(KVApplicationTamsel).IsNull());
    CHECK(KVAppl_GetRootSectionFromID(static_cast<KVApplicationID>(8)).IsNull());
}

TEST_CASE("before the library named the application, its section is \"Wexley Appl\"")
{
    const ConfigurationFixture fixture;
    REQUIRE_FALSE(Get_GblApplicationSectionName());
    KVRegisterySection fallback = KVCfg_GetRootSection().CreateSubSection(KVString("Wexley Appl"));
    REQUIRE(fallback.SetStringValue(lpShortNameField, "old") == 1);
    KVString shortName;
    CHECK(KVCfg_GetApplicationSection().GetStringValue(lpShortNameField, shortName) == 1);
    CHECK(shortName == "old");
    REQUIRE(Get_GblApplicationSectionName());
    CHECK(*Get_GblApplicationSectionName() == "Wexley Appl");
    CHECK(ConfigurationRelease() == 1);
}

TEST_CASE("the user's part of the application waits for the application's name, and no key is made before")
{
    const ConfigurationFixture fixture;
    Set_GblUserName(new (std::nothrow) KVString("bob"));
    CHECK(KVPrfUser_GetApplicationSection().IsNull());
    CHECK(KVPrfUsrAppl_GetDirectoriesSection().IsNull());
    CHECK(KVPrfAppl_GetRootSection().IsNull());
    CHECK_FALSE(KeyExists("Software\\Kelvora\\bob User Prefs"));
    CHECK_FALSE(KeyExists("Software\\Kelvora\\ Appl Prefs"));

    Set_GblApplicationName(new (std::nothrow) KVString("tamsel"));
    CHECK_FALSE(KVPrfUsrAppl_GetDirectoriesSection().IsNull());
    CHECK(KeyExists("Software\\Kelvora\\bob User Prefs\\tamsel\\General\\Directories"));
    CHECK(ConfigurationRelease() == 1);
    CHECK_FALSE(Get_GblUserName());
}

TEST_CASE("sections made over the library's current root and let go of leave that root alive")
{
    const ConfigurationFixture fixture;
    fixture.WriteProductConfiguration();
    REQUIRE(ConfigurationInitialisations(0) == 1);
    KVConfigRootEntryPointFinder* current = KVConfigRootEntryPointFinder::Get_m_lpConfigRootEPF();
    REQUIRE(current);
    for (int round = 0; round < 2; ++round) {
        const KVRegisterySection top(current);
        CHECK_FALSE(top.IsNull());
        CHECK_FALSE(top.GetSubSection(lpGeneralSection).IsNull());
    }
    CHECK(KVConfigRootEntryPointFinder::Get_m_lpConfigRootEPF() == current);
    CHECK_FALSE(current->GetTopSection().IsNull());
    CHECK(ConfigurationRelease() == 1);
}
