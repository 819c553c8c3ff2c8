// The state of one setup run, held once per process: the kind of installation, the setup type, the eleven standard
// directories in three sets (this machine's, the shared installation's and the proposed defaults), the user, the
// languages, the drive roots of the directories, the products found, the run's variables and the configuration
// writes recorded for the mirror file. The context owns its directories, products and mirror entries. The engine's
// start-up makes it and registers it with Set_SetupContext; its shut-down deletes it.
#pragma once

#include "engine/core/variables/variable_set.h"
#include "foundation/core/containers/array.h"
#include "foundation/core/containers/list.h"

#include <array>
#include <cstdint>

class KVDirectory;
class KVProductPackage;

// The standard directories, by the index that every part of the engine uses.
enum KVStandardDirectory : std::int32_t {
    KVDestDir = 0,
    KVDocumentDir = 1,
    KVHelpDir = 2,
    KVLanguageDir = 3,
    KVLocalDataDir = 4,
    KVScriptDir = 5,
    KVSetupDir = 6,
    KVShareDataDir = 7,
    KVTemplateDir = 8,
    KVUnivDir = 9,
    KVUserLibDir = 10,
};
inline constexpr std::int32_t kStandardDirectoryCount = 11;
// The drive table's entry for the system directory, and the index that names it in a reference.
inline constexpr std::int32_t kSystemDirectoryEntry = 11;

class KVSetupContext : public KVFirst {
public:
    KVSetupContext();
    KVSetupContext(const KVSetupContext&) = delete;
    KVSetupContext& operator=(const KVSetupContext&) = delete;
    ~KVSetupContext() override;

    std::int32_t IsNewInstall() const { return m_newInstall; }
    void SetNewInstall(std::int32_t on) { m_newInstall = on; }
    std::int32_t IsMaster() const { return m_master; }
    void SetMaster(std::int32_t on) { m_master = on; }
    std::int32_t IsShared() const { return m_shared; }
    void SetShared(std::int32_t on) { m_shared = on; }
    std::int32_t HasMasterProduct() const { return m_masterProduct; }
    void SetMasterProductFound(std::int32_t on) { m_masterProduct = on; }
    std::int32_t IsLogEnabled() const { return m_logEnabled; }
    // Both off is the custom setup type.
    std::int32_t IsFullSetup() const { return m_fullSetup; }
    void SetFullSetup(std::int32_t on) { m_fullSetup = on; }
    std::int32_t IsMinimalSetup() const { return m_minimalSetup; }
    void SetMinimalSetup(std::int32_t on) { m_minimalSetup = on; }
    std::int32_t IsCommitted() const { return m_committed; }
    void SetCommitted(std::int32_t on) { m_committed = on; }
    std::int32_t HasFileWarning() const { return m_fileWarning; }
    void SetFileWarning(std::int32_t on) { m_fileWarning = on; }
    std::int32_t IsProgressShown() const { return m_progressShown; }
    void SetProgressShown(std::int32_t on) { m_progressShown = on; }
    std::int32_t IsRebootRequired() const { return m_rebootRequired; }
    void SetRebootRequired(std::int32_t on) { m_rebootRequired = on; }

    // Index 0 to 10. Setting a directory gives the previous one back to the file-system manager; null clears it.
    KVDirectory* GetDirectory(std::int32_t index) const { return m_directories[index]; }
    KVDirectory* SetDirectory(std::int32_t index, KVDirectory* directory);
    KVDirectory* GetSharedDirectory(std::int32_t index) const { return m_sharedDirectories[index]; }
    KVDirectory* SetSharedDirectory(std::int32_t index, KVDirectory* directory);
    KVString& GetDirectoryText(std::int32_t index) { return m_directoryTexts[index]; }
    void SetDirectoryText(std::int32_t index, const KVString& text) { m_directoryTexts[index] = text; }
    KVString& GetSharedDirectoryText(std::int32_t index) { return m_sharedDirectoryTexts[index]; }
    void SetSharedDirectoryText(std::int32_t index, const KVString& text) { m_sharedDirectoryTexts[index] = text; }
    KVString& GetDefaultDirectoryText(std::int32_t index) { return m_defaultDirectoryTexts[index]; }
    void SetDefaultDirectoryText(std::int32_t index, const KVString& text) { m_defaultDirectoryTexts[index] = text; }
    // The variable name of a standard directory; null for any other index.
    static const char* DirectoryNameFromIndex(std::int32_t index);
    // The index that a reference such as $HELP_DIR$ names: 1 to 10 by prefix, 11 for the system and Windows
    // directories, 0 for anything else.
    static std::int32_t DirectoryIndexFromName(const char* reference);
    // The drive roots of the eleven directories and of the system directory, each entry's root given by index.
    void BuildDriveTable();
    KVArrayKVString& GetDriveRoots() { return m_driveRoots; }
    std::int32_t GetDirectoryDrive(std::int32_t entry) const { return m_directoryDrives[entry]; }

