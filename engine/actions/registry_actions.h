// The actions that write, delete and read registry values: REGISTER, DELETEREGISTER and GETREGISTER.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVRegisterAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    const char* GetKeyword() const override { return KVActionKeyword::Register; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVDeleteRegisterAction : public KVExecAction {
public:
    explicit KVDeleteRegisterAction(KVPackage* package) : KVExecAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
    }

    const char* GetKeyword() const override { return KVActionKeyword::DeleteRegister; }
    KVSuccess Execute() override { return 0; }
};

class KVGetRegisterAction : public KVExecAction {
public:
    explicit KVGetRegisterAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::GetRegister; }
    KVSuccess Execute() override { return 0; }
};
