// The entry point of the foundation library: it records the library's module handle for each process.
#include "foundation/core/per_process.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        Set_DllInstance(instance);
    return TRUE;
}
