#include "engine/actions/program_group_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/actions/file_copy.h"
#include "engine/actions/file_names.h"
#include "engine/actions/file_paths.h"
#include "engine/core/platform_info.h"
#include "engine/core/script/script_tokens.h"
#include "engine/core/setup_context.h"
#include "engine/core/variables/variable.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"

#include <cctype>
#include <cstring>
#include <shlobj.h>
#include <string>

namespace {

// Set once a Programs folder has been opened on screen, so that only the first one is.
bool g_folderShown = false;

constexpr DWORD kGroupTimeout = 10000;
constexpr DWORD kItemTimeout = 1000;
constexpr char kProgman[] = "PROGMAN";

bool IsWindows95()
{
    const KVPlatformInfo* platform = Get_PlatformInfo();
    return platform && platform->IsWindows95();
}

bool IsWin32s()
{
    const KVPlatformInfo* platform = Get_PlatformInfo();
    return platform && platform->IsWin32s();
}

HDDEDATA CALLBACK IgnoreTransaction(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

// One conversation with Program Manager, opened and closed around one operation.
class ProgmanConversation {
public:
    ProgmanConversation()
    {
        if (DdeInitializeA(&m_instance, IgnoreTransaction, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
            m_instance = 0;
            return;
        }
        m_service = DdeCreateStringHandleA(m_instance, kProgman, CP_WINANSI);
        CONVCONTEXT context{};
        context.cb = sizeof context;
        if (m_service)
            m_conversation = DdeConnect(m_instance, m_service, m_service, &context);
    }
    ProgmanConversation(const ProgmanConversation&) = delete;
    ProgmanConversation& operator=(const ProgmanConversation&) = delete;
    ~ProgmanConversation()
    {
        if (m_conversation)
            DdeDisconnect(m_conversation);
        if (m_service)
            DdeFreeStringHandle(m_instance, m_service);
        if (m_instance)
            DdeUninitialize(m_instance);
    }

    explicit operator bool() const { return m_conversation != nullptr; }

    bool Execute(const std::string& command, DWORD timeout)
    {
        if (!m_conversation)
            return false;
        HDDEDATA answer = DdeClientTransaction(reinterpret_cast<BYTE*>(const_cast<char*>(command.c_str())),
                                               static_cast<DWORD>(command.size() + 1), m_conversation, nullptr, CF_TEXT,
                                               XTYP_EXECUTE, timeout, nullptr);
        if (!answer) {
            static_cast<void>(DdeGetLastError(m_instance));
            return false;
        }
        DdeFreeDataHandle(answer);
        return true;
    }

    // The answer, or nothing when there is none.
    std::optional<std::string> Request(const char* item)
    {
        if (!m_conversation)
            return std::nullopt;
        const HSZ name = DdeCreateStringHandleA(m_instance, item, CP_WINANSI);
        if (!name)
            return std::nullopt;
        HDDEDATA data =
            DdeClientTransaction(nullptr, 0, m_conversation, name, CF_TEXT, XTYP_REQUEST, kItemTimeout, nullptr);
        DdeFreeStringHandle(m_instance, name);
        if (!data) {
            static_cast<void>(DdeGetLastError(m_instance));
            return std::nullopt;
        }
        const DWORD size = DdeGetData(data, nullptr, 0, 0);
        std::string text(size, '\0');
        DdeGetData(data, reinterpret_cast<BYTE*>(text.data()), size, 0);
        DdeFreeDataHandle(data);
        text.resize(std::strlen(text.c_str()));
        return text;
    }

private:
    DWORD m_instance = 0;
    HSZ m_service = nullptr;
    HCONV m_conversation = nullptr;
};

std::string Command(const char* verb, const std::string& arguments)
{
    return std::string("[") + verb + "(" + arguments + ")]";
}

bool ProgmanGroupExists(const char* name, ProgmanConversation& conversation)
{
    const std::optional<std::string> groups = conversation.Request("Groups");
    return groups && GroupListHolds(groups->c_str(), name);
}

std::string LinkPath(const KVDirectory* folder, const char* title)
{
    KVString path;
    if (!GetDirectoryPath(folder, path))
        return std::string();
    std::string link(path, path.GetLength());
    if (!link.empty() && link.back() != '\\')
        link += '\\';
    return link + title + ".LNK";
}

void GiveBack(KVDirectory* directory)
{
    if (directory)
        Get_FileSystem()->DeleteKVDirectory(directory);
}

// A group or item that could not be made does not stop the run; its end says that something is missing.
void WarnNotMade()
{
    if (KVSetupContext* context = Get_SetupContext())
        context->SetFileWarning(1);
}

short IconIndexOf(const KVString& text)
{
    short index = -1;
    return text.GetNumber(index) == 1 ? index : -1;
}

} // namespace

std::optional<std::string> ProgmanName(const char* name)
{
    const std::string text = name ? name : "";
    if (text.find('"') != std::string::npos)
        return std::nullopt;
    if (text.find_first_of(",()[]") != std::string::npos)
        return "\"" + text + "\"";
    return text;
}

bool IsEmptyGroupAnswer(const char* answer)
{
    const std::string first = std::string(answer ? answer : "").substr(0, std::string(answer ? answer : "").find('\r'));
    KVString line(first.c_str());
    KVString field;
    KVSuccess success;
    short position = 0;
    for (int index = 0; index < 3; ++index) {
        if (position < 0)
            return false;
        NextArgument(success, line, field, position);
        if (success != 1)
            return false;
    }
    const char* digits = field;
    if (!*digits)
        return false;
    for (const char* ch = digits; *ch; ++ch) {
        if (!std::isdigit(static_cast<unsigned char>(*ch)))
            return false;
    }
    unsigned long count = 1;
    return field.GetNumber(count) == 1 && count == 0;
}

bool GroupListHolds(const char* answer, const char* name)
{
    const std::string text = answer ? answer : "";
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        line = line.substr(0, line.find('\r'));
        if (lstrcmpA(line.c_str(), name) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

int ProgmanCreateGroup(const char* name)
{
    const std::optional<std::string> group = ProgmanName(name);
    ProgmanConversation conversation;
    if (!group || !conversation)
        return 0;
    if (ProgmanGroupExists(name, conversation))
        return conversation.Execute(Command("ShowGroup", *group + ",1"), kGroupTimeout) ? 1 : 0;
    return conversation.Execute(Command("CreateGroup", *group), kGroupTimeout) ? 1 : 0;
}

int ProgmanAddItem(const char* group, const char* title, const char* commandPath, const char* arguments,
                   short iconIndex, const char* iconFile)
{
    const std::optional<std::string> groupName = ProgmanName(group);
    const std::optional<std::string> titleName = ProgmanName(title);
    ProgmanConversation conversation;
    if (!groupName || !titleName || !conversation)
        return 0;
    // Win32s's Program Manager takes no quotation marks around a path.
    const std::string quote = IsWin32s() ? "" : "\"";
    if (std::strchr(commandPath, '"') || std::strchr(iconFile, '"'))
        return 0;
    conversation.Execute(Command("CreateGroup", *groupName), kGroupTimeout);
    conversation.Execute(Command("DeleteItem", *titleName), kItemTimeout);
    std::string item = quote + commandPath + quote + " " + arguments + "," + *titleName;
    if (iconIndex >= 1) {
        KVString icon;
        icon.SPrintf((quote + "%b" + quote + ",%l").c_str(), KVString(*iconFile ? iconFile : commandPath),
                     static_cast<long>(iconIndex - 1));
        item += "," + std::string(icon, icon.GetLength());
    }
    return conversation.Execute(Command("AddItem", item), kItemTimeout) ? 1 : 0;
}

int ProgmanDeleteItem(const char* group, const char* title)
{
    const std::optional<std::string> groupName = ProgmanName(group);
    const std::optional<std::string> titleName = ProgmanName(title);
    ProgmanConversation conversation;
    if (!groupName || !titleName || !conversation)
        return 0;
    if (!conversation.Execute(Command("ShowGroup", *groupName + ", 1"), kGroupTimeout))
        return 0;
    return conversation.Execute(Command("DeleteItem", *titleName), kItemTimeout) ? 1 : 0;
}

int ProgmanDeleteEmptyGroup(const char* group)
{
    const std::optional<std::string> groupName = ProgmanName(group);
    ProgmanConversation conversation;
    if (!groupName || !conversation)
        return 0;
    const std::optional<std::string> answer = conversation.Request(group);
    if (!answer || !IsEmptyGroupAnswer(answer->c_str()))
        return 0;
    return conversation.Execute(Command("DeleteGroup", *groupName), kItemTimeout) ? 1 : 0;
}

KVDirectory* GetProgramsSubfolder(const char* name, int open)
{
    if (!name || !*name)
        return nullptr;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &list)) || !list)
        return nullptr;
    char path[MAX_PATH] = "";
    const BOOL found = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);
    if (!found)
        return nullptr;
    KVDirectory* programs = Get_FileSystem()->CreateKVDirectoryFromPath(KVString(path), 1);
    if (!programs)
        return nullptr;
    KVDirectory* folder = Get_FileSystem()->MakeKVDirectory(programs, KVString(name));
    GiveBack(programs);
    // An unattended run opens no window that nobody would close.
    if (folder && open == 1 && !g_folderShown && !Get_FileCopyHost().isSilent()) {
        KVString full;
        if (GetDirectoryPath(folder, full)) {
            full += ".";
            ShellExecuteA(nullptr, "open", full, nullptr, nullptr, SW_SHOWNORMAL);
            g_folderShown = true;
        }
    }
    return folder;
}

