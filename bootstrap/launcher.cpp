#include "bootstrap/launcher.h"

#include "bootstrap/command_line.h"
#include "bootstrap/copy_tables.h"
#include "bootstrap/machine_checks.h"
#include "bootstrap/message_boxes.h"
#include "bootstrap/message_file.h"
#include "bootstrap/message_format.h"
#include "bootstrap/platform_checks.h"
#include "bootstrap/resource_ids.h"
#include "bootstrap/temp_copy.h"
#include "bootstrap/temp_directory.h"
#include "platform/win16/win16.h"
#include "platform/win32/handles.h"

#include <utility>
#include <vector>

namespace {

constexpr char kTempCopyMark = '~';
constexpr UINT kBroadcastTimeout = 5000;
// An earlier temporary copy makes its deletion passes before it ends.
constexpr DWORD kEarlierCopyTimeout = 120000;
constexpr UINT kFirstValidModule = 32;
constexpr int kBroadcastWindowSize = 100;

// The 3-D control library of Windows 3.1, used while the launcher runs when it is there.
class Ctl3dLibrary {
public:
    explicit Ctl3dLibrary(HINSTANCE instance) : m_instance(instance)
    {
        const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        m_library.Reset(LoadLibraryA("ctl3dv2.dll"));
        SetErrorMode(mode);
        if (reinterpret_cast<UINT_PTR>(m_library.Get()) < kFirstValidModule) {
            (void)m_library.Release();
            return;
        }
        auto* registerApp = FindFunction<BOOL WINAPI(HINSTANCE)>(m_library.Get(), "Ctl3dRegister");
        auto* subclass = FindFunction<BOOL WINAPI(HINSTANCE)>(m_library.Get(), "Ctl3dAutoSubclass");
        m_unregister = FindFunction<BOOL WINAPI(HINSTANCE)>(m_library.Get(), "Ctl3dUnregister");
        if (registerApp && subclass && m_unregister) {
            registerApp(instance);
            subclass(instance);
        } else {
            m_unregister = nullptr;
        }
    }
    Ctl3dLibrary(const Ctl3dLibrary&) = delete;
    ~Ctl3dLibrary()
    {
        if (m_unregister)
            m_unregister(m_instance);
    }

private:
    HINSTANCE m_instance;
    UniqueLibrary m_library;
    BOOL(WINAPI* m_unregister)(HINSTANCE) = nullptr;
};

// The hourglass while the wait window shows.
class WaitCursor {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    WaitCursor(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

std::string DirectoryOf(const std::string& path)
{
    return path.substr(0, path.rfind('\\') + 1);
}

// Holds the temporary copies' lock while it lives; it waits, at most kEarlierCopyTimeout, for an earlier copy to let
// go of it. A copy that was ended without letting go leaves it to the next.
class TempCopyLock {
public:
    TempCopyLock() : m_lock(CreateMutexA(nullptr, FALSE, kTempCopyLockName))
    {
        if (!m_lock)
            return;
        const DWORD waited = WaitForSingleObject(m_lock.Get(), kEarlierCopyTimeout);
        m_owned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    TempCopyLock(const TempCopyLock&) = delete;
    ~TempCopyLock()
    {
        if (m_owned)
            ReleaseMutex(m_lock.Get());
    }

private:
    UniqueHandle m_lock;
    bool m_owned = false;
};

// Tells a temporary copy still waiting from an earlier run to end and clean up, and waits until every earlier copy
// has finished its deletion, also one that has already lost its window to its own engine's broadcast: it deletes by
// name the files that this run is about to copy.
void EndEarlierCopies()
{
    // Where the platform has no named lock, the copies that still have their window are waited for by process.
    std::vector<UniqueHandle> earlier;
    for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, kBroadcastWindowName, nullptr));) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId())
            earlier.emplace_back(OpenProcess(SYNCHRONIZE, FALSE, process));
    }
    const UINT message = RegisterWindowMessageA(kBroadcastMessageName);
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(HWND_BROADCAST, message, 0, 0, SMTO_ABORTIFHUNG, kBroadcastTimeout, &answer);
    for (const UniqueHandle& process : earlier) {
        if (process)
            WaitForSingleObject(process.Get(), kEarlierCopyTimeout);
    }
    const TempCopyLock earlierCopiesDone;
}

void CentreOnDesktop(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
               height, TRUE);
}

