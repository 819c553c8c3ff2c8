#include "config/common/configuration_start.h"
#include "engine/core/language_sets.h"
#include "engine/core/platform_info.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_options.h"
#include "engine/core/setup_settings.h"
#include "tests/config/registry/configuration_fixture.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/mutator.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <string>

namespace {

// The configuration started over a registry of its own, with a setup context and the root kept as the engine
// keeps it.
class SettingsFixture : public testing::ConfigurationFixture {
public:
    SettingsFixture()
    {
        // A first install finds no configuration yet, so the start does not succeed; the roots work all the same.
        static_cast<void>(ConfigurationInitialisations(0));
        Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
        Set_SetupContext(&m_context);
    }
    ~SettingsFixture()
    {
        Set_SetupContext(nullptr);
        DeleteConfigRoot();
        ConfigurationRelease();
    }

    KVSetupContext& Context() { return m_context; }
    KVRegisterySection Root() const { return *Get_ConfigRoot(); }

    std::string Variable(const char* name)
    {
        KVVariable* variable = nullptr;
        return m_context.GetVariableValue(name, &variable) ? testing::Text(variable->GetText()) : "(none)";
    }

private:
    KVSetupContext m_context;
};

std::string StringField(const KVRegisterySection& section, const char* name)
{
    KVString value;
    return section.GetStringValue(KVString(name), value) ? testing::Text(value) : "(none)";
}

int OffersAllButFrench(const KVListLPKVFirst&, const KVString& language, KVString&)
{
    return language != "Fran\xE7"
                       "ais";
}

} // namespace

TEST_CASE("the settings file gives its directories by key in any case, moved to where the file was found")
{
    SettingsFixture fixture;
    testing::MakeDirectories(fixture / "Net\\UserDocs");
    testing::WriteBytes(fixture / "Net\\SetUp\\security.key",
                        "Security Domain = Share\r\nKorvel = User\r\ndefault short help = D:\\APPS\\HELP\r\n"
                        "Default Document = D:\\Local\\Docs\r\nLocal Kelvo = D:\\Old\r\n"
                        "Document = D:\\Old\\UserDocs\r\nSilent = yes\r\nUnknown = 1\r\n");
    KVSetupOptions options("");
    Set_SetupOptions(&options);
    fixture.Context().SetNewInstall(1);
    InitProfileVariables();

    const KVLent<KVDirectory> setup = testing::DirectoryOf(fixture / "Net\\SetUp");
    CHECK(ReadSecuritySettings(setup.get()) == 1);
    Set_SetupOptions(nullptr);

    CHECK(testing::Text(fixture.Context().GetSharedDirectoryText(KVDocumentDir)) == "D:\\Local\\Docs");
    CHECK(testing::Text(fixture.Context().GetDirectoryText(KVDocumentDir)) == "D:\\Local\\Docs");
    KVString documents;
    REQUIRE(fixture.Context().GetSharedDirectory(KVDocumentDir));
    REQUIRE(fixture.Context().GetSharedDirectory(KVDocumentDir)->GetFullPath(documents));
    CHECK(testing::Text(documents) == fixture / "Net\\UserDocs");
    CHECK(fixture.Variable("KVMAIN_KEY") == "Share");
    CHECK(fixture.Variable("AV_KVMAIN_KEY") == "Share");
    CHECK(fixture.Variable("KORVEL_LSI") == "User");
    CHECK(options.IsSilent() == 1);
}

TEST_CASE("an update ignores the account keys of the settings file, and a missing file changes nothing")
{
    SettingsFixture fixture;
    testing::WriteBytes(fixture / "security.key", "Security Domain = Share\r\nSilent = Y\r\n");
    KVSetupOptions options("");
    Set_SetupOptions(&options);
    InitProfileVariables();
    const KVLent<KVDirectory> here = testing::DirectoryOf(fixture.Scratch());
    fixture.Context().SetDirectoryText(KVHelpDir, "C:\\Kept");
    CHECK(ReadSecuritySettings(here.get()) == 1);
    CHECK(fixture.Variable("KVMAIN_KEY") == "Local");
    CHECK(options.IsSilent() == 0);
    CHECK(testing::Text(fixture.Context().GetDirectoryText(KVHelpDir)) == "C:\\Kept");

    testing::MakeDirectories(fixture / "empty");
    const KVLent<KVDirectory> empty = testing::DirectoryOf(fixture / "empty");
    fixture.Context().SetNewInstall(1);
    CHECK(ReadSecuritySettings(empty.get()) == 0);
    CHECK(testing::Text(fixture.Context().GetDirectoryText(KVHelpDir)) == "C:\\Kept");
    Set_SetupOptions(nullptr);
}

