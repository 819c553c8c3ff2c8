// The actions that register an agent or a product of the family in the configuration: AGENT and FAMILY.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVAgentAction : public KVSetupAction {
public:
    explicit KVAgentAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Agent; }
    unsigned long GetProgressSteps() override { return 50; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVFamilyAction : public KVSetupAction {
public:
    explicit KVFamilyAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Family; }
    unsigned long GetProgressSteps() override { return 50; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};