// Runs the first-run role from the message file on; the caller frees what it set up.
ExitCode RunFromMedia(HINSTANCE hInstance, const std::string& sourceDir, const char* lpCmdLine)
{
    if (!LoadMesFile(sourceDir)) {
        ShowMessageFileError();
        return ExitCode::Failure;
    }

    gplatform = Platform::Windows95;
    if (!isWin32Loaded()) {
        std::string version;
        if (IsWin32sLoaded(version) != 1) {
            DoMessageBox(hInstance, GetInstallerMessage(Msg::Win32sMissing), false);
            return ExitCode::Failure;
        }
        if (!version.empty()) {
            DoMessageBox(hInstance, FormatMessageText(GetInstallerMessage(Msg::Win32sTooOld), {version}), false);
            return ExitCode::Failure;
        }
        gplatform = Platform::Win32s;
        if (!CheckWin32s(hInstance, sourceDir))
            return ExitCode::Failure;
    }

    TempDirectory temp;
    bool copied = false;
    {
        const HWND wait = CreateWaitWindow(hInstance);
        const WaitCursor cursor;
        const std::optional<TempDirectory> chosen = ChooseTempDirectory(nNeedSpace);
        if (chosen) {
            temp = *chosen;
            glpTmpDir = temp.path;
            copied = CopyToTmpDir(hInstance, gplatform, sourceDir, glpTmpDir);
        }
        if (wait)
            DestroyWindow(wait);
        if (!chosen) {
            DoMessageBox(hInstance,
                         FormatMessageText(GetInstallerMessage(Msg::NoFreeSpace), {std::int64_t{nNeedSpace}}), true);
            return ExitCode::Failure;
        }
    }
    if (!copied) {
        CleanTmpDir(gplatform, glpTmpDir, temp.madeHere);
        return ExitCode::Failure;
    }

    const std::string program = glpTmpDir + (glpTmpDir.empty() || glpTmpDir.back() != '\\' ? "\\" : "") + kTempCopyName;
    const win16::StartedProgram started = win16::Current().StartProgram(
        program, TempCopyCommandLine(program, sourceDir, gMessSection, lpCmdLine ? lpCmdLine : ""), SW_SHOW);
    if (!started.Started()) {
        DoMessageBox(hInstance,
                     FormatMessageText(GetInstallerMessage(Msg::TempCopyNotStarted), {kTempCopyName, started.result}),
                     true);
        CleanTmpDir(gplatform, glpTmpDir, temp.madeHere);
        return ExitCode::Failure;
    }
    // The temporary copy owns the rest.
    return ExitCode::Success;
}

// The temporary copy has no message file of its own: it reads the one on the media that it was started from.
void ShowEngineNotStarted(HINSTANCE hInstance, const char* lpCmdLine, unsigned result)
{
    if (gbIsSilent)
        return;
    const std::string appPath = AppPathSwitch(lpCmdLine ? lpCmdLine : "");
    if (!appPath.empty() && LoadMesFile(appPath + '\\')) {
        DoMessageBox(hInstance, FormatMessageText(GetInstallerMessage(Msg::TempCopyNotStarted), {kEngineName, result}),
                     true);
        return;
    }
    const std::string text = FormatMessageText("Kelvora Setup could not start %s (error %u).", {kEngineName, result});
    MessageBoxA(nullptr, text.c_str(), "Error", MB_ICONHAND);
}

} // namespace

ExitCode Launch(HINSTANCE hInstance, const std::string& ownPath, const char* lpCmdLine)
{
    GetLanguageFromCommandLine(lpCmdLine);
    GetSilentModeFromCommandLine(lpCmdLine);
    const std::size_t name = ownPath.rfind('\\') + 1;
    if (name < ownPath.size() && ownPath[name] == kTempCopyMark)
        return RunTemporaryCopy(hInstance, ownPath, lpCmdLine);
    return RunFirstCopy(hInstance, ownPath, lpCmdLine);
}

ExitCode RunFirstCopy(HINSTANCE hInstance, const std::string& ownPath, const char* lpCmdLine)
{
    EndEarlierCopies();
    const Ctl3dLibrary ctl3d(hInstance);
    const ExitCode result = RunFromMedia(hInstance, DirectoryOf(ownPath), lpCmdLine);
    glpMessages.clear();
    return result;
}

ExitCode RunTemporaryCopy(HINSTANCE hInstance, const std::string& ownPath, const char* lpCmdLine)
{
    const std::string directory = DirectoryOf(ownPath);
    const std::string engine = directory + kEngineName;
    const TempCopyLock deleting;

    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hInstance = hInstance;
    windowClass.lpszClassName = kBroadcastWindowName;
    RegisterClassA(&windowClass);
    gnMessageID = RegisterWindowMessageA(kBroadcastMessageName);
    ghWnd = CreateWindowExA(0, kBroadcastWindowName, kBroadcastWindowName, 0, 0, 0, kBroadcastWindowSize,
                            kBroadcastWindowSize, nullptr, nullptr, hInstance, nullptr);

    gplatform = Platform::Win32s;
    isWin32Loaded();

    const win16::StartedProgram started =
        win16::Current().StartProgram(engine, EngineCommandLine(engine, lpCmdLine ? lpCmdLine : ""), SW_HIDE);
    ExitCode result = ExitCode::Success;
    if (!started.Started()) {
        ShowEngineNotStarted(hInstance, lpCmdLine, started.result);
        result = ExitCode::Failure;
    } else {
        // The broadcast ends the wait; so does the engine's end, when it ended without one.
        const HANDLE process = started.process.Get();
        while (ghWnd) {
            if (MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0 + 1)
                break;
            for (MSG message; ghWnd && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);)
                DispatchMessageA(&message);
        }
    }
    if (ghWnd)
        DestroyWindow(std::exchange(ghWnd, nullptr));
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    UnregisterClassA(kBroadcastWindowName, hInstance);

    CleanTmpDir(gplatform, directory, false);
    return result;
}

HWND CreateWaitWindow(HINSTANCE hInstance)
{
    const HWND window = CreateDialogParamA(hInstance, MAKEINTRESOURCEA(IDD_WAIT), nullptr, nullptr, 0);
    if (!window)
        return nullptr;
    CentreOnDesktop(window);
    SetWindowTextA(window, GetInstallerMessage(Msg::Title).c_str());
    SetDlgItemTextA(window, IDC_WAIT_TEXT, GetInstallerMessage(Msg::WaitText).c_str());
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam)
{
    // Whatever its parameters: the engine sends its process, a new first run 0.
    if (iMessage != gnMessageID || !gnMessageID)
        return DefWindowProcA(hWnd, iMessage, wParam, lParam);
    ghWnd = nullptr;
    DestroyWindow(hWnd);
    PostQuitMessage(0);
    return 0;
}
