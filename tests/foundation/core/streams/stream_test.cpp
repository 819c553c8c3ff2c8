#include "foundation/core/streams/filter_stream.h"
#include "foundation/core/streams/memory_stream.h"
#include "foundation/core/streams/null_stream.h"
#include "foundation/core/text/string.h"
#include "tests/foundation/core/streams/stream_bytes.h"

#include <cstring>
#include <doctest/doctest.h>

using namespace std::string_literals;
using testing::Load;
using testing::WrittenBytes;

TEST_CASE("swapping reads the bytes in reverse and leaves them alone")
{
    const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CHECK(IsLittleEndian());
    CHECK(SwapShort(bytes) == 0x0102);
    CHECK(SwapLong(bytes) == 0x01020304UL);
    const double swapped = SwapDouble(bytes);
    unsigned char out[8];
    std::memcpy(out, &swapped, 8);
    CHECK(std::string(reinterpret_cast<char*>(out), 8) == "\x08\x07\x06\x05\x04\x03\x02\x01");
    CHECK(bytes[0] == 1);
    CHECK(bytes[7] == 8);
}

TEST_CASE("the null streams touch neither the value nor their state")
{
    KVNullInputStream in;
    long value = 42;
    KVString text("kept");
    char raw[2] = {'a', 'b'};
    in >> value >> text;
    CHECK(value == 42);
    CHECK(text == "kept");
    CHECK(in.ReadNBytes(raw, 2) == 1);
    CHECK(raw[0] == 'a');

    KVNullOutputStream out;
    out.SetState(-1);
    KVVirtualOutputStream& next = out << 1L << KVString("x");
    CHECK(&next == &out);
    CHECK(out.GetState() == -1);
}

TEST_CASE("raw transfers of no bytes succeed everywhere but in the string sink")
{
    KVMemory block;
    KVMemoryInputStream memoryIn(&block);
    KVMemoryOutputStream memoryOut(&block);
    KVNullInputStream nullIn;
    KVNullOutputStream nullOut;
    KVFilterInputStream filterIn(&nullIn, 1);
    KVFilterOutputStream filterOut(&nullOut, 1);
    KVStringOutputStream sink;
    KVVirtualInputStream* inputs[] = {&memoryIn, &nullIn, &filterIn};
    for (KVVirtualInputStream* in : inputs)
        CHECK(in->ReadNBytes(nullptr, 0) == 1);
    KVVirtualOutputStream* outputs[] = {&memoryOut, &nullOut, &filterOut};
    for (KVVirtualOutputStream* out : outputs)
        CHECK(out->WriteNBytes(nullptr, 0) == 1);
    CHECK(sink.WriteNBytes(nullptr, 0) == 0);
    CHECK(sink.WriteNBytes("ab", 2) == 0);
    CHECK(&(sink << KVString("kept nowhere")) == &sink);
    CHECK(block.GetHead() == nullptr);
}

TEST_CASE("the whole-stream transfers fail unless a stream provides them")
{
    KVMemory block;
    KVMemoryInputStream in(&block);
    KVMemoryOutputStream out(&block);
    KVFilterInputStream filterIn(&in, 1);
    KVFilterOutputStream filterOut(&out, 1);
    CHECK(in.Get(block) == 0);
    CHECK(out.Put(block) == 0);
    CHECK(filterIn.Get(block) == 0);
    CHECK(filterOut.Put(block) == 0);
}

namespace {

// Tells whether a filter deleted it.
class WatchedStream : public KVNullOutputStream {
public:
    explicit WatchedStream(bool& deleted) : m_deleted(deleted) {}
    ~WatchedStream() override { m_deleted = true; }

private:
    bool& m_deleted;
};

} // namespace

TEST_CASE("a filter takes the inner stream's state and answers the inner stream")
{
    KVMemory block;
    Load(block, "\x01\x00\x00\x00"
                "\x02\x00"s);
    KVMemoryInputStream inner(&block);
    KVFilterInputStream filter(&inner, 1);
    long first = 0;
    short second = 0, third = 7;
    KVVirtualInputStream& next = filter >> first;
    CHECK(&next == &inner);
    CHECK(first == 1);
    filter >> second;
    CHECK(second == 2);
    CHECK(filter.GetState() == 0);
    filter >> third;
    CHECK(third == 0);
    CHECK(filter.GetState() == -1);

    // Raw bytes carry their failure into the filter as well.
    KVMemoryInputStream rest(&block);
    KVFilterInputStream rawFilter(&rest, 1);
    char raw[4];
    CHECK(rawFilter.ReadNBytes(raw, 4) == 0);
    CHECK(rawFilter.GetState() == -1);

    KVMemory written;
    KVMemoryOutputStream out(&written);
    KVFilterOutputStream outFilter(&out, 1);
    outFilter << 5L;
    CHECK(outFilter.WriteNBytes("xy", 2) == 1);
    CHECK(WrittenBytes(written) == "\x05\x00\x00\x00xy"s);
}

TEST_CASE("a filter deletes its inner stream unless it is borrowed")
{
    bool deleted = false;
    WatchedStream kept(deleted);
    {
        KVFilterOutputStream borrowing(&kept, 1);
    }
    CHECK_FALSE(deleted);
    {
        KVFilterOutputStream owning(new WatchedStream(deleted), 0);
    }
    CHECK(deleted);
}
