// The actions that write, delete and read registry values: REGISTER, DELETEREGISTER and GETREGISTER. The root of
// every path is one of the script's root keywords.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"
#include "platform/win32/win32.h"

// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_USERS by their keywords; every other text, unknown words
// included, is HKEY_CLASSES_ROOT.
HKEY GetRegistryRoot(const char* keyword);

class KVRegisterAction : public KVSetupAction {
public:
    using KVSetupAction::KVSetupAction;

    enum Arg : std::int32_t { ValueName = 0, Data = 1, Type = 2, Root = 3, KeyPath = 4 };

    const char* GetKeyword() const override { return KVActionKeyword::Register; }
    // Writes the value, making the key when it is missing; fails when the key or the value cannot be written.
    KVSuccess DoInstall() override;
    // Deletes the value, then each key of the path that it leaves empty, the root never.
    KVSuccess DoRemove() override;
    // Before a removal: whether the key is there and, for a named value, the value too. Nothing is written, so a
    // removal that is skipped for another package leaves later changes alone.
    int Prepare() override;
};

class KVDeleteRegisterAction : public KVExecAction {
public:
    explicit KVDeleteRegisterAction(KVPackage* package) : KVExecAction(package)
    {
        m_shareMode = KVRunAlways;
        m_masterMode = KVRunOnlyWhenNot;
    }

    enum Arg : std::int32_t { Root = 0, KeyPath = 1 };

    const char* GetKeyword() const override { return KVActionKeyword::DeleteRegister; }
    // Deletes the key with everything under it; a path that is empty or only backslashes deletes nothing.
    KVSuccess Execute() override;
};

class KVGetRegisterAction : public KVExecAction {
public:
    explicit KVGetRegisterAction(KVPackage* package) : KVExecAction(package) { m_shareMode = KVRunAlways; }

    enum Arg : std::int32_t { Root = 0, KeyPath = 1, ValueName = 2, Variable = 3 };

    const char* GetKeyword() const override { return KVActionKeyword::GetRegister; }
    // The value as text, escaped, into the variable; a missing key or value leaves the variable as it was.
    KVSuccess Execute() override;
};
