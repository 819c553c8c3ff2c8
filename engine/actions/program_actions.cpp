#include "engine/actions/program_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/core/variables/variable.h"
#include "engine/wizard/message_functions.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr DWORD kFirstPathSize = 64;

} // namespace

char* CopyText(char* target, std::size_t size, const char* text)
{
    if (!target || size == 0)
        return target;
    const int room = size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    lstrcpynA(target, text ? text : "", room);
    return target;
}

void WaitForProcess(HANDLE process)
{
    // A child that broadcasts to every window waits for the engine's windows to answer, so sent messages are
    // handled while waiting; posted ones stay queued for the dialog loops.
    while (MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

KVSuccess KVLaunchAction::Execute()
{
    KVString command = EvaluatedArgument(m_package, m_arguments, CommandLine);
    for (std::int32_t index = FirstWord; index < m_arguments.GetSize(); ++index) {
        command += ' ';
        command += EvaluatedArgument(m_package, m_arguments, index);
    }
    std::vector<char> line(static_cast<std::size_t>(command.GetLength()) + 1);
    CopyText(line.data(), line.size(), command);

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoA(&startup);
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                        &process)) {
        const DWORD code = GetLastError();
        if (m_error != 1) {
            KVString format;
            LoadMessageText(MSG_LAUNCH_FAILED, format);
            KVString number;
            number.SPrintf("%u", static_cast<unsigned long>(code));
            KVString text;
            text.SPrintf(format, command, number);
            ShowErrorMessage(text, KVMessageIconError, MSG_ERROR_TITLE);
        }
        return 0;
    }
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    if (ParseYes(Argument(Wait)) == 1)
        WaitForProcess(processHandle.Get());
    return 1;
}

KVSuccess KVCallAction::Execute()
{
    const KVString library = EvaluatedArgument(m_package, m_arguments, Library);
    KVArrayKVString texts;
    for (std::int32_t index = FirstText; index < m_arguments.GetSize(); ++index)
        texts.Add(EvaluatedArgument(m_package, m_arguments, index));
    if (library.IsEmpty())
        return 0;
    const UniqueLibrary module(LoadLibraryA(library));
    const auto function = FindFunction<int __cdecl(KVArrayKVString*)>(module.Get(), Argument(Function));
    if (!function)
        return 0;
    return function(m_arguments.GetSize() > FirstText ? &texts : nullptr) == 0 ? 1 : 0;
}

KVSuccess KVFindLibraryAction::Execute()
{
    const KVString name = EvaluatedArgument(m_package, m_arguments, Name);
    if (name.IsEmpty())
        return 0;
    std::string path(kFirstPathSize, '\0');
    DWORD length = SearchPathA(nullptr, name, nullptr, static_cast<DWORD>(path.size()), path.data(), nullptr);
    while (length >= path.size()) {
        path.resize(length + 1);
        length = SearchPathA(nullptr, name, nullptr, static_cast<DWORD>(path.size()), path.data(), nullptr);
    }
    if (length == 0 || length > 0xFFFF)
        return 0;
    KVFileDescriptor* descriptor =
        Get_FileSystem()->CreateKVFileDescriptorFromPath(KVString(path.c_str(), static_cast<unsigned short>(length)));
    if (!descriptor)
        return 0;
    StoreVariable(m_package, Argument(Variable), new KVFileVariable(descriptor));
    return 1;
}