int CreateShellLink(const KVDirectory* folder, const char* title, const char* path, const char* arguments,
                    short iconIndex, const char* iconFile)
{
    if (!folder)
        return 0;
    if (!IsWindows95())
        return 1;
    const std::string link = LinkPath(folder, title);
    UniqueCom<IShellLinkA> shellLink;
    if (link.empty() || FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                                reinterpret_cast<void**>(shellLink.Receive()))))
        return 0;
    UniqueCom<IPersistFile> file;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Receive()))))
        return 0;
    shellLink->SetPath(path);
    shellLink->SetDescription(title);
    shellLink->SetArguments(arguments);
    if (iconIndex >= 1)
        shellLink->SetIconLocation(*iconFile ? iconFile : path, iconIndex - 1);
    const int length = MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return 0;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide.data(), length);
    return SUCCEEDED(file->Save(wide.c_str(), TRUE)) ? 1 : 0;
}

int RemoveShellLink(const KVDirectory* folder, const char* title)
{
    if (!folder)
        return 0;
    if (!IsWindows95())
        return 1;
    const std::string name = std::string(title) + ".LNK";
    // The file system's removal clears a read-only attribute and tries again.
    if (const KVLent<KVFileDescriptor> link(GetFileInDirectory(folder, KVString(name.c_str()))); link)
        static_cast<void>(Get_FileSystem()->RemoveFile(link.get()));
    return 1;
}

