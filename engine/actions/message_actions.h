// The actions that show a message, ask a question or ask for a text: MESSAGEBOX, CONFIRM and GETTEXT.
// Until the work of an action is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVMessageBoxAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::MessageBox; }
    KVSuccess Execute() override { return 0; }
};

class KVConfirmAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::Confirm; }
    KVSuccess Execute() override { return 0; }
};

class KVGetTextAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::GetText; }
    KVSuccess Execute() override { return 0; }
};
