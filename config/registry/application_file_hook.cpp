#include "config/registry/application_file_hook.h"

#include "foundation/core/per_process.h"

namespace {

constinit KVPtrMap g_functions;

} // namespace

KVFctGetApplConfigFileDesc Get_GlobalLPFctGetApplConfigFileDesc()
{
    return reinterpret_cast<KVFctGetApplConfigFileDesc>(g_functions.GetForProcess());
}

void Set_GlobalLPFctGetApplConfigFileDesc(KVFctGetApplConfigFileDesc function)
{
    g_functions.SetForProcess(reinterpret_cast<void*>(function));
}
