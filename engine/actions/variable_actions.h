// The actions that compute texts and numbers into setup variables (SET, SETG, SETP, SETNUM, SUBSTRING, UNSET),
// SPLIT, which is accepted and does nothing, and ABORT, which makes every later remove step of the run fail.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

// The evaluated texts after the name, joined, stored under the name: SET in the package's product, SETG in the run,
// SETP in the saved set of the product being installed. The text is stored as evaluated, not escaped, so that a
// reference it holds is evaluated again where it is used.
class KVSetAction : public KVExecAction {
public:
    explicit KVSetAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Set; }
    KVSuccess Execute() override;
    int Prepare() override { return Execute() == 1 ? 1 : 0; }
    virtual void StoreValue(KVSuccess& result, const KVString& text);
};

// name, a [, operator, b]: the decimal text of a op b, in 32 bits. "-", "*" and "/" by their texts; any other
// operator adds. A missing b is 0, and a division by 0 leaves a.
class KVSetNumAction : public KVExecAction {
public:
    explicit KVSetNumAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::SetNum; }
    KVSuccess Execute() override;
    int Prepare() override
    {
        static_cast<void>(Execute());
        return 1;
    }
};

class KVSetGAction : public KVSetAction {
public:
    using KVSetAction::KVSetAction;

    const char* GetKeyword() const override { return KVActionKeyword::SetG; }
    void StoreValue(KVSuccess& result, const KVString& text) override;
};

class KVSetPAction : public KVSetAction {
public:
    using KVSetAction::KVSetAction;

    const char* GetKeyword() const override { return KVActionKeyword::SetP; }
    void StoreValue(KVSuccess& result, const KVString& text) override;
};

// Removes the name from the package's product, else from the run.
class KVUnsetAction : public KVExecAction {
public:
    explicit KVUnsetAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Unset; }
    KVSuccess Execute() override;
};

class KVAbortAction : public KVExecAction {
public:
    explicit KVAbortAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::Abort; }
    KVSuccess Execute() override;
};

// text, separator, left name, right name [, first flag]: the parts before and after the first (or, with a flag
// that is not yes, the last) occurrence of the separator, each escaped. The right part begins one character after
// the occurrence's start. Without an occurrence the left name gets the whole text and the right name goes.
class KVSubstringAction : public KVExecAction {
public:
    explicit KVSubstringAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    enum Arg : std::int32_t { Text = 0, Separator = 1, Left = 2, Right = 3, First = 4 };

    const char* GetKeyword() const override { return KVActionKeyword::Substring; }
    KVSuccess Execute() override;
    int Prepare() override
    {
        static_cast<void>(Execute());
        return 1;
    }
};

class KVSplitAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    const char* GetKeyword() const override { return KVActionKeyword::Split; }
    // Accepted for older scripts; it does nothing.
    KVSuccess Execute() override { return 1; }
};
