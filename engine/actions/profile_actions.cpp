#include "engine/actions/profile_actions.h"

#include "engine/actions/action_arguments.h"
#include "engine/actions/file_paths.h"
#include "engine/core/variables/script_scope.h"
#include "engine/wizard/message_functions.h"
#include "foundation/services/files/file_system.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/win32.h"

#include <string>

namespace {

// Room for the first reading of an outside text; it doubles while the text does not fit.
constexpr DWORD kFirstBufferSize = 64;
// What the removal and the preparation of a written key read: enough to see that something is there.
constexpr DWORD kProbeSize = 32;

// The path of the INI file that the variable names; empty when the variable holds no file, or, when it must, the
// file is not there.
KVString IniPath(KVPackage* package, const KVString& variable, bool mustExist)
{
    const KVFileDescriptor* descriptor = FindFileVariable(package, variable);
    KVString path;
    if (!descriptor || (mustExist && !Get_FileSystem()->FilePresent(descriptor)) ||
        !GetFileDescriptorPath(descriptor, path))
        path.Empty();
    return path;
}

// The value, or the list of a section's keys or of the sections, however long. The list keeps its NULs.
std::string ReadProfile(const char* section, const char* key, const char* path)
{
    std::string buffer(kFirstBufferSize, '\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetPrivateProfileStringA(section, key, "", buffer.data(), size, path);
        // A value that was cut comes back one short of the buffer, a list of names two short.
        const DWORD full = section && key ? size - 1 : size - 2;
        if (length < full || size >= 0x10000000) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

KVSuccess KVGetProfileStringAction::Execute()
{
    const KVString path = IniPath(m_package, Argument(FileVariable), true);
    if (path.IsEmpty())
        return 0;
    const KVString section = EvaluatedArgument(m_package, m_arguments, Section);
    const KVString key = EvaluatedArgument(m_package, m_arguments, Key);
    const std::string value = ReadProfile(section, key, path);
    if (value.empty() || value.size() > 0xFFFF)
        return 0;
    KVString text(value.c_str(), static_cast<unsigned short>(value.size()));
    EscapeScriptText(text);
    StoreText(m_package, Argument(Variable), text);
    SetArgument(m_arguments, ValueRead, text);
    return 1;
}

int KVGetProfileStringAction::Prepare()
{
    if (m_arguments.GetSize() > ValueRead)
        StoreText(m_package, Argument(Variable), Argument(ValueRead));
    return 1;
}

KVSuccess KVWriteProfileStringAction::DoInstall()
{
    const KVString path = IniPath(m_package, Argument(FileVariable), false);
    if (path.IsEmpty())
        return 0;
    const KVString section = EvaluatedArgument(m_package, m_arguments, Section);
    const KVString key = EvaluatedArgument(m_package, m_arguments, Key);
    const KVString value = EvaluatedArgument(m_package, m_arguments, Value);
    return WritePrivateProfileStringA(section, key, value, path) ? 1 : 0;
}

KVSuccess KVWriteProfileStringAction::DoRemove()
{
    const KVString path = IniPath(m_package, Argument(FileVariable), true);
    if (path.IsEmpty())
        return 0;
    const KVString section = EvaluatedArgument(m_package, m_arguments, Section);
    const KVString key = EvaluatedArgument(m_package, m_arguments, Key);
    KVSuccess result = WritePrivateProfileStringA(section, key, nullptr, path) ? 1 : 0;
    char keys[kProbeSize] = {};
    if (GetPrivateProfileStringA(section, nullptr, "", keys, kProbeSize, path) == 0)
        result = WritePrivateProfileStringA(section, nullptr, nullptr, path) ? 1 : 0;
    return result;
}

int KVWriteProfileStringAction::Prepare()
{
    const KVString path = IniPath(m_package, Argument(FileVariable), true);
    if (path.IsEmpty())
        return 0;
    const KVString section = EvaluatedArgument(m_package, m_arguments, Section);
    const KVString key = EvaluatedArgument(m_package, m_arguments, Key);
    char value[kProbeSize] = {};
    return GetPrivateProfileStringA(section, key, "", value, kProbeSize, path) > 0 ? 1 : 0;
}

KVSuccess KVGetSectionAction::Execute()
{
    const KVString path = IniPath(m_package, Argument(FileVariable), true);
    if (path.IsEmpty())
        return 0;
    unsigned long index = 0;
    if (EvaluatedArgument(m_package, m_arguments, Index).GetNumber(index) != 1)
        index = 0;
    const std::string names = ReadProfile(nullptr, nullptr, path);
    // The names follow one another, each ended by a NUL.
    std::size_t start = 0;
    for (unsigned long number = 1; index >= 1 && start < names.size(); ++number) {
        const std::size_t end = names.find('\0', start);
        const std::size_t stop = end == std::string::npos ? names.size() : end;
        if (number == index) {
            if (stop == start || stop - start > 0xFFFF)
                return 0;
            KVString name(names.c_str() + start, static_cast<unsigned short>(stop - start));
            EscapeScriptText(name);
            if (m_arguments.GetSize() > Variable && !Argument(Variable).IsEmpty())
                StoreText(m_package, Argument(Variable), name);
            SetArgument(m_arguments, NameRead, name);
            return 1;
        }
        start = stop + 1;
    }
    return 0;
}

KVSuccess KVSetFileAction::Execute()
{
    const KVString path = EvaluatedArgument(m_package, m_arguments, Path);
    if (path.IsEmpty())
        return 0;
    KVFileDescriptor* descriptor = Get_FileSystem()->CreateKVFileDescriptorFromPath(path);
    if (!descriptor)
        return 0;
    StoreVariable(m_package, Argument(Variable), new KVFileVariable(descriptor));
    return 1;
}

KVSuccess KVSetDirectoryAction::Execute()
{
    const KVString path = EvaluatedArgument(m_package, m_arguments, Path);
    KVDirectory* directory = path.IsEmpty() ? nullptr : GetDirectory(path, 0);
    if (!directory && m_error == 1)
        return 0;
    if (!directory)
        directory = AskForDirectory(path, MSG_ASK_DIRECTORY);
    if (!directory) {
        KVString line;
        KVString format;
        LoadMessageText(MSG_DIRECTORY_NOT_FOUND, format);
        line.SPrintf(format, path);
        LogActionLine(line);
        return 0;
    }
    StoreVariable(m_package, Argument(Variable), new KVDirectoryVariable(directory));
    return 1;
}

int KVSetDirectoryAction::Prepare()
{
    const std::int32_t error = m_error;
    m_error = 1;
    const KVSuccess result = Execute();
    m_error = error;
    return result == 1 ? 1 : 0;
}

KVSuccess KVGetEnvAction::Execute()
{
    const KVString name = EvaluatedArgument(m_package, m_arguments, Name);
    if (name.IsEmpty())
        return 1;
    std::string buffer(kFirstBufferSize, '\0');
    DWORD length = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    while (length > buffer.size()) {
        buffer.resize(length);
        length = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    if (length == 0 || length > 0xFFFF)
        return 1;
    StoreOutsideText(m_package, Argument(Variable), KVString(buffer.c_str(), static_cast<unsigned short>(length)));
    return 1;
}
