#include "foundation/core/libraries/provider_registry.h"

#include "foundation/core/containers/map.h"
#include "foundation/core/libraries/component.h"
#include "foundation/core/per_process.h"

namespace {

constinit KVProcessSlot<KVProviderRegistry> g_providerRegistry;

std::uint32_t KeyOf(int key)
{
    return static_cast<std::uint32_t>(key);
}

} // namespace

KVProviderRegistry::KVProviderRegistry() : m_libraries(new KVMapULongLPKVFirst) {}

KVProviderRegistry::~KVProviderRegistry()
{
    if (!m_libraries)
        return;
    for (KVPosition position = m_libraries->GetStartPosition(); position;) {
        unsigned long key = 0;
        KVFirst* library = nullptr;
        m_libraries->GetNextAssoc(position, key, library);
        delete library;
    }
    m_libraries->RemoveAll();
    delete m_libraries;
}

KVLibrary* KVProviderRegistry::LibraryUnder(int key) const
{
    KVFirst* library = nullptr;
    return m_libraries && m_libraries->Lookup(KeyOf(key), library) ? static_cast<KVLibrary*>(library) : nullptr;
}

KVSuccess KVProviderRegistry::AddProvider(int key, KVModuleHandle* main, KVModuleHandle* alternate)
{
    if (!m_libraries || LibraryUnder(key))
        return 0;
    auto* library = new KVLibrary(main, alternate);
    if (!library)
        return 0;
    m_libraries->SetAt(KeyOf(key), library);
    return 1;
}

KVSuccess KVProviderRegistry::AddProvider(int key, KVModuleHandle* module)
{
    return AddProvider(key, module, module);
}

KVLibraryEntry* KVProviderRegistry::GetLibraryEntry(int key, int module)
{
    KVLibrary* library = LibraryUnder(key);
    return library ? library->GetEntry(module) : nullptr;
}

void KVProviderRegistry::ReleaseLibraryEntry(int key, KVLibraryEntry* entry)
{
    if (KVLibrary* library = LibraryUnder(key))
        library->ReleaseEntry(entry);
}

KVProviderRegistry* Get_ProviderRegistry()
{
    return g_providerRegistry.Get();
}

void Set_ProviderRegistry(KVProviderRegistry* registry)
{
    g_providerRegistry.Set(registry);
}
