/*
 * Translates between the words of setup scripts and their fixed numeric codes by scanning one
 * constant table from top to bottom. KeywordCode goes from text to code, KeywordName goes from
 * code to the table's spelling, and KeywordTable hands out the table itself. The three functions
 * share nothing but that read-only table, so they can be called in any order.
 */
#include "engine/core/script/script_keywords.h"

#include "platform/win32/win32.h"

#include <iterator>

namespace {

// Both searches stop at the first match, so a row that repeated an earlier name or code would not
// be reached by that search. Names are matched whole, with their blanks and underscores: "REQUIRED
// FILE" is not "REQUIRED_FILE".
constexpr KVKeyword kKeywords[] = {
    {"INSTALLER VERSION", KVKeyInstallerVersion},
    {"PRODUCT", KVKeyProduct},
    {"PACKAGE FUNCTION", KVKeyPackageFunction},
    {"LIBRARY", KVKeyLibrary},
    {"MASTER", KVKeyMaster},
    {"INSTALL DATE", KVKeyInstallDate},
    {"INSTALL SERVER", KVKeyInstallServer},
    {"CONSTRAINTS", KVKeyConstraints},
    {"REQUIRED_PACKAGE", KVKeyRequiredPackage},
    {"REQUIRED_FILE", KVKeyRequiredFile},
    {"REQUIRED_DIR", KVKeyRequiredDir},
    {"REQUIRED_SECTION", KVKeyRequiredSection},
    {"REQUIRED_ONEOF", KVKeyRequiredOneOf},
    {"SERVER", KVKeyServer},
    {"DISK", KVKeyDisk},
    {"NAME", KVKeyName},
    {"CLASS", KVKeyClass},
    {"VERSION", KVKeyVersion},
    {"INFOS", KVKeyInfos},
    {"USER ENTITY", KVKeyUserEntity},
    {"REMOVE EXISTING", KVKeyRemoveExisting},
    {"APPEND EXISTING", KVKeyAppendExisting},
    {"UPDATE VERSION", KVKeyUpdateVersion},
    // The spelling scripts have always used.
    {"ADDITIONNAL DISK", KVKeyAdditionalDisk},
    {"INIT ACTIONS", KVKeyInitActions},
    {"BEFORE ACTIONS", KVKeyBeforeActions},
    {"AFTER ACTIONS", KVKeyAfterActions},
    {"ACTIONS", KVKeyActions},
    {"AVAIL PACK ACTIONS", KVKeyAvailPackActions},
    {"ISTOPLEVEL", KVKeyIsTopLevel},
    {"SHARE", KVKeyShare},
    {"MESSAGES", KVKeyMessages},
    {"E MESSAGES", KVKeyEnglishMessages},
    {"F MESSAGES", KVKeyFrenchMessages},
    {"G MESSAGES", KVKeyGermanMessages},
    {"INSTALLED", KVKeyInstalled},
    {"LANGUAGE", KVKeyLanguage},
    {"LANG PARENT", KVKeyLangParent},
    {"WAIT BITMAP", KVKeyWaitBitmap},
    {"ICON", KVKeyIcon},
    {"DEFAULT CHECK", KVKeyDefaultCheck},
    {"MINIMAL", KVKeyMinimal},
    {"INSTALL ORDER", KVKeyInstallOrder},
    {"VIRTUAL", KVKeyVirtual},
    {"DEFAULT ERROR", KVKeyDefaultError},
    {"DEFAULT INSTALL", KVKeyDefaultInstall},
    {"DEFAULT DESINSTALL", KVKeyDefaultDesinstall},
    {"DEFAULT SHARE", KVKeyDefaultShare},
    {"DEFAULT MASTER", KVKeyDefaultMaster},
    {"DEFAULT FULL", KVKeyDefaultFull},
    {"DEFAULT MINIMAL", KVKeyDefaultMinimal},
    {"WIN 32S", KVKeyWin32s},
    {"WIN 95", KVKeyWin95},
    {"WIN NT", KVKeyWinNT},
    {"WIN NT4", KVKeyWinNT4},
    {"MAC", KVKeyMac},
    {"ALL SYSTEM", KVKeyAllSystem},
    {"NEVER", KVKeyNever},
    {"ALWAYS", KVKeyAlways},
    {"DATE_OLDER", KVKeyDateOlder},
    {"VERSION_OLDER", KVKeyVersionOlder},
    {"EQUAL", KVKeyEqual},
    {"DIFF", KVKeyDiff},
    {"DEFINED", KVKeyDefined},
    {"NOT DEFINED", KVKeyNotDefined},
    {"VERSION SUP", KVKeyVersionSup},
    {"VERSION SUP EQ", KVKeyVersionSupEq},
    {"VERSION INF", KVKeyVersionInf},
    {"VERSION INF EQ", KVKeyVersionInfEq},
    {"WARNING", KVKeyWarning},
    {"INFO", KVKeyInfo},
    {"ALERT", KVKeyAlert},
    {"CONFIG_STRING", KVKeyConfigString},
    {"CONFIG_LONG", KVKeyConfigLong},
    {"CONFIG_LONGLITTLEENDIAN", KVKeyConfigLongLittleEndian},
    {"CONFIG_LONGBIGENDIAN", KVKeyConfigLongBigEndian},
    {"CONFIG_LISTSTRING", KVKeyConfigListString},
    {"CONFIG_LISTSTRING+", KVKeyConfigListStringPlus},
    {"CONFIG_FILE", KVKeyConfigFile},
    {"CONFIG_DIRECTORY", KVKeyConfigDirectory},
    {"HKEY_CLASSES_ROOT", KVKeyClassesRoot},
    {"HKEY_CURRENT_USER", KVKeyCurrentUser},
    {"HKEY_LOCAL_MACHINE", KVKeyLocalMachine},
    {"HKEY_USERS", KVKeyUsers},
    {"HKEY_CURRENT_CONFIG", KVKeyCurrentConfig},
    {"HKEY_DYN_DATA", KVKeyDynData},
    {"HKEY_KELVORA", KVKeyKelvoraRoot},
    {"LANG NO AVAILABLE", KVKeyLangNoAvailable},
    {"INIT REMOVE ACTIONS", KVKeyInitRemoveActions},
    {"END", KVKeyEnd},
};

} // namespace

KVKeywordCode KeywordCode(const char* text)
{
    // A null text gets the same answer as an unknown word and never reaches the comparison.
    if (!text)
        return KVKeyNone;
    for (const KVKeyword& keyword : kKeywords) {
        // Because the whole name has to match, a longer name needs no place before a shorter one:
        // "win nt4" passes over "WIN NT" and gives 56. lstrcmpiA compares by the user's locale,
        // not byte by byte.
        if (lstrcmpiA(keyword.m_name, text) == 0)
            return keyword.m_code;
    }
    return KVKeyNone;
}

// The argument may be any number. 19 gives "VERSION"; 0 and 6 give null, since no row carries
// them, so a caller has to test the result before using it as text.
const char* KeywordName(std::int32_t code)
{
    for (const KVKeyword& keyword : kKeywords) {
        if (keyword.m_code == code)
            return keyword.m_name;
    }
    return nullptr;
}

// The pointer leads to the constant table itself, which lasts as long as the program; the caller
// must not free it.
const KVKeyword* KeywordTable(std::int32_t& count)
{
    // Taken from the array, so the count follows when a row is added or removed.
    count = static_cast<std::int32_t>(std::size(kKeywords));
    return kKeywords;
}
