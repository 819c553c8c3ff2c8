/*
 * Starts and releases the configuration library over registry entries and directories prepared by
 * a ConfigurationFixture, then reads the process-wide state the start leaves: internal
 * directories, language context, application names and entry point finders. A case that wants a
 * usable installation calls WriteProductConfiguration before the start, because the start reads
 * what that call stored. Each ConfigurationInitialisations is followed by a ConfigurationRelease,
 * even when it returned 0. The later cases call single steps, such as the trace switches, the
 * security flags and the search for the SetUp directory, without such a start.
 */
#include "config/common/configuration_globals.h"
#include "config/common/configuration_start.h"
#include "config/common/root_finders.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/streams/debug_trace.h"
#include "foundation/core/text/string.h"
#include "foundation/services/format/format_context.h"
#include "tests/config/registry/configuration_fixture.h"

#include <functional>

namespace {

using testing::ConfigurationFixture;
using testing::Text;

// An id with no directory registered comes out as an empty string, which the last case relies on.
std::string PathOf(KVInternalDirectoryId id)
{
    return Text(GetInternalDirectory(id));
}

// Runs one whole cycle. The user start comes after the library start, and a single
// ConfigurationRelease ends both. CHECK is used rather than REQUIRE so that the release still runs
// when a start has failed.
void StartAndRelease(bool withUser)
{
    CHECK(ConfigurationInitialisations(0) == 1);
    if (withUser)
        CHECK(ConfigUserInitialisations("alice") == 1);
    CHECK(ConfigurationRelease() == 1);
}

} // namespace

TEST_CASE("a start over an installed configuration registers its directories, language and application")
{
    const ConfigurationFixture fixture;
    fixture.WriteProductConfiguration();
    REQUIRE(ConfigurationInitialisations(0) == 1);

    // Read after the start, since the expected paths below are built from it: six ids are expected
    // at this very directory and three in subdirectories of it.
    const std::string application = PathOf(KVInternalDirectoryApplication);
    const struct {
        KVInternalDirectoryId id;
        std::string path;
    } directories[] = {
        {KVInternalDirectoryProduct, application},
        {KVInternalDirectoryWork, application + "\\Work"},
        {KVInternalDirectorySetUp, application + "\\SetUp"},
        {KVInternalDirectoryScripts, fixture / "scripts"},
        {KVInternalDirectoryLocalData, application + "\\LocData"},
        {KVInternalDirectoryUserLibrary, application},
        {KVInternalDirectoryDocuments, fixture / "docs"},
        {KVInternalDirectoryQueryDocuments, application},
        {KVInternalDirectoryUniverses, application},
        {KVInternalDirectoryHelp, fixture / "help"},
        {KVInternalDirectoryLanguage, fixture / "lang"},
        {KVInternalDirectoryTemplates, application},
        {KVInternalDirectorySharedData, application},
    };
    for (const auto& [id, path] : directories) {
        CAPTURE(id);
        CHECK(PathOf(id) == path);
    }

    const KVLanguageContext* language = Get_LanguageContext();
    CHECK(language->GetId() == 17742);
    CHECK(language->GetPostfix() == "EN");
    CHECK(language->GetLongName() == "English");
    KVString languagePath;
    // The directory pointer is tested first because the next line goes through it; a null one ends
    // the case here instead of crashing the run.
    REQUIRE(language->GetDirectory());
    REQUIRE(language->GetDirectory()->GetFullPath(languagePath) == 1);
    CHECK(Text(languagePath) == fixture / "lang");

    REQUIRE(Get_GblApplicationName());
    // Application 0 has two spellings: the short name "wexley" and the section name "Wexley". The
    // section name is also the key under the configuration root from which a later case removes
    // the short name.
    CHECK(*Get_GblApplicationName() == "wexley");
    REQUIRE(Get_GblApplicationSectionName());
    CHECK(*Get_GblApplicationSectionName() == "Wexley");
    CHECK(Get_FormatContext());
    CHECK(KVConfigRootEntryPointFinder::Get_m_lpConfigRootEPF());
    CHECK(KVGenPrefRootEntryPointFinder::Get_m_lpGenPrefRootEPF());
    CHECK(KVAppliRootEntryPointFinder::Get_m_lpAppliRootEPF());
    CHECK_FALSE(KVPrfAppl_GetRootSection().IsNull());
    // Registry key names ignore case, so this check holds for either spelling of the application's
    // name.
    CHECK(testing::KeyExists("Software\\Kelvora\\wexley Appl Prefs"));

    // After the release the getters must return null rather than pointers to freed objects, so
    // that a later start in the same process builds them afresh.
    CHECK(ConfigurationRelease() == 1);
    CHECK_FALSE(KVConfigRootEntryPointFinder::Get_m_lpConfigRootEPF());
    CHECK_FALSE(KVAppliRootEntryPointFinder::Get_m_lpAppliRootEPF());
    CHECK_FALSE(Get_GblApplicationName());
    CHECK_FALSE(Get_GblApplicationSectionName());
    CHECK_FALSE(Get_FormatContext());
}

