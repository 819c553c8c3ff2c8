#include "engine/core/text_file_writer.h"
#include "foundation/services/files/file.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

// A real file that remembers the size of every write, and can be told to write short from some write on.
class RecordingFile : public KVFile {
public:
    explicit RecordingFile(const std::string& path) : KVFile(*testing::FileAt(path)) { REQUIRE(OpenWriteCreate()); }

    std::uint32_t Write(const void* buffer, std::uint32_t count) override
    {
        m_writes.push_back(count);
        if (m_writes.size() >= m_failFrom)
            return count / 2;
        return KVFile::Write(buffer, count);
    }

    std::vector<std::uint32_t> m_writes;
    std::size_t m_failFrom = SIZE_MAX;
};

} // namespace

TEST_CASE("a buffered writer writes its buffer when the next value would fill it, and big values straight through")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    const std::string path = scratch / "out.txt";
    const KVString almostFull(KVString('a', 15999));
    const KVString full(KVString('b', 16000));

    RecordingFile file(path);
    {
        KVTextFileWriter writer(&file, 1);
        writer << almostFull;
        CHECK(file.m_writes.empty());
        writer << 'c';
        CHECK(file.m_writes == std::vector<std::uint32_t>{15999});
        writer << full;
        CHECK(file.m_writes == std::vector<std::uint32_t>{15999, 1, 16000});
        writer << "tail";
        CHECK(writer.GetState() == KVVirtualStream::Good);
    }
    CHECK(file.m_writes == std::vector<std::uint32_t>{15999, 1, 16000, 4});
    CHECK(file.GetState() == KVFileStateClosed);
    CHECK(testing::ReadBytes(path) == std::string(15999, 'a') + "c" + std::string(16000, 'b') + "tail");
}

TEST_CASE("values are written as their text, without separators")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    const std::string path = scratch / "values.txt";
    {
        RecordingFile file(path);
        KVTextFileWriter writer(&file, 0);
        writer << short(-5) << ' ' << 0.1 << ' ' << 0.5f << ' ' << 1e20 << ' ' << long(-70000) << ' ' << 4294967295ul
               << ' ' << static_cast<unsigned short>(65535) << ' ' << "text" << KVString("!");
        CHECK(file.m_writes.size() == 16);
        CHECK(writer.GetState() == KVVirtualStream::Good);
    }
    CHECK(testing::ReadBytes(path) == "-5 0.1 0.5 1E+20 -70000 4294967295 65535 text!");
}

TEST_CASE("a short write fails the writer, buffered or not, the last flush included")
{
    const testing::StartedLibrary library;
    const testing::ScratchDirectory scratch;
    {
        RecordingFile file(scratch / "plain.txt");
        file.m_failFrom = 2;
        KVTextFileWriter writer(&file, 0);
        writer << "first";
        CHECK(writer.GetState() == KVVirtualStream::Good);
        writer << "second"
               << "third";
        CHECK(writer.GetState() == KVVirtualStream::Failed);
        CHECK(file.m_writes.size() == 3);
    }
    {
        RecordingFile file(scratch / "buffered.txt");
        file.m_failFrom = 1;
        KVTextFileWriter writer(&file, 1);
        writer << "buffered";
        CHECK(writer.GetState() == KVVirtualStream::Good);
        CHECK(writer.Flush() == 0);
        CHECK(writer.GetState() == KVVirtualStream::Failed);
    }
    {
        RecordingFile file(scratch / "complete.txt");
        KVTextFileWriter writer(&file, 1);
        writer << "complete";
        CHECK(writer.Flush() == 1);
        CHECK(writer.Flush() == 1);
        CHECK(file.m_writes == std::vector<std::uint32_t>{8});
    }
}
