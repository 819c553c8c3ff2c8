// The actions that compute texts and numbers into setup variables (SET, SETG, SETP, SETNUM, SUBSTRING, UNSET),
// SPLIT, which is accepted and does nothing, and ABORT, which makes every later remove step of the run fail.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVSetAction : public KVExecAction {
public:
    explicit KVSetAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Set; }
    KVSuccess Execute() override { return 0; }
};

class KVSetNumAction : public KVExecAction {
public:
    explicit KVSetNumAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::SetNum; }
    KVSuccess Execute() override { return 0; }
};

class KVSetGAction : public KVSetAction {
public:
    using KVSetAction::KVSetAction;

    const char* GetKeyword() const override { return KVActionKeyword::SetG; }
};

class KVSetPAction : public KVSetAction {
public:
    using KVSetAction::KVSetAction;

    const char* GetKeyword() const override { return KVActionKeyword::SetP; }
};

class KVUnsetAction : public KVExecAction {
public:
    explicit KVUnsetAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Unset; }
    KVSuccess Execute() override { return 0; }
};

class KVAbortAction : public KVExecAction {
public:
    explicit KVAbortAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Abort; }
    KVSuccess Execute() override;
};

class KVSubstringAction : public KVExecAction {
public:
    explicit KVSubstringAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Substring; }
    KVSuccess Execute() override { return 0; }
};

class KVSplitAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::Split; }
    // Accepted for older scripts; it does nothing.
    KVSuccess Execute() override { return 1; }
};
