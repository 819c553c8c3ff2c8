// A package: one installable component of a product, with the default run options that its DEFAULT keywords give
// the actions of its lists. Its texts are evaluated in its product's scope. Every package is in the process's list
// of all packages from its construction to its destruction; the list belongs to the keyword registry's start-up.
#pragma once

#include "engine/actions/action_options.h"
#include "engine/core/variables/script_scope.h"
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

private:
    KVProductPackage* m_owner;
    KVActionOptions m_defaultOptions;
};

// The list of every package of the process, or null outside the registry's lifetime.
KVListLPKVFirst* Get_PackageList();
void Set_PackageList(KVListLPKVFirst* list);
