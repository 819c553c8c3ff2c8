// File types, well-known files and well-known directories. A file is named by a base name and a type; the type fixes
// its extension and its default directory. Well-known directories are numbered, and each process keeps a table from
// their numbers to paths, filled by this library at start and by the configuration library later. The registry and
// the table are made and deleted by the library's start and stop; the table owns its path texts.
#pragma once

#include "foundation/core/first.h"

#include <cstdint>

class KVArrayKVString;
class KVDirectory;
class KVMapULongLPVoid;
class KVString;

// The numbers are stored in files and configuration values: they never change.
enum KVInternalFileType : std::int32_t {
    KVFileTypeAny = 50, // only as a scan filter
    KVFileTypeNone = 51,
    KVFileTypeDirectory = 52,
    KVFileTypeTemporary = 53,
    KVFileTypeLibrary = 54,
    KVFileTypeUnv = 55,
    KVFileTypeUdo = 56,
    KVFileTypeCpr = 57,
    KVFileTypeRes = 58,
    KVFileTypeRet = 59,
    KVFileTypeCpt = 60,
    KVFileTypeBst = 61,
    KVFileTypeRss = 62,
    KVFileTypeUserLibrary = 63,
    KVFileTypeConfiguration = 64,
    KVFileTypePreferences = 65,
    KVFileTypeHelp = 66,
    KVFileTypeXpm = 67,
    KVFileTypeStr = 68,
    KVFileTypeLov = 69,
    KVFileTypeInstalledDescription = 70,
    KVFileTypeScript = 71,
    KVFileTypeRep = 72,
    KVFileTypePrm = 73,
    KVFileTypeSxv = 74,
    KVFileTypeProgram = 75,
    KVFileTypeZep = 76,
    KVFileTypeDbd = 77,
    KVFileTypeLocalSecurity = 100,
    KVFileTypeLocalSecurity2 = 101,
    KVFileTypeData = 120,
    KVFileTypeText = 121,
    KVFileTypeIni = 122,
    KVFileTypeMessages = 123,
    KVFileTypeNbr = 124,
    KVFileTypeResourceScript = 125,
    KVFileTypeKey = 126,
    KVFileTypeDsc = 127,
    KVFileTypeSxs = 128,
    KVFileTypeProductSecurity = 130,
    KVFileTypePersonalAccount = 131,
    KVFileTypeSharedAccount = 132,
    KVFileTypeMirror = 133,
    KVFileTypeReq = 170,
    KVFileTypeAsc = 171,
    KVFileTypeNumberedE = 172,
    KVFileTypeNumberedG = 173,
    KVFileTypeNumberedM = 174,
    KVFileTypePrc = 175,
    KVFileTypeMac = 176,
    KVFileTypeVar = 177,
    KVFileTypeSecurity1 = 201,
    KVFileTypeSecurity2 = 202,
    KVFileTypeSecurity3 = 203,
    KVFileTypeSpreadsheet = 300,
    KVFileTypeWorksheet = 301,
    KVFileTypeCvs = 302,
    KVFileTypeDatabase = 303,
    KVFileTypeSylk = 304,
    KVFileTypeDocument = 305,
    KVFileTypeWordProcessor = 306,
    KVFileTypeFirstRegistered = 307,
};

enum KVInternalDirectoryId : std::int32_t {
    KVInternalDirectoryNone = 0, // the empty path, and the fall-back of every unregistered id
    KVInternalDirectoryDefault = 1,
    KVInternalDirectoryApplication = 6,
    KVInternalDirectoryPreferences = 7,
    KVInternalDirectoryProduct = 22,
    KVInternalDirectorySetUp = 23,
    KVInternalDirectoryUserLibrary = 24,
    KVInternalDirectoryWork = 25,
    KVInternalDirectoryUniverses = 26,
    KVInternalDirectoryDocuments = 27,
    KVInternalDirectoryHelp = 28,
    KVInternalDirectoryLanguage = 29,
    KVInternalDirectoryTemplates = 30,
    KVInternalDirectoryScripts = 31,
    KVInternalDirectoryLocalData = 32,
    KVInternalDirectorySharedData = 33,
    KVInternalDirectoryCurrent = 34,
    KVInternalDirectoryQueryDocuments = 35,
};

