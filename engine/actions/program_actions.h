// The actions that call a library, launch a program and look for a library: CALL, LAUNCH and FINDLIBRARY.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVCallAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::Call; }
    KVSuccess Execute() override { return 0; }
};

class KVLaunchAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::Launch; }
    KVSuccess Execute() override { return 0; }
};

class KVFindLibraryAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::FindLibrary; }
    KVSuccess Execute() override { return 0; }
};
