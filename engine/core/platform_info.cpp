/*
 * Reads the Windows version, directories and names into one per-process object and uses them to
 * describe the machine to a setup run and to find, record or forget an earlier installation. Fill
 * and Set_PlatformInfo come first; until then the helpers assume a registry-based platform that is
 * not Windows NT, with the default Windows directory. The platform kind decides where an earlier
 * installation is recorded: in kv4.ini on Win32s, in the registry otherwise. On the registry path
 * FindPreviousInstallation starts the configuration, and ForgetPreviousInstallation closes it
 * before deleting its keys.
 */
#include "engine/core/platform_info.h"

#include "config/common/configuration_names.h"
#include "config/common/configuration_start.h"
#include "config/common/root_accessors.h"
#include "engine/actions/file_paths.h"
#include "engine/core/setup_context.h"
#include "engine/core/setup_settings.h"
#include "engine/wizard/message_functions.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/directory_scanner.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"

#include <string>

namespace {

constinit KVProcessSlot<KVPlatformInfo> g_platformInfo;

constexpr const char* kPreviousIni = "kv4.ini";
constexpr const char* kPreviousSection = "Kelvora";
constexpr const char* kPreviousKey = "Setup";
constexpr const char* kSetupMes = "Setup.mes";
constexpr const char* kDefaultWindowsDirectory = "c:\\Windows";

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

// The platform's Windows directory, or the default one while nothing is filled.
std::string WindowsDirectory()
{
    const KVPlatformInfo* platform = Get_PlatformInfo();
    return platform ? Text(platform->GetWindowsDirectory()) : std::string(kDefaultWindowsDirectory);
}

bool UsesRegistry()
{
    const KVPlatformInfo* platform = Get_PlatformInfo();
    return !platform || platform->UsesRegistry();
}

bool IsWindowsNT()
{
    const KVPlatformInfo* platform = Get_PlatformInfo();
    return platform && platform->IsWindowsNT();
}

std::string PreviousIniPath()
{
    std::string path = WindowsDirectory();
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path + kPreviousIni;
}

// A profile string; empty when missing or when it does not fit the buffer.
std::string ProfileString(const char* section, const char* key, const std::string& file)
{
    char buffer[MAX_PATH] = "";
    const DWORD length = GetPrivateProfileStringA(section, key, "", buffer, MAX_PATH, file.c_str());
    // GetPrivateProfileStringA returns the buffer size less one when it has cut the value, so with
    // MAX_PATH at 260 a length of 259 counts as cut. A shortened path could name a different
    // directory.
    if (length >= MAX_PATH - 1)
        return {};
    return std::string(buffer, length);
}

// Runs the call on a local buffer and assigns the text after a success, so a failure leaves the
// previous value. Fill depends on this to keep its default Windows directory.
template <typename Call>
bool FillText(KVString& text, Call call)
{
    char buffer[MAX_PATH] = "";
    DWORD size = MAX_PATH;
    if (!call(buffer, size))
        return false;
    text = buffer;
    return true;
}

// An empty string also gives true because the loop body does not run, and this is how
// DeleteRegistryTree refuses an empty name.
bool HasOnlyBackslashes(const char* text)
{
    for (; *text; ++text)
        if (*text != '\\')
            return false;
    return true;
}

// Deletes the sub-keys of the key below the parent, depth first.
void DeleteSubKeys(HKEY parent, const char* subKey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, subKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    char name[MAX_PATH];
    // Deleting a key moves the later ones down, so the index advances just past a key that could
    // not be deleted. With A, B and C where B resists: A goes at 0, B fails at 0, C goes at 1 and
    // the enumeration ends.
    for (DWORD index = 0; RegEnumKeyA(key, index, name, MAX_PATH) == ERROR_SUCCESS;)
        if (!DeleteRegistryTree(key, name))
            ++index;
    RegCloseKey(key);
}

KVVariable* DirectoryVariable(KVDirectory* directory)
{
    return new KVDirectoryVariable(directory);
}

} // namespace

KVPlatformInfo* Get_PlatformInfo()
{
    return g_platformInfo.Get();
}

void Set_PlatformInfo(KVPlatformInfo* info)
{
    g_platformInfo.Set(info);
}