enum KVInternalFileId : std::int32_t {
    KVInternalFileWorkKorvel = 1,
    KVInternalFileWorkErrors = 2,
    KVInternalFileKorvel = 3,
    KVInternalFileCharset = 4,
    KVInternalFileUser = 5,
    KVInternalFileDictionary = 6,
    KVInternalFileGegen = 20,
    KVInternalFileGegenUser = 21,
    KVInternalFileMainKey = 22,
    KVInternalFileDefault = 23,
    KVInternalFileStrategy = 24,
    KVInternalFileProduct = 25,
    KVInternalFilePersonalAccount = 26,
    KVInternalFileSharedAccount = 27,
    KVInternalFileSecondKey = 28,
    KVInternalFileConfiguration = 29,
    KVInternalFileSecurityStore = 30,
    KVInternalFileQueryDocument = 76,
};

// The placement flags choose between the local and the shared form of a few files (non-zero: shared); the
// configuration library sets them at its start. Extensions that no built-in type covers are kept per process in an
// array that the first registry of the process makes and its destructor deletes.
class KVFileTypeRegistry : public KVFirst {
    KV_DECLARE_CLASS(KVFileTypeRegistry)
public:
    KVFileTypeRegistry();
    ~KVFileTypeRegistry() override;

    KVSuccess GetExtension(KVString& extension, KVInternalFileType type) const;
    KVInternalFileType GetFileType(const KVString& extension) const;
    KVInternalDirectoryId GetDefaultDirectory(KVInternalFileType type) const;
    KVSuccess GetTypeFileName(KVString& name, KVInternalFileType type) const;

    KVSuccess GetInternalFileName(KVString& name, KVInternalFileId id) const;
    KVInternalDirectoryId GetInternalFileDirectory(KVInternalFileId id) const;
    KVInternalFileType GetInternalFileType(KVInternalFileId id) const;

    void SetSecurityDomainFlag(std::int32_t flag) { m_securityDomainFlag = flag; }

    std::int32_t m_productFileFlag = 0;
    std::int32_t m_personalAccountFlag = 0;
    std::int32_t m_sharedAccountFlag = 0;
    std::int32_t m_securityDomainFlag = 0;
};

KVFileTypeRegistry* Get_FileTypeRegistry();
void Set_FileTypeRegistry(KVFileTypeRegistry* registry);
KVArrayKVString* Get_ExtensionArray();
void Set_ExtensionArray(KVArrayKVString* extensions);

// The code of an extension that no built-in type covers: the same text always gets the same code, from 307 up.
// Compared exactly, so register extensions in lower case. Needs a registry in the process; 51 without one.
KVInternalFileType RegisterFileExtension(const KVString& extension);

KVMapULongLPVoid* Get_DirectoryTable();
void Set_DirectoryTable(KVMapULongLPVoid* table);

KVSuccess DirectoryTableInitialisations(int applicationId);
void DirectoryTableRelease();

// The path registered for the id, else the empty path of id 0.
KVString GetInternalDirectory(KVInternalDirectoryId id);
// Registers the directory's full path only for an id that has none yet.
KVSuccess SetInternalDirectory(KVDirectory* directory, KVInternalDirectoryId id);
KVSuccess ReplaceInternalDirectory(KVDirectory* directory, KVInternalDirectoryId id);
// The product directory copies the application directory; its set-up, work, scripts and local-data directories are
// the named sub-directories of it; the preferences id is accepted without a path. Other ids fail.
KVSuccess SetInternalSubDirectory(const KVString& name, KVInternalDirectoryId id);
