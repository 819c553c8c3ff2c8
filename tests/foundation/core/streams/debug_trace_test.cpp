/*
 * Checks the text stream, which turns tabs into indentation on its way to an inner stream, and the
 * trace, which spreads its output over channels. Memory blocks receive the output so that the
 * exact bytes can be compared. The last test swaps the trace of the whole process and puts it
 * back.
 */
#include "foundation/core/streams/debug_trace.h"
#include "foundation/core/streams/memory_stream.h"
#include "tests/foundation/core/streams/stream_bytes.h"

#include <doctest/doctest.h>

using namespace std::string_literals;
using testing::WrittenBytes;

TEST_CASE("a tab becomes the indentation prefix, written as a string")
{
    KVMemory block;
    KVMemoryOutputStream inner(&block);
    KVTextOutputStream text(&inner);
    CHECK(text.GetLevel() == 1);
    text << '\t';
    text.Indent();
    CHECK(text.GetLevel() == 3);
    KVVirtualOutputStream& next = text << '\t';
    CHECK(&next == &text);
    text << 'x' << short(1);
    // Indent moved the level from 1 to 3, so steps are 2 wide. Two steps back would give -1, but
    // the level stops at 0 and the last tab writes an empty string.
    text.Unindent();
    text.Unindent();
    CHECK(text.GetLevel() == 0);
    text << '\t';
    CHECK(WrittenBytes(block) == "\x01\x00 "
                                 "\x03\x00   "
                                 "x\x01\x00"
                                 "\x00\x00"s);
}

TEST_CASE("the text stream leaves its state alone for plain values, not for the rest")
{
    KVMemory block;
    KVMemoryOutputStream inner(&block);
    inner.SetState(-1);
    KVTextOutputStream text(&inner);
    // The inner stream has already failed, but plain values do not carry its state over. Writing a
    // memory block does, and the -1 appears.
    text << 1L << KVString("a");
    CHECK(text.GetState() == 0);
    text << KVMemory();
    CHECK(text.GetState() == -1);
}

TEST_CASE("the trace writes to the third channel, into its sink unless told otherwise")
{
    KVDebugTrace trace;
    CHECK(&(trace << 5L) == &trace.GetChannel(KVDebugTrace::Third));
    CHECK(&trace.GetChannel(KVDebugTrace::First) != &trace.GetChannel(KVDebugTrace::Third));

    KVMemory block;
    // Allocated with new because the trace takes the stream over and deletes it when it is
    // replaced.
    auto* user = new KVMemoryOutputStream(&block);
    CHECK(trace.SetOutputStream(user) == user);
    trace.TraceText("hi");
    trace << 'x';
    CHECK(WrittenBytes(block) == "\x02\x00hix"s);

    // A channel that is off drops its text but remembers the user's stream, which ChannelOn brings
    // back; \"lost\" is therefore absent from the bytes below.
    trace.ChannelOff(KVDebugTrace::Third);
    trace.TraceText("lost");
    CHECK(&trace.ChannelOn(KVDebugTrace::Third) == user);
    trace.TraceText("back");
    // The literal is split before \"back\" because b, a and c are hex digits and would be read as
    // part of the escape.
    CHECK(WrittenBytes(block) == "\x02\x00hix\x04\x00"
                                 "back"s);

    // The own streams come back, and the user's is deleted.
    KVVirtualOutputStream* first = trace.SetOutputStream(nullptr);
    CHECK(first == &trace.GetChannel(KVDebugTrace::First));
    CHECK(first != user);
}

TEST_CASE("the trace says where something happened")
{
    KVDebugTrace trace;
    CHECK(trace.FormatLocation("Lost", "file.cpp", 12) == "Lost from File file.cpp at line 12 \n");
}

TEST_CASE("tracing without a trace of the process does nothing")
{
    KVDebugTrace* const previous = Get_DebugTrace();
    Set_DebugTrace(nullptr);
    Trace("%l items", 3L);
    KVDebugTrace trace;
    KVMemory block;
    trace.SetOutputStream(new KVMemoryOutputStream(&block));
    Set_DebugTrace(&trace);
    Trace("%l items", 3L);
    // The slot must be restored before the local trace goes out of scope, or it would point to a
    // destroyed object.
    Set_DebugTrace(previous);
    CHECK(WrittenBytes(block) == "\x07\x00"
                                 "3 items"s);
}
