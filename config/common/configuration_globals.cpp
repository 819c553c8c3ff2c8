/*
 * Keeps one slot for each per-process value and wraps it in a plain getter and setter, so that
 * other files cannot touch the slots themselves. The file providers are function pointers and pass
 * through ProviderOf and SetProvider, which convert them to and from the object pointers that a
 * slot holds; the last user number is packed into a pointer as well. The setters only overwrite:
 * code that replaces an object it owns has to fetch the old pointer first and delete it, or that
 * object is lost.
 */
#include "config/common/configuration_globals.h"

#include "config/common/root_finders.h"
#include "foundation/core/per_process.h"

#include <cstdint>

namespace {

// With constinit the compiler refuses a slot that would need code to run at start, so static
// initialisers in other files can use the slots whatever order they run in.
constinit KVProcessSlot<void> g_configProvider;
constinit KVProcessSlot<void> g_genPrfProvider;
constinit KVProcessSlot<void> g_appliProvider;
constinit KVProcessSlot<void> g_userProvider;
constinit KVProcessSlot<KVDirectory> g_configDirectory;
constinit KVProcessSlot<KVDirectory> g_prefDirectory;
constinit KVProcessSlot<KVString> g_applicationSectionName;
constinit KVProcessSlot<KVDictionaryULong> g_userDictionary;
// The number is kept one above its value, so that an empty slot reads as -1.
constinit KVProcessSlot<void> g_lastUserNumber;

// The setters of these slots add no user to a finder; KeepCurrent in the start code calls AddUser
// before it sets one, and ReleaseCurrent takes that user away again.
constinit KVProcessSlot<KVConfigRootEntryPointFinder> g_configRoot;
constinit KVProcessSlot<KVGenPrefRootEntryPointFinder> g_genPrefRoot;
constinit KVProcessSlot<KVAppliRootEntryPointFinder> g_appliRoot;
constinit KVProcessSlot<KVUserRootEntryPointFinder> g_userRoot;

// The standard leaves converting between function and object pointers to the platform; Win32 allows it.
KVLPFctGetFileDesc ProviderOf(const KVProcessSlot<void>& slot)
{
    // An empty slot gives a null function pointer, so the answer must be tested before it is
    // called.
    return reinterpret_cast<KVLPFctGetFileDesc>(slot.Get());
}

void SetProvider(KVProcessSlot<void>& slot, KVLPFctGetFileDesc provider)
{
    slot.Set(reinterpret_cast<void*>(provider));
}

} // namespace

KVLPFctGetFileDesc Get_GlobalLPFctGetConfigFileDesc()
{
    return ProviderOf(g_configProvider);
}

void Set_GlobalLPFctGetConfigFileDesc(KVLPFctGetFileDesc provider)
{
    SetProvider(g_configProvider, provider);
}

KVLPFctGetFileDesc Get_GlobalLPFctGetGenPrfFileDesc()
{
    return ProviderOf(g_genPrfProvider);
}

void Set_GlobalLPFctGetGenPrfFileDesc(KVLPFctGetFileDesc provider)
{
    SetProvider(g_genPrfProvider, provider);
}

KVLPFctGetFileDesc Get_GlobalLPFctGetAppliFileDesc()
{
    return ProviderOf(g_appliProvider);
}

void Set_GlobalLPFctGetAppliFileDesc(KVLPFctGetFileDesc provider)
{
    SetProvider(g_appliProvider, provider);
}

KVLPFctGetFileDesc Get_GlobalLPFctGetUserFileDesc()
{
    return ProviderOf(g_userProvider);
}

void Set_GlobalLPFctGetUserFileDesc(KVLPFctGetFileDesc provider)
{
    SetProvider(g_userProvider, provider);
}

KVDirectory* Get_GlobalConfigDirectory()
{
    return g_configDirectory.Get();
}

void Set_GlobalConfigDirectory(KVDirectory* directory)
{
    g_configDirectory.Set(directory);
}

KVDirectory* Get_GlobalPrefDirectory()
{
    return g_prefDirectory.Get();
}

void Set_GlobalPrefDirectory(KVDirectory* directory)
{
    g_prefDirectory.Set(directory);
}

KVString* Get_GblApplicationSectionName()
{
    return g_applicationSectionName.Get();
}

// The name held before is not deleted here; ReplaceName in the start code does that just before it
// calls this.
void Set_GblApplicationSectionName(KVString* name)
{
    g_applicationSectionName.Set(name);
}

KVDictionaryULong* Get_GblUserDico()
{
    return g_userDictionary.Get();
}

void Set_GblUserDico(KVDictionaryULong* dictionary)
{
    g_userDictionary.Set(dictionary);
}

std::int32_t Get_GblLastUserIDInDico()
{
    // The user number 0 is stored as 1, which tells it from an empty slot; a stored 8 gives 7.
    const auto stored = reinterpret_cast<std::uintptr_t>(g_lastUserNumber.Get());
    return stored == 0 ? -1 : static_cast<std::int32_t>(stored - 1);
}

// Only numbers from 0 are kept; a negative one empties the slot. The highest number still fits a 32-bit pointer.
void Set_GblLastUserIDInDico(std::int32_t number)
{
    g_lastUserNumber.Set(number < 0 ? nullptr : reinterpret_cast<void*>(static_cast<std::uintptr_t>(number) + 1));
}

KVConfigRootEntryPointFinder* KVConfigRootEntryPointFinder::Get_m_lpConfigRootEPF()
{
    return g_configRoot.Get();
}

void KVConfigRootEntryPointFinder::Set_m_lpConfigRootEPF(KVConfigRootEntryPointFinder* finder)
{
    g_configRoot.Set(finder);
}

KVGenPrefRootEntryPointFinder* KVGenPrefRootEntryPointFinder::Get_m_lpGenPrefRootEPF()
{
    return g_genPrefRoot.Get();
}

void KVGenPrefRootEntryPointFinder::Set_m_lpGenPrefRootEPF(KVGenPrefRootEntryPointFinder* finder)
{
    g_genPrefRoot.Set(finder);
}

KVAppliRootEntryPointFinder* KVAppliRootEntryPointFinder::Get_m_lpAppliRootEPF()
{
    return g_appliRoot.Get();
}

void KVAppliRootEntryPointFinder::Set_m_lpAppliRootEPF(KVAppliRootEntryPointFinder* finder)
{
    g_appliRoot.Set(finder);
}

KVUserRootEntryPointFinder* KVUserRootEntryPointFinder::Get_m_lpUserRootEPF()
{
    return g_userRoot.Get();
}

void KVUserRootEntryPointFinder::Set_m_lpUserRootEPF(KVUserRootEntryPointFinder* finder)
{
    g_userRoot.Set(finder);
}
