#include "foundation/core/memory.h"
#include "foundation/services/files/text_reader.h"
#include "tests/foundation/services/files/file_services.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

using testing::Text;

namespace {

std::vector<std::string> Lines(KVTextReader& reader)
{
    std::vector<std::string> lines;
    KVString line;
    while (reader.ReadLine(line))
        lines.push_back(Text(line));
    CHECK(reader.ReadLine(line) == 0);
    return lines;
}

std::vector<std::string> LinesOf(const std::string& path, std::uint16_t bufferSize)
{
    KVFileRead file(*testing::FileAt(path));
    KVTextReader reader(&file, bufferSize);
    REQUIRE(reader.Open() == 1);
    return Lines(reader);
}

} // namespace

TEST_CASE("lines end only at CR LF, whatever the buffer size")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    const std::string longLine(700, 'x');
    const struct {
        const char* label;
        std::string contents;
        std::vector<std::string> lines;
    } cases[] = {
        {"two lines", "a\r\nb\r\n", {"a", "b"}},
        {"no final line end", "a\r\nc", {"a", "c"}},
        {"empty lines", "\r\n\r\nz\r\n", {"", "", "z"}},
        {"lone CR and LF", "a\rb\nc\r\n\r", {"a\rb\nc", "\r"}},
        {"empty file", "", {}},
        {"long lines", longLine + "\r\n" + longLine + "y", {longLine, longLine + "y"}},
    };
    for (const auto& [label, contents, lines] : cases) {
        testing::WriteBytes(scratch / "lines.txt", contents);
        for (const std::uint16_t size : {1, 2, 3, 7, 64, 100, 333, 10240}) {
            CAPTURE(label);
            CAPTURE(size);
            CHECK(LinesOf(scratch / "lines.txt", size) == lines);
        }
    }
}

TEST_CASE("a line end split across two buffers still ends the line")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    for (const std::uint16_t size : {8, 16, 100, 250}) {
        CAPTURE(size);
        // A line longer than the buffer whose CR is the buffer's last byte, then the same at a later refill.
        const std::string first(size - 1, 'f'), second(2 * size - 1, 's');
        testing::WriteBytes(scratch / "split.txt", first + "\r\n" + second + "\r\nend");
        CHECK(LinesOf(scratch / "split.txt", size) == std::vector<std::string>{first, second, "end"});
    }
}

TEST_CASE("a failed read fails the line instead of passing for the end of the file")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "cut.txt", "whole\r\n" + std::string(300, 'c') + "\r\nlast\r\n");
    testing::FailingFile file(*testing::FileAt(scratch / "cut.txt"));
    REQUIRE(file.OpenRead() == 1);
    KVTextReader reader(&file, 100);
    KVString line;
    CHECK(reader.ReadLine(line) == 1);
    CHECK(Text(line) == "whole");
    CHECK(reader.ReadLine(line) == 0);
    CHECK(reader.ReadFailed());
}

TEST_CASE("the reader closes only a file that it opened itself")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "f.txt", "one\r\ntwo\r\n");
    {
        KVFileRead file(*testing::FileAt(scratch / "f.txt"));
        REQUIRE(file.OpenRead() == 1);
        {
            KVTextReader reader(&file, 64);
            KVString line;
            CHECK(reader.ReadLine(line) == 1);
            CHECK(Text(line) == "one");
            CHECK(reader.Rewind() == 1);
            CHECK(Lines(reader) == std::vector<std::string>{"one", "two"});
        }
        CHECK(file.GetState() == KVFileStateRead);
    }
    {
        KVFileRead file(*testing::FileAt(scratch / "f.txt"));
        {
            KVTextReader reader(&file, 64);
            KVString line;
            CHECK(reader.ReadLine(line) == 0);
            CHECK(reader.Init() == 0);
            CHECK(reader.Open() == 1);
            CHECK(Lines(reader) == std::vector<std::string>{"one", "two"});
        }
        CHECK(file.GetState() == KVFileStateClosed);
    }
    {
        KVFile file(*testing::FileAt(scratch / "f.txt"));
        REQUIRE(file.OpenReadWrite() == 1);
        KVTextReader reader(&file, 64);
        CHECK(reader.Init() == 1);
        KVString line;
        CHECK(reader.ReadLine(line) == 0);
        char ch = 'x';
        CHECK(reader.ReadChar(ch) == 0);
    }
}

TEST_CASE("characters and skips stay within what was read")
{
    const testing::FileServices services;
    const testing::ScratchDirectory scratch;
    testing::WriteBytes(scratch / "c.txt", "ab\r\ncd");
    KVFileRead file(*testing::FileAt(scratch / "c.txt"));
    REQUIRE(file.OpenRead() == 1);
    KVTextReader reader(&file, 16);
    char ch = 0;
    CHECK(reader.ReadChar(ch) == 1);
    CHECK(ch == 'a');
    reader.Skip(3);
    KVString line;
    CHECK(reader.ReadLine(line) == 1);
    CHECK(Text(line) == "cd");
    reader.Skip(60000);
    CHECK(reader.ReadChar(ch) == 0);
    CHECK(ch == 0);
    CHECK(reader.ReadLine(line) == 0);

    testing::WriteBytes(scratch / "n.txt", "12,5\r\n7;8\r\n");
    KVFileRead numbers(*testing::FileAt(scratch / "n.txt"));
    KVTextReader scanner(&numbers, 64);
    REQUIRE(scanner.Open() == 1);
    long a = 0, b = 0;
    CHECK(scanner.ScanLine("%l,%l", &a, &b) == 1);
    CHECK(a == 12);
    CHECK(b == 5);
    CHECK(scanner.ScanLine("%l,%l", &a, &b) == 0);
    CHECK(scanner.ScanLine("%l", &a) == 0);
}
