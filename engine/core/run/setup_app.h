// The engine's application object. A whole setup run (start-up, wizard or batch run, install or removal, final
// messages) takes place inside InitInstance, which then posts the quit message so that the message loop ends at
// once; ExitInstance undoes the start-up, tells the waiting launcher that the engine has ended and, when asked,
// restarts Windows. The program holds one instance; the application owns its background window.
#pragma once

#include "foundation/core/text/string.h"
#include "gui/framework/command_target.h"
#include "platform/windowing/application.h"

#include <cstdint>

class CSplashWnd;

// The process's root command target: the parent of every other.
class KVRootCommandTarget : public KVCommandTarget {
public:
    KVRootCommandTarget() = default;
    ~KVRootCommandTarget() override;
};

KVRootCommandTarget* Get_RootCommandTarget();
void Set_RootCommandTarget(KVRootCommandTarget* target);

class CSetupApp : public CWinApp {
public:
    CSetupApp();
    ~CSetupApp() override;

    // The program's application object, or null.
    static CSetupApp* Get();

    bool InitInstance() override;
    int ExitInstance() override;

    // Hands on the messages that wait in the queue; 0 as soon as one is the quit message, else 1.
    int PumpPendingMessages();
    int CreateBackgroundWindow();
    void SetRestartRequested(int on) { m_restartRequested = on; }
    int IsRestartRequested() const { return m_restartRequested; }

private:
    CSplashWnd* m_background = nullptr;
    int m_restartRequested = 0;
    int m_oleInitialised = 0;
};

// 1 when OLE is initialised and a compound file can be made; else 0 after an error message.
int CheckStructuredStorage();

// The engine's directory from its program path: the path up to its last backslash, which stays only for the root
// of a drive. False when the path has no backslash.
bool EngineDirectoryOf(const char* programPath, KVString& directory);
// The options of a raw command line: what follows the program name, quoted or not, and its blanks.
const char* SkipProgramName(const char* commandLine);
// The language id of a two-letter postfix: the first character's code times 256 plus the second's.
std::int32_t LanguageIdOfPostfix(const KVString& postfix);

// The window message that the launcher waits for, and the class of its window.
inline constexpr char kBroadcastMessageName[] = "Kelvora Setup - Broadcast Message";
inline constexpr char kBroadcastWindowClass[] = "Kelvora Setup - Broadcast Window";
