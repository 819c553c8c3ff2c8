// The keywords of setup scripts' header, package and action-list lines, and the words that actions look up in their
// arguments, each with its fixed code. Names are compared without regard to case; a key that is no keyword has code
// 0. The action keywords themselves are not here: the keyword registry knows them.
#pragma once

#include "foundation/core/success.h"

#include <cstdint>

class KVString;

enum KVKeywordCode : std::int32_t {
    KVKeyNone = 0,
    KVKeyInstallerVersion = 1,
    KVKeyProduct = 2,
    KVKeyPackageFunction = 3,
    KVKeyLibrary = 4,
    KVKeyMaster = 5,
    KVKeyInstallDate = 7,
    KVKeyInstallServer = 8,
    KVKeyConstraints = 9,
    KVKeyRequiredPackage = 10,
    KVKeyRequiredFile = 11,
    KVKeyRequiredDir = 12,
    KVKeyRequiredSection = 13,
    KVKeyRequiredOneOf = 14,
    KVKeyServer = 15,
    KVKeyDisk = 16,
    KVKeyName = 17,
    KVKeyClass = 18,
    KVKeyVersion = 19,
    KVKeyInfos = 20,
    KVKeyUserEntity = 21,
    KVKeyRemoveExisting = 22,
    KVKeyAppendExisting = 23,
    KVKeyUpdateVersion = 24,
    KVKeyAdditionalDisk = 25,
    KVKeyInitActions = 26,
    KVKeyBeforeActions = 27,
    KVKeyAfterActions = 28,
    KVKeyActions = 29,
    KVKeyAvailPackActions = 30,
    KVKeyIsTopLevel = 31,
    KVKeyShare = 32,
    KVKeyMessages = 33,
    KVKeyEnglishMessages = 34,
    KVKeyFrenchMessages = 35,
    KVKeyGermanMessages = 36,
    KVKeyInstalled = 37,
    KVKeyLanguage = 38,
    KVKeyLangParent = 39,
    KVKeyWaitBitmap = 40,
    KVKeyIcon = 41,
    KVKeyDefaultCheck = 42,
    KVKeyMinimal = 43,
    KVKeyInstallOrder = 44,
    KVKeyVirtual = 45,
    KVKeyDefaultError = 46,
    KVKeyDefaultInstall = 47,
    KVKeyDefaultDesinstall = 48,
    KVKeyDefaultShare = 49,
    KVKeyDefaultMaster = 50,
    KVKeyDefaultFull = 51,
    KVKeyDefaultMinimal = 52,
    KVKeyWin32s = 53,
    KVKeyWin95 = 54,
    KVKeyWinNT = 55,
    KVKeyWinNT4 = 56,
    KVKeyMac = 57,
    KVKeyAllSystem = 58,
    KVKeyNever = 59,
    KVKeyAlways = 60,
    KVKeyDateOlder = 61,
    KVKeyVersionOlder = 62,
    KVKeyEqual = 63,
    KVKeyDiff = 64,
    KVKeyDefined = 65,
    KVKeyNotDefined = 66,
    KVKeyVersionSup = 67,
    KVKeyVersionSupEq = 68,
    KVKeyVersionInf = 69,
    KVKeyVersionInfEq = 70,
    KVKeyWarning = 71,
    KVKeyInfo = 72,
    KVKeyAlert = 73,
    KVKeyConfigString = 74,
    KVKeyConfigLong = 75,
    KVKeyConfigLongLittleEndian = 76,
    KVKeyConfigLongBigEndian = 77,
    KVKeyConfigListString = 78,
    KVKeyConfigListStringPlus = 79,
    KVKeyConfigFile = 80,
    KVKeyConfigDirectory = 81,
    KVKeyClassesRoot = 82,
    KVKeyCurrentUser = 83,
    KVKeyLocalMachine = 84,
    KVKeyUsers = 85,
    KVKeyCurrentConfig = 86,
    KVKeyDynData = 87,
    KVKeyKelvoraRoot = 88,
    KVKeyLangNoAvailable = 89,
    KVKeyInitRemoveActions = 90,
    KVKeyEnd = 255,
};

struct KVKeyword {
    const char* m_name;
    KVKeywordCode m_code;
};

// The code of the first keyword whose name equals the text without regard to case; KVKeyNone when there is none.
KVKeywordCode KeywordCode(const char* text);
// The name of the first keyword of that code, or null.
const char* KeywordName(std::int32_t code);
// The whole table, in its order.
const KVKeyword* KeywordTable(std::int32_t& count);
