// The message providers of a process: component libraries under a provider key, through which the texts of attached
// errors are read. The registry owns its libraries, which are not in the component list.
#pragma once

#include "foundation/core/first.h"

class KVLibrary;
class KVLibraryEntry;
class KVMapULongLPKVFirst;
class KVModuleHandle;

class KVProviderRegistry : public KVFirst {
public:
    KVProviderRegistry();
    KVProviderRegistry(const KVProviderRegistry&) = delete;
    KVProviderRegistry& operator=(const KVProviderRegistry&) = delete;
    ~KVProviderRegistry() override;

    // Fails, changing nothing, when the key is taken or the library cannot be made.
    KVSuccess AddProvider(int key, KVModuleHandle* main, KVModuleHandle* alternate);
    KVSuccess AddProvider(int key, KVModuleHandle* module);
    // Null when no library is registered under the key.
    KVLibraryEntry* GetLibraryEntry(int key, int module);
    void ReleaseLibraryEntry(int key, KVLibraryEntry* entry);

private:
    KVLibrary* LibraryUnder(int key) const;

    KVMapULongLPKVFirst* m_libraries;
};

KVProviderRegistry* Get_ProviderRegistry();
void Set_ProviderRegistry(KVProviderRegistry* registry);
