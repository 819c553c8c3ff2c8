/*
 * Defines the section names, field names and stock values of the configuration as pointers to
 * unsigned characters, a type that the section lookups accept. Each text passes through Name,
 * which changes only the pointer's type. Many of the texts are keys into a stored configuration,
 * so one changed letter or space makes a lookup miss the entries that are already written under
 * the old spelling.
 */
#include "config/common/configuration_names.h"

namespace {

const unsigned char* Name(const char* text)
{
    // This cast is not allowed in a constant expression, so the pointers may be set only while the
    // static initialisers run. A static object in another file that reads one of them in its own
    // constructor can still find null.
    return reinterpret_cast<const unsigned char*>(text);
}

} // namespace

const unsigned char* const lpGeneralSection = Name("General");
const unsigned char* const lpLangSetSection = Name("Language Settings");
const unsigned char* const lpLangIDField = Name("LanguageId");
// Read in two kinds of section: SetCurrentLanguage takes the language's postfix from it, and
// TakeApplicationName the application's name.
const unsigned char* const lpShortNameField = Name("ShortName");
const unsigned char* const lpLongNameField = Name("LongName");
const unsigned char* const lpLangDirNameField = Name("DirName");
const unsigned char* const lpEnglishLangSection = Name("English");
const unsigned char* const lpEnglishLangShortNameFieldVal = Name("EN");
const unsigned char* const lpEnglishLangLongNameFieldVal = Name("English");
const std::uint16_t sEnglishLangIDFieldVal = 1;
const unsigned char* const lpFrenchLangSection = Name("French");
const unsigned char* const lpFrenchLangShortNameFieldVal = Name("FR");
const unsigned char* const lpFrenchLangLongNameFieldVal = Name("French");
// French is 0 and English 1, so 0 is a real language number and cannot stand for "no language".
const std::uint16_t sFrenchLangIDFieldVal = 0;
const unsigned char* const lpGermanLangSection = Name("German");
const unsigned char* const lpDirectorySection = Name("Directories");
const unsigned char* const lpDirNameField = Name("Name");
// Holds the directory itself, where "Name" holds only a name to be put under the product
// directory. RegisterDirectory uses this value first where the entry's rule allows it.
const unsigned char* const lpDirKVDirectoryField = Name("Directory");
const unsigned char* const lpFileNameSection = Name("File Names");
const unsigned char* const lpHelpFileNameSection = Name("Help Files");
const unsigned char* const lpModuleSection = Name("Modules");
const unsigned char* const lpKelInitSection = Name("Kel Initialization");
const unsigned char* const lpKelAgentIDSection = Name("Agent ID");
const unsigned char* const lpKelAgentDllListField = Name("AgentDll List");
const unsigned char* const lpSecuritySection = Name("Security");
const unsigned char* const lpKorvelLsiField = Name("Korvel");
const unsigned char* const lpPdacLsiField = Name("Personal Data Account");
const unsigned char* const lpSdacLsiField = Name("Shared Data Account");
const unsigned char* const lpKVMainKeyField = Name("Security Domain");
const unsigned char* const eFieldVal = Name("Test");
const unsigned char* const lpLocalKelvoDirSection = Name("Local Kelvo");
const unsigned char* const lpLocalKelvoName = Name("Local Kelvora Alias");
const unsigned char* const lpSetUpDirSection = Name("SetUp");
const unsigned char* const lpSetUpDirName = Name("SetUp");
const unsigned char* const lpUserLibDirSection = Name("User Library");
const unsigned char* const lpUserLibDirName = Name("UserLibs");
// RegisterDirectory passes this name on directly, so the Work directory needs no section in the
// configuration.
const unsigned char* const lpWorkDirSection = Name("Work Data");
const unsigned char* const lpWorkDirName = Name("Work");
const unsigned char* const lpUnivDirSection = Name("Universe");
const unsigned char* const lpUnivDirName = Name("Universe");
const unsigned char* const lpDocumentDirSection = Name("Document");
const unsigned char* const lpDocumentDirName = Name("UserDocs");
const unsigned char* const lpHelpDirSection = Name("Help");
const unsigned char* const lpHelpDirName = Name("Help");
const unsigned char* const lpLanguageDirSection = Name("Language");
const unsigned char* const lpLanguageDirName = Name("Language");
const unsigned char* const lpTemplateDirSection = Name("Template");
const unsigned char* const lpTemplateDirName = Name("Template");
const unsigned char* const lpScriptsDirSection = Name("Scripts");
const unsigned char* const lpScriptsDirName = Name("Scripts");
const unsigned char* const lpLocalDataDirSection = Name("Local Data");
const unsigned char* const lpLocalDataDirName = Name("LocData");
const unsigned char* const lpSharedDataDirSection = Name("Shared Data");
const unsigned char* const lpSharedDataDirName = Name("ShData");
const unsigned char* const lpZEPDirSection = Name("User ZEP");
const unsigned char* const lpZEPDirName = Name("UserZEP");
const unsigned char* const lpCodeLibDirSection = Name("Code Libraries");
const unsigned char* const lpCodeLibDirName = Name("CodeLibs");
const unsigned char* const lpPrecookedDirSection = Name("Precooked");
// Eight letters, and not the same text as the section "Precooked", so the two constants cannot
// stand in for each other.
const unsigned char* const lpPrecookedDirName = Name("Precookd");
const unsigned char* const lpLibraryDirSection = Name("Library");
const unsigned char* const lpLibraryDirName = Name("LIBRARY");
const unsigned char* const lpStorageDirSection = Name("Storage");
const unsigned char* const lpStorageDirName = Name("STORAGE");
const unsigned char* const lpDefinitionDirSection = Name("Definition");
const unsigned char* const lpDefinitionDirName = Name("DEF");
const unsigned char* const lpPrivateDirSection = Name("Private");
const unsigned char* const lpPrivateDirName = Name("PRIVATE");
