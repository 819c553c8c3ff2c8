#include "config/registry/registry_result.h"

#include "foundation/core/trace.h"

namespace {

// The registry's place in the trace: its own module, one sub-module, the one level.
constexpr int TraceModule = 2, TraceSubModule = 0, TraceLevel = 0;

} // namespace

LONG KVRegistryResult(LONG result, std::source_location where)
{
    KVTraceChannel* const channel = Get_TraceChannel();
    if (result == ERROR_SUCCESS || !channel || !channel->IsEnabled(TraceModule, TraceSubModule, TraceLevel))
        return result;
    channel->WriteText(TraceModule, TraceSubModule, TraceLevel, "Error in File \"regkey\" at line ");
    channel->WriteValue(TraceModule, TraceSubModule, TraceLevel, static_cast<long>(where.line()));
    channel->WriteEnd(TraceModule, TraceSubModule, TraceLevel);
    channel->WriteText(TraceModule, TraceSubModule, TraceLevel, " The Explicit Windows Error Value is ");
    channel->WriteValue(TraceModule, TraceSubModule, TraceLevel, result);
    channel->WriteEnd(TraceModule, TraceSubModule, TraceLevel);
    return result;
}
