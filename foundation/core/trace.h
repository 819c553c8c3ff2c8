// The diagnostics of the library: the per-process trace channel, the result checks of the file primitives and a few
// debug functions. No channel is ever recorded, so a trace statement costs one test and writes nothing.
#pragma once

#include "foundation/core/text/string.h"
#include "platform/win32/win32.h"

#include <concepts>
#include <cstdint>

// Where a trace line comes from and how much it matters; a channel decides from these whether it wants the line.
enum class KVTraceModule : int { Foundation = 1 };
enum class KVTraceSubModule : int { Libraries = 1, Charsets = 2 };
enum class KVTraceLevel : int { Error = 1, Warning = 2, Information = 3 };

// A sink for trace lines, written piece by piece after IsEnabled agreed. This one wants nothing.
class KVTraceChannel {
public:
    virtual ~KVTraceChannel() = default;

    virtual int IsEnabled(int module, int subModule, int level);
    virtual void WriteEnd(int module, int subModule, int level);
    virtual void WriteString(int module, int subModule, int level, const KVString& text);
    virtual void WriteText(int module, int subModule, int level, const char* text);
    virtual void WriteMessage(int module, int subModule, int level, const char* message);
    virtual void WriteValue(int module, int subModule, int level, long value);
};

KVTraceChannel* Get_TraceChannel();
void Set_TraceChannel(KVTraceChannel* channel);

// Called by the configuration library at its own start; there is nothing to start.
KVSuccess TraceInitialisations();

namespace kvtrace {

inline void WritePiece(KVTraceChannel& channel, int module, int subModule, int level, const char* text)
{
    channel.WriteText(module, subModule, level, text);
}

inline void WritePiece(KVTraceChannel& channel, int module, int subModule, int level, const KVString& text)
{
    channel.WriteString(module, subModule, level, text);
}

template <std::integral Value>
void WritePiece(KVTraceChannel& channel, int module, int subModule, int level, Value value)
{
    channel.WriteValue(module, subModule, level, static_cast<long>(value));
}

} // namespace kvtrace

// One trace line: each piece (a text, a string or a number) goes to the channel in turn, then the end of the line.
// Without a channel that wants the line nothing is written.
template <typename... Pieces>
void KVTrace(KVTraceModule module, KVTraceSubModule subModule, KVTraceLevel level, const Pieces&... pieces)
{
    KVTraceChannel* channel = Get_TraceChannel();
    const int m = static_cast<int>(module), s = static_cast<int>(subModule), l = static_cast<int>(level);
    if (!channel || !channel->IsEnabled(m, s, l))
        return;
    (kvtrace::WritePiece(*channel, m, s, l, pieces), ...);
    channel->WriteEnd(m, s, l);
}

// The result checks of the file primitives: each answers its result unchanged.
int KVCheckResult(int result, int failure, DWORD lastError, const char* source, int line);
unsigned KVCheckResult(unsigned result, unsigned failure, DWORD lastError, const char* source, int line);
HANDLE KVCheckResult(HANDLE result, HANDLE failure, DWORD lastError, const char* source, int line);

template <typename Pointee>
Pointee* KVCheckResult(Pointee* result, Pointee*, DWORD, const char*, int)
{
    return result;
}

void KVDebugHook(int value);
void DebugHook(int value);
// Hands the text to the debugger when the flag is 0.
void DebugOutput(int flag, const char* text);
int GetDebugLevel();
// Asks whether to go on after a failed assertion; No breaks into the debugger.
void KVAssertionFailed(const char* expression, const char* file, int line);