    // The product being installed. The context owns it unless it is one of the products found, and deletes a product
    // that it replaces; answers the new one.
    KVProductPackage* GetProduct() const { return m_product; }
    KVProductPackage* SetProduct(KVProductPackage* product);

    // The products found on the media; the context owns them.
    void AddProduct(KVFirst* product);
    void CollectProducts(KVListLPKVFirst& products) const;
    KVListLPKVFirst& GetProductList() { return m_products; }

    // The run's variables; the set takes the value, and a value replaced is deleted.
    void SetVariable(const KVString& name, KVVariable* value);
    // 0 for an empty name.
    KVBool GetVariableValue(const KVString& name, KVVariable** value) const;
    void RemoveVariable(const KVString& name);

    const KVString& GetUserName() const { return m_userName; }
    void SetUserName(const KVString& name) { m_userName = name; }
    const KVString& GetOrganization() const { return m_organization; }
    void SetOrganization(const KVString& organization) { m_organization = organization; }

    // The long name of the run's language.
    const KVString& GetLanguage() const { return m_language; }
    void SetLanguage(const KVString& language) { m_language = language; }
    void SetLanguageFromLibrary();
    KVArrayKVString& GetOfferedLanguages() { return m_offeredLanguages; }
    KVArrayKVString& GetChosenLanguages() { return m_chosenLanguages; }
    void AddChosenLanguage(const KVString& name);
    KVBool HasLanguage(const KVString& name) const;
    void RemoveChosenLanguage(const KVString& name);
    void AddOfferedLanguage(const KVString& name, const KVString& code);
    // The two-letter code of the first table entry that begins with the name; the code is untouched without one.
    KVBool GetLanguageCode(const KVString& name, KVString& code) const;
    void SetLanguageCode(const KVString& name, const KVString& code);

    // The configuration writes of a master run, newest first; the context owns them.
    KVArrayLPKVFirst& GetMirrorEntries() { return m_mirrorEntries; }

private:
    std::int32_t FindLanguageEntry(const KVString& name) const;

    using DirectorySet = std::array<KVDirectory*, kStandardDirectoryCount>;
    using TextSet = std::array<KVString, kStandardDirectoryCount>;

    std::int32_t m_newInstall = 0;
    std::int32_t m_master = 0;
    TextSet m_defaultDirectoryTexts;
    std::int32_t m_shared = 0;
    std::int32_t m_masterProduct = 0;
    std::int32_t m_logEnabled = 1;
    std::int32_t m_fullSetup = 1;
    std::int32_t m_minimalSetup = 0;
    std::int32_t m_committed = 0;
    KVListLPKVFirst m_products;
    KVProductPackage* m_product = nullptr;
    DirectorySet m_directories{};
    TextSet m_directoryTexts;
    TextSet m_sharedDirectoryTexts;
    DirectorySet m_sharedDirectories{};
    KVVariableSet m_variables;
    KVString m_language;
    KVString m_userName;
    KVString m_organization;
    KVArrayKVString m_offeredLanguages;
    KVArrayKVString m_chosenLanguages;
    // Each entry is a long name followed by its two-letter code.
    KVArrayKVString m_languageTable;
    KVArrayKVString m_driveRoots;
    std::array<std::int32_t, kStandardDirectoryCount + 1> m_directoryDrives{};
    KVArrayLPKVFirst m_mirrorEntries{1};
    std::int32_t m_fileWarning = 0;
    std::int32_t m_progressShown = 0;
    std::int32_t m_rebootRequired = 0;
};

KVSetupContext* Get_SetupContext();
void Set_SetupContext(KVSetupContext* context);
