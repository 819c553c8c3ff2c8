#include "tests/config/containers/container_fixture.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>

using namespace testing;

namespace {

const TypeOfContainer kTypes[] = {KVContainerOLE2, KVContainerBento};

// A root in place on a new file of the type, released at the end.
struct Root {
    Root(const ScratchDirectory& scratch, TypeOfContainer type)
        : file(Descriptor(scratch / ("s" + std::to_string(type) + ".kvc"))),
          root(CreateRootContainer(*file, type, KVModeInPlace, KVFalse))
    {
        REQUIRE(root);
    }
    Root(const Root&) = delete;
    ~Root() { ReleaseRootContainer(root); }

    // The bytes of a new item written by the writer.
    std::string Written(const char* name, const std::function<void(KVVirtualOutputStream&)>& write)
    {
        REQUIRE(WriteItem(root, name, write));
        KVItemOfContainer* item = root->OpenItem(name);
        REQUIRE(item);
        const std::string bytes = ItemBytes(item);
        root->Release(item);
        return bytes;
    }

    // A reader over an item holding the bytes; the state after the reader has run.
    long StateAfterReading(const char* name, const std::string& bytes,
                           const std::function<void(KVVirtualInputStream&)>& read)
    {
        REQUIRE(WriteItem(root, name,
                          [&](KVVirtualOutputStream& s) { REQUIRE(s.WriteNBytes(bytes.data(), bytes.size()) == 1); }));
        KVItemOfContainer* item = root->OpenItem(name);
        REQUIRE(item);
        KVVirtualInputStream* stream = item->OpenInputStream();
        REQUIRE(stream);
        read(*stream);
        const long state = stream->GetState();
        item->CloseInputStream(stream);
        root->Release(item);
        return state;
    }

    KVLent<KVFileDescriptor> file;
    KVContainer* root;
};

} // namespace

TEST_CASE("both back ends give every value the same little-endian bytes")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        Root root(scratch, type);
        CHECK(root.Written("String", [](auto& s) { s << KVString("General"); }) == std::string("\x07\x00General", 9));
        CHECK(root.Written("Empty", [](auto& s) { s << KVString(""); }) == std::string("\x00\x00", 2));
        CHECK(root.Written("ULong", [](auto& s) { s << 7UL; }) == std::string("\x07\x00\x00\x00", 4));
        CHECK(root.Written("Long", [](auto& s) { s << -2L; }) == std::string("\xFE\xFF\xFF\xFF", 4));
        CHECK(root.Written("Short", [](auto& s) { s << static_cast<short>(0x0102); }) == std::string("\x02\x01", 2));
        CHECK(root.Written("Char", [](auto& s) { s << 'k'; }) == "k");
        CHECK(root.Written("Float", [](auto& s) { s << 1.0f; }) == std::string("\x00\x00\x80\x3F", 4));
        CHECK(root.Written("Double", [](auto& s) { s << 1.0; }) == std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8));
        KVMemory block;
        REQUIRE(block.CopyIn("ab", 2) == 1);
        CHECK(root.Written("Memory", [&](auto& s) { s << block; }) == std::string("\x02\x00\x00\x00"
                                                                                  "ab",
                                                                                  6));
        CHECK(root.Written("Put", [&](auto& s) { REQUIRE(s.Put(block) == 1); }) == "ab");
        // An item written again is written whole, never appended to.
        KVItemOfContainer* again = root.root->OpenItem("String");
        REQUIRE(again);
        KVVirtualOutputStream* stream = again->OpenOutputStream();
        REQUIRE(stream);
        *stream << 'z';
        again->CloseOutputStream(stream);
        CHECK(ItemBytes(again) == "z");
        root.root->Release(again);
    }
}