TEST_CASE("a settings file that does not load changes nothing")
{
    SettingsFixture fixture;
    testing::WriteBytes(fixture / "security.key", "");
    fixture.Context().SetNewInstall(1);
    fixture.Context().SetDirectoryText(KVHelpDir, "C:\\Kept");
    const KVLent<KVDirectory> here = testing::DirectoryOf(fixture.Scratch());
    CHECK(ReadSecuritySettings(here.get()) == 0);
    CHECK(testing::Text(fixture.Context().GetDirectoryText(KVHelpDir)) == "C:\\Kept");
    CHECK(testing::Text(fixture.Context().GetSharedDirectoryText(KVDestDir)).empty());
    CHECK_FALSE(fixture.Context().GetSharedDirectory(KVDestDir));
}

TEST_CASE("mutated settings files are read or refused without harm")
{
    SettingsFixture fixture;
    testing::MakeDirectories(fixture / "SetUp");
    testing::MakeDirectories(fixture / "UserDocs");
    fixture.Context().SetDirectory(KVSetupDir, testing::DirectoryOf(fixture / "SetUp").release());
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        fixture.Context().SetDirectoryText(index, "C:\\Program Files\\Kelvo");
    InitProfileVariables();
    REQUIRE(WriteSecuritySettings());
    testing::Mutator mutator({testing::ReadBytes(fixture / "SetUp\\security.key"),
                              "Security Domain = Share\r\nKorvel = User\r\ndefault short help = D:\\APPS\\HELP\r\n"
                              "Default Document = D:\\Local\\Docs\r\nLocal Kelvo = D:\\Old\r\n"
                              "Document = D:\\Old\\UserDocs\r\nSilent = yes\r\nUnknown = 1\r\n"},
                             20261229);
    const unsigned count = testing::MutationCount(300);
    const KVLent<KVDirectory> here = testing::DirectoryOf(fixture.Scratch());
    KVSetupOptions options("");
    Set_SetupOptions(&options);
    for (unsigned i = 0; i < count; ++i) {
        CAPTURE(i);
        testing::WriteBytes(fixture / "security.key", mutator.Next());
        fixture.Context().SetNewInstall(i % 2);
        (void)ReadSecuritySettings(here.get());
    }
    Set_SetupOptions(nullptr);
    MESSAGE(count << " mutated settings files read");
}

TEST_CASE("an installation taken over keeps its own place, with or without a settings file")
{
    SettingsFixture fixture;
    KVSetupOptions options("-s");
    delete options.ScanOptions();
    Set_SetupOptions(&options);
    testing::MakeDirectories(fixture / "Bare\\SetUp");
    testing::MakeDirectories(fixture / "Master\\Help");
    testing::WriteBytes(fixture / "Master\\SetUp\\security.key", "Local Kelvo = D:\\Old\r\nHelp = D:\\Old\\Help\r\n");
    fixture.Context().SetNewInstall(1);

    SUBCASE("without settings the usual names go below it")
    {
        const KVLent<KVDirectory> setup = testing::DirectoryOf(fixture / "Bare\\SetUp");
        ApplySharedSettings(setup.get());
        CHECK(testing::Text(fixture.Context().GetDirectoryText(KVDestDir)) == fixture / "Bare");
        CHECK(testing::Text(fixture.Context().GetDirectoryText(KVHelpDir)) == fixture / "Bare\\Help");
        CHECK(testing::Text(fixture.Context().GetDirectoryText(KVSetupDir)) == fixture / "Bare\\SetUp");
    }
    SUBCASE("with settings the written directories are found where the file lies")
    {
        const KVLent<KVDirectory> setup = testing::DirectoryOf(fixture / "Master\\SetUp");
        ApplySharedSettings(setup.get());
        CHECK(testing::Text(fixture.Context().GetDirectoryText(KVHelpDir)) == fixture / "Master\\Help");
        REQUIRE(fixture.Context().GetDirectory(KVDestDir));
        // Directories that the master has not got fall back on its destination.
        CHECK(testing::Text(fixture.Context().GetDirectoryText(KVUnivDir)) ==
              testing::Text(fixture.Context().GetDirectoryText(KVDestDir)));
    }
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        CHECK_FALSE(fixture.Context().GetSharedDirectory(index));
    Set_SetupOptions(nullptr);
}

TEST_CASE("a yes or no answer is its first character in either case")
{
    const struct {
        char ch;
        bool yes, no;
    } cases[] = {{'y', true, false},  {'Y', true, false},   {'n', false, true}, {'N', false, true},
                 {'B', false, false}, {'\0', false, false}, {'1', false, false}};
    for (const auto& [ch, yes, no] : cases) {
        CAPTURE(ch);
        CHECK(IsYes(ch) == yes);
        CHECK(IsNoAnswer(ch) == no);
    }
}

