// The package-inclusion action PACKAGE and the prompts for a path or a disk: ASKPATH and ASKDISK.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVPackageAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    const char* GetKeyword() const override { return KVActionKeyword::Package; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVAskPathAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::AskPath; }
    KVSuccess Execute() override { return 0; }
};

class KVAskDiskAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::AskDisk; }
    KVSuccess Execute() override { return 0; }
};
