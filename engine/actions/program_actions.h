// The actions that reach outside the engine: CALL calls a function of a library with the script's texts, LAUNCH
// starts a program and may wait for it, FINDLIBRARY finds a file along the system's search path. Each does the same
// work when installing and when removing.
#pragma once

#include "engine/actions/action_keywords.h"
#include "engine/actions/setup_action.h"
#include "platform/win32/win32.h"

#include <cstddef>

// What CALL calls: the texts of the line from its third argument on, or null when there are none; 0 is success.
using KVCallFunction = int(__cdecl*)(KVArrayKVString* texts);

class KVCallAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Library = 0, Function, FirstText };

    const char* GetKeyword() const override { return KVActionKeyword::Call; }
    KVSuccess Execute() override;
};

class KVLaunchAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { CommandLine = 0, Wait, FirstWord };

    const char* GetKeyword() const override { return KVActionKeyword::Launch; }
    KVSuccess Execute() override;
};

class KVFindLibraryAction : public KVExecAction {
public:
    using KVExecAction::KVExecAction;

    enum Arg : std::int32_t { Name = 0, Variable };

    const char* GetKeyword() const override { return KVActionKeyword::FindLibrary; }
    KVSuccess Execute() override;
};

// Copies the text into the buffer of that size, cut to fit and always ended by a NUL; answers the buffer.
char* CopyText(char* target, std::size_t size, const char* text);

// Waits until the process ends, letting messages sent to the engine's windows through meanwhile.
void WaitForProcess(HANDLE process);
