// The names of the sections and fields that make up the family's configuration, exported for every program of the
// family; the roots' names are each build's own. The library itself reads only a few of them; the rest are the
// family's shared vocabulary.
#pragma once

#include "config/common/root_names.h"

#include <cstdint>

// General sections and fields.
extern const unsigned char* const lpGeneralSection;
extern const unsigned char* const lpLangSetSection;
// SetCurrentLanguage reads this as an unsigned long and keeps it as a signed 32-bit number. The
// general preferences are asked first, then the product configuration.
extern const unsigned char* const lpLangIDField;
extern const unsigned char* const lpShortNameField;
// Needed for the start: when neither the preferences nor the configuration can give the long name,
// ConfigurationInitialisations answers 0.
extern const unsigned char* const lpLongNameField;
extern const unsigned char* const lpLangDirNameField;
extern const unsigned char* const lpEnglishLangSection;
extern const unsigned char* const lpEnglishLangShortNameFieldVal;
extern const unsigned char* const lpEnglishLangLongNameFieldVal;
// Sixteen bits wide, while the stored number is read as an unsigned long; comparing the two widens
// this one without loss.
extern const std::uint16_t sEnglishLangIDFieldVal;
extern const unsigned char* const lpFrenchLangSection;
extern const unsigned char* const lpFrenchLangShortNameFieldVal;
extern const unsigned char* const lpFrenchLangLongNameFieldVal;
extern const std::uint16_t sFrenchLangIDFieldVal;
extern const unsigned char* const lpGermanLangSection;
extern const unsigned char* const lpDirectorySection;
// When RegisterDirectory comes to this field and it is missing, the entry is still accepted, but
// no directory is claimed for it.
extern const unsigned char* const lpDirNameField;
extern const unsigned char* const lpDirKVDirectoryField;
extern const unsigned char* const lpFileNameSection;
extern const unsigned char* const lpHelpFileNameSection;
extern const unsigned char* const lpModuleSection;
extern const unsigned char* const lpKelInitSection;
extern const unsigned char* const lpKelAgentIDSection;
extern const unsigned char* const lpKelAgentDllListField;
extern const unsigned char* const lpSecuritySection;
// This field and the three after it are read in this order by KV_SetSecurityFlags. A value that
// begins with S or s means shared, anything else local, and the first field that cannot be read
// ends the reading.
extern const unsigned char* const lpKorvelLsiField;
extern const unsigned char* const lpPdacLsiField;
extern const unsigned char* const lpSdacLsiField;
extern const unsigned char* const lpKVMainKeyField;
extern const unsigned char* const eFieldVal;

// The sub-sections of "Directories" and the directories' own names.
extern const unsigned char* const lpLocalKelvoDirSection;
extern const unsigned char* const lpLocalKelvoName;
extern const unsigned char* const lpSetUpDirSection;
// Also the directory that FindSetUpDirectory looks for below the installation directory.
extern const unsigned char* const lpSetUpDirName;
extern const unsigned char* const lpUserLibDirSection;
extern const unsigned char* const lpUserLibDirName;
// The start uses this only as a label in its trace lines and looks up no section by it.
extern const unsigned char* const lpWorkDirSection;
extern const unsigned char* const lpWorkDirName;
extern const unsigned char* const lpUnivDirSection;
extern const unsigned char* const lpUnivDirName;
extern const unsigned char* const lpDocumentDirSection;
extern const unsigned char* const lpDocumentDirName;
extern const unsigned char* const lpHelpDirSection;
extern const unsigned char* const lpHelpDirName;
extern const unsigned char* const lpLanguageDirSection;
extern const unsigned char* const lpLanguageDirName;
extern const unsigned char* const lpTemplateDirSection;
extern const unsigned char* const lpTemplateDirName;
extern const unsigned char* const lpScriptsDirSection;
extern const unsigned char* const lpScriptsDirName;
extern const unsigned char* const lpLocalDataDirSection;
extern const unsigned char* const lpLocalDataDirName;
extern const unsigned char* const lpSharedDataDirSection;
extern const unsigned char* const lpSharedDataDirName;
extern const unsigned char* const lpZEPDirSection;
extern const unsigned char* const lpZEPDirName;
extern const unsigned char* const lpCodeLibDirSection;
extern const unsigned char* const lpCodeLibDirName;
extern const unsigned char* const lpPrecookedDirSection;
extern const unsigned char* const lpPrecookedDirName;
extern const unsigned char* const lpLibraryDirSection;
extern const unsigned char* const lpLibraryDirName;
extern const unsigned char* const lpStorageDirSection;
extern const unsigned char* const lpStorageDirName;
extern const unsigned char* const lpDefinitionDirSection;
extern const unsigned char* const lpDefinitionDirName;
extern const unsigned char* const lpPrivateDirSection;
extern const unsigned char* const lpPrivateDirName;

// Names that only the library uses, not exported as constants.
namespace config_names {
inline constexpr const char* kTimeStamp = "TimeStamp";
// Only the number 1 switches this trace on. It is read before "DMV ON", which is not looked at
// when this value cannot be read.
inline constexpr const char* kReleaseTrace = "RMV ON";
// Read on its own: with "RMV ON" at 0 and this at 1, only the debug trace is on.
inline constexpr const char* kDebugTrace = "DMV ON";
inline constexpr const char* kLastOpenDocs = "Last Open Docs";
inline constexpr const char* kOldPrintFont = "Old Print Font";
inline constexpr const char* kFallbackApplicationSection = "Wexley Appl";
} // namespace config_names

// The text of a name constant, for the operations that take a plain text.
inline const char* NameText(const unsigned char* name)
{
    // Only the pointer's type changes; nothing is copied or checked. A null name gives a null
    // text, which is why the start tests for the missing section of its Work entry before it calls
    // this.
    return reinterpret_cast<const char*>(name);
}
