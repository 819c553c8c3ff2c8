// The actions that install and delete the files of a package: FILE and DELETEFILE.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVFileAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    const char* GetKeyword() const override { return KVActionKeyword::File; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVDeleteFileAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::DeleteFile; }
    KVSuccess Execute() override { return 0; }
};
