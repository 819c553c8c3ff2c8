// The actions that create an ODBC data source and add a directory to the search path: CREATEODBC and APPENDPATH.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVCreateOdbcAction : public KVSetupAction {
public:
    explicit KVCreateOdbcAction(KVPackage* package) : KVSetupAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
        m_error = 1;
    }

    const char* GetKeyword() const override { return KVActionKeyword::CreateOdbc; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};

class KVAppendPathAction : public KVSetupAction {
public:
    explicit KVAppendPathAction(KVPackage* package) : KVSetupAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
        m_error = 1;
    }

    const char* GetKeyword() const override { return KVActionKeyword::AppendPath; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};
