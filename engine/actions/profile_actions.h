// The actions that read and write INI files and the environment, and set file and directory variables. The INI file
// of a line is always named by a file variable. What they read from outside is escaped before it is stored, so
// that a later evaluation gives back the text that was read.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

class KVGetProfileStringAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { FileVariable = 0, Section, Key, Variable, ValueRead, Count };

    const char* GetKeyword() const override { return KVActionKeyword::GetProfileString; }
    KVSuccess ParseArguments() override { return m_arguments.GetSize() >= Variable + 1; }
    // The value read when the line was installed, stored again for the removal.
    int Prepare() override;
    KVSuccess Execute() override;
};

class KVWriteProfileStringAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    enum Arg : std::int32_t { FileVariable = 0, Section, Key, Value, Count };

    const char* GetKeyword() const override { return KVActionKeyword::WriteProfileString; }
    KVSuccess ParseArguments() override { return m_arguments.GetSize() >= Count; }
    KVSuccess DoInstall() override;
    // Deletes the key, and the section when no key is left in it; the earlier value is not restored.
    KVSuccess DoRemove() override;
    // Whether the key has a value now; changes nothing.
    int Prepare() override;
};

class KVGetSectionAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { FileVariable = 0, Index, Variable, NameRead };

    const char* GetKeyword() const override { return KVActionKeyword::GetSection; }
    KVSuccess ParseArguments() override { return m_arguments.GetSize() >= Index + 1; }
    // Section 1 is the first of the file.
    KVSuccess Execute() override;
};

class KVSetFileAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Variable = 0, Path };

    const char* GetKeyword() const override { return KVActionKeyword::SetFile; }
    KVSuccess ParseArguments() override { return m_arguments.GetSize() >= Path + 1; }
    int Prepare() override { return Execute(); }
    KVSuccess Execute() override;
};

class KVSetDirectoryAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Variable = 0, Path };

    const char* GetKeyword() const override { return KVActionKeyword::SetDirectory; }
    KVSuccess ParseArguments() override { return m_arguments.GetSize() >= Path + 1; }
    // Never asks: a missing directory fails the preparation.
    int Prepare() override;
    KVSuccess Execute() override;
};

class KVGetEnvAction : public KVExecAction {
public:
    explicit KVGetEnvAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    enum Arg : std::int32_t { Name = 0, Variable };

    const char* GetKeyword() const override { return KVActionKeyword::GetEnv; }
    KVSuccess ParseArguments() override { return m_arguments.GetSize() >= Variable + 1; }
    int Prepare() override
    {
        static_cast<void>(Execute());
        return 1;
    }
    // An unset or empty variable stores nothing and succeeds.
    KVSuccess Execute() override;
};
