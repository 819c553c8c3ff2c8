// A package: one installable component of a product, with the default run options that its DEFAULT keywords give
// the actions of its lists. Its texts are evaluated in its product's scope. Every package is in the process's list
// of all packages from its construction to its destruction; the list belongs to the keyword registry's start-up.
#pragma once

#include "engine/actions/action_options.h"
#include "engine/core/variables/script_scope.h"
#include "engine/core/variables/version_number.h"
#include "foundation/core/containers/list.h"

class KVProductPackage;

class KVPackage : public KVScriptScope {
public:
    explicit KVPackage(KVProductPackage* owner = nullptr);
    KVPackage(const KVPackage&) = delete;
    KVPackage& operator=(const KVPackage&) = delete;
    ~KVPackage() override;

    KVBool GetText(const KVString& name, KVString& text) override;
    const KVString* FindText(const KVString& name) override;
    // The run's variables.
    KVBool LookupVariable(const KVString& name, KVVariable*& value) override;

    // The product the package belongs to; null for a product itself.
    KVProductPackage* GetOwner() const { return m_owner; }
    void SetOwner(KVProductPackage* owner) { m_owner = owner; }
    KVActionOptions& GetDefaultOptions() { return m_defaultOptions; }
    const KVActionOptions& GetDefaultOptions() const { return m_defaultOptions; }

    // What a run asks of a package: its identity and order, its state, its place in the run's lists and its phases.
    const KVString& GetClass() const { return m_class; }
    void SetClass(const KVString& name) { m_class = name; }
    const KVVersionNumber& GetVersion() const { return m_version; }
    // INSTALL ORDER; -1 when the description gives none.
    std::int32_t GetInstallOrder() const { return m_installOrder; }
    void SetInstallOrder(std::int32_t order) { m_installOrder = order; }
    // 0 not installed, 2 installed by this run; other values come from installed descriptions.
    std::int32_t GetInstalledState() const { return m_installedState; }
    void SetInstalledState(std::int32_t state) { m_installedState = state; }
    int IsCheckedByDefault() const { return m_checkedByDefault; }
    void SetCheckedByDefault(int on) { m_checkedByDefault = on; }
    int IsUserEntity() const { return 0; }
    int IsRemoveExisting() const { return 0; }
    const KVString& GetVirtual() const { return m_virtual; }
    void GetDisplayName(KVString& name) const { name = m_class; }
    virtual int IsLanguageAvailable(const KVString&) const { return 1; }

    virtual void SelectForInstall(int recurse);
    virtual void DeselectForInstall(int recurse);
    virtual void SelectForRemoval(int recurse);
    // The package of the class in this package's tree, this one included; null when none.
    virtual KVPackage* FindByClass(const KVString& name);
    // This package and every package it requires, each once.
    virtual void CollectTree(KVListLPKVFirst& packages);
    // Adds the bytes its actions install into the counter of each standard directory.
    virtual void GetBytesNeeded(std::uint32_t* counts);
    virtual unsigned long GetProgressSteps();
    virtual unsigned long GetRemoveSteps();
    virtual KVSuccess CheckInitActions() { return 1; }
    virtual KVSuccess CheckInitRemoveActions();
    virtual KVSuccess RunBeforeActions() { return 1; }
    virtual KVSuccess RunActions();
    virtual KVSuccess RunAfterActions() { return 1; }
    virtual KVSuccess PrepareRemoval() { return 1; }
    virtual KVSuccess RemoveBeforeActions() { return 1; }
    virtual KVSuccess RemoveActions();
    virtual KVSuccess RemoveAfterActions() { return 1; }
    // The ACTIONS list.
    KVListLPKVFirst& GetActions() { return m_actions; }

private:
    KVProductPackage* m_owner;
    KVActionOptions m_defaultOptions;
    KVString m_class;
    KVVersionNumber m_version;
    std::int32_t m_installOrder = -1;
    std::int32_t m_installedState = 0;
    int m_checkedByDefault = 1;
    KVString m_virtual;
    KVListLPKVFirst m_actions;
};

// The list of every package of the process, or null outside the registry's lifetime.
KVListLPKVFirst* Get_PackageList();
void Set_PackageList(KVListLPKVFirst* list);