TEST_CASE("locations are stored as words: unset variables read Local, and User stays User only for the profile")
{
    SettingsFixture fixture;
    testing::MakeDirectories(fixture / "SetUp");
    fixture.Context().SetDirectory(KVSetupDir, testing::DirectoryOf(fixture / "SetUp").release());
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index)
        fixture.Context().SetDirectoryText(index, "C:\\Program Files\\Kelvo");
    REQUIRE(WriteSecuritySettings());
    const std::string written = testing::ReadBytes(fixture / "SetUp\\security.key");
    CHECK(written.starts_with("Security Domain = Local\r\nKorvel = Local\r\nPersonal Data Account = Local\r\n"
                              "Shared Data Account = Local\r\nInstallation = Local\r\n\r\nDefault Local Kelvo = \r\n"));
    CHECK(written.find("\r\nDefault Short User Library = \r\n") != std::string::npos);
    CHECK(written.ends_with("\r\nUser Library = C:\\Program Files\\Kelvo\r\n"));

    InitProfileVariables();
    SetProfileVariable("KVMAIN_KEY", "User");
    CHECK(StoreSecuritySection());
    const KVRegisterySection security = fixture.Root().GetSubSection(KVString("Security"));
    CHECK(StringField(security, "Security Domain") == "Local");
    CHECK(StringField(security, "Domain Setup") == "User");
    CHECK(StringField(security, "Installation") == "Local");
    CHECK(StringField(security, "Source") == "Local");
}

TEST_CASE("a directory that the configuration refuses is told, and the security section is stored all the same")
{
    SettingsFixture fixture;
    testing::MakeDirectories(fixture / "Help");
    fixture.Context().SetDirectory(KVHelpDir, testing::DirectoryOf(fixture / "Help").release());
    InitProfileVariables();
    // A key kept only in memory takes no lasting key under it: no directory's entry can be made there.
    HKEY key = nullptr;
    REQUIRE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kelvora\\Kelvo Configuration\\General\\Directories", 0,
                            nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS);
    RegCloseKey(key);
    CHECK_FALSE(StoreInstallationSettings());
    KVString path;
    CHECK_FALSE(ReadDirectoryText(DirectorySectionName(KVHelpDir), path));
    CHECK(StringField(fixture.Root().GetSubSection(KVString("Security")), "Installation") == "Local");
}

TEST_CASE("a run's directories are found or made in order, and the first that cannot be made stops the rest")
{
    SettingsFixture fixture;
    Set_SetupOptions(new KVSetupOptions("-s"));
    KVSetupContext& context = fixture.Context();
    testing::MakeDirectories(fixture / "Kelvo");
    testing::WriteBytes(fixture / "file.txt", "not a directory");
    for (std::int32_t index = 1; index < kStandardDirectoryCount; ++index)
        context.SetDirectoryText(index, (fixture / ("Kelvo\\D" + std::to_string(index))).c_str());
    context.SetDirectoryText(KVDestDir, (fixture / "Kelvo").c_str());

    KVString report;
    CHECK(ResolveDirectories(report) == 1);
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        CAPTURE(index);
        CHECK(context.GetDirectory(index) != nullptr);
    }
    CHECK(testing::Exists(fixture / "Kelvo\\D10"));
    CHECK(fixture.Variable("HELP_DIR") == fixture / "Kelvo\\D2");
    // One line for each directory made; none for the one that was there.
    const std::string lines = testing::Text(report);
    CHECK(std::count(lines.begin(), lines.end(), '\n') == kStandardDirectoryCount - 1);

    // A shared run takes the shared texts.
    for (std::int32_t index = 0; index < kStandardDirectoryCount; ++index) {
        context.SetDirectory(index, nullptr);
        context.SetSharedDirectoryText(index, context.GetDirectoryText(index));
    }
    context.SetShared(1);
    context.SetSharedDirectoryText(KVLanguageDir, (fixture / "file.txt\\Language").c_str());
    CHECK(ResolveDirectories(report) == 0);
    CHECK(context.GetDirectory(KVHelpDir) != nullptr);
    CHECK(context.GetDirectory(KVLanguageDir) == nullptr);
    CHECK(context.GetDirectory(KVLocalDataDir) == nullptr);
    delete Get_SetupOptions();
    Set_SetupOptions(nullptr);
}

