// The actions that read and write INI files and the environment, and set file and directory variables.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVGetProfileStringAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::GetProfileString; }
    KVSuccess Execute() override { return 0; }
};

class KVWriteProfileStringAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    const char* GetKeyword() const override { return KVActionKeyword::WriteProfileString; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVGetSectionAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::GetSection; }
    KVSuccess Execute() override { return 0; }
};

class KVSetFileAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::SetFile; }
    KVSuccess Execute() override { return 0; }
};

class KVSetDirectoryAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::SetDirectory; }
    KVSuccess Execute() override { return 0; }
};

class KVGetEnvAction : public KVExecAction {
public:
    explicit KVGetEnvAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::GetEnv; }
    KVSuccess Execute() override { return 0; }
};
