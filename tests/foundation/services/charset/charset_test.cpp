/*
 * Checks the translation between character sets, from the raw records in the charset file up to
 * the streams that use the tables. A translation is built by matching the codes of two records,
 * and the manager reads those records, caches one table for each ordered pair of sets and counts
 * its users. Record and Identity make up sets with known codes, and CharsetFile puts them where a
 * manager will read them. The last two tests use the library's own data instead. The library has
 * to be running whenever a manager reads a file, so each such test keeps a fixture alive for its
 * whole length.
 */
#include "foundation/core/memory.h"
#include "foundation/core/streams/memory_stream.h"
#include "foundation/core/text/string.h"
#include "foundation/services/charset/charset_input_stream.h"
#include "foundation/services/charset/charset_manager.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_types.h"
#include "tests/foundation/core/libraries/started_library.h"
#include "tests/support/disk.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

// A record whose byte b has the code codes(b).
template <typename Codes>
std::string Record(Codes codes)
{
    // A record is 257 codes of two bytes, 514 in all: one for each byte value and a last one set
    // to a question mark.
    std::string record(kCharsetRecordSize, '\0');
    for (unsigned byte = 0; byte <= 256; ++byte) {
        // Index 256 isn't a byte value, so it never reaches codes.
        const unsigned code = byte < 256 ? codes(byte) : '?';
        // The low byte comes first, so code 0x1041 is stored as 41 10.
        record[2 * byte] = static_cast<char>(code & 0xFF);
        record[2 * byte + 1] = static_cast<char>(code >> 8);
    }
    return record;
}

std::string Identity()
{
    return Record([](unsigned byte) { return byte; });
}

const std::uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The library started with the directory of the charset file pointing at a scratch directory of the test's own.
class CharsetFile {
public:
    explicit CharsetFile(const std::string& bytes)
    {
        // The file is in place before the library is pointed at its directory. The library member
        // is declared ahead of the scratch directory, so it is already running here and is stopped
        // only after the directory object is gone.
        testing::WriteBytes(m_scratch / "charset.dat", bytes);
        KVDirectory* directory = Get_FileSystem()->CreateKVDirectoryFromPath(KVString(m_scratch.Path().c_str()), 0);
        REQUIRE(directory);
        REQUIRE(ReplaceInternalDirectory(directory, KVInternalDirectoryId(6)) == 1);
        Get_FileSystem()->DeleteKVDirectory(directory);
    }

private:
    testing::StartedLibrary m_library;
    testing::ScratchDirectory m_scratch;
};

} // namespace

TEST_CASE("equal codes map onto each other, and the rest fill the unused places in order")
{
    const std::string from = Identity();
    // The target set moves code 0xE9 to byte 0x82 and code 0x82 to byte 0xE9, and holds code 0x41 twice.
    const std::string to = Record([](unsigned byte) -> unsigned {
        return byte == 0x82 ? 0xE9 : byte == 0xE9 ? 0x82 : byte == 0x42 ? 0x41 : byte;
    });
    // The result is indexed by source byte and holds the target byte: code 0xE9 sits at 0xE9 in
    // the source and at 0x82 in the target. When a code occurs twice in the target, as 0x41 does,
    // the first place wins.
    const auto data = BuildCharsetTranslation(Bytes(from), Bytes(to));
    CHECK(data[0xE9] == 0x82);
    CHECK(data[0x82] == 0xE9);
    CHECK(data[0x41] == 0x41);
    // No target byte has code 0x42, so that byte takes the only place no match used.
    CHECK(data[0x42] == 0x42);
    // Every target byte must be used exactly once, so that no two source bytes fall together and
    // the translation can be undone.
    std::vector<bool> seen(256);
    for (const std::uint8_t byte : data)
        seen[byte] = true;
    CHECK(std::count(seen.begin(), seen.end(), true) == 256);

    // A set with no common code at all is spread over the targets in ascending order.
    const std::string disjoint = Record([](unsigned byte) { return 0x1000 + byte; });
    const auto spread = BuildCharsetTranslation(Bytes(from), Bytes(disjoint));
    for (unsigned byte = 0; byte < 256; ++byte)
        CHECK(spread[byte] == byte);
}