int RemoveGroupFolder(const char* name)
{
    KVDirectory* folder = GetProgramsSubfolder(name, 0);
    if (!folder)
        return 0;
    if (IsDirectoryEmpty(folder)) {
        if (Get_FileSystem()->RemoveKVDirectory(folder) != 1)
            GiveBack(folder);
        g_folderShown = false;
    } else {
        GiveBack(folder);
    }
    return 1;
}

int CreateProgramGroup(const char* name)
{
    // No name names no group; on Windows 95 it would be the Programs folder itself.
    if (!name || !*name)
        return 0;
    if (!IsWindows95())
        return ProgmanCreateGroup(name);
    KVDirectory* folder = GetProgramsSubfolder(name, 1);
    GiveBack(folder);
    return folder ? 1 : 0;
}

int AddProgramItem(const char* group, const char* title, const char* commandPath, const char* arguments,
                   short iconIndex, const char* iconFile)
{
    if (!group || !*group)
        return 0;
    if (!IsWindows95())
        return ProgmanAddItem(group, title, commandPath, arguments, iconIndex, iconFile);
    KVDirectory* folder = GetProgramsSubfolder(group, 1);
    const int made = CreateShellLink(folder, title, commandPath, arguments, iconIndex, iconFile);
    GiveBack(folder);
    return made;
}

