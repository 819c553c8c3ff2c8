/*
 * Sends debug output to three channels through one trace object per process. The m_channels table
 * decides where each channel goes: to its own text stream over the common sink, to a stream given
 * by the caller, or to m_null when it is off. The operators and TraceText write to Third.
 */
#include "foundation/core/streams/debug_trace.h"

#include "foundation/core/per_process.h"

namespace {

constinit KVProcessSlot<KVDebugTrace> g_debugTrace;

} // namespace

KVDebugTrace* Get_DebugTrace()
{
    return g_debugTrace.Get();
}

void Set_DebugTrace(KVDebugTrace* trace)
{
    g_debugTrace.Set(trace);
}

// The channels point at streams inside this same object, so a memberwise copy would still write to
// the original's.
KVDebugTrace::KVDebugTrace()
    : m_own{KVTextOutputStream(&m_sink), KVTextOutputStream(&m_sink), KVTextOutputStream(&m_sink)},
      m_channels{&m_own[0], &m_own[1], &m_own[2]}
{
}

KVDebugTrace::~KVDebugTrace()
{
    delete m_user;
}

// Any value outside First to Third is treated as Third, so the index always fits the arrays.
int KVDebugTrace::IndexOf(Channel channel)
{
    return channel >= First && channel <= Third ? channel - First : Third - First;
}

// Takes ownership: the stream must come from new, and the previous one is deleted unless it is
// passed again. Null brings back the built-in streams. Channels that were off are switched on
// again.
KVVirtualOutputStream* KVDebugTrace::SetOutputStream(KVVirtualOutputStream* stream)
{
    if (stream != m_user)
        delete m_user;
    m_user = stream;
    for (int i = 0; i < kChannels; ++i)
        m_channels[i] = stream ? stream : &m_own[i];
    return m_channels[0];
}

KVVirtualOutputStream& KVDebugTrace::ChannelOn(Channel channel)
{
    const int i = IndexOf(channel);
    m_channels[i] = m_user ? m_user : &m_own[i];
    return *m_channels[i];
}

void KVDebugTrace::ChannelOff(Channel channel)
{
    m_channels[IndexOf(channel)] = &m_null;
}

KVVirtualOutputStream& KVDebugTrace::GetChannel(Channel channel) const
{
    return *m_channels[IndexOf(channel)];
}

// The depth belongs to the built-in stream, so it keeps changing while the channel is off, and a
// caller's stream is not indented by it.
KVVirtualOutputStream& KVDebugTrace::Indent(Channel channel)
{
    m_own[IndexOf(channel)].Indent();
    return GetChannel(channel);
}

void KVDebugTrace::Unindent(Channel channel)
{
    m_own[IndexOf(channel)].Unindent();
}

void KVDebugTrace::TraceText(const char* text)
{
    GetChannel(Third) << KVString(text);
}

// The reference is to m_text, which the next call overwrites; copy it to keep it.
const KVString& KVDebugTrace::FormatLocation(const char* text, const char* file, unsigned long line)
{
    m_text.SPrintf("%s from File %s at line %u \n", text, file, line);
    return m_text;
}

// As with the operators below, the channel's stream is returned, so the rest of a chain writes to
// it directly.
KVVirtualOutputStream& KVDebugTrace::operator<<(const KVDirectory& directory)
{
    return GetChannel(Third) << directory;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(const KVFileDescriptor& descriptor)
{
    return GetChannel(Third) << descriptor;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(const KVString& string)
{
    return GetChannel(Third) << string;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(double value)
{
    return GetChannel(Third) << value;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(float value)
{
    return GetChannel(Third) << value;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(long value)
{
    return GetChannel(Third) << value;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(unsigned long value)
{
    return GetChannel(Third) << value;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(short value)
{
    return GetChannel(Third) << value;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(unsigned short value)
{
    return GetChannel(Third) << value;
}

KVVirtualOutputStream& KVDebugTrace::operator<<(char value)
{
    return GetChannel(Third) << value;
}
