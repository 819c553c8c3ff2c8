#include "foundation/core/trace.h"

#include "foundation/core/per_process.h"

namespace {

constinit KVProcessSlot<KVTraceChannel> g_traceChannel;

} // namespace

int KVTraceChannel::IsEnabled(int, int, int)
{
    return 0;
}

void KVTraceChannel::WriteEnd(int, int, int) {}

void KVTraceChannel::WriteString(int, int, int, const KVString&) {}

void KVTraceChannel::WriteText(int, int, int, const char*) {}

void KVTraceChannel::WriteMessage(int, int, int, const char*) {}

void KVTraceChannel::WriteValue(int, int, int, long) {}

KVTraceChannel* Get_TraceChannel()
{
    return g_traceChannel.Get();
}

void Set_TraceChannel(KVTraceChannel* channel)
{
    g_traceChannel.Set(channel);
}

KVSuccess TraceInitialisations()
{
    return 1;
}

int KVCheckResult(int result, int, DWORD, const char*, int)
{
    return result;
}

unsigned KVCheckResult(unsigned result, unsigned, DWORD, const char*, int)
{
    return result;
}

HANDLE KVCheckResult(HANDLE result, HANDLE, DWORD, const char*, int)
{
    return result;
}

void KVDebugHook(int) {}

void DebugHook(int value)
{
    KVDebugHook(value);
}

void DebugOutput(int flag, const char* text)
{
    if (flag == 0)
        OutputDebugStringA(text);
}

int GetDebugLevel()
{
    return 0;
}

void KVAssertionFailed(const char* expression, const char* file, int line)
{
    KVString text;
    text.SPrintf("KV Assertion Failed For \n\"%s\"\nin File: \"%s\"\nat line %u.\nDo you want to continue?", expression,
                 file, static_cast<unsigned long>(line & 0xFFFF));
    if (MessageBoxExA(nullptr, text, "KV DEBUG ASSERTION FAILED!", MB_YESNO, 0) == IDNO)
        DebugBreak();
}
