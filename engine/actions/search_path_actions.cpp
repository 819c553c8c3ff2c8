#include "engine/actions/search_path_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/core/platform_info.h"
#include "engine/core/setup_context.h"
#include "engine/wizard/message_functions.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

struct OdbcDriver {
    const char* m_extension;
    const char* m_name;
};

constexpr OdbcDriver kOdbcDrivers[] = {
    {".txt", "Microsoft Text Driver (*.txt; *.csv)"}, {".csv", "Microsoft Text Driver (*.txt; *.csv)"},
    {".mdb", "Microsoft Access Driver (*.mdb)"},      {".dbf", "Microsoft Dbase Driver (*.dbf)"},
    {".xls", "Microsoft Excel Driver (*.xls)"},       {".db", "Microsoft Paradox Driver (*.db )"},
};

// The request of the installer library's function that adds a data source.
constexpr WORD kOdbcAddDataSource = 1;
using ConfigDataSource = BOOL WINAPI(HWND parent, WORD request, const char* driver, const char* attributes);

constexpr char kEnvironmentKey[] = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr char kAutoexec[] = "c:\\autoexec.bat";
constexpr char kAutoexecBackup[] = "c:\\autoexec.%03d";
constexpr int kLastBackupNumber = 999;

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return text;
}

// The line at the position after its leading blanks and tabs.
const char* LineText(const std::string& text, std::size_t start)
{
    const char* line = text.c_str() + start;
    while (*line == ' ' || *line == '\t')
        ++line;
    return line;
}

bool IsPathCommand(const char* line)
{
    return _strnicmp(line, "PATH", 4) == 0 && (line[4] == ' ' || line[4] == '\t');
}

bool IsSetPathCommand(const char* line)
{
    if (_strnicmp(line, "SET", 3) != 0 || (line[3] != ' ' && line[3] != '\t'))
        return false;
    line += 4;
    while (*line == ' ' || *line == '\t')
        ++line;
    if (_strnicmp(line, "PATH", 4) != 0)
        return false;
    line += 4;
    while (*line == ' ' || *line == '\t')
        ++line;
    return *line == '=';
}

// Copies the batch file to the first free backup name; true when there is nothing to back up.
bool BackUpAutoexec()
{
    if (GetFileAttributesA(kAutoexec) == INVALID_FILE_ATTRIBUTES)
        return true;
    char name[32];
    for (int number = 0; number <= kLastBackupNumber; ++number) {
        std::snprintf(name, sizeof(name), kAutoexecBackup, number);
        if (number == kLastBackupNumber || GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES)
            break;
    }
    return CopyFileA(kAutoexec, name, TRUE) != 0;
}

bool ReadRegistryText(HKEY key, const char* name, std::string& text, DWORD& type)
{
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    text.assign(size + 1, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return false;
    text.resize(std::strlen(text.c_str()));
    return true;
}

bool WriteRegistryText(HKEY key, const char* name, DWORD type, const std::string& text)
{
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

} // namespace

const char* OdbcDriverName(const char* driver)
{
    for (const OdbcDriver& entry : kOdbcDrivers) {
        if (_stricmp(driver, entry.m_extension) == 0)
            return entry.m_name;
    }
    return driver;
}

std::string OdbcAttributeList(const KVArrayKVString& attributes)
{
    std::string list;
    for (std::int32_t index = 0; index < attributes.GetSize(); ++index) {
        const KVString& attribute = attributes.GetData()[index];
        if (attribute.IsEmpty())
            continue;
        list.append(attribute, attribute.GetLength());
        list.push_back('\0');
    }
    list.push_back('\0');
    return list;
}

KVSuccess KVCreateOdbcAction::DoInstall()
{
    ShowProgressMessage(MSG_CREATING_DATA_SOURCE);
    const KVString message = EvaluatedArgument(m_package, m_arguments, FailureMessage);
    const KVString driver = EvaluatedArgument(m_package, m_arguments, Driver);
    KVArrayKVString attributes;
    for (std::int32_t index = FirstAttribute; index < m_arguments.GetSize(); ++index)
        attributes.Add(EvaluatedArgument(m_package, m_arguments, index));
    const std::string list = OdbcAttributeList(attributes);
    if (list.size() < 2)
        return 0;

    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const UniqueLibrary installer(LoadLibraryA("odbccp32.dll"));
    SetErrorMode(mode);
    const auto configure = FindFunction<ConfigDataSource>(installer.Get(), "SQLConfigDataSource");
    const bool made = configure && configure(nullptr, kOdbcAddDataSource, OdbcDriverName(driver), list.c_str());
    if (!made && !message.IsEmpty())
        ShowErrorMessage(message, KVMessageIconWarning, MSG_SETUP_TITLE);
    return made ? 1 : 0;
}

bool SearchPathHolds(const char* searchPath, const char* directory)
{
    const std::string path = Upper(searchPath ? searchPath : "");
    const std::string entry = Upper(directory ? directory : "");
    if (path.empty() || entry.empty())
        return false;
    for (std::size_t found = path.find(entry); found != std::string::npos; found = path.find(entry, found + 1)) {
        if (found > 0 && path[found - 1] != ';')
            continue;
        std::size_t after = found + entry.size();
        if (after < path.size() && path[after] == '\\')
            ++after;
        if (after == path.size() || path[after] == ';')
            return true;
    }
    return false;
}

bool IsPathEntry(const char* directory)
{
    if (!directory || !*directory)
        return false;
    for (const char* ch = directory; *ch; ++ch) {
        if (static_cast<unsigned char>(*ch) < ' ')
            return false;
    }
    return true;
}

int AddToNtPath(const char* directory, const char* valueName)
{
    if (!valueName || !*valueName || _stricmp(valueName, "Path") == 0)
        return 0;
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironmentKey, 0, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE,
                      key.Receive()) != ERROR_SUCCESS)
        return 0;
    if (!WriteRegistryText(key.Get(), valueName, REG_SZ, directory))
        return 0;
    std::string path;
    DWORD type = REG_EXPAND_SZ;
    if (!ReadRegistryText(key.Get(), "Path", path, type))
        return 0;
    const std::string reference = std::string("%") + valueName + "%";
    if (path.find(reference) != std::string::npos)
        return 1;
    // Only an expandable value turns the reference into the directory.
    return WriteRegistryText(key.Get(), "Path", REG_EXPAND_SZ, path + ";" + reference) ? 1 : 0;
}

