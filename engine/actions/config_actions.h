// The actions that write, delete and read the product family's configuration and preferences.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVConfigAction : public KVSetupAction {
public:
    explicit KVConfigAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Config; }
    unsigned long GetProgressSteps() override { return 50; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVDeleteConfigAction : public KVExecAction {
public:
    explicit KVDeleteConfigAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::DeleteConfig; }
    KVSuccess Execute() override { return 0; }
};

class KVPrefAction : public KVConfigAction {
public:
    using KVConfigAction::KVConfigAction;

    const char* GetKeyword() const override { return KVActionKeyword::Pref; }
};

class KVDeletePrefAction : public KVDeleteConfigAction {
public:
    using KVDeleteConfigAction::KVDeleteConfigAction;

    const char* GetKeyword() const override { return KVActionKeyword::DeletePref; }
};

class KVGetConfigAction : public KVExecAction {
public:
    explicit KVGetConfigAction(KVPackage* package) : KVExecAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
    }

    const char* GetKeyword() const override { return KVActionKeyword::GetConfig; }
    KVSuccess Execute() override { return 0; }
};

class KVGetPrefAction : public KVGetConfigAction {
public:
    using KVGetConfigAction::KVGetConfigAction;

    const char* GetKeyword() const override { return KVActionKeyword::GetPref; }
};
