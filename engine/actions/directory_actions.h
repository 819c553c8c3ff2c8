// The actions that make, test and share directories: DIRECTORY, DIREXIST and SHAREDIR. What they make and remove
// goes into the install log; a directory is removed only when it is empty.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"

// A sub-directory of a directory variable (DEST_DIR's when the name is no directory variable), defined as a
// directory variable too. The install step records the evaluated name as a fourth argument, so that the removal
// of a later run finds the same directory.
class KVDirectoryAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    enum Arg : std::int32_t { Base = 0, Name = 1, Variable = 2, Made = 3 };

    const char* GetKeyword() const override { return KVActionKeyword::Directory; }
    KVSuccess DoInstall() override;
    // Removes the directory when it is empty.
    KVSuccess DoRemove() override;
    // Before a removal: defines the variable of the directory that the install step made.
    int Prepare() override;
};

// Whether a directory exists: a full path, or a name in a directory variable. The answer goes into a variable and
// into the result, so that a package's INIT ACTIONS can test it.
class KVDirExistAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Path = 0, Base = 1, Answer = 2, Variable = 3 };

    const char* GetKeyword() const override { return KVActionKeyword::DirExist; }
    KVSuccess ParseArguments() override;
    KVSuccess Execute() override;

private:
    KVString m_path;
    KVString m_base;
    KVString m_answer;
    KVString m_variable;
};

// A directory that a shared installation finds in the product's setup directory and any other installation makes
// under DEST_DIR.
class KVShareDirAction : public KVSetupAction {
public:
    explicit KVShareDirAction(KVPackage* package) : KVSetupAction(package) { m_shareMode = KVRunAlways; }

    enum Arg : std::int32_t { Name = 0, Variable = 1 };

    const char* GetKeyword() const override { return KVActionKeyword::ShareDir; }
    KVSuccess DoInstall() override;
    KVSuccess DoRemove() override;
    int Prepare() override;
};
