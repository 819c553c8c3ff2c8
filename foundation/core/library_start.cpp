#include "foundation/core/library_start.h"

#include "foundation/core/containers/sort.h"
#include "foundation/core/error.h"
#include "foundation/core/libraries/component.h"
#include "foundation/core/libraries/dll.h"
#include "foundation/core/libraries/language_context.h"
#include "foundation/core/libraries/library_entry.h"
#include "foundation/core/libraries/provider_registry.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"
#include "foundation/core/streams/debug_trace.h"
#include "foundation/services/charset/charset_manager.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"
#include "platform/win32/win32.h"

#include <cstdint>

namespace {

constexpr int kNoApplication = -1;
// This application may run beside any other of the family.
constexpr int kCompanionApplication = 5;

// Not per process: under Win32s it is one for the whole system, which is what refuses a second application there.
constinit int g_activeApplication = kNoApplication;

bool IsRefused(int active, int starting)
{
    return active >= 0 && active != kCompanionApplication && starting != kCompanionApplication;
}

template <typename Instance>
void DeletePart(Instance* (*get)(), void (*set)(Instance*))
{
    Instance* instance = get();
    set(nullptr);
    delete instance;
}

} // namespace

KVSuccess LibraryInitialisations(int applicationId, int extra)
{
    const int starting = applicationId & 0xFFFF;
    if (IsRefused(g_activeApplication, starting)) {
        MessageBoxA(nullptr, "Another Kelvora application is running.\nPlease close it and try again.", "Error", MB_OK);
        return 0;
    }
    g_activeApplication = starting;

    if (MemoryInitialisations(extra) == 0 || ComponentsInit() == 0 || ErrorInitialisations() == 0 ||
        FileInitialisations(applicationId) == 0 || LanguageInit() == 0 || CharsetInitialisations() == 0)
        return 0;
    // The trace channel needs no start: nothing ever records one.
    Set_DllList(CreateDllList());
    if (!Get_DllList())
        return 0;
    Set_FileTypeRegistry(new KVFileTypeRegistry);
    if (!Get_FileTypeRegistry())
        return 0;
    ResourceStringsInit();
    Set_ProviderRegistry(new KVProviderRegistry);
    if (!Get_ProviderRegistry())
        return 0;
    ResourceModulesInit();
    return 1;
}

void LibraryRelease()
{
    MemoryReleaseHook();
    ResourceModulesTerm();
    DeletePart(Get_FileTypeRegistry, Set_FileTypeRegistry);
    DeletePart(Get_DllList, Set_DllList);
    CharsetRelease();
    LanguageTerm();
    DeletePart(Get_DebugTrace, Set_DebugTrace);
    FileRelease();
    ContainerReleaseHook();
    DeletePart(Get_ProviderRegistry, Set_ProviderRegistry);
    (void)ComponentsTerm();
    ErrorRelease();
    MemoryRelease();
    g_activeApplication = kNoApplication;
}