KVSuccess KVProgramGroupAction::DoInstall()
{
    const KVString group = EvaluatedArgument(m_package, m_arguments, GroupName);
    if (m_arguments.GetSize() < Command + 1 || Argument(ItemTitle).IsEmpty()) {
        SetArgument(m_arguments, GroupMade, group);
        if (!CreateProgramGroup(group))
            WarnNotMade();
        return 1;
    }
    ShowProgressMessage(IsWindows95() ? MSG_ADDING_SHORTCUT : MSG_ADDING_PROGRAM_ITEM);
    const KVString title = EvaluatedArgument(m_package, m_arguments, ItemTitle);
    KVString command;
    if (FindVariable(m_package, Argument(Command))) {
        // A variable that holds no file names nothing to start.
        const KVFileDescriptor* file = FindFileVariable(m_package, Argument(Command));
        if (!file || !GetFileDescriptorPath(file, command))
            return 1;
    } else {
        command = EvaluatedArgument(m_package, m_arguments, Command);
    }
    const KVString arguments = EvaluatedArgument(m_package, m_arguments, Arguments);
    const KVString iconFile = EvaluatedArgument(m_package, m_arguments, IconFile);
    SetArgument(m_arguments, GroupMade, group);
    SetArgument(m_arguments, TitleMade, title);
    const short iconIndex = m_arguments.GetSize() > IconIndex ? IconIndexOf(Argument(IconIndex)) : -1;
    if (title.IsEmpty())
        return 1;
    // An item must not start whatever a relative text names from wherever Program Manager runs: without a full
    // path it is not made.
    const std::string full = FullSystemPath(static_cast<const char*>(command));
    if (full.empty() || !AddProgramItem(group, title, full.c_str(), arguments, iconIndex, iconFile))
        WarnNotMade();
    return 1;
}

KVSuccess KVProgramGroupAction::DoRemove()
{
    KVString group =
        m_arguments.GetSize() > GroupMade ? Argument(GroupMade) : EvaluatedArgument(m_package, m_arguments, GroupName);
    const KVString title =
        m_arguments.GetSize() > TitleMade ? Argument(TitleMade) : EvaluatedArgument(m_package, m_arguments, ItemTitle);
    // An empty name would stand for the Programs folder itself.
    if (group.IsEmpty())
        return 1;
    if (!title.IsEmpty()) {
        if (IsWindows95()) {
            KVDirectory* folder = GetProgramsSubfolder(group, 0);
            static_cast<void>(RemoveShellLink(folder, title));
            GiveBack(folder);
        } else {
            static_cast<void>(ProgmanDeleteItem(group, title));
        }
    }
    if (IsWindows95())
        static_cast<void>(RemoveGroupFolder(group));
    else
        static_cast<void>(ProgmanDeleteEmptyGroup(group));
    return 1;
}

KVSuccess KVShortcutAction::DoInstall()
{
    const KVDirectory* folder = FindDirectoryVariable(m_package, Argument(Folder));
    if (!folder)
        return 0;
    const KVString title = EvaluatedArgument(m_package, m_arguments, Title);
    const KVString target = EvaluatedArgument(m_package, m_arguments, Target);
    const short iconIndex = m_arguments.GetSize() > IconIndex ? IconIndexOf(Argument(IconIndex)) : -1;
    const KVString iconFile = EvaluatedArgument(m_package, m_arguments, IconFile);
    const KVString arguments = EvaluatedArgument(m_package, m_arguments, Arguments);
    return CreateShellLink(folder, title, target, arguments, iconIndex, iconFile) == 1 ? 1 : 0;
}

KVSuccess KVShortcutAction::DoRemove()
{
    const KVDirectory* folder = FindDirectoryVariable(m_package, Argument(Folder));
    if (!folder)
        return 0;
    return RemoveShellLink(folder, EvaluatedArgument(m_package, m_arguments, Title)) == 1 ? 1 : 0;
}