TEST_CASE("the library starts again after its release, and a start and release leave nothing behind")
{
    const ConfigurationFixture fixture;
    fixture.WriteProductConfiguration();
    // The baseline is taken after one full cycle, not before it. What the first cycle leaves
    // allocated for the process is thereby counted in, and the later cycles fail the case if they
    // end on a different count.
    StartAndRelease(true);
    const std::uint32_t afterFirst = testing::Outstanding();
    StartAndRelease(true);
    CHECK(testing::Outstanding() == afterFirst);
    // A cycle without a user must end on the same count, so the release has to cope with a user
    // start that did not happen.
    StartAndRelease(false);
    CHECK(testing::Outstanding() == afterFirst);
}

TEST_CASE("after a start that failed, as on a first install, the roots are still usable")
{
    const ConfigurationFixture fixture;
    // No product configuration was written, so the start returns 0. The release is still due, and
    // the root section has to work in between, because an installer writes its first values
    // through it.
    CHECK(ConfigurationInitialisations(0) == 0);
    KVRegisterySection root = KVCfg_GetRootSection();
    REQUIRE_FALSE(root.IsNull());
    CHECK(root.CreateSubSection(KVString("Setup")).SetStringValue(KVString("Version"), "4.0") == 1);
    KVString version;
    // Reads through a newly fetched root section instead of the one used for writing, which shows
    // that the value reached the store and does not live in the first object.
    CHECK(KVCfg_GetRootSection().GetSubSection(KVString("Setup")).GetStringValue(KVString("Version"), version) == 1);
    CHECK(version == "4.0");
    CHECK(testing::KeyExists("Software\\Kelvora\\Kelvo Configuration\\Setup"));
    CHECK(ConfigurationRelease() == 1);

    // The failed start above has already run once, so this count includes anything a first start
    // keeps. The second failed start must give back whatever it took before failing.
    const std::uint32_t before = testing::Outstanding();
    CHECK(ConfigurationInitialisations(0) == 0);
    CHECK(ConfigurationRelease() == 1);
    CHECK(testing::Outstanding() == before);
}

TEST_CASE("a start fails on a configuration it cannot use")
{
    // Each row takes a complete product configuration and spoils one thing in it through change,
    // or, in the last row, passes an application number that is not known. Since the rest stays
    // intact, a result of 0 can be put down to that one thing.
    const struct {
        const char* what;
        unsigned short application;
        std::function<void(const ConfigurationFixture&)> change;
    } cases[] = {
        {"no SetUp among the directories", 0,
         [](const ConfigurationFixture&) {
             REQUIRE(KVCfg_GetDirectoriesSection().RemoveSubSection(lpSetUpDirSection) == 1);
         }},
        {"a scripts directory registered by another", 0,
         [](const ConfigurationFixture& fixture) {
             // The directory must exist and be registered before the start. The start then finds
             // the scripts id taken by a different path and fails, whereas CopyDirectoryValue,
             // tested below, keeps such a path and returns 1.
             testing::MakeDirectories(fixture / "other");
             REQUIRE(SetInternalDirectory(testing::DirectoryOf(fixture / "other").get(), KVInternalDirectoryScripts) ==
                     1);
         }},
        {"no language directory", 0,
         [](const ConfigurationFixture&) {
             REQUIRE(KVCfg_GetDirectoriesSection().RemoveSubSection(lpLanguageDirSection) == 1);
         }},
        {"no short name of the application", 0,
         [](const ConfigurationFixture&) {
             REQUIRE(KVCfg_GetRootSection().GetSubSection(KVString("Wexley")).RemoveField(lpShortNameField) == 1);
         }},
        {"an application the family does not have", 8, [](const ConfigurationFixture&) {}},
    };
    for (const auto& [what, application, change] : cases) {
        CAPTURE(what);
        // Built inside the loop so that the damage done for one row is not carried into the next.
        const ConfigurationFixture fixture;
        fixture.WriteProductConfiguration();
        change(fixture);
        CHECK(ConfigurationInitialisations(application) == 0);
        CHECK(ConfigurationRelease() == 1);
    }
}

TEST_CASE("an unknown application fails only after the directories and the language were set")
{
    const ConfigurationFixture fixture;
    fixture.WriteProductConfiguration();
    // The failure does not undo the earlier steps: directories and language stay set until the
    // release, so they are checked before it. The application's finder stays null because its step
    // is the one that failed.
    CHECK(ConfigurationInitialisations(8) == 0);
    CHECK(PathOf(KVInternalDirectoryScripts) == fixture / "scripts");
    CHECK(Get_LanguageContext()->GetId() == 17742);
    CHECK_FALSE(KVAppliRootEntryPointFinder::Get_m_lpAppliRootEPF());
    CHECK(ConfigurationRelease() == 1);
}