// The version alone decides the result. A directory or name that cannot be read leaves its text as
// it stood, and the return value is still 1.
int KVPlatformInfo::Fill()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version))
        return 0;
    switch (version.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        m_kind = KVPlatformKindWin32s;
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        m_kind = KVPlatformKindWindows95;
        break;
    case VER_PLATFORM_WIN32_NT:
        // The split is by major version: 3.51 gives KVPlatformKindNT3, and 4 or anything above
        // gives KVPlatformKindNT4.
        m_kind = version.dwMajorVersion < 4 ? KVPlatformKindNT3 : KVPlatformKindNT4;
        break;
    default:
        return 0;
    }
    // Set before the query so that there is a directory even when GetWindowsDirectoryA fails. The
    // system directory has no such default and may stay empty.
    m_windowsDirectory = kDefaultWindowsDirectory;
    const auto directory = [](auto call) {
        return [call](char* buffer, DWORD& size) {
            // These functions return 0 on failure, the length without the terminator on success,
            // and the size they need when the buffer is too small. A length below the buffer size
            // therefore means a complete path.
            const UINT length = call(buffer, size);
            return length > 0 && length < size;
        };
    };
    FillText(m_systemDirectory, directory(GetSystemDirectoryA));
    FillText(m_windowsDirectory, directory(GetWindowsDirectoryA));
    FillText(m_userName, [](char* buffer, DWORD& size) { return GetUserNameA(buffer, &size) == 1; });
    FillText(m_computerName, [](char* buffer, DWORD& size) { return GetComputerNameA(buffer, &size) == 1; });
    return 1;
}

KVSuccess KVPlatformInfo::KVDump(KVVirtualOutputStream&, int)
{
    return 1;
}

// Returns the same value it stores in result. It stops at the first directory it cannot get, and
// variables set before that point stay in the context.
KVSuccess SetSystemVariables(KVSuccess& result, KVSetupContext& context)
{
    result = 0;
    KVFileSystem* files = Get_FileSystem();
    const KVPlatformInfo* platform = Get_PlatformInfo();
    const KVString windowsPath = platform ? platform->GetWindowsDirectory() : KVString(kDefaultWindowsDirectory);

    KVDirectory* windows = files->CreateKVDirectoryFromPath(windowsPath, 0);
    if (!windows)
        windows = AskForDirectory(windowsPath, MSG_ASK_DIRECTORY);
    if (!windows)
        return result;
    context.SetVariable("WINDOWS_DIR", DirectoryVariable(windows));

    KVDirectory* system = platform ? files->CreateKVDirectoryFromPath(platform->GetSystemDirectory(), 0) : nullptr;
    // The fallback is a second directory object made from the Windows one, so SYSTEM_DIR and
    // WINDOWS_DIR do not share a pointer.
    if (!system)
        system = files->CreateKVDirectory(*windows);
    if (!system)
        return result;
    context.SetVariable("SYSTEM_DIR", DirectoryVariable(system));

    const KVLent<KVDirectory> application(files->CreateKVDirectory(KVInternalDirectoryApplication));
    KVDirectory* source = application ? files->CreateParentKVDirectory(&application->GetKVFileDescriptor()) : nullptr;
    if (!source) {
        ShowErrorMessage(LoadResourceString(MSG_NO_SOURCE_DIRECTORY), KVMessageIconError, 0);
        return result;
    }
    context.SetVariable("SOURCE_DIR", DirectoryVariable(source));

    const char* name = "WIN 95";
    switch (platform ? platform->GetKind() : 0) {
    case KVPlatformKindWin32s:
        name = "WIN 32S";
        break;
    case KVPlatformKindNT3:
        name = "WIN NT";
        break;
    case KVPlatformKindNT4:
        name = "WIN NT4";
        break;
    default:
        break;
    }
    context.SetVariable("SYSTEM", new KVStringVariable(name));
    result = 1;
    return result;
}

void GetDefaultInstallPath(KVString& path)
{
    const KVPlatformInfo* platform = Get_PlatformInfo();
    path = LoadResourceString(platform && platform->IsWin32s() ? MSG_DEFAULT_PATH_WIN32S : MSG_DEFAULT_PATH);
    // The proposal is replaced when its directory can be obtained and already holds the program
    // file; without a directory it stands.
    const KVLent<KVDirectory> proposed(GetDirectory(path, 0));
    if (!proposed)
        return;
    const KVLent<KVFileDescriptor> program(
        Get_FileSystem()->CreateKVFileDescriptor(proposed.get(), "Korvel", KVFileTypeProgram));
    if (program && Get_FileSystem()->FilePresent(program.get()))
        path = LoadResourceString(MSG_DEFAULT_PATH_TAKEN);
}

const char* GetLanguageDirName()
{
    return NameText(lpLanguageDirName);
}

void FormatCurrentDateTime(KVString& text)
{
    // Calls the formatter twice: without a buffer it returns the size needed, terminator included,
    // and then it fills the buffer. A return of 12 leaves 11 characters. A failure in either call
    // gives an empty string.
    const auto format = [](auto call) {
        const int size = call(nullptr, 0);
        if (size <= 0)
            return std::string();
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const int written = call(buffer.data(), size);
        buffer.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
        return buffer;
    };
    const std::string date = format([](char* buffer, int size) {
        return GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, buffer, size);
    });
    const std::string time = format([](char* buffer, int size) {
        return GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, buffer, size);
    });
    text = (date + ' ' + time).c_str();
}