TEST_CASE("typed reads give the values back and fail on short or damaged bytes")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        Root root(scratch, type);
        KVString text;
        unsigned long number = 0;
        double real = 0;
        CHECK(root.StateAfterReading("Values",
                                     std::string("\x03\x00"
                                                 "abc\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\xF0\x3F",
                                                 17),
                                     [&](auto& s) { s >> text >> number >> real; }) == 0);
        CHECK(std::string(text) == "abc");
        CHECK(number == 7);
        CHECK(real == 1.0);
        CHECK(root.StateAfterReading("Nul",
                                     std::string("\x03\x00"
                                                 "a\0b",
                                                 5),
                                     [&](auto& s) { s >> text; }) == 0);
        CHECK(std::string(text) == "a");

        const struct {
            const char* what;
            std::string bytes;
            std::function<void(KVVirtualInputStream&)> read;
        } shortReads[] = {
            {"number past the end", std::string("\x01\x02", 2),
             [](auto& s) {
                 unsigned long n;
                 s >> n;
             }},
            {"text longer than the item",
             std::string("\x09\x00"
                         "abc",
                         5),
             [](auto& s) {
                 KVString t;
                 s >> t;
             }},
            {"block size beyond the item",
             std::string("\xFF\xFF\xFF\x7F"
                         "ab",
                         6),
             [](auto& s) {
                 KVMemory m;
                 s >> m;
             }},
            {"raw bytes past the end", std::string("ab", 2),
             [](auto& s) {
                 char b[4];
                 CHECK(s.ReadNBytes(b, 4) == 0);
             }},
        };
        for (const auto& [what, bytes, read] : shortReads) {
            CAPTURE(what);
            CHECK(root.StateAfterReading("Short", bytes, read) == KVVirtualStream::Failed);
        }

        REQUIRE(WriteItem(root.root, "Nothing", [](auto&) {}));
        KVItemOfContainer* empty = root.root->OpenItem("Nothing");
        REQUIRE(empty);
        CHECK(ItemBytes(empty).empty());
        root.root->Release(empty);
    }
}

TEST_CASE("a new Bento item holds two bytes until it is first written")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    Root root(scratch, KVContainerBento);
    KVItemOfContainer* item = root.root->CreateItem("Fresh");
    REQUIRE(item);
    CHECK(ItemBytes(item) == "KV");
    root.root->Release(item);
}

TEST_CASE("a block larger than a read slice comes back whole, typed and as the whole item")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    std::string bytes(0x10000 + 3, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    KVMemory block;
    REQUIRE(block.CopyIn(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == 1);
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        Root root(scratch, type);
        const std::string stored = root.Written("Large", [&](auto& s) { s << block; });
        CHECK(stored == std::string("\x03\x00\x01\x00", 4) + bytes);

        KVMemory target;
        REQUIRE(target.CopyIn("ab", 2) == 1);
        target.SetCursor(target.GetTail());
        CHECK(root.StateAfterReading("Again", stored, [&](auto& s) { s >> target; }) == 0);
        CHECK(std::string(reinterpret_cast<const char*>(target.GetHead()), target.GetSize()) == "ab" + bytes);
        CHECK(target.GetCursor() == target.GetTail());
    }
}

TEST_CASE("an item's string goes in up to its first NUL, and one not read whole keeps its old text")
{
    const StartedLibrary library;
    const ScratchDirectory scratch;
    KVString inner;
    char* text = inner.GetBufferSetLength(3);
    REQUIRE(text);
    std::memcpy(text, "a\0b", 3);
    REQUIRE(inner.GetLength() == 3);
    for (const TypeOfContainer type : kTypes) {
        CAPTURE(TypeName(type));
        Root root(scratch, type);
        CHECK(root.Written("Inner", [&](auto& s) { s << inner; }) == std::string("\x01\x00"
                                                                                 "a",
                                                                                 3));
        for (const std::string& bytes : {std::string("\x09\x00"
                                                     "abc",
                                                     5),
                                         std::string("\x05", 1)}) {
            KVString kept("old");
            CHECK(root.StateAfterReading("Cut", bytes, [&](auto& s) { s >> kept; }) == KVVirtualStream::Failed);
            CHECK(std::string(kept) == "old");
        }
    }
}