TEST_CASE("a table converts a copy or in place, and an empty text empties the destination")
{
    const std::string from = Identity();
    const std::string to = Record([](unsigned byte) -> unsigned {
        return byte == 'b' ? 'a' : byte == 'a' ? 'b' : byte;
    });
    KVCharsetTable table(from.data(), to.data(), -1);
    REQUIRE(table.IsValid());
    KVString text("abba"), copy("old");
    // The answer is 3 for a text of four characters and 0 for an empty one, so it must not be
    // taken for the length.
    CHECK(table.Convert(copy, text) == 3);
    CHECK(copy == "baab");
    CHECK(text == "abba");
    // Source and destination are the same string here; swapping a and b once more takes "abba" to
    // "baab".
    table.Convert(text, text);
    CHECK(text == "baab");
    CHECK(table.Convert(copy, KVString()) == 0);
    CHECK(copy.IsEmpty());

    // A missing record doesn't stop the construction, it only leaves the table invalid, so IsValid
    // has to be asked before use.
    const KVCharsetTable missing(nullptr, to.data(), -1);
    CHECK_FALSE(missing.IsValid());
}

TEST_CASE("the file is read by records of 514 bytes")
{
    // Five records have the ids 0 to 4: record 4 starts at 4 * 514 = 2056, and record 5 would
    // start at the end of the file. A file one byte too long is refused even for record 0, which
    // it holds in full.
    const struct {
        std::string bytes;
        std::uint16_t id;
        bool read;
    } cases[] = {
        {std::string(5 * kCharsetRecordSize, 'x'), 4, true},
        {std::string(5 * kCharsetRecordSize, 'x'), 5, false},
        {std::string(kCharsetRecordSize + 1, 'x'), 0, false},
        {std::string(), 0, false},
    };
    for (const auto& [bytes, id, read] : cases) {
        CAPTURE(bytes.size());
        CAPTURE(id);
        const CharsetFile file(bytes);
        KVCharsetManager manager;
        std::string record(kCharsetRecordSize, '\0');
        CHECK((manager.ReadCharset(id, record.data()) == 1) == read);
        if (read)
            CHECK(record == std::string(kCharsetRecordSize, 'x'));
    }
}

TEST_CASE("translaters share the cached tables and the last one deletes them")
{
    std::string sets;
    // Each set is shifted by its own number, so different sets give different tables but still
    // share all their codes, and a round trip loses nothing.
    for (unsigned set = 0; set < 9; ++set)
        sets += Record([set](unsigned byte) { return (byte + set) % 256; });
    const CharsetFile file(sets);
    // Counted after the fixture has started, so the comparison at the end covers only what the
    // manager and its tables allocate.
    const std::uint32_t allocated = GetAllocCount(), freed = GetFreeCount();
    {
        // The inner block ends the manager's life before the counts are compared.
        KVCharsetManager manager;
        const std::uint8_t system = GetDefaultCharsetId();
        // The second set must differ from the system's own, or both directions would be the same
        // pair and the counts below would be wrong.
        const std::uint8_t other = system == 0 ? 3 : 0;
        // Each translater takes two tables, one for each direction, so two translaters on the same
        // set leave both pairs with two users.
        KVCharsetInterfaceTranslater* first = manager.CreateCharsetInterfaceTranslater(other);
        KVCharsetInterfaceTranslater* second = manager.CreateCharsetInterfaceTranslater(other);
        REQUIRE(first);
        REQUIRE(second);
        CHECK(manager.GetUserCount(CharsetPairKey(other, system)) == 2);
        CHECK(manager.GetUserCount(CharsetPairKey(system, other)) == 2);

        KVString text("ABC");
        // With system set 0 and other set 3, A has code 0x41, which set 3 keeps at byte 0x3E; the
        // way back restores it.
        first->FromInterface(text);
        first->ToInterface(text);
        CHECK(text == "ABC");

        manager.DeleteCharsetTranslater(first);
        CHECK(manager.GetUserCount(CharsetPairKey(other, system)) == 1);
        manager.DeleteCharsetTranslater(second);
        CHECK(manager.GetUserCount(CharsetPairKey(other, system)) == 0);
        CHECK(manager.GetUserCount(CharsetPairKey(system, other)) == 0);

        // The interface set itself: both directions are one pair, taken and given back twice.
        KVCharsetInterfaceTranslater* same = manager.CreateCharsetInterfaceTranslater(system);
        REQUIRE(same);
        CHECK(manager.GetUserCount(CharsetPairKey(system, system)) == 2);
        manager.DeleteCharsetTranslater(same);
        CHECK(manager.GetUserCount(CharsetPairKey(system, system)) == 0);

        // The file holds the ids 0 to 8, so 9 is the first without a record, and the answer is
        // null, not a translater with a table missing.
        CHECK(manager.CreateCharsetInterfaceTranslater(9) == nullptr);
        CHECK(manager.CreateCharsetInterfaceTranslater(255) == nullptr);

        std::string interfaceRecord(kCharsetRecordSize, '\0');
        REQUIRE(manager.ReadCharset(system, interfaceRecord.data()) == 1);
        // The record equals that of the interface set, so there is nothing to translate and no
        // table is made; callers must expect null.
        CHECK(manager.CreateSpecificToInterfactCharsetTable(interfaceRecord.data()) == nullptr);
        CHECK(manager.CreateSpecificToInterfactCharsetTable(nullptr) == nullptr);

        // A table still held at the end goes with the manager.
        CHECK(manager.CreateCharsetTable(1, 2));
    }
    // Differences are compared because the counters were already running when the test began.
    CHECK(GetAllocCount() - allocated == GetFreeCount() - freed);
}

