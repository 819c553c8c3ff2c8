#include "engine/core/script/binary_script_reader.h"
#include "tests/engine/core/script/script_fixture.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

// What mscompress makes of these lines, CR LF ends included:
//     ; packed
//     #include beside.inc
//     PACKED = YES
//     PACKED = YES
constexpr unsigned char kPackedScript[] = {
    0x53, 0x5a, 0x44, 0x44, 0x88, 0xf0, 0x27, 0x33, 0x41, 0x00, 0x3b, 0x00, 0x00, 0x00, 0xff, 0x3b,
    0x20, 0x70, 0x61, 0x63, 0x6b, 0x65, 0x64, 0xff, 0x0d, 0x0a, 0x23, 0x69, 0x6e, 0x63, 0x6c, 0x75,
    0xff, 0x64, 0x65, 0x20, 0x62, 0x65, 0x73, 0x69, 0x64, 0xfb, 0x65, 0x2e, 0xfb, 0xf0, 0x0d, 0x0a,
    0x50, 0x41, 0x43, 0xff, 0x4b, 0x45, 0x44, 0x20, 0x3d, 0x20, 0x59, 0x45, 0x01, 0x53, 0x0d, 0x0d,
};

std::string Bytes(const unsigned char* bytes, std::size_t count)
{
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

std::string TempDirectory()
{
    char path[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, path);
    REQUIRE((length > 0 && length < MAX_PATH));
    std::string directory(path, length);
    if (directory.back() == '\\')
        directory.pop_back();
    return directory;
}

} // namespace

TEST_CASE("a compressed source is expanded to a fresh copy that goes with its reader")
{
    testing::ScriptFixture fixture;
    const std::string packed = fixture.Scratch() / "packed.lst_";
    testing::WriteBytes(packed, Bytes(kPackedScript, sizeof kPackedScript));
    fixture.Write("beside.inc", {"BESIDE"});
    // A file of the same name in the temporary directory must be neither read nor touched.
    const std::string temp = TempDirectory();
    testing::WriteBytes(temp + "\\packed.lst_", "PLANTED\r\n");
    testing::WriteBytes(temp + "\\beside.inc", "PLANTED BESIDE\r\n");
    const std::vector<std::string> before = testing::ListTree(temp);

    const std::vector<testing::ScriptLine> lines = fixture.Walk(packed);
    REQUIRE(lines.size() == 3);
    CHECK(lines[0].text == "BESIDE");
    CHECK(lines[1].text == "PACKED = YES");
    CHECK(lines[1].line == 3);
    CHECK(lines[1].file == packed);
    CHECK(fixture.Errors().empty());
    CHECK(testing::ListTree(temp) == before);
    CHECK(testing::ReadBytes(temp + "\\packed.lst_") == "PLANTED\r\n");

    std::unique_ptr<KVScriptFile> reader = fixture.Open(packed);
    REQUIRE(reader);
    CHECK(reader->IsTemporary() == KVTrue);
    CHECK(std::string(reader->GetSourceDescriptor()->FullPath()) == packed);
    const std::string copy(reader->GetDescriptor()->FullPath());
    CHECK(copy != packed);
    CHECK(testing::Exists(copy));
    reader.reset();
    CHECK_FALSE(testing::Exists(copy));
    CHECK(testing::ListTree(temp) == before);
    DeleteFileA((temp + "\\packed.lst_").c_str());
    DeleteFileA((temp + "\\beside.inc").c_str());
}

TEST_CASE("a source that cannot be expanded, opened or read gives no reader")
{
    testing::ScriptFixture fixture;
    const std::string temp = TempDirectory();
    const std::vector<std::string> before = testing::ListTree(temp);
    testing::WriteBytes(fixture.Scratch() / "empty.lst", "");
    for (const char* name : {"missing.lst", "missing.ls_", "empty.lst"}) {
        CAPTURE(name);
        CHECK_FALSE(fixture.Open(fixture.Scratch() / name));
    }
    CHECK(testing::ListTree(temp) == before);
}

TEST_CASE("a binary script whose read breaks off after its header gives no reader")
{
    testing::ScriptFixture fixture;
    const std::string path = fixture.Scratch() / "records.lst";
    testing::WriteBytes(path, testing::kBinaryScriptRecords);
    const KVLent<KVFileDescriptor> descriptor = testing::FileAt(path);
    for (const bool failing : {false, true}) {
        CAPTURE(failing);
        std::unique_ptr<KVFileRead> file(failing ? new testing::FailingFile(*descriptor) : new KVFileRead(*descriptor));
        REQUIRE(file->OpenRead() == 1);
        const std::unique_ptr<KVScriptFile> reader(ScriptReaderOf(*file, descriptor.get(), false, 0, "records.lst"));
        file->Close();
        CHECK(static_cast<bool>(reader) == !failing);
    }
}

TEST_CASE("the first four bytes choose between the text and the binary form")
{
    testing::ScriptFixture fixture;
    const struct {
        const char* label;
        std::string bytes;
        bool binary;
    } cases[] = {
        {"one byte", "A", false},
        {"three bytes of the header", "\x04\x03\x02", false},
        {"the header alone", "\x04\x03\x02\x01", true},
        {"the header and a section", std::string("\x04\x03\x02\x01\x01\x2A\x0A\xFF\x0A", 9), true},
        {"the header reversed", "\x01\x02\x03\x04\r\n", false},
    };
    for (const auto& [label, bytes, binary] : cases) {
        CAPTURE(label);
        const std::string path = fixture.Scratch() / "form.lst";
        testing::WriteBytes(path, bytes);
        const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
        REQUIRE(reader);
        CHECK(reader->IsKindOf(&KVBinaryScriptReader::classKVBinaryScriptReader) == (binary ? 1 : 0));
        CHECK(reader->IsKindOf(&KVScriptReader::classKVScriptReader) == (binary ? 0 : 1));
        if (binary) {
            const auto& records = static_cast<KVBinaryScriptReader&>(*reader);
            CHECK(records.GetSize() == bytes.size() - 4);
            CHECK(std::string(records.GetFileName()) == "form.lst");
        } else {
            CHECK(reader->IsAtEnd() == KVFalse);
        }
    }

    const std::string path = fixture.Scratch() / "records.lst";
    testing::WriteBytes(path, std::string("\x04\x03\x02\x01\x01\x2A\x0A\xFF\x0A", 9));
    const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
    REQUIRE(reader);
    CHECK(reader->IsSectionStart() == KVTrue);
    CHECK(reader->Next() == KVTrue);
    CHECK(reader->GetLineNumber() == 3);
    CHECK(reader->IsSectionStart() == KVFalse);
    CHECK(reader->Next() == KVFalse);
    CHECK(reader->IsAtEnd() == KVTrue);
    CHECK(reader->IsSectionStart() == KVFalse);
}
