// A package: one installable component of a product, with the default run options that its DEFAULT keywords give
// the actions of its lists. Its texts are evaluated in its product's scope. Every package is in the process's list
// of all packages from its construction to its destruction; the list belongs to the keyword registry's start-up.
#pragma once

#include "engine/actions/action_options.h"
#include "engine/core/variables/script_scope.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/containers/map.h"

#include <cstdint>

class KVDirectory;
class KVProductPackage;

// Which of the six action lists GetActionList answers; any other value is ACTIONS.
enum KVActionListKind : std::int32_t {
    KVListActions = 0,
    KVListBeforeActions = 1,
    KVListAfterActions = 2,
    KVListAvailPackActions = 3,
    KVListInitActions = 4,
    KVListInitRemoveActions = 5,
};

class KVPackage : public KVScriptScope {
public:
    explicit KVPackage(KVProductPackage* owner = nullptr);
    KVPackage(const KVPackage&) = delete;
    KVPackage& operator=(const KVPackage&) = delete;
    ~KVPackage() override;

    KVBool GetText(const KVString& name, KVString& text) override;
    const KVString* FindText(const KVString& name) override;
    // The product's variables, then the run's.
    KVBool LookupVariable(const KVString& name, KVVariable*& value) override;
    // Into the product's first variable set.
    virtual void SetVariable(const KVString& name, KVVariable* value);

    // The product the package belongs to; null for a product itself.
    KVProductPackage* GetOwner() const { return m_owner; }
    void SetOwner(KVProductPackage* owner) { m_owner = owner; }
    KVActionOptions& GetDefaultOptions() { return m_defaultOptions; }
    const KVActionOptions& GetDefaultOptions() const { return m_defaultOptions; }
    const KVString& GetClass() const { return m_class; }
    void SetClass(const KVString& packageClass) { m_class = packageClass; }
    // The package owns the actions of its lists.
    KVListLPKVFirst& GetActionList(std::int32_t kind);
    // The setup directory of the package's product; null when it has none.
    KVDirectory* GetProductSetupDirectory() const;

private:
    KVProductPackage* m_owner;
    KVActionOptions m_defaultOptions;
    KVString m_class;
    KVListLPKVFirst m_lists[6];
};

// The list of every package of the process, or null outside the registry's lifetime.
KVListLPKVFirst* Get_PackageList();
void Set_PackageList(KVListLPKVFirst* list);

// The keys of the actions that packages staying installed still need, while a run has them; a removal leaves
// those actions alone.
KVDictionaryLPKVFirst* Get_PackageMap();
void Set_PackageMap(KVDictionaryLPKVFirst* map);
