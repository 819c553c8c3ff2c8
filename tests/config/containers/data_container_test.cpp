#include "config/containers/data_container.h"
#include "foundation/core/streams/memory_stream.h"

#include <doctest/doctest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Written(const KVDataCtr& value)
{
    KVMemory block;
    KVMemoryOutputStream stream(&block);
    SaveDataCtr(stream, value);
    REQUIRE(stream.GetState() == KVVirtualStream::Good);
    return {block.GetHead(), block.GetHead() + block.GetSize()};
}

std::unique_ptr<KVDataCtr> ReadBack(std::vector<unsigned char> bytes)
{
    KVMemory block;
    if (!bytes.empty())
        REQUIRE(block.CopyIn(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == 1);
    block.SetCursor(block.GetHead());
    KVMemoryInputStream stream(&block);
    return std::unique_ptr<KVDataCtr>(LoadDataCtr(stream));
}

} // namespace

TEST_CASE("a container is made for each known kind only")
{
    for (int kind = 0; kind <= 19; ++kind) {
        CAPTURE(kind);
        const std::unique_ptr<KVDataCtr> value(CreateDataCtr(static_cast<KVDataCtrType>(kind)));
        CHECK((value != nullptr) == (kind >= 1 && kind <= 18));
        if (value)
            CHECK(value->GetType() == kind);
    }
}

TEST_CASE("a getter or setter of another kind answers zero, empty or failure and changes nothing")
{
    KVStringDataCtr text(KVString("kept"));
    CHECK(text.GetULong() == 0);
    CHECK(text.SetULong(7) == 0);
    CHECK(std::string(text.GetString()) == "kept");

    const KVULongDataCtr number(7);
    CHECK(number.GetString().IsEmpty());
    CHECK(number.GetMemory().GetSize() == 0);
    CHECK(std::string(number.GetFileDesc().GetName()).empty());
    CHECK(std::string(number.GetDirectory().GetKVFileDescriptor().GetName()).empty());
    KVListKVString list;
    list.AddTail(KVString("kept"));
    unsigned char buffer[4] = {9};
    unsigned long size = sizeof buffer;
    CHECK(number.GetListString(list) == 0);
    CHECK(list.GetCount() == 1);
    CHECK(number.GetBinary(buffer, size) == 0);
    CHECK(number.GetUnknown(buffer, size) == 0);
    CHECK(size == sizeof buffer);
}

TEST_CASE("bytes are copied out only into a buffer that holds them")
{
    unsigned char stored[20];
    for (unsigned char i = 0; i < sizeof stored; ++i)
        stored[i] = i;
    KVBinaryDataCtr binary(stored, sizeof stored);
    KVUnknownDataCtr unknown(stored, sizeof stored);
    for (KVDataCtr* value : std::initializer_list<KVDataCtr*>{&binary, &unknown}) {
        CAPTURE(value->GetType());
        auto get = [&](void* buffer, unsigned long& size) {
            return value->GetType() == KVBinaryDataType ? value->GetBinary(buffer, size)
                                                        : value->GetUnknown(buffer, size);
        };
        unsigned char small[16] = {}, large[32] = {};
        unsigned long size = sizeof small;
        CHECK(get(small, size) == 0);
        CHECK(size == 20);
        CHECK(small[1] == 0);
        size = 64;
        CHECK(get(nullptr, size) == 0);
        CHECK(size == 20);
        size = sizeof large;
        CHECK(get(large, size) == 1);
        CHECK(size == 20);
        CHECK(std::memcmp(large, stored, sizeof stored) == 0);
    }

    // A value set from its own bytes, and an empty one.
    unsigned long size = sizeof stored;
    unsigned char copy[20] = {};
    CHECK(binary.SetBinary(stored, 0) == 1);
    CHECK(binary.GetSize() == 0);
    CHECK(unknown.SetUnknown(stored + 2, 4) == 1);
    KVUnknownDataCtr again(unknown);
    CHECK(again.SetUnknown(stored, 20) == 1);
    CHECK(again.GetUnknown(copy, size) == 1);
    CHECK(std::memcmp(copy, stored, 20) == 0);
    CHECK(binary.SetBinary(nullptr, 4) == 0);
}

