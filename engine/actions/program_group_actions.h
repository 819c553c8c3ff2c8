// The actions that make program groups and shortcuts: PROGRAMGROUP and SHORTCUT.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVProgramGroupAction : public KVSetupAction {
public:
    explicit KVProgramGroupAction(KVPackage* package) : KVSetupAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
    }

    const char* GetKeyword() const override { return KVActionKeyword::ProgramGroup; }
    unsigned long GetProgressSteps() override { return 50; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVShortcutAction : public KVSetupAction {
public:
    explicit KVShortcutAction(KVPackage* package) : KVSetupAction(package)
    {
        m_shareMode = KVRunOnlyWhen;
        m_masterMode = KVRunOnlyWhenNot;
    }

    const char* GetKeyword() const override { return KVActionKeyword::Shortcut; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};
