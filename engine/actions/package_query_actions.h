// The actions that ask about packages or change them (PACK_*), record machine checks (MW_*), and drive the
// progress window and the install log (SETPROGRESS, SHOWPROGRESS, LOG). The checks live in the run's variables:
// MW_CHECKS names them in the order they were started, MW_CHECK_<name> holds a check's text and MW_RESULT_<name>
// says YES until the check fails.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

// One entry of the list of checks shown at the end of the run. It keeps copies of its texts.
class KVMwCheckItem : public KVFirst {
public:
    KVMwCheckItem(const KVString& name, const KVString& text, std::int32_t passed)
        : m_name(name), m_text(text), m_passed(passed)
    {
    }

    const KVString& GetName() const { return m_name; }
    const KVString& GetText() const { return m_text; }
    std::int32_t HasPassed() const { return m_passed; }

private:
    KVString m_name;
    KVString m_text;
    std::int32_t m_passed;
};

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
    KVSuccess Execute() override { return 0; }
};

class KVPackGetVersionAction : public KVExecAction {
public:
    explicit KVPackGetVersionAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackGetVersion; }
    KVSuccess Execute() override { return 0; }
};

class KVPackIsInstalledAction : public KVSetupAction {
public:
    explicit KVPackIsInstalledAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackIsInstalled; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVPackIsRemovedAction : public KVSetupAction {
public:
    explicit KVPackIsRemovedAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackIsRemoved; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVPackIsPresentAction : public KVExecAction {
public:
    explicit KVPackIsPresentAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackIsPresent; }
    KVSuccess Execute() override { return 0; }
};

class KVPackIsHereafterAction : public KVSetupAction {
public:
    explicit KVPackIsHereafterAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackIsHereafter; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVPackSetParentAction : public KVSetupAction {
public:
    explicit KVPackSetParentAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::PackSetParent; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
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
