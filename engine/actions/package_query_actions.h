// The actions that ask about packages or change them (PACK_*), record machine checks (MW_*), and drive the
// progress window and the install log (SETPROGRESS, SHOWPROGRESS, LOG). The checks live in the run's variables:
// MW_CHECKS names them in the order they were started, MW_CHECK_<name> holds a check's text and MW_RESULT_<name>
// says YES until the check fails. Packages are named by their CLASS among those of the product being installed;
// answers are YES or NO in a variable of the action's package.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/check_item.h"
#include "engine/actions/setup_action.h"

class KVMwSetAction : public KVExecAction {
public:
    explicit KVMwSetAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::MwSet; }
    KVSuccess Execute() override;
};

class KVMwInitAction : public KVExecAction {
public:
    explicit KVMwInitAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::MwInit; }
    KVSuccess Execute() override;
};

class KVMwFailedAction : public KVExecAction {
public:
    explicit KVMwFailedAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::MwFailed; }
    KVSuccess Execute() override;
};

class KVPackSetParamAction : public KVExecAction {
public:
    explicit KVPackSetParamAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackSetParam; }
    // Hands the keyword and the joined values to the package as a line of its section.
    KVSuccess Execute() override;
};

class KVPackGetVersionAction : public KVExecAction {
public:
    explicit KVPackGetVersionAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackGetVersion; }
    KVSuccess Execute() override;
};

class KVPackIsInstalledAction : public KVSetupAction {
public:
    explicit KVPackIsInstalledAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackIsInstalled; }
    // Whether the package is in the install list; a removal always answers NO.
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
};

class KVPackIsRemovedAction : public KVSetupAction {
public:
    explicit KVPackIsRemovedAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackIsRemoved; }
    // Whether the package is in the remove list; an install always answers NO.
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
};

class KVPackIsPresentAction : public KVExecAction {
public:
    explicit KVPackIsPresentAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackIsPresent; }
    // Whether the product knows the package, whatever its state.
    KVSuccess Execute() override;
};

class KVPackIsHereafterAction : public KVSetupAction {
public:
    explicit KVPackIsHereafterAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackIsHereafter; }
    // Whether the package is there once the run is over: being installed or installed, and, when removing, not
    // being removed.
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
};

class KVPackSetParentAction : public KVSetupAction {
public:
    explicit KVPackSetParentAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackSetParent; }
    // Makes the package a member of the named parent: a PACKAGE line in the parent's ACTIONS, unless the parent
    // already requires it, and the parent counted as partly installed.
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override { return 1; }
};

class KVSetProgressAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::SetProgress; }
    KVSuccess Execute() override;
};

class KVShowProgressAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::ShowProgress; }
    KVSuccess Execute() override;
};

class KVLogAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::Log; }
    KVSuccess Execute() override;
};
