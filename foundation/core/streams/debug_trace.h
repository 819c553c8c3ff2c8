// The per-process debug trace: three channels, each pointing at its own indented text stream over a sink that keeps
// nothing, at a null stream when switched off, or at a user stream when one is installed. The trace owns every
// stream it points at. The release and debug switches are set from the configuration; the trace itself never reads
// them.
#pragma once

#include "foundation/core/streams/null_stream.h"
#include "foundation/core/streams/text_output_stream.h"
#include "foundation/core/text/string.h"

class KVDebugTrace : public KVFirst {
public:
    enum Channel : int { First = 1, Second = 2, Third = 3 };

    KVDebugTrace();
    KVDebugTrace(const KVDebugTrace&) = delete;
    KVDebugTrace& operator=(const KVDebugTrace&) = delete;
    ~KVDebugTrace() override;

    // Every value goes to the third channel, whose stream is answered.
    virtual KVVirtualOutputStream& operator<<(const KVDirectory& directory);
    virtual KVVirtualOutputStream& operator<<(const KVFileDescriptor& descriptor);
    virtual KVVirtualOutputStream& operator<<(const KVString& string);
    virtual KVVirtualOutputStream& operator<<(double value);
    virtual KVVirtualOutputStream& operator<<(float value);
    virtual KVVirtualOutputStream& operator<<(long value);
    virtual KVVirtualOutputStream& operator<<(unsigned long value);
    virtual KVVirtualOutputStream& operator<<(short value);
    virtual KVVirtualOutputStream& operator<<(unsigned short value);
    virtual KVVirtualOutputStream& operator<<(char value);

    // Takes the stream (null gives the channels back their own streams) and answers the first channel's stream.
    KVVirtualOutputStream* SetOutputStream(KVVirtualOutputStream* stream);
    KVVirtualOutputStream& ChannelOn(Channel channel);
    void ChannelOff(Channel channel);
    KVVirtualOutputStream& GetChannel(Channel channel) const;
    // These indent the channel's own text stream, wherever the channel points now, and answer the current stream.
    KVVirtualOutputStream& Indent(Channel channel);
    void Unindent(Channel channel);

    void TraceText(const char* text);
    const KVString& FormatLocation(const char* text, const char* file, unsigned long line);

    long GetReleaseTrace() const { return m_releaseTrace; }
    void SetReleaseTrace(long on) { m_releaseTrace = on; }
    long GetDebugTrace() const { return m_debugTrace; }
    void SetDebugTrace(long on) { m_debugTrace = on; }

private:
    static constexpr int kChannels = 3;
    static int IndexOf(Channel channel);

    KVString m_text;
    long m_releaseTrace = 0;
    long m_debugTrace = 0;
    KVStringOutputStream m_sink;
    KVNullOutputStream m_null;
    KVVirtualOutputStream* m_user = nullptr;
    KVTextOutputStream m_own[kChannels];
    KVVirtualOutputStream* m_channels[kChannels];
};

KVDebugTrace* Get_DebugTrace();
void Set_DebugTrace(KVDebugTrace* trace);

// Formats with the library's own directives and hands the text to this process's trace, when it has one.
template <typename... Arguments>
void Trace(const char* format, const Arguments&... arguments)
{
    if (KVDebugTrace* trace = Get_DebugTrace()) {
        KVString text;
        text.SPrintf(format, arguments...);
        trace->TraceText(text);
    }
}
