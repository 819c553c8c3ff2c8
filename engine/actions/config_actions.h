// The actions that write, delete and read the product family's configuration and preferences: CONFIG and PREF write
// one typed value, DELETECONFIG and DELETEPREF delete a section, GETCONFIG and GETPREF read a value into a variable.
// A MASTER run over an existing installation records the configuration writes as mirror entries instead of making
// them; the setup context owns the entries.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVMirrorRegEntry;
class KVSetupContext;

class KVConfigAction : public KVSetupAction {
public:
    explicit KVConfigAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    enum Arg : std::int32_t { ValueName = 0, Value, Kind, FirstSection };

    const char* GetKeyword() const override { return KVActionKeyword::Config; }
    unsigned long GetProgressSteps() override { return 50; }
    KVSuccess DoInstall() override { return WriteValue(m_result, 0); }
    KVSuccess DoRemove() override { return RemoveValue(m_result, 0); }
    int Prepare() override { return HasValue(0); }

    // Fails only when the configuration refuses a section or the value.
    virtual KVSuccess WriteValue(KVSuccess& result, int preferences);
    // Removes the value, or this line's text from a list, and then the sections left empty; always succeeds.
    virtual KVSuccess RemoveValue(KVSuccess& result, int preferences);
    virtual int HasValue(int preferences);
    virtual void RecordMirrorEntry(int installing);

protected:
    KVSuccess m_result;
};

class KVDeleteConfigAction : public KVExecAction {
public:
    explicit KVDeleteConfigAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    const char* GetKeyword() const override { return KVActionKeyword::DeleteConfig; }
    KVSuccess Execute() override { return DeleteSection(m_result, 0); }

    // Deletes the section that the last name of the path names, whatever it holds; always succeeds.
    virtual KVSuccess DeleteSection(KVSuccess& result, int preferences);
    virtual void RecordMirrorEntry();

protected:
    KVSuccess m_result;
};

class KVPrefAction : public KVConfigAction {
public:
    using KVConfigAction::KVConfigAction;

    const char* GetKeyword() const override { return KVActionKeyword::Pref; }
    KVSuccess DoInstall() override { return WriteValue(m_result, 1); }
    KVSuccess DoRemove() override { return RemoveValue(m_result, 1); }
    int Prepare() override { return HasValue(1); }
};

class KVDeletePrefAction : public KVDeleteConfigAction {
public:
    using KVDeleteConfigAction::KVDeleteConfigAction;

    const char* GetKeyword() const override { return KVActionKeyword::DeletePref; }
    KVSuccess Execute() override { return DeleteSection(m_result, 1); }
};

class KVGetConfigAction : public KVExecAction {
public:
    explicit KVGetConfigAction(KVPackage* package) : KVExecAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
    }

    enum Arg : std::int32_t { ValueName = 0, Variable, Kind, FirstSection };

    const char* GetKeyword() const override { return KVActionKeyword::GetConfig; }
    KVSuccess Execute() override { return ReadValue(m_result, 0); }

    // The variable always exists afterwards; the empty text, or 0, when nothing could be read.
    virtual KVSuccess ReadValue(KVSuccess& result, int preferences);

protected:
    KVSuccess m_result;
};

class KVGetPrefAction : public KVGetConfigAction {
public:
    using KVGetConfigAction::KVGetConfigAction;

    const char* GetKeyword() const override { return KVActionKeyword::GetPref; }
    KVSuccess Execute() override { return ReadValue(m_result, 1); }
};

// What a configuration or preference change does in this run.
enum class KVConfigChange { Write, Mirror, Nothing };
KVConfigChange ConfigChangeFor(int preferences, int master, int newInstall);

// Puts the entry first in the context's list, which takes it.
void AddMirrorEntry(KVSetupContext& context, KVMirrorRegEntry* entry);
