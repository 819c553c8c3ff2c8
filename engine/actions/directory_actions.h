// The actions that make, test and share directories: DIRECTORY, DIREXIST and SHAREDIR.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVDirectoryAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    const char* GetKeyword() const override { return KVActionKeyword::Directory; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVDirExistAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::DirExist; }
    KVSuccess Execute() override { return 0; }
};

class KVShareDirAction : public KVSetupAction {
public:
    explicit KVShareDirAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::ShareDir; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};
