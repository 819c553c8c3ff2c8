// Packages: the installable components of a product, read from the sections of product descriptions, list files and
// installed descriptions. A package owns its six action lists, its disks and its message texts; the packages it
// requires and the packages that require it are only referred to. Every package is in the process's list of all
// packages from its construction to its destruction; the list belongs to the keyword registry's start-up.
#pragma once

#include "engine/wizard/disk.h"

#include "engine/actions/action_options.h"
#include "engine/core/variables/script_scope.h"
#include "engine/core/variables/version_number.h"
#include "foundation/core/containers/array.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/containers/map.h"

#include <cstdint>

class KVDirectory;
class KVFileDescriptor;
class KVProductPackage;
class KVScriptFile;
class KVScriptWriter;
class KVSetupItem;

// The directory of an installation server, kept as a path text.
class KVServerLocation : public KVFirst {
public:
    KVServerLocation() = default;
    KVServerLocation(const KVServerLocation& other) = default;
    KVServerLocation& operator=(const KVServerLocation& other) = default;

    // Trailing backslashes go, except the one of a drive root such as C:\.
    void SetPath(const KVString& path);
    // The full path of the directory that holds the file.
    void SetFromFile(const KVFileDescriptor* descriptor);
    const KVString& GetPath() const { return m_path; }
    KVBool IsSet() const { return m_path.IsEmpty() ? KVFalse : KVTrue; }
    KVBool IsSame(const KVServerLocation& other) const { return m_path == other.m_path ? KVTrue : KVFalse; }
    void Assign(const KVServerLocation& other) { m_path = other.m_path; }
    // A new directory instance for the path, or null when it does not exist; the caller gives it back.
    KVDirectory* GetDirectory() const;
    void Write(KVScriptWriter& writer) const;

private:
    KVString m_path;
};

// What products and packages share: their disks, which the item owns.
class KVSetupItem : public KVScriptScope {
public:
    KVSetupItem() = default;
    KVSetupItem(const KVSetupItem&) = delete;
    KVSetupItem& operator=(const KVSetupItem&) = delete;
    ~KVSetupItem() override;

    KVListLPKVFirst& GetDisks() { return m_disks; }
    const KVListLPKVFirst& GetDisks() const { return m_disks; }
    void DeleteDisks();

private:
    KVListLPKVFirst m_disks;
};

enum KVInstalledState : std::int32_t {
    KVNothingInstalled = 0,
    KVPartlyInstalled = 1,
    KVFullyInstalled = 2,
};

enum KVShareRestriction : std::int32_t {
    KVShareAny = 0,
    KVShareOnlyShared = 1,
    KVShareOnlyStandalone = 2,
};

// The system bits of a package, the same as the platform kinds.
enum KVSystemFlag : std::uint16_t {
    KVSystemWin32s = 1,
    KVSystemWindows95 = 2,
    KVSystemNT3 = 4,
    KVSystemNT4 = 8,
    KVSystemAll = 15,
};

// Which of the six action lists GetActionList answers; any other value is ACTIONS.
enum KVActionListKind : std::int32_t {
    KVListActions = 0,
    KVListBeforeActions = 1,
    KVListAfterActions = 2,
    KVListAvailPackActions = 3,
    KVListInitActions = 4,
    KVListInitRemoveActions = 5,
};

// One counter per standard directory, and one for the system and Windows directories.
inline constexpr std::int32_t kByteCounterCount = 12;

class KVPackage : public KVSetupItem {
public:
    explicit KVPackage(KVProductPackage* owner = nullptr);
    // A copy of the other package made for the owner.
    KVPackage(KVProductPackage* owner, KVPackage& other);
    KVPackage(const KVPackage&) = delete;
    KVPackage& operator=(const KVPackage&) = delete;
    ~KVPackage() override;

    // The product's texts and variables.
    KVBool GetText(const KVString& name, KVString& text) override;
    const KVString* FindText(const KVString& name) override;
    KVBool LookupVariable(const KVString& name, KVVariable*& value) override;

    // Into the product's first variable set.
    virtual void SetVariable(const KVString& name, KVVariable* value);
    virtual KVBool LookupVariableOfKind(const KVString& name, KVVariable*& value);
    virtual KVBool LookupDirectoryVariable(const KVString& name, KVVariable*& value);
    virtual KVBool LookupFileVariable(const KVString& name, KVVariable*& value);
    // This package's disk of that first text, else its first parent's, else the product's.
    virtual KVDisk* FindDisk(const KVString& firstText);

    // Reading and writing.
    void ReadSection(KVSuccess& result, KVScriptFile& reader);
    void HandleKeyword(KVSuccess& result, std::int32_t code, const KVString& key, const KVString& value,
                       KVScriptFile* reader);
    void Write(KVScriptWriter& writer);

