// The package-inclusion action PACKAGE and the prompts for a path or a disk: ASKPATH and ASKDISK. PACKAGE only
// names, by CLASS, a package that belongs to the one whose list holds it. ASKPATH and ASKDISK store the folder the
// user gives in a directory variable; in a silent run they show nothing and take the cancel path.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVPackageAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    const char* GetKeyword() const override { return KVActionKeyword::Package; }
    KVSuccess ParseArguments() override { return m_arguments.GetSize() == 1 ? 1 : 0; }
    KVSuccess DoInstall() override { return 1; }
    KVSuccess DoRemove() override { return 1; }
};

class KVAskPathAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::AskPath; }
    KVSuccess Execute() override;
};

class KVAskDiskAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::AskDisk; }
    KVSuccess Execute() override;
};