TEST_CASE("the general preferences choose the language before the product configuration does")
{
    const ConfigurationFixture fixture;
    fixture.WriteProductConfiguration();
    // The preferences are filled in before the start, since the start is what reads them.
    KVRegisterySection preferred = KVPrfGen_GetLanguageSection();
    REQUIRE(preferred.SetLongValue(lpLangIDField, 1) == 1);
    REQUIRE(preferred.SetStringValue(lpLongNameField, "Français") == 1);
    REQUIRE(ConfigurationInitialisations(0) == 1);
    CHECK(Get_LanguageContext()->GetId() == 1);
    // The preferences hold an id and a long name but no short name, and the postfix is still the
    // "EN" of the product configuration. A missing field is thus filled on its own, without giving
    // up the preferred id 1.
    CHECK(Get_LanguageContext()->GetPostfix() == "EN");
    CHECK(Get_LanguageContext()->GetLongName() == "Français");
    CHECK(ConfigurationRelease() == 1);
}

TEST_CASE("the trace switches follow RMV ON, and DMV ON only where RMV ON can be read")
{
    // Row by row: with RMV ON missing, both switches end at 0 although DMV ON is 1. With RMV ON
    // stored as 0, it can be read, so DMV ON = 1 still counts and gives 0 and 1. A stored 2 does
    // not count as on.
    const struct {
        int release, debug; // -1: no value
        long releaseOn, debugOn;
    } cases[] = {{-1, 1, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}, {1, -1, 1, 0}, {2, 0, 0, 0}};
    const ConfigurationFixture fixture;
    KVRegisterySection general = KVCfg_GetRootSection().CreateSubSection(lpGeneralSection);
    for (const auto& [release, debug, releaseOn, debugOn] : cases) {
        CAPTURE(release);
        CAPTURE(debug);
        for (const auto& [name, value] : {std::pair{"RMV ON", release}, std::pair{"DMV ON", debug}}) {
            // A field left from the previous row would spoil a row with -1, which stands for a
            // missing value. The result is ignored because on the first round there is nothing to
            // remove.
            static_cast<void>(general.RemoveField(KVString(name)));
            if (value >= 0)
                REQUIRE(general.SetLongValue(KVString(name), static_cast<unsigned long>(value)) == 1);
        }
        // Both switches are set to 1 beforehand, so an expected 0 proves that the call below wrote
        // it.
        Get_DebugTrace()->SetReleaseTrace(1);
        Get_DebugTrace()->SetDebugTrace(1);
        ConfigurationInitTraceRelease();
        CHECK(Get_DebugTrace()->GetReleaseTrace() == releaseOn);
        CHECK(Get_DebugTrace()->GetDebugTrace() == debugOn);
    }
}

TEST_CASE("the security flags count by first letter and stop at the first value missing")
{
    const ConfigurationFixture fixture;
    KVFileTypeRegistry& flags = *Get_FileTypeRegistry();
    KV_SetSecurityFlags();
    CHECK(flags.m_productFileFlag == 0);

    KVRegisterySection security = KVCfg_GetRootSection().CreateSubSection(lpSecuritySection);
    // Upper and lower case are mixed on purpose: "share" and "Shared" both lead to a flag of 1,
    // while "Local" and "User" lead to 0.
    REQUIRE(security.SetStringValue(lpKorvelLsiField, "share") == 1);
    REQUIRE(security.SetStringValue(lpPdacLsiField, "Local") == 1);
    REQUIRE(security.SetStringValue(lpSdacLsiField, "User") == 1);
    REQUIRE(security.SetStringValue(lpKVMainKeyField, "Shared") == 1);
    // The value 7 is one the reading does not produce here, so the zeros checked below must have
    // been written by the call.
    flags.m_personalAccountFlag = flags.m_sharedAccountFlag = 7;
    KV_SetSecurityFlags();
    CHECK(flags.m_productFileFlag == 1);
    CHECK(flags.m_personalAccountFlag == 0);
    CHECK(flags.m_sharedAccountFlag == 0);
    CHECK(flags.m_securityDomainFlag == 1);

    REQUIRE(security.RemoveField(lpSdacLsiField) == 1);
    // With this field gone the reading stops there. Its own flag and the one that comes after it
    // keep the 7, so a missing value leaves flags unchanged instead of clearing them.
    flags.m_sharedAccountFlag = flags.m_securityDomainFlag = 7;
    KV_SetSecurityFlags();
    CHECK(flags.m_sharedAccountFlag == 7);
    CHECK(flags.m_securityDomainFlag == 7);

    // KVFalse is stored as the text "Local", and the domain flag changes at once. Reading the
    // fields again would not have done that, because the field removed above is still missing and
    // the reading stops before this flag.
    KV_SetKorvelSecurity(KVFalse);
    KVString korvel;
    CHECK(security.GetStringValue(lpKorvelLsiField, korvel) == 1);
    CHECK(korvel == "Local");
    CHECK(flags.m_securityDomainFlag == 0);
}

