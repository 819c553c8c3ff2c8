// The action of one line of a package's action list: its raw arguments, its seven run options, whether it runs in
// the current run, its install and remove steps with their progress and cancellation, the key of what it changes
// and its line when it is written back. The list (or block) that holds an action owns it; the package does not.
// KVExecAction is the base of the actions that do the same work when installing and when removing.
#pragma once

#include "engine/actions/action_options.h"
#include "foundation/core/containers/array.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/containers/map.h"

class KVPackage;
class KVScriptFile;
class KVScriptWriter;

class KVSetupAction : public KVFirst {
public:
    explicit KVSetupAction(KVPackage* package);
    KVSetupAction(const KVSetupAction&) = delete;
    KVSetupAction& operator=(const KVSetupAction&) = delete;

    virtual KVPackage* GetPackage() const { return m_package; }
    virtual void SetPackage(KVPackage* package) { m_package = package; }
    // The text under which the registry makes the action; the empty text here.
    virtual const char* GetKeyword() const { return ""; }
    virtual unsigned long GetBytesNeeded() { return 0; }
    // The directory variable, between dollar signs, that the action installs into; null when none.
    virtual const char* GetDestDirName() { return nullptr; }
    virtual unsigned long GetProgressSteps() { return 1; }
    virtual int IsBlock() const { return 0; }
    virtual KVListLPKVFirst* GetSubActions() { return nullptr; }
    virtual int CanInstall() const;
    virtual int CanRemove() const;
    virtual void Write(KVScriptWriter& writer);
    virtual int Install();
    virtual int Remove();
    // Copies of the texts, then ParseArguments.
    virtual KVSuccess SetArguments(const KVArrayKVString& args);
    // Checks the arguments when the line is read.
    virtual KVSuccess ParseArguments() { return 1; }
    virtual const KVArrayKVString& GetArguments() const { return m_arguments; }
    virtual KVSuccess DoInstall() = 0;
    virtual KVSuccess DoRemove() = 0;
    // What runs before the steps proper.
    virtual int Prepare() { return 1; }
    // The keyword, the argument count and each argument's length and text; empty for what is never kept back.
    virtual void GetKey(KVString& key) const;
    virtual void RegisterKey(KVDictionaryLPKVFirst& keys);
    virtual void CopyFrom(const KVSetupAction& other);

    KVSetupAction* Clone(const KVSetupAction& other);
    // Every option present in the record sets its flag.
    void ApplyOptions(const KVActionOptions& options);
    // Every option of the record, from the flags.
    void GetOptions(KVActionOptions& options) const;
    bool HasSameKey(const KVSetupAction& other) const;

    // The run options. Flags are 0 or 1; the modes are run modes.
    std::int32_t m_install = 1;
    std::int32_t m_remove = 1;
    std::int32_t m_error = 0;
    std::int32_t m_full = 1;
    std::int32_t m_minimal = 1;
    std::int32_t m_masterMode = KVRunAlways;
    std::int32_t m_shareMode = KVRunOnlyWhenNot;

protected:
    // A missing argument reads as the empty text.
    KVString Argument(std::int32_t index) const;
    // Whether the install and remove work change places: FULL N in a product of installer version 32.
    bool IsReversed() const;

    KVPackage* m_package;
    KVArrayKVString m_arguments;
};

class KVExecAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    KVSuccess DoInstall() override { return Execute(); }
    KVSuccess DoRemove() override { return Execute(); }
    void GetKey(KVString& key) const override { key.Empty(); }
    virtual KVSuccess Execute() = 0;
};

// Reads action lines into the list up to END or the next section: one action per line whose keyword is registered,
// with the package's defaults and then the line's options, and the inner lines of a block into the block. A line
// whose arguments are malformed or refused attaches syntax error 130 to the reader and fails the read.
void ReadActions(KVSuccess& result, KVListLPKVFirst& list, KVScriptFile& reader, KVPackage* package);

// Set by ABORT: every later remove step reports failure. Cleared before a package's INIT REMOVE ACTIONS run.
bool IsRunAborted();
void SetRunAborted(bool aborted);

// The text of a message of the language's message library.
void LoadMessageText(unsigned short number, KVString& text);
// One line of the install log of the product being installed, when the log is on.
void LogActionLine(const KVString& text);
