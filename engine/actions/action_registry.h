// The keyword registry: which action class each keyword of an action line makes. One registry per process, made
// first at engine start-up together with the list of all packages, and released at shut-down. The registry owns
// neither its factories nor the actions they make.
#pragma once

#include "foundation/core/containers/map.h"

class KVPackage;
class KVSetupAction;

// Makes a new action for the package; null when it cannot.
using KVActionFactory = KVSetupAction* (*)(KVPackage* package);

class KVActionRegistry : public KVFirst {
public:
    KVActionRegistry() = default;
    KVActionRegistry(const KVActionRegistry&) = delete;
    KVActionRegistry& operator=(const KVActionRegistry&) = delete;

    // A second factory for a keyword replaces the first.
    void Register(const char* keyword, KVActionFactory factory);
    // The keyword is matched exactly, case included: the script reader upper-cases it first. Null for a keyword
    // that is not registered.
    KVSetupAction* CreateAction(const KVString& keyword, KVPackage* package) const;

private:
    KVDictionaryLPVoid m_factories;
};

KVActionRegistry* Get_ActionRegistry();
void Set_ActionRegistry(KVActionRegistry* registry);

// The registry with every keyword, and the list of all packages.
void CreateActionRegistry();
// The keywords added after the first ones.
void RegisterMoreActions(KVActionRegistry& registry);
// Both, when there are; a second release does nothing.
void ReleaseActionRegistry();
