#include "foundation/core/streams/memory_stream.h"
#include "foundation/core/text/string.h"
#include "tests/foundation/core/streams/stream_bytes.h"

#include <doctest/doctest.h>
#include <functional>

using namespace std::string_literals;
using testing::BytesOf;
using testing::Load;
using testing::WrittenBytes;

TEST_CASE("every value type has its fixed little-endian bytes, and reads back")
{
    KVMemory block;
    const char data[] = {1, 2, 3};
    KVMemory three;
    REQUIRE(three.CopyIn(data, 3) == 1);
    three.SetCursor(three.GetHead() + 2); // written from its start all the same

    KVMemoryOutputStream out(&block);
    out << 'A' << short(-2) << static_cast<unsigned short>(0x1234) << 1L << 0xFFFFFFFEUL << 1.0f << 1.0;
    out << KVString("ab") << KVString() << three << KVMemory();
    CHECK(out.GetState() == 0);
    CHECK(WrittenBytes(block) == "A"
                                 "\xFE\xFF"
                                 "\x34\x12"
                                 "\x01\x00\x00\x00"
                                 "\xFE\xFF\xFF\xFF"
                                 "\x00\x00\x80\x3F"
                                 "\x00\x00\x00\x00\x00\x00\xF0\x3F"
                                 "\x02\x00"
                                 "ab"
                                 "\x00\x00"
                                 "\x03\x00\x00\x00\x01\x02\x03"
                                 "\x00\x00\x00\x00"s);

    block.SetCursor(nullptr);
    KVMemoryInputStream in(&block);
    char c = 0;
    short s = 0;
    unsigned short us = 0;
    long l = 0;
    unsigned long ul = 0;
    float f = 0;
    double d = 0;
    KVString text("old"), empty("old");
    KVMemory bytes, untouched;
    in >> c >> s >> us >> l >> ul >> f >> d >> text >> empty >> bytes >> untouched;
    CHECK(in.GetState() == 0);
    CHECK(c == 'A');
    CHECK(s == -2);
    CHECK(us == 0x1234);
    CHECK(l == 1);
    CHECK(ul == 0xFFFFFFFE);
    CHECK(f == 1.0f);
    CHECK(d == 1.0);
    CHECK(text == "ab");
    CHECK(empty.IsEmpty());
    CHECK(BytesOf(bytes, bytes.GetSize()) == "\x01\x02\x03");
    CHECK(untouched.GetHead() == nullptr);
    CHECK(block.GetCursor() == block.GetTail());
}

TEST_CASE("a string is cut at its first NUL, but all its bytes are consumed")
{
    KVMemory block;
    Load(block, "\x03\x00"
                "a\0b"
                "\x07\x00\x00\x00"s);
    KVMemoryInputStream in(&block);
    KVString text;
    long next = 0;
    in >> text >> next;
    CHECK(text.GetLength() == 1);
    CHECK(text == "a");
    CHECK(next == 7);
    CHECK(in.GetState() == 0);
}

TEST_CASE("a read past the end fails, gives nothing and stays inside the block")
{
    const auto readLong = [](KVVirtualInputStream& in) {
        long value = -1;
        in >> value;
        return value == 0;
    };
    const struct {
        const char* what;
        std::string bytes;
        std::function<bool(KVVirtualInputStream&)> givesNothing;
    } cases[] = {
        {"a long from three bytes", "\x01\x02\x03"s, readLong},
        {"a long from none", ""s, readLong},
        {"a string longer than the rest",
         "\x05\x00"
         "ab"s,
         [](KVVirtualInputStream& in) {
             KVString text("kept?");
             in >> text;
             return text.IsEmpty();
         }},
        {"a block of a huge size",
         "\xF0\xFF\xFF\xFF"
         "abc"s,
         [](KVVirtualInputStream& in) {
             KVMemory target;
             in >> target;
             return target.GetHead() == nullptr && target.GetSize() == 0;
         }},
        {"raw bytes", "abc"s,
         [](KVVirtualInputStream& in) {
             char raw[5] = {'x', 'x', 'x', 'x', 'x'};
             return in.ReadNBytes(raw, 5) == 0 && std::string(raw, 5) == std::string(5, '\0');
         }},
    };
    for (const auto& [what, bytes, givesNothing] : cases) {
        CAPTURE(what);
        KVMemory block;
        Load(block, bytes);
        KVMemoryInputStream in(&block);
        CHECK(givesNothing(in));
        CHECK(in.GetState() == -1);
        CHECK(block.GetCursor() <= block.GetTail());
    }
}

TEST_CASE("reading into a buffer puts the bytes at its position, which stays")
{
    KVMemory block;
    Load(block, "\x02\x00\x00\x00"
                "xy"s);
    KVMemory target;
    Load(target, "abcd");
    target.SetCursor(target.GetHead() + 3);
    KVMemoryInputStream in(&block);
    in >> target;
    CHECK(in.GetState() == 0);
    CHECK(BytesOf(target, target.GetSize()) == "abcxy");
    CHECK(target.GetCursor() == target.GetHead() + 3);
}

TEST_CASE("a buffer written into itself keeps its bytes")
{
    KVMemory block;
    Load(block, "abc");
    block.SetCursor(block.GetTail());
    KVMemoryOutputStream out(&block);
    out << block;
    CHECK(out.GetState() == 0);
    CHECK(BytesOf(block, block.GetSize()) == "abc\x03\x00\x00\x00"
                                             "abc"s);
}