TEST_CASE("a container copies another of its own kind only")
{
    KVShortDataCtr from(-2), to;
    CHECK(to.CopyFrom(from) == 1);
    CHECK(to.GetShort() == -2);

    KVULongDataCtr plain(5);
    KVLongLittleEndianDataCtr little(1);
    CHECK(little.CopyFrom(plain) == 0);
    CHECK(little.GetLongLittleEndian() == 1);

    KVListKVString texts;
    texts.AddTail(KVString("a"));
    texts.AddTail(KVString("b"));
    KVListStringDataCtr list(texts), other;
    CHECK(other.CopyFrom(list) == 1);
    KVListKVString read;
    CHECK(other.GetListString(read) == 1);
    CHECK(read.GetCount() == 2);

    const unsigned char bytes[] = {1, 2, 3};
    KVBinaryDataCtr binary(bytes, sizeof bytes), target;
    CHECK(target.CopyFrom(binary) == 1);
    CHECK(target.GetSize() == 3);
}

TEST_CASE("a container writes its kind and value, and reads back the same")
{
    SUBCASE("the bytes of a number, a text and a list")
    {
        CHECK(Written(KVULongDataCtr(1)) == std::vector<unsigned char>{7, 0, 0, 0, 1, 0, 0, 0});
        CHECK(Written(KVStringDataCtr(KVString("EN"))) == std::vector<unsigned char>{11, 0, 0, 0, 2, 0, 'E', 'N'});
        KVListKVString texts;
        texts.AddTail(KVString("a"));
        texts.AddTail(KVString("b"));
        CHECK(Written(KVListStringDataCtr(texts)) ==
              std::vector<unsigned char>{18, 0, 0, 0, 2, 0, 0, 0, 1, 0, 'a', 1, 0, 'b'});
        CHECK(Written(KVBinaryDataCtr()) == std::vector<unsigned char>{15, 0, 0, 0, 0, 0, 0, 0});
    }
    SUBCASE("every kind comes back with its value")
    {
        const unsigned char bytes[] = {0, 0xFF, 7};
        KVListKVString texts;
        texts.AddTail(KVString(""));
        texts.AddTail(KVString("French"));
        KVMemory block;
        REQUIRE(block.CopyIn("\x01\x02", 2) == 1);
        const std::unique_ptr<KVDataCtr> values[] = {std::make_unique<KVUnknownDataCtr>(bytes, 3),
                                                     std::make_unique<KVCharDataCtr>('x'),
                                                     std::make_unique<KVUCharDataCtr>(0xE9),
                                                     std::make_unique<KVByteDataCtr>(0x80),
                                                     std::make_unique<KVUShortDataCtr>(0xFFFF),
                                                     std::make_unique<KVShortDataCtr>(-2),
                                                     std::make_unique<KVULongDataCtr>(0xFFFFFFFFul),
                                                     std::make_unique<KVLongDataCtr>(-5),
                                                     std::make_unique<KVFloatDataCtr>(1.5f),
                                                     std::make_unique<KVDoubleDataCtr>(-0.25),
                                                     std::make_unique<KVStringDataCtr>(KVString("C:\\Kelvora")),
                                                     std::make_unique<KVMemoryDataCtr>(block),
                                                     std::make_unique<KVBinaryDataCtr>(bytes, 3),
                                                     std::make_unique<KVLongLittleEndianDataCtr>(0x01020304ul),
                                                     std::make_unique<KVLongBigEndianDataCtr>(0x01020304ul),
                                                     std::make_unique<KVListStringDataCtr>(texts)};
        for (const auto& value : values) {
            CAPTURE(value->GetType());
            const std::vector<unsigned char> bytesWritten = Written(*value);
            const std::unique_ptr<KVDataCtr> read = ReadBack(bytesWritten);
            REQUIRE(read);
            CHECK(read->GetType() == value->GetType());
            CHECK(Written(*read) == bytesWritten);
        }
    }
    SUBCASE("an unknown kind or a short value reads as nothing")
    {
        CHECK_FALSE(ReadBack({0, 0, 0, 0}));
        CHECK_FALSE(ReadBack({19, 0, 0, 0, 1}));
        CHECK_FALSE(ReadBack({7, 0, 0, 0, 1, 0}));
        CHECK_FALSE(ReadBack({11, 0, 0, 0, 9, 0, 'a'}));
        CHECK_FALSE(ReadBack({15, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1}));
        // A damaged count stops at the first text that is missing.
        CHECK_FALSE(ReadBack({18, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 'a'}));
    }
}