TEST_CASE("directories are stored in the configuration and read back as directories and as their text")
{
    SettingsFixture fixture;
    testing::MakeDirectories(fixture / "Help");
    fixture.Context().SetDirectory(KVHelpDir, testing::DirectoryOf(fixture / "Help").release());
    StoreDirectories();
    KVDirectory help;
    CHECK(ReadDirectory(DirectorySectionName(KVHelpDir), help));
    KVString path;
    CHECK(ReadDirectoryText(DirectorySectionName(KVHelpDir), path));
    CHECK(testing::Text(path) == fixture / "Help");
    CHECK_FALSE(ReadDirectoryText(DirectorySectionName(KVDocumentDir), path));

    fixture.Context().SetDirectory(KVHelpDir, nullptr);
    LoadDirectories();
    CHECK(testing::Text(fixture.Context().GetDirectoryText(KVHelpDir)) == fixture / "Help");
    CHECK(fixture.Variable("HELP_DIR") == fixture / "Help");

    // The removal hands the empty directory a copy, so the variable's own directory is still sound when it goes.
    fixture.Context().SetDirectory(KVDestDir, testing::DirectoryOf(fixture.Scratch()).release());
    RemoveDirectories();
    CHECK_FALSE(testing::Exists(fixture / "Help"));
    CHECK(fixture.Variable("HELP_DIR") == "(none)");
}

TEST_CASE("the language record holds the run's language and each chosen language that every package offers")
{
    SettingsFixture fixture;
    fixture.WriteProductConfiguration();
    fixture.Context().SetLanguage("English");
    fixture.Context().AddChosenLanguage("English");
    fixture.Context().AddChosenLanguage("Fran\xE7"
                                        "ais");
    KVListLPKVFirst packages;
    SaveLanguageSets(&packages, OffersAllButFrench);
    SaveLanguageSets(&packages, OffersAllButFrench);

    const KVRegisterySection general = fixture.Root().GetSubSection(lpGeneralSection);
    const KVRegisterySection settings = general.GetSubSection(lpLangSetSection);
    unsigned long id = 0;
    CHECK(settings.GetLongValue(lpLangIDField, id));
    CHECK(id == 17742);
    CHECK(StringField(settings, NameText(lpShortNameField)) == "EN");
    CHECK(StringField(settings, NameText(lpLongNameField)) == "English");
    const KVRegisterySection english = settings.GetSubSection(KVString("English"));
    CHECK(StringField(english, NameText(lpShortNameField)) == "EN");
    CHECK(settings
              .GetSubSection(KVString("Fran\xE7"
                                      "ais"))
              .IsNull());

    RemoveLanguageSets();
    CHECK(general.GetSubSection(lpLangSetSection).IsNull());
    CHECK_FALSE(fixture.Root().GetSubSection(lpGeneralSection).IsNull());
}

TEST_CASE("a language code's id is its first letter times 256 plus its second, a missing second counting 0")
{
    const struct {
        const char* code;
        unsigned long id;
    } cases[] = {{"EN", 17742}, {"en", 'e' * 256ul + 'n'}, {"E", 'E' * 256ul}, {"\xE7", 0xE7ul * 256}, {"", 0}};
    for (const auto& [code, id] : cases) {
        const std::string text(code);
        CAPTURE(text);
        CHECK(LanguageIdOf(KVString(code)) == id);
    }
}

TEST_CASE("a registry tree is deleted with everything under it, and an empty name deletes nothing")
{
    const testing::ScratchDirectory scratch;
    HKEY key = nullptr;
    REQUIRE(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\KvTree\\a\\b\\c", &key) == ERROR_SUCCESS);
    RegCloseKey(key);
    REQUIRE(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\KvTree\\d", &key) == ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY software = nullptr;
    REQUIRE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KvTree", 0, KEY_ALL_ACCESS, &software) == ERROR_SUCCESS);
    CHECK(DeleteRegistryTree(software, "") == 0);
    CHECK(DeleteRegistryTree(software, "\\\\") == 0);
    CHECK(DeleteRegistryTree(software, nullptr) == 0);
    RegCloseKey(software);
    REQUIRE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &software) == ERROR_SUCCESS);
    CHECK(DeleteRegistryTree(software, "KvTree") == 1);
    RegCloseKey(software);
    CHECK(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\KvTree", &key) != ERROR_SUCCESS);
}

TEST_CASE("Setup.mes keeps only language entries that name installed languages")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    KVSetupContext context;
    Set_SetupContext(&context);
    context.SetLanguage("English");
    context.AddChosenLanguage("English");
    testing::WriteBytes(scratch / "Setup.mes", "[Setup]\r\nLanguage=de\r\nDefault Language=fr\r\n[de]\r\nName=Deutsch"
                                               "\r\n[fr]\r\nName=Fran\xE7"
                                               "ais\r\n");
    const KVLent<KVDirectory> here = testing::DirectoryOf(scratch.Path());
    UpdateSetupMesLanguage(here.get());
    Set_SetupContext(nullptr);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, (scratch / "Setup.mes").c_str());
    char value[64] = "";
    GetPrivateProfileStringA("Setup", "Language", "(none)", value, sizeof value, (scratch / "Setup.mes").c_str());
    CHECK(std::string(value) == "(none)");
    GetPrivateProfileStringA("Setup", "Default Language", "", value, sizeof value, (scratch / "Setup.mes").c_str());
    CHECK(std::string(value) == "EN");
}
