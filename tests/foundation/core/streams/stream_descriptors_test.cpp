#include "foundation/core/streams/memory_stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/files/file_descriptor.h"
#include "tests/foundation/core/streams/stream_bytes.h"

#include <doctest/doctest.h>

using namespace std::string_literals;
using testing::Load;
using testing::WrittenBytes;

namespace {

const std::string kDescriptor = "\x04\x00"
                                "data"
                                "\x33\x00\x00\x00"
                                "\x02\x00"
                                "C:"
                                "\x07\x00"
                                "C:\\data"s;
const std::string kDirectory = kDescriptor + "\x00\x00"
                                             "\x00\x00"
                                             "\x32\x00\x00\x00"
                                             "\x03\x00"
                                             "*.*"s;

} // namespace

TEST_CASE("a directory is its descriptor's fields, then its listing state and pattern")
{
    const KVFileDescriptor descriptor("data", KVFileTypeNone, KVPathName("C:", "C:\\data"));
    const KVDirectory directory(descriptor);
    KVMemory block;
    KVMemoryOutputStream out(&block);
    out << descriptor;
    CHECK(WrittenBytes(block) == kDescriptor);
    out << directory;
    CHECK(WrittenBytes(block) == kDescriptor + kDirectory);

    block.SetCursor(nullptr);
    KVMemoryInputStream in(&block);
    KVFileDescriptor readDescriptor;
    KVDirectory readDirectory;
    in >> readDescriptor >> readDirectory;
    CHECK(in.GetState() == 0);
    CHECK(readDescriptor == descriptor);
    CHECK(readDirectory.GetKVFileDescriptor() == descriptor);
    CHECK(readDirectory.m_growBy == 50);
    CHECK(readDirectory.m_pattern == "*.*");
}

TEST_CASE("a cut-off directory reads as the default one")
{
    for (std::size_t length = 0; length < kDirectory.size(); ++length) {
        CAPTURE(length);
        KVMemory block;
        Load(block, kDirectory.substr(0, length));
        KVMemoryInputStream in(&block);
        KVDirectory directory(KVFileDescriptor("old", KVFileTypeNone, KVPathName(".", ".\\old")));
        in >> directory;
        CHECK(in.GetState() == -1);
        CHECK(directory.GetKVFileDescriptor() == KVFileDescriptor());
    }
}
