#include "config/common/configuration_names.h"
#include "config/common/configuration_start.h"
#include "engine/actions/file_paths.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_settings.h"
#include "engine/wizard/pages/summary_page.h"
#include "tests/config/registry/configuration_fixture.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("the summary's shared settings are kept under the sections that later runs read them from")
{
    testing::ConfigurationFixture configuration;
    static_cast<void>(ConfigurationInitialisations(0));
    Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
    KVSetupContext context;
    Set_SetupContext(&context);
    {
        const testing::ScratchDirectory scratch;
        testing::MakeDirectories(scratch / "Shared");
        testing::MakeDirectories(scratch / "Docs");
        testing::MakeDirectories(scratch / "Libs");
        context.SetDirectory(KVShareDataDir, GetDirectory((scratch / "Shared").c_str(), 0));
        context.SetDirectory(KVDocumentDir, GetDirectory((scratch / "Docs").c_str(), 0));
        context.SetDirectory(KVUserLibDir, GetDirectory((scratch / "Libs").c_str(), 0));

        const bool shared[4] = {true, false, true, false};
        StoreSharedSettings(shared);

        const struct {
            const unsigned char* section;
            const char* name; // null: nothing stored
        } cases[] = {{lpSharedDataDirSection, "Shared"},
                     {lpDocumentDirSection, "Docs"},
                     {lpUserLibDirSection, "Libs"},
                     {lpHelpDirSection, nullptr}};
        KVRegisterySection directories =
            KVCfg_GetRootSection().GetSubSection(lpGeneralSection).GetSubSection(lpDirectorySection);
        for (const auto& [section, name] : cases) {
            CAPTURE(NameText(section));
            KVString stored;
            const bool found = directories.GetSubSection(section).GetStringValue(lpDirNameField, stored) == 1;
            CHECK(found == (name != nullptr));
            if (name)
                CHECK(std::string(stored) == name);
        }
        KVRegisterySection security = KVCfg_GetRootSection().GetSubSection(KVString("Security"));
        const struct {
            const char *field, *value;
        } fields[] = {{"Personal Data Account", "Shared"},
                      {"Shared Data Account", "Local"},
                      {"Korvel", "Shared"},
                      {"Security Domain", "Local"}};
        for (const auto& [field, value] : fields) {
            CAPTURE(field);
            KVString stored;
            CHECK(security.GetStringValue(KVString(field), stored) == 1);
            CHECK(std::string(stored) == value);
        }
        for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
            context.SetDirectory(index, nullptr);
    }
    Set_SetupContext(nullptr);
    DeleteConfigRoot();
    ConfigurationRelease();
}
