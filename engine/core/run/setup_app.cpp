#include "engine/core/run/setup_app.h"

#include "engine/actions/file_names.h"
#include "engine/core/language_sets.h"
#include "engine/core/platform_info.h"
#include "engine/core/run/engine_startup.h"
#include "engine/core/run/job_status_file.h"
#include "engine/core/run/main_run.h"
#include "engine/core/setup_options.h"
#include "engine/wizard/file_copy_host.h"
#include "engine/wizard/message_functions.h"
#include "engine/wizard/splash_window.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/libraries/library_entry.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/library_start.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/format/format_context.h"
#include "gui/framework/gui_start.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"

#include <ole2.h>

#include <string>

namespace {

constinit KVProcessSlot<KVRootCommandTarget> g_rootCommandTarget;
CSetupApp* g_setupApp = nullptr;

constexpr char kCannotInitialise[] = "Cannot Initialize Kelvora Setup";
constexpr char kCannotLoadMessages[] = "Cannot load the setup message library";
constexpr char kFallbackTitle[] = "Kelvora";
constexpr char kDefaultLanguage[] = "en";
constexpr char kMessageLibraryStem[] = "kvimsg";
constexpr DWORD kCompoundFileMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// How long the end message may wait for a window that does not answer.
constexpr UINT kBroadcastTimeoutMs = 5000;

// Before a message library is there, a failure is told in a fixed English text, or in the job-status file.
void ReportStartFailure(const char* description)
{
    if (IsSilentRun()) {
        WriteJobStatusFile(0, description);
        return;
    }
    const std::string text = std::string("Error: ") + description + (description == kCannotLoadMessages ? "." : "");
    ::MessageBoxA(nullptr, text.c_str(), kFallbackTitle, MB_OK | MB_ICONERROR);
}

// A silent run must not meet the foundation's box for a missing library, so it looks for the file first.
bool MessageLibraryPresent(const KVString& directory, const KVString& postfix)
{
    std::string path = static_cast<const char*>(directory);
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    path += std::string(kMessageLibraryStem) + static_cast<const char*>(postfix) + ".dll";
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void BroadcastEnd()
{
    const UINT message = ::RegisterWindowMessageA(kBroadcastMessageName);
    if (!message)
        return;
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutA(HWND_BROADCAST, message, ::GetCurrentProcessId(), 0, SMTO_ABORTIFHUNG, kBroadcastTimeoutMs,
                          &ignored);
}

bool EnableShutdownPrivilege()
{
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_WRITE, token.Receive()))
        return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
        return false;
    return ::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr) &&
           ::GetLastError() == ERROR_SUCCESS;
}

} // namespace

KVRootCommandTarget::~KVRootCommandTarget() = default;

const char* SkipProgramName(const char* commandLine)
{
    const char* at = commandLine ? commandLine : "";
    if (*at == '"') {
        for (++at; *at && *at != '"'; ++at) {
        }
        if (*at)
            ++at;
    } else {
        while (*at && *at != ' ' && *at != '\t')
            ++at;
    }
    while (*at == ' ' || *at == '\t')
        ++at;
    return at;
}

KVRootCommandTarget* Get_RootCommandTarget()
{
    return g_rootCommandTarget.Get();
}

void Set_RootCommandTarget(KVRootCommandTarget* target)
{
    g_rootCommandTarget.Set(target);
}

bool EngineDirectoryOf(const char* programPath, KVString& directory)
{
    const std::string path = programPath ? programPath : "";
    const std::string::size_type slash = path.rfind('\\');
    if (slash == std::string::npos)
        return false;
    const bool driveRoot = slash == 2 && path[1] == ':';
    directory = path.substr(0, driveRoot ? slash + 1 : slash).c_str();
    return true;
}

std::int32_t LanguageIdOfPostfix(const KVString& postfix)
{
    return static_cast<std::int32_t>(LanguageIdOf(postfix));
}

CSetupApp::CSetupApp()
{
    g_setupApp = this;
}

CSetupApp::~CSetupApp()
{
    if (g_setupApp == this)
        g_setupApp = nullptr;
}

CSetupApp* CSetupApp::Get()
{
    return g_setupApp;
}

int CSetupApp::PumpPendingMessages()
{
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!PumpMessage())
            return 0;
    }
    return 1;
}

int CSetupApp::CreateBackgroundWindow()
{
    m_background = new CSplashWnd;
    m_pMainWnd = m_background;
    return 1;
}