TEST_CASE("kv4.ini names the family's SetUp directory, or the application's when the named one is gone")
{
    const ConfigurationFixture fixture;
    char windows[MAX_PATH] = "";
    REQUIRE(GetWindowsDirectoryA(windows, MAX_PATH) > 0);
    const std::string ini = std::string(windows) + "\\kv4.ini";
    const std::string applicationSetUp = PathOf(KVInternalDirectoryApplication) + "\\SetUp";
    // The file lies in the Windows directory, outside the fixture, so one left from an earlier run
    // has to go first. With neither the file nor a SetUp directory of the application, the search
    // returns null.
    DeleteFileA(ini.c_str());
    CHECK_FALSE(KVLent<KVDirectory>(FindSetUpDirectory()));

    testing::MakeDirectories(fixture / "family\\SetUp");
    // The entry names the family's directory, not the SetUp directory itself: from "family" the
    // search arrives at "family\SetUp", which must exist.
    REQUIRE(WritePrivateProfileStringA("Kelvora", "Setup", (fixture / "family").c_str(), ini.c_str()));
    KVLent<KVDirectory> found(FindSetUpDirectory());
    KVString path;
    REQUIRE(found);
    REQUIRE(found->GetFullPath(path) == 1);
    CHECK(Text(path) == fixture / "family\\SetUp");

    // A directory that the caller set is used as it is; otherwise the one found is kept for the process.
    const KVLent<KVDirectory> chosen(testing::DirectoryOf(fixture.Scratch()));
    // The global holds a plain pointer while chosen keeps the directory. It is therefore set back
    // to null before chosen goes out of scope.
    Set_GlobalConfigDirectory(chosen.get());
    CHECK(FindGlobalConfigDirectory() == chosen.get());
    Set_GlobalConfigDirectory(nullptr);
    KVDirectory* preferences = FindGlobalPrefDirectory();
    REQUIRE(preferences);
    CHECK(Get_GlobalPrefDirectory() == preferences);
    REQUIRE(preferences->GetFullPath(path) == 1);
    CHECK(Text(path) == fixture / "family\\SetUp");
    // FindGlobalPrefDirectory has stored its result in the global, so the global is cleared before
    // the directory is deleted; the other order would leave it pointing to a freed object for a
    // moment.
    Set_GlobalPrefDirectory(nullptr);
    Get_FileSystem()->DeleteKVDirectory(preferences);

    REQUIRE(WritePrivateProfileStringA("Kelvora", "Setup", (fixture / "gone").c_str(), ini.c_str()));
    testing::MakeDirectories(applicationSetUp);
    found.reset(FindSetUpDirectory());
    // Tidying up comes before the REQUIRE lines, since a failed one leaves the case at once and
    // the directory and kv4.ini would remain for later cases. The found directory object is still
    // usable for its path.
    RemoveDirectoryA(applicationSetUp.c_str());
    DeleteFileA(ini.c_str());
    REQUIRE(found);
    REQUIRE(found->GetFullPath(path) == 1);
    CHECK(Text(path) == applicationSetUp);
}

TEST_CASE("a directory's path is copied to another id, which keeps a path it already had")
{
    const ConfigurationFixture fixture;
    const std::string application = PathOf(KVInternalDirectoryApplication);
    CHECK(CopyDirectoryValue(KVInternalDirectoryApplication, KVInternalDirectoryTemplates) == 1);
    CHECK(PathOf(KVInternalDirectoryTemplates) == application);

    testing::MakeDirectories(fixture / "help");
    REQUIRE(SetInternalDirectory(testing::DirectoryOf(fixture / "help").get(), KVInternalDirectoryHelp) == 1);
    // The result is 1 although nothing was copied: a target that already has a path counts as
    // done.
    CHECK(CopyDirectoryValue(KVInternalDirectoryApplication, KVInternalDirectoryHelp) == 1);
    CHECK(PathOf(KVInternalDirectoryHelp) == fixture / "help");

    // Here the source has no path. The call returns 0 and the target stays without one.
    CHECK(CopyDirectoryValue(KVInternalDirectoryUniverses, KVInternalDirectorySharedData) == 0);
    CHECK(PathOf(KVInternalDirectorySharedData).empty());
}
