#include "foundation/core/libraries/component.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/containers/map.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/libraries/library_entry.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"

#include <cstring>

namespace {

constexpr std::uint16_t kShortStemLimit = 7;

constinit KVProcessSlot<KVListLPKVFirst> g_componentList;

std::uint32_t KeyOf(int number)
{
    return static_cast<std::uint32_t>(number);
}

// Steps shared by LoadComponent and OpenComponent: the stem with its postfix, opened as a message library.
KVSuccess OpenMessageLibrary(const KVString& stem, KVResourceModule*& module)
{
    KVString name(stem);
    if (name.IsEmpty() || AddLanguagePostfix(name) == 0)
        return 0;
    module = OpenResourceModule(name);
    return 1;
}

} // namespace

KVLibrary::KVLibrary(KVModuleHandle* main, KVModuleHandle* alternate)
{
    if (!main)
        return;
    m_main = main;
    m_alternate = alternate ? alternate : main;
    m_entries = new KVMapULongLPKVFirst;
}

KVLibrary::KVLibrary(KVModuleHandle* module) : KVLibrary(module, module) {}

KVLibrary::KVLibrary() : m_entries(new KVMapULongLPKVFirst)
{
    (void)CreateLanguageEntry();
}

KVLibrary::~KVLibrary()
{
    if (m_entries) {
        for (KVPosition position = m_entries->GetStartPosition(); position;) {
            unsigned long key = 0;
            KVFirst* entry = nullptr;
            m_entries->GetNextAssoc(position, key, entry);
            if (entry) {
                static_cast<KVLibraryEntry*>(entry)->Detach();
                delete entry;
            }
        }
        m_entries->RemoveAll();
        delete m_entries;
    }
    if (KVListLPKVFirst* list = Get_ComponentList()) {
        if (const KVPosition position = list->Find(this, nullptr))
            list->RemoveAt(position);
    }
}

KVLibraryEntry* KVLibrary::EntryUnder(std::uint32_t key) const
{
    KVFirst* entry = nullptr;
    return m_entries->Lookup(key, entry) ? static_cast<KVLibraryEntry*>(entry) : nullptr;
}

KVLibraryEntry* KVLibrary::Keep(std::uint32_t key, KVLibraryEntry* entry)
{
    if (entry)
        m_entries->SetAt(key, entry);
    return entry;
}

KVSuccess KVLibrary::CreateLanguageEntry()
{
    return GetLanguageEntry() ? 1 : 0;
}

KVLibraryEntry* KVLibrary::GetLanguageEntry()
{
    if (!m_entries)
        return nullptr;
    const std::uint32_t key = KeyOf(GetLanguageId());
    if (KVLibraryEntry* entry = EntryUnder(key))
        return entry;
    return Keep(key, new KVLibraryEntry);
}

KVLibraryEntry* KVLibrary::GetEntry(int module)
{
    if (!m_entries)
        return nullptr;
    const std::uint32_t key = KeyOf(module);
    if (KVLibraryEntry* entry = EntryUnder(key))
        return entry;
    return Keep(key, CreateResStringEntry(module, m_main, m_alternate));
}

void KVLibrary::ReleaseEntry(KVLibraryEntry* entry)
{
    if (entry)
        entry->Detach();
}

KVListLPKVFirst* Get_ComponentList()
{
    return g_componentList.Get();
}

void Set_ComponentList(KVListLPKVFirst* list)
{
    g_componentList.Set(list);
}

KVSuccess LoadComponent(const KVString& stem, KVResourceModule*& module, KVLibrary*& library)
{
    KVResourceModule* opened = nullptr;
    if (OpenMessageLibrary(stem, opened) == 0)
        return 0;
    module = opened;
    if (!opened) {
        ShowMissingComponentBox();
        return 0;
    }
    library = CreateLibrary(nullptr, nullptr);
    return library ? 1 : 0;
}

KVSuccess LoadComponent(int, KVResourceModule*&, KVLibrary*&)
{
    return 0;
}

void UnloadComponent(KVResourceModule*& module, KVLibrary*& library)
{
    delete module;
    delete library;
    module = nullptr;
    library = nullptr;
}

KVSuccess OpenComponent(const KVString& stem)
{
    KVResourceModule* opened = nullptr;
    if (OpenMessageLibrary(stem, opened) == 0 || !opened)
        return 0;
    auto* library = new KVLibrary;
    if (!library)
        return 0;
    if (KVListLPKVFirst* list = Get_ComponentList())
        list->AddTail(library);
    return 1;
}

KVSuccess OpenComponent()
{
    return 0;
}

KVBool IsShortComponentName(const KVString& stem)
{
    return stem.GetLength() < kShortStemLimit ? KVTrue : KVFalse;
}

KVSuccess AddLanguagePostfix(KVString& stem)
{
    const KVString& postfix = GetLanguagePostfix();
    // The postfix comes from the command line; it must name a file, not a way to another directory.
    if (!IsShortComponentName(stem) || std::strpbrk(postfix, "\\/:"))
        return 0;
    stem += postfix;
    return 1;
}

KVLibrary* CreateLibrary(KVModuleHandle* main, KVModuleHandle* alternate)
{
    auto* library = new KVLibrary(main, alternate);
    if (KVListLPKVFirst* list = Get_ComponentList())
        list->AddTail(library);
    return library;
}

void ShowMissingComponentBox()
{
    MessageBoxA(nullptr,
                "A component is missing. Try to run the installation kit again. \n"
                "If the problem persists, please contact your vendor.",
                "Initialization Error - Program terminating", MB_TASKMODAL | MB_ICONERROR);
}

KVSuccess ComponentsInit()
{
    Set_ComponentList(new KVListLPKVFirst);
    return 1;
}

KVSuccess ComponentsTerm()
{
    KVListLPKVFirst* list = Get_ComponentList();
    if (!list)
        return 1;
    // Each library is taken out before it goes, so a null entry cannot hold the loop up.
    while (!list->IsEmpty())
        delete list->RemoveHead();
    Set_ComponentList(nullptr);
    delete list;
    return 1;
}
