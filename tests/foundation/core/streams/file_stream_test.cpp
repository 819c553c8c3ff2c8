#include "foundation/core/memory.h"
#include "foundation/core/streams/file_stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file.h"
#include "tests/foundation/core/streams/stream_bytes.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>

using namespace std::string_literals;
using testing::BytesOf;
using testing::Load;

namespace {

KVFileDescriptor Descriptor(const std::string& path)
{
    return KVFileDescriptor("data", KVFileTypeNone, KVPathName(".", path.c_str()));
}

const std::string kWritten = "\xFE\xFF"
                             "\x01\x00\x00\x00"
                             "\x02\x00"
                             "ab"
                             "\x03\x00\x00\x00\x01\x02\x03"s;

struct Values {
    short s = 9;
    long l = 9;
    KVString text{"old"};
    KVMemory block;
};

void ReadValues(KVFileInputStream& in, Values& values)
{
    in >> values.s >> values.l >> values.text >> values.block;
}

} // namespace

TEST_CASE("a file stream writes each value's fixed bytes and closes the file at the end")
{
    const testing::ScratchDirectory scratch;
    KVFile file(Descriptor(scratch / "data"));
    REQUIRE(file.OpenWriteCreate() == 1);
    KVMemory read; // as a block comes back from a file: the position behind its bytes
    Load(read, "\x01\x02\x03");
    read.SetCursor(read.GetTail());
    {
        KVFileOutputStream out(&file);
        out << short(-2) << 1L << KVString("ab") << read;
        CHECK(out.GetState() == 0);
    }
    CHECK(file.GetState() == KVFileStateClosed);
    CHECK(testing::ReadBytes(scratch / "data") == kWritten);

    REQUIRE(file.OpenRead() == 1);
    KVFileInputStream in(&file);
    Values values;
    ReadValues(in, values);
    CHECK(in.GetState() == 0);
    CHECK(values.s == -2);
    CHECK(values.l == 1);
    CHECK(values.text == "ab");
    CHECK(BytesOf(values.block, values.block.GetSize()) == "\x01\x02\x03");
    CHECK(values.block.GetCursor() == values.block.GetTail());
}

TEST_CASE("a cut-off file fails, and what could not be read whole comes back zero or empty")
{
    const testing::ScratchDirectory scratch;
    for (std::size_t length = 0; length < kWritten.size(); ++length) {
        CAPTURE(length);
        testing::WriteBytes(scratch / "data", kWritten.substr(0, length));
        KVFile file(Descriptor(scratch / "data"));
        REQUIRE(file.OpenRead() == 1);
        KVFileInputStream in(&file);
        Values values;
        ReadValues(in, values);
        CHECK(in.GetState() == -1);
        if (length < 2)
            CHECK(values.s == 0);
        if (length < 6)
            CHECK(values.l == 0);
        if (length < 10)
            CHECK(values.text.IsEmpty());
        CHECK(values.block.GetSize() == 0);
    }
}

TEST_CASE("a damaged block size takes no more memory than the file holds")
{
    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "data", "\xF0\xFF\xFF\xFF"
                                          "abc"s);
    KVFile file(Descriptor(scratch / "data"));
    REQUIRE(file.OpenRead() == 1);
    KVFileInputStream in(&file);
    KVMemory target;
    Load(target, "kept");
    in >> target;
    CHECK(in.GetState() == -1);
    CHECK(BytesOf(target, target.GetSize()) == "kept");

    char raw[4] = {'x', 'x', 'x', 'x'};
    CHECK(in.ReadNBytes(raw, 4) == 0);
    CHECK(std::string(raw, 4) == std::string(4, '\0'));
    CHECK(in.ReadNBytes(raw, 0) == 1);
}