    // Identity.
    const KVString& GetName() const { return m_name; }
    const KVString& GetClass() const { return m_class; }
    void SetClass(const KVString& name) { m_class = name; }
    const KVVersionNumber& GetVersion() const { return m_version; }
    const KVString& GetInfos() const { return m_infos; }
    KVProductPackage* GetOwner() const { return m_owner; }
    void SetOwner(KVProductPackage* owner) { m_owner = owner; }
    std::int32_t IsUserEntity() const { return m_userEntity; }
    std::int32_t GetInstalledState() const { return m_installed; }
    void SetInstalled(std::int32_t state) { m_installed = state; }
    std::int32_t IsTopLevel() const { return m_topLevel; }
    void SetTopLevel(std::int32_t on) { m_topLevel = on; }
    std::int32_t GetShareRestriction() const { return m_share; }
    std::uint16_t GetSystemFlags() const { return m_systems; }
    std::int32_t IsCheckedByDefault() const { return m_defaultCheck; }
    // The ICON value: the package's picture in the package list, 0 for the standard one.
    std::int16_t GetImageIndex() const { return m_icon; }
    std::int32_t GetInstallOrder() const { return m_installOrder; }
    std::int32_t IsRemoveExisting() const { return m_removeExisting; }
    const KVString& GetVirtual() const { return m_virtual; }
    const KVString& GetLanguageName() const { return m_languageName; }
    const KVString& GetLanguageCode() const { return m_languageCode; }
    const KVString& GetLanguageParent() const { return m_languageParent; }
    const KVArrayKVString& GetUnavailableLanguages() const { return m_unavailableLanguages; }
    KVServerLocation& GetServerLocation() { return m_server; }
    KVListLPKVFirst& GetRequiredPackages() { return m_required; }
    KVListLPKVFirst& GetParentPackages() { return m_parents; }
    KVListLPKVFirst& GetActionList(std::int32_t kind);
    // Upper-case key to a text variable holding the message.
    KVDictionaryLPKVFirst& GetMessages() { return m_messages; }
    KVActionOptions& GetDefaultOptions() { return m_defaultOptions; }
    const KVActionOptions& GetDefaultOptions() const { return m_defaultOptions; }
    // The name, or the text it stands for when it begins with a dollar sign.
    KVString GetDisplayName();
    KVDirectory* GetProductSetupDirectory() const;
    // This package or the first of its required packages, depth first, of that class.
    KVPackage* FindByClass(const KVString& packageClass);
    KVBool IsLanguageAvailable(const KVString& language) const;

    // Relations.
    void AddRequired(KVPackage* package);
    void AddParent(KVPackage* package);
    void RemoveParent(KVPackage* package);
    // Deletes this package when no parent remains.
    void ReleaseParent(KVPackage* package);
    void LinkRequiredPackages(KVSuccess& result);
    std::int32_t ComputeInstalledState();
    void CollectTree(KVListLPKVFirst& list);
    // Whether requiring the package would make it contain itself: it is this package or one that contains it.
    bool WouldCloseCycle(const KVPackage* required) const;

    // Selection into the run's install and remove lists; nothing happens while a list is missing.
    void SelectForInstall(int recurse);
    void DeselectForInstall(int recurse);
    void SelectForRemoval(int recurse);
    void DeselectForRemoval(int recurse);

    // Running.
    KVBool IsAvailable();
    KVBool CheckInitActions();
    KVBool CheckInitRemoveActions();
    void RunBeforeActions(KVSuccess& result);
    void RunActions(KVSuccess& result);
    void RunAfterActions(KVSuccess& result);
    void PrepareRemoval();
    void RemoveBeforeActions(KVSuccess& result);
    void RemoveActions(KVSuccess& result);
    void RemoveAfterActions(KVSuccess& result);
    // Adds the bytes that the installable actions put into each standard directory to the caller's counters.
    void GetBytesNeeded(unsigned long (&counters)[kByteCounterCount], int recompute);
    unsigned long GetProgressSteps();
    unsigned long GetRemoveSteps() const;
    // Whether RunActions ran this package's ACTIONS to their end in this run.
    KVBool HasRunActions() const { return m_actionsRan; }

    // Merges another description of the same package.
    void UpdateFrom(KVPackage& other, int force);
    void CopyActions(KVListLPKVFirst& destination, const KVListLPKVFirst& source);
    // The six lists become copies of the other package's.
    void ReplaceActions(KVPackage& other);

private:
    bool IsAncestorOrSelf(const KVPackage* package) const;
    void DeselectFrom(KVListLPKVFirst& list, int recurse);
    void StoreLanguage(const KVString& value, KVScriptFile* reader);
    void ReadMessages(KVScriptFile& reader);
    void DeleteActions();
    void EmptyMessages();

    KVString m_name;
    KVDictionaryLPKVFirst m_messages;
    KVString m_class;
    KVVersionNumber m_version;
    KVString m_infos;
    std::int32_t m_userEntity = 1;
    std::int32_t m_share = KVShareAny;
    unsigned long m_additionalDisk = 0;
    std::int32_t m_removeExisting = 1;
    std::int32_t m_appendExisting = 0;
    std::int32_t m_updateVersion = 1;
    std::int32_t m_installed = KVNothingInstalled;
    std::uint16_t m_systems = KVSystemAll;
    KVServerLocation m_server;
    std::int16_t m_icon = 0;
    std::int32_t m_defaultCheck = 1;
    std::int32_t m_bytesComputed = 0;
    KVString m_virtual;
    KVListLPKVFirst m_initActions;
    KVListLPKVFirst m_beforeActions;
    KVListLPKVFirst m_afterActions;
    KVListLPKVFirst m_actions;
    KVListLPKVFirst m_availPackActions;
    KVListLPKVFirst m_initRemoveActions;
    KVListLPKVFirst m_required;
    std::int32_t m_topLevel = 0;
    KVProductPackage* m_owner;
    KVListLPKVFirst m_parents;
    std::int32_t m_installOrder = -1;
    KVString m_languageName;
    KVString m_languageParent;
    KVString m_languageCode;
    KVString m_library;
    unsigned long m_counters[kByteCounterCount] = {};
    KVActionOptions m_defaultOptions;
    KVArrayKVString m_unavailableLanguages;
    KVBool m_actionsRan = KVFalse;
};

// The list of every package of the process, or null outside the registry's lifetime.
KVListLPKVFirst* Get_PackageList();
void Set_PackageList(KVListLPKVFirst* list);

// The keys of the actions that packages staying installed still need, while a run has them; a removal leaves
// those actions alone.
KVDictionaryLPKVFirst* Get_PackageMap();
void Set_PackageMap(KVDictionaryLPKVFirst* map);