KVDirectory* FindPreviousInstallation()
{
    KVFileSystem* files = Get_FileSystem();
    if (UsesRegistry()) {
        // The library is started before its root section is asked for, and the old root is deleted
        // before a new one takes its place.
        static_cast<void>(ConfigurationInitialisations(0));
        DeleteConfigRoot();
        Set_ConfigRoot(new KVRegisterySection(KVCfg_GetRootSection()));
        // ReadDirectory works on an existing object, so one is made first. release() hands it to
        // the caller once the entry has been read.
        KVLent<KVDirectory> previous(files->CreateKVDirectory(KVInternalDirectoryApplication));
        if (!previous || !ReadDirectory(NameText(lpLocalKelvoDirSection), *previous))
            return nullptr;
        return previous.release();
    }
    const std::string recorded = ProfileString(kPreviousSection, kPreviousKey, PreviousIniPath());
    if (recorded.empty())
        return nullptr;
    return GetDirectory(recorded.c_str(), 0);
}

int WritePreviousDirectoryIni(const KVString& directory)
{
    if (UsesRegistry())
        return 1;
    const std::string windows = WindowsDirectory();
    const std::string path = (windows.empty() || windows.back() != '\\' ? windows + '\\' : windows) + kPreviousIni;
    WritePrivateProfileStringA(kPreviousSection, kPreviousKey, directory, path.c_str());
    return 1;
}

void DeletePreviousDirectoryIni()
{
    if (!UsesRegistry())
        DeleteFileA(PreviousIniPath().c_str());
}

void ForgetPreviousInstallation(const KVDirectory* directory)
{
    // The root object and the library go before the registry keys, so the configuration is closed
    // by the time its storage disappears.
    DeleteConfigRoot();
    ConfigurationRelease();
    if (UsesRegistry()) {
        HKEY software = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ | KEY_WRITE, &software) == ERROR_SUCCESS) {
            DeleteRegistryTree(software, NameText(lpKelvoraSectionName));
            RegCloseKey(software);
        }
    }
    if (!directory)
        return;
    KVDirectoryScanner scanner(*directory);
    scanner.AddTypeFilter(KVFileTypeConfiguration);
    scanner.AddTypeFilter(KVFileTypePreferences);
    KVListLPKVFirst found;
    scanner.Scan(found);
    // The list holds the scanner's descriptors, so the files are removed before ReleaseResults
    // takes them back.
    for (KVPosition position = found.GetHeadPosition(); position;)
        Get_FileSystem()->RemoveFile(static_cast<KVFileDescriptor*>(found.GetNext(position)));
    scanner.ReleaseResults(found);
}

// Recurses through DeleteSubKeys, which calls back here for the children. On Windows NT a child
// that survives makes the final deletion fail, so 0 can mean that part of the tree is already
// gone.
int DeleteRegistryTree(HKEY key, const char* subKey)
{
    // An empty name would open the parent itself and take everything under it.
    if (!subKey || HasOnlyBackslashes(subKey))
        return 0;
    // Windows NT never deletes a key that has sub-keys; Windows 95 does, but emulations of it may not, so the
    // sub-keys go first there only when the plain deletion fails.
    if (!IsWindowsNT() && RegDeleteKeyA(key, subKey) == ERROR_SUCCESS)
        return 1;
    DeleteSubKeys(key, subKey);
    return RegDeleteKeyA(key, subKey) == ERROR_SUCCESS ? 1 : 0;
}

void UpdateSetupMesLanguage(const KVDirectory* directory)
{
    const KVSetupContext* context = Get_SetupContext();
    if (!directory || !context)
        return;
    KVString folder;
    if (!GetDirectoryPath(directory, folder))
        return;
    std::string path = Text(folder);
    if (path.empty() || path.back() != '\\')
        path += '\\';
    path += kSetupMes;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;

    const std::string language = ProfileString("Setup", "Language", path);
    if (!language.empty()) {
        // The entry names another section, whose Name is what the context is asked for: with
        // Language=A and Name=B under [A], B is looked up. If it is found, Default Language is not
        // checked.
        if (context->HasLanguage(ProfileString(language.c_str(), "Name", path).c_str()))
            return;
        // A null value makes WritePrivateProfileStringA delete the entry.
        WritePrivateProfileStringA("Setup", "Language", nullptr, path.c_str());
    }
    const std::string fallback = ProfileString("Setup", "Default Language", path);
    if (fallback.empty() || context->HasLanguage(ProfileString(fallback.c_str(), "Name", path).c_str()))
        return;
    // A default that the context does not have is replaced by the code of the current language; if
    // there is no code, the old entry stays.
    KVString code;
    if (context->GetLanguageCode(context->GetLanguage(), code))
        WritePrivateProfileStringA("Setup", "Default Language", code, path.c_str());
}