std::size_t AutoexecInsertionPoint(const std::string& text)
{
    // A SET PATH line only counts after the last PATH command, so the new line goes after the last of either.
    std::size_t point = std::string::npos;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t next = text.find_first_of("\r\n", start);
        next = next == std::string::npos ? text.size() : text.find_first_not_of("\r\n", next);
        if (next == std::string::npos)
            next = text.size();
        const char* line = LineText(text, start);
        if (IsPathCommand(line) || IsSetPathCommand(line))
            point = next;
        start = next;
    }
    return point == std::string::npos ? text.size() : point;
}

int AddToAutoexec(const char* directory)
{
    if (!BackUpAutoexec())
        return 0;
    const UniqueHandle file(
        CreateFileA(kAutoexec, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return 0;
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    std::string text;
    if (created) {
        text = "@echo off";
    } else {
        const DWORD size = GetFileSize(file.Get(), nullptr);
        if (size == INVALID_FILE_SIZE)
            return 0;
        text.assign(size, '\0');
        DWORD read = 0;
        if (!ReadFile(file.Get(), text.data(), size, &read, nullptr) || read != size)
            return 0;
    }
    const std::string line = std::string("set PATH=%PATH%;") + directory;
    const std::size_t point = AutoexecInsertionPoint(text);
    if (point < text.size())
        text.insert(point, line + "\r\n");
    else
        text += "\r\n" + line;
    DWORD written = 0;
    return SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN) == 0 &&
                   WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                   written == text.size()
               ? 1
               : 0;
}

KVSuccess KVAppendPathAction::DoInstall()
{
    const KVString directory = EvaluatedArgument(m_package, m_arguments, Directory);
    const KVString valueName = EvaluatedArgument(m_package, m_arguments, ValueName);
    int added = 0;
    if (IsPathEntry(directory)) {
        char current[1];
        const DWORD size = GetEnvironmentVariableA("PATH", current, 0);
        std::string path(size, '\0');
        if (size > 0)
            path.resize(GetEnvironmentVariableA("PATH", path.data(), size));
        if (SearchPathHolds(path.c_str(), directory))
            return 1;
        const KVPlatformInfo* platform = Get_PlatformInfo();
        added = platform && platform->IsWindowsNT() ? AddToNtPath(directory, valueName) : AddToAutoexec(directory);
    }
    if (ParseYes(Argument(Report)) == 1) {
        KVString format;
        LoadMessageText(added ? MSG_PATH_ADDED : MSG_PATH_NOT_ADDED, format);
        KVString text;
        text.SPrintf(format, directory);
        ShowErrorMessage(text, added ? KVMessageIconInformation : KVMessageIconWarning, MSG_SETUP_TITLE);
    }
    if (added) {
        if (KVSetupContext* context = Get_SetupContext())
            context->SetRebootRequired(1);
    }
    return added ? 1 : 0;
}