TEST_CASE("the shipped sets translate accented letters between code pages")
{
    const testing::StartedLibrary library;
    KVCharsetManager* manager = Get_CharsetManager();
    REQUIRE(manager);
    // Set 1 is the DOS code page 437, where e acute is 0x82; the interface set has it at 0xE9 (1252 and 1250 alike).
    KVCharsetInterfaceTranslater* dos = manager->CreateCharsetInterfaceTranslater(1);
    REQUIRE(dos);
    KVString text("caf\x82");
    dos->ToInterface(text);
    CHECK(text == "caf\xE9");
    dos->FromInterface(text);
    CHECK(text == "caf\x82");
    manager->DeleteCharsetTranslater(dos);

    // A stream translates characters and strings with a table of its own, and nothing else.
    KVMemory block;
    KVMemoryOutputStream out(&block);
    out << 'a' << KVString("\x82t\x82") << 'b';
    std::string dosRecord(kCharsetRecordSize, '\0');
    REQUIRE(manager->ReadCharset(1, dosRecord.data()) == 1);
    // Writing has moved through the block, so the cursor is reset before the same bytes are read.
    block.SetCursor(nullptr);
    KVMemoryInputStream in(&block);
    // The stream reads through in, which reads from block, so both are declared first and outlive
    // it.
    KVCharsetInputStream translating(manager->CreateSpecificToInterfactCharsetTable(dosRecord.data()), &in, 1);
    char first = 0, last = 0;
    KVString middle;
    // The values must be read in the order and with the types they were written in.
    translating >> first;
    translating >> middle;
    translating >> last;
    CHECK(first == 'a');
    CHECK(middle == "\xE9t\xE9");
    CHECK(last == 'b');
}

TEST_CASE("the case tables map plain letters and five accented ones")
{
    const testing::StartedLibrary library;
    // These tables come from the running library, so the fixture above must stay alive while they
    // are used.
    const KVCharsetTable* upper = GetUpperCaseTable();
    const KVCharsetTable* lower = GetLowerCaseTable();
    REQUIRE(upper);
    REQUIRE(lower);
    const struct {
        unsigned char byte, upper, lower;
    } cases[] = {{'a', 'A', 'a'},   {'Z', 'Z', 'z'},    {0xE9, 'E', 0xE9},
                 {0xE7, 'C', 0xE7}, {0xC9, 0xC9, 0xC9}, {'1', '1', '1'}};
    for (const auto& [byte, upperByte, lowerByte] : cases) {
        CAPTURE(int(byte));
        CHECK(upper->ConvertChar(byte) == upperByte);
        CHECK(lower->ConvertChar(byte) == lowerByte);
    }
}
