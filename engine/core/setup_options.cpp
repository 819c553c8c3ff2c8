#include "engine/core/setup_options.h"

#include "foundation/core/per_process.h"

namespace {

constinit KVProcessSlot<KVSetupOptions> g_options;

} // namespace

KVSetupOptions* Get_SetupOptions()
{
    return g_options.Get();
}

void Set_SetupOptions(KVSetupOptions* options)
{
    g_options.Set(options);
}
