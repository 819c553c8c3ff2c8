// The actions that own the lines after them up to the matching END: IF runs them when a condition holds, WHILE
// repeats them while it holds, PACK_ADDACTION adds copies of them to another package's list. A block passes its
// package, its writing, its keys and its copies on to its inner actions, which it owns.
// Until the work of a block is written here, its steps do nothing and answer failure, so that no run counts it as
// done.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"
#include "engine/core/script/script_keywords.h"

class KVBlockAction : public KVSetupAction {
public:
    // Blocks run in shared and other installations alike unless their line says otherwise.
    explicit KVBlockAction(KVPackage* package);
    ~KVBlockAction() override;

    void SetPackage(KVPackage* package) override;
    int IsBlock() const override { return 1; }
    KVListLPKVFirst* GetSubActions() override { return &m_actions; }
    // The block's line, the inner lines, then END.
    void Write(KVScriptWriter& writer) override;
    void GetKey(KVString& key) const override { key.Empty(); }
    // The inner actions' keys, not the block's own.
    void RegisterKey(KVDictionaryLPKVFirst& keys) override;
    // Copies of the inner actions, made by the registry for this block's package.
    void CopyFrom(const KVSetupAction& other) override;

private:
    KVListLPKVFirst m_actions;
};

class KVIfAction : public KVBlockAction {
public:
    using KVBlockAction::KVBlockAction;

    const char* GetKeyword() const override { return KVActionKeyword::If; }
    // A condition word and its operands: DEFINED and NOT DEFINED take one, the comparisons two.
    KVSuccess ParseArguments() override;
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }

    KVKeywordCode GetCondition() const { return m_condition; }

private:
    KVKeywordCode m_condition = KVKeyNone;
};

class KVWhileAction : public KVIfAction {
public:
    using KVIfAction::KVIfAction;

    const char* GetKeyword() const override { return KVActionKeyword::While; }
};

class KVPackAddAction : public KVBlockAction {
public:
    using KVBlockAction::KVBlockAction;

    const char* GetKeyword() const override { return KVActionKeyword::PackAdd; }
    KVSuccess DoInstall() override { return 0; }
    KVSuccess DoRemove() override { return 0; }
};
