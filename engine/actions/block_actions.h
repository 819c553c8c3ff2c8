// The actions that own the lines after them up to the matching END: IF runs them when a condition holds, WHILE
// repeats them while it holds, PACK_ADDACTION adds copies of them to another package's list. A block passes its
// package, its writing, its keys and its copies on to its inner actions, which it owns.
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

protected:
    // New actions of the inner actions' keywords for the package, copied from them.
    void CopyInnerActions(KVListLPKVFirst& copies, KVPackage* package) const;

private:
    KVListLPKVFirst m_actions;
};

class KVIfAction : public KVBlockAction {
public:
    using KVBlockAction::KVBlockAction;

    enum Arg : std::int32_t { Condition = 0, First = 1, Second = 2 };

    const char* GetKeyword() const override { return KVActionKeyword::If; }
    // A condition word and its operands: DEFINED and NOT DEFINED take one, the comparisons two.
    KVSuccess ParseArguments() override;
    // The inner install steps, in order, when the condition holds; the first failure fails the block.
    KVSuccess DoInstall() override;
    // The inner remove steps, in order, when the condition holds, except those whose work another package that
    // stays installed still needs.
    KVSuccess DoRemove() override;
    int Prepare() override;

    KVKeywordCode GetCondition() const { return m_condition; }
    // The operands are the texts as written; one that begins with '$' names a variable of the package.
    bool ConditionHolds() const;

protected:
    // One pass over the inner actions; false at the first step that fails.
    bool InstallInner();
    bool RemoveInner();
    void PrepareInner();

private:
    KVKeywordCode m_condition = KVKeyNone;
};

class KVWhileAction : public KVIfAction {
public:
    using KVIfAction::KVIfAction;

    // Passes of the prepare step: a loop whose condition only install or remove steps change would never end
    // there, and its result is not used.
    static constexpr int kPreparePasses = 64;

    const char* GetKeyword() const override { return KVActionKeyword::While; }
    // IF's steps, repeated while the condition holds; any failing inner step ends the loop with failure.
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
    int Prepare() override;
};

class KVPackAddAction : public KVBlockAction {
public:
    using KVBlockAction::KVBlockAction;

    enum Arg : std::int32_t { Class = 0, ListKind = 1, Replace = 2 };

    const char* GetKeyword() const override { return KVActionKeyword::PackAdd; }
    // Copies of the inner actions at the end of a list of the product's package of that class; with the replace
    // flag they take the place of what the list held.
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override { return 1; }
};

// The actions that PACK_ADDACTION took out of a list: the list may be the one that the running phase walks, so
// they live on until the keyword registry goes.
void ReleaseReplacedActions();
