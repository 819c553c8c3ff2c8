#include "engine/actions/registry_actions.h"

#include "engine/actions/action_arguments.h"

#include "engine/core/package.h"
#include "engine/core/script/script_keywords.h"
#include "engine/core/variables/script_scope.h"
#include "media/messages/resource_ids.h"
#include "platform/win32/handles.h"

#include <vector>

namespace {

constexpr DWORD kLargestValue = 65535;

KVString Evaluated(KVPackage* package, const KVString& text)
{
    KVString out;
    return package ? package->Evaluate(text, out) : text;
}

// The type and the bytes that a REGISTER line writes: a number for the number types, else the evaluated text with
// its terminating NUL.
struct ValueData {
    DWORD type = REG_SZ;
    std::vector<BYTE> bytes;
};

ValueData DataOf(KVPackage* package, const KVString& typeWord, const KVString& data)
{
    ValueData value;
    switch (KeywordCode(typeWord)) {
    case KVKeyConfigLong:
    case KVKeyConfigLongLittleEndian:
    case KVKeyConfigLongBigEndian: {
        long number = 0;
        if (data.GetNumber(number) != 1)
            number = 0;
        // The host's byte order for both kinds, as the configuration library stores them.
        const auto word = static_cast<std::int32_t>(number);
        value.type = KeywordCode(typeWord) == KVKeyConfigLongBigEndian ? REG_DWORD_BIG_ENDIAN : REG_DWORD;
        value.bytes.resize(sizeof word);
        std::memcpy(value.bytes.data(), &word, sizeof word);
        break;
    }
    default: {
        const KVString text = Evaluated(package, data);
        const char* chars = text;
        value.bytes.assign(chars, chars + text.GetLength() + 1);
        break;
    }
    }
    return value;
}

bool WriteValue(HKEY key, const KVString& name, const ValueData& value)
{
    return RegSetValueExA(key, name, 0, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size())) ==
           ERROR_SUCCESS;
}

bool IsEmptyKey(HKEY key)
{
    char name[MAX_PATH + 1];
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_NO_MORE_ITEMS)
        return false;
    length = sizeof name;
    return RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS;
}

// Sub-keys first: the NT family refuses to delete a key that still has some.
bool DeleteTree(HKEY root, const KVString& path)
{
    {
        UniqueKey key;
        if (RegOpenKeyExA(root, path, 0, KEY_READ | KEY_WRITE, key.Receive()) != ERROR_SUCCESS)
            return false;
        char name[MAX_PATH + 1];
        for (;;) {
            DWORD length = sizeof name;
            if (RegEnumKeyExA(key.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            KVString child = path;
            child += "\\";
            child += name;
            if (!DeleteTree(root, child))
                break;
        }
    }
    return RegDeleteKeyA(root, path) == ERROR_SUCCESS;
}

bool IsOnlyBackslashes(const KVString& path)
{
    for (unsigned short index = 0; index < path.GetLength(); ++index) {
        if (path[index] != '\\')
            return false;
    }
    return true;
}

} // namespace

HKEY GetRegistryRoot(const char* keyword)
{
    switch (KeywordCode(keyword)) {
    case KVKeyCurrentUser:
        return HKEY_CURRENT_USER;
    case KVKeyLocalMachine:
        return HKEY_LOCAL_MACHINE;
    case KVKeyUsers:
        return HKEY_USERS;
    default:
        return HKEY_CLASSES_ROOT;
    }
}

KVSuccess KVRegisterAction::DoInstall()
{
    ShowProgressMessage(MSG_UPDATING_REGISTRY);
    const HKEY root = GetRegistryRoot(Argument(Root));
    const KVString path = Evaluated(m_package, Argument(KeyPath));
    const KVString name = Evaluated(m_package, Argument(ValueName));
    UniqueKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, key.Receive()) != ERROR_SUCCESS &&
        RegCreateKeyA(root, path, key.Receive()) != ERROR_SUCCESS)
        return 0;
    return WriteValue(key.Get(), name, DataOf(m_package, Argument(Type), Argument(Data))) ? 1 : 0;
}

int KVRegisterAction::Prepare()
{
    const HKEY root = GetRegistryRoot(Argument(Root));
    const KVString path = Evaluated(m_package, Argument(KeyPath));
    const KVString name = Evaluated(m_package, Argument(ValueName));
    UniqueKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return 0;
    return name.IsEmpty() || RegQueryValueExA(key.Get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS ? 1
                                                                                                                    : 0;
}

KVSuccess KVRegisterAction::DoRemove()
{
    ShowProgressMessage(MSG_UPDATING_REGISTRY);
    const HKEY root = GetRegistryRoot(Argument(Root));
    KVString path = Evaluated(m_package, Argument(KeyPath));
    const KVString name = Evaluated(m_package, Argument(ValueName));
    UniqueKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ | KEY_WRITE, key.Receive()) != ERROR_SUCCESS)
        return 1;
    RegDeleteValueA(key.Get(), name);
    // An empty path is the root itself, which is never deleted.
    while (!IsOnlyBackslashes(path) && IsEmptyKey(key.Get())) {
        key.Reset();
        const int last = path.ReverseFind('\\');
        if (last <= 0) {
            RegDeleteKeyA(root, path);
            break;
        }
        const KVString parentPath = path.Left(static_cast<unsigned short>(last));
        UniqueKey parent;
        if (RegOpenKeyExA(root, parentPath, 0, KEY_READ | KEY_WRITE, parent.Receive()) != ERROR_SUCCESS)
            break;
        RegDeleteKeyA(parent.Get(), path.Mid(static_cast<unsigned short>(last + 1)));
        key = std::move(parent);
        path = parentPath;
    }
    return 1;
}

KVSuccess KVDeleteRegisterAction::Execute()
{
    ShowProgressMessage(MSG_UPDATING_REGISTRY);
    const KVString path = Evaluated(m_package, Argument(KeyPath));
    // An empty path would name the root key and take all of it.
    if (!IsOnlyBackslashes(path))
        DeleteTree(GetRegistryRoot(Argument(Root)), path);
    return 1;
}

KVSuccess KVGetRegisterAction::Execute()
{
    const KVString path = Evaluated(m_package, Argument(KeyPath));
    const KVString name = Evaluated(m_package, Argument(ValueName));
    UniqueKey key;
    if (RegOpenKeyExA(GetRegistryRoot(Argument(Root)), path, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return 1;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size > kLargestValue)
        return 1;
    std::vector<BYTE> bytes(size + 1, 0);
    DWORD read = size;
    KVString text;
    if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, bytes.data(), &read) == ERROR_SUCCESS) {
        bytes[std::min<DWORD>(read, size)] = 0;
        text = reinterpret_cast<const char*>(bytes.data());
    }
    EscapeScriptText(text);
    if (m_package)
        m_package->SetVariable(Argument(Variable), new KVStringVariable(text));
    return 1;
}