bool CSetupApp::InitInstance()
{
    Enable3dControls();
    LoadStdProfileSettings(0);

    if (!LibraryInitialisations(0, 0))
        return false;
    ResourceStringsInit();
    (void)FormatInitialisations(0);

    auto* options = new KVSetupOptions(SkipProgramName(::GetCommandLineA()));
    Set_SetupOptions(options);
    KVOptionError* optionError = options->ScanOptions();
    UseRunFileCopyHost();
    // Until a silent run reaches its outcome its job stands as failed: a run that is ended from outside, or by a
    // crash, must not leave an earlier run's success behind as its own.
    if (IsSilentRun())
        WriteJobStatusFile(0, nullptr);

    char program[MAX_PATH + 1] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    KVString engineDirectory;
    if (!length || length >= MAX_PATH || !EngineDirectoryOf(program, engineDirectory)) {
        delete optionError;
        ReportStartFailure(kCannotInitialise);
        return false;
    }
    // A Win32s file system holds 8.3 names only, and the directory parsers refuse any other name there; a system
    // that shows long names to a program while it reports Win32s must give the engine its directory in that form.
    ToShortPathOnWin32s(engineDirectory);

    KVLanguageContext* language = Get_LanguageContext();
    const KVString postfix = options->GetLanguage().IsEmpty() ? KVString(kDefaultLanguage) : options->GetLanguage();
    if (language) {
        language->SetPostfix(postfix);
        language->SetDirectory(Get_FileSystem()->CreateKVDirectoryFromPath(engineDirectory, 0));
        language->SetId(LanguageIdOfPostfix(postfix));
    }

    KVSuccess loaded = 0;
    if (!IsSilentRun() || MessageLibraryPresent(engineDirectory, postfix))
        LoadMessageLibrary(loaded);
    if (!loaded) {
        delete optionError;
        ReportStartFailure(kCannotLoadMessages);
        return false;
    }
    if (language)
        language->SetLongName(LoadResourceString(MSG_LANGUAGE_NAME));

    KVSuccess guiStarted = 0;
    GUIInitialisations(guiStarted);

    auto* root = new KVRootCommandTarget;
    Set_RootCommandTarget(root);
    SetCurrentCommandTarget(root);
    (void)FormatRelease();

    CreateBackgroundWindow();
    m_background->SetWindowText(LoadResourceString(MSG_SETUP_TITLE));
    PumpPendingMessages();

    bool run = true;
    if (optionError) {
        // A silent run has nobody to ask; an interactive one may go on without the option.
        run = !IsSilentRun() && AskQuestion(optionError->GetMessageText(), MSG_SKIP_AND_GO_ON, MSG_QUIT_SETUP);
        delete optionError;
    }
    if (run && !CheckStructuredStorage())
        run = false;
    if (run) {
        m_oleInitialised = 1;
        if (EngineStartup(root, 0) == 1)
            MainRun();
        else
            run = false;
    }
    // A silent run that never reached the main run still leaves its outcome, so that an old one does not stand.
    if (!run && IsSilentRun())
        WriteJobStatusFile(0, nullptr);

    ::PostQuitMessage(0);
    return true;
}

int CSetupApp::ExitInstance()
{
    const KVPlatformInfo* platform = Get_PlatformInfo();
    const bool windowsNT = platform && platform->IsWindowsNT();

    delete Get_RootCommandTarget();
    Set_RootCommandTarget(nullptr);
    if (m_background) {
        m_background->DestroyWindow();
        delete m_background;
        m_background = nullptr;
        m_pMainWnd = nullptr;
    }
    delete Get_SetupOptions();
    Set_SetupOptions(nullptr);
    ReleaseEngineRecords();
    GUIRelease();
    LibraryRelease();
    if (m_oleInitialised) {
        ::OleUninitialize();
        m_oleInitialised = 0;
    }
    BroadcastEnd();

    const int result = CWinApp::ExitInstance();
    if (m_restartRequested && (!windowsNT || EnableShutdownPrivilege()))
        ::ExitWindowsEx(EWX_REBOOT, 0);
    return result;
}

int CheckStructuredStorage()
{
    KVFileSystem* files = Get_FileSystem();
    KVFileDescriptor* temporary = files ? files->CreateTempFileDescriptor() : nullptr;
    HRESULT failure = 0;
    if (temporary && ::OleInitialize(nullptr) == S_OK) {
        KVString path;
        (void)temporary->GetFullPath(path);
        std::wstring wide(MAX_PATH, L'\0');
        const int converted = ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), MAX_PATH);
        IStorage* storage = nullptr;
        failure = converted ? ::StgCreateDocfile(wide.c_str(), kCompoundFileMode, 0, &storage) : E_FAIL;
        if (SUCCEEDED(failure) && storage) {
            storage->Release();
            (void)files->RemoveFile(temporary);
            files->DeleteKVFileDescriptor(temporary);
            return 1;
        }
        ::OleUninitialize();
    }
    if (temporary)
        files->DeleteKVFileDescriptor(temporary);

    KVString text;
    if (failure == STG_E_SHAREREQUIRED)
        text = LoadResourceString(MSG_STORAGE_NEEDS_SHARE);
    else
        text.SPrintf(LoadResourceString(MSG_STORAGE_FAILED), static_cast<unsigned long>(failure));
    ShowErrorMessage(text, KVMessageIconError, MSG_SETUP_ERROR_TITLE);
    return 0;
}
