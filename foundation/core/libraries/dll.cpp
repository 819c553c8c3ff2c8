#include "foundation/core/libraries/dll.h"

#include "foundation/core/memory.h"
#include "foundation/core/per_process.h"
#include "foundation/services/files/file_types.h"

#include <string>

namespace {

constexpr DWORD kSavedDirectorySize = 256;

constinit KVProcessSlot<KVDllList> g_dllList;
constinit KVProcessSlot<char> g_savedDirectory;

// The current directory, kept in the process's buffer when it fits and in the spare text otherwise.
const char* SaveCurrentDirectory(std::string& spare)
{
    char* buffer = Get_SavedDirectory();
    const DWORD length = buffer ? GetCurrentDirectoryA(kSavedDirectorySize, buffer) : 0;
    if (length != 0 && length < kSavedDirectorySize)
        return buffer;
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0)
        return nullptr;
    spare.resize(needed);
    const DWORD written = GetCurrentDirectoryA(needed, spare.data());
    if (written == 0 || written >= needed)
        return nullptr;
    spare.resize(written);
    return spare.c_str();
}

} // namespace

KVDll::KVDll(const KVString& name, int loadNow) : m_name(name)
{
    if (KVDllList* list = Get_DllList())
        (void)list->Add(this);
    if (loadNow == 1 && Load() != 0)
        m_loadState = KVDllLoaded;
}

KVDll::~KVDll()
{
    if (IsLoaded())
        (void)Unload();
    if (KVDllList* list = Get_DllList())
        (void)list->Remove(this);
}

KVSuccess KVDll::Load()
{
    // A second load would take a second reference that nothing gives back.
    if (IsLoaded())
        return 1;
    std::string spare;
    const char* saved = SaveCurrentDirectory(spare);
    const KVString directory = GetInternalDirectory(KVInternalDirectoryApplication);
    if (directory.IsEmpty())
        return 0;
    // Without a way back the current directory stays where it is.
    const bool moved = saved && SetCurrentDirectoryA(directory);
    m_handle.m_instance = LoadLibraryA(m_name);
    if (!m_handle.m_instance)
        m_handle.m_lastError = ::GetLastError();
    if (moved)
        SetCurrentDirectoryA(saved);
    return IsLoaded() ? 1 : 0;
}

KVSuccess KVDll::Unload()
{
    if (!FreeLibrary(m_handle.m_instance)) {
        m_handle.m_lastError = ::GetLastError();
        return 0;
    }
    m_handle.m_instance = nullptr;
    return 1;
}

FARPROC KVDll::Found(FARPROC address)
{
    if (!address)
        m_handle.m_lastError = ::GetLastError();
    return address;
}

FARPROC KVDll::GetSymbol(const KVString& name)
{
    if (!IsLoaded())
        return nullptr;
    return Found(GetProcAddress(m_handle.m_instance, name));
}

FARPROC KVDll::GetSymbolByNumber(int number)
{
    if (!IsLoaded())
        return nullptr;
    return Found(GetProcAddress(m_handle.m_instance, MAKEINTRESOURCEA(number & 0xFFFF)));
}

KVDllList::KVDllList()
{
    Set_SavedDirectory(static_cast<char*>(KVAllocCounted(kSavedDirectorySize)));
}

KVDllList::~KVDllList()
{
    m_closing = 1;
    for (KVDll* dll = m_head; dll;) {
        KVDll* next = dll->GetNext();
        delete dll;
        dll = next;
    }
    m_head = nullptr;
    KVFreeCounted(Get_SavedDirectory());
    Set_SavedDirectory(nullptr);
}

KVSuccess KVDllList::Add(KVDll* dll)
{
    dll->SetNext(m_head);
    m_head = dll;
    return 1;
}

KVSuccess KVDllList::Remove(KVDll* dll)
{
    if (m_closing)
        return 1;
    if (m_head == dll) {
        m_head = dll->GetNext();
        return 1;
    }
    for (KVDll* element = m_head; element; element = element->GetNext()) {
        if (element->GetNext() == dll) {
            element->SetNext(dll->GetNext());
            break;
        }
    }
    return 1;
}

KVDllList* CreateDllList()
{
    return new KVDllList;
}

KVDllList* Get_DllList()
{
    return g_dllList.Get();
}

void Set_DllList(KVDllList* list)
{
    g_dllList.Set(list);
}

char* Get_SavedDirectory()
{
    return g_savedDirectory.Get();
}

void Set_SavedDirectory(char* buffer)
{
    g_savedDirectory.Set(buffer);
}
