/*
 * Builds resource records byte by byte in memory, feeds them to the readers and checks what the
 * lookups then find. The readers take a pointer, a size in bytes and the table to fill, and return
 * how many records they read. The table is global, so each test holds a CommandTable object for
 * its duration; the first test depends on no table being left over from another.
 */
#include "gui/framework/command.h"

#include "media/messages/resource_ids.h"
#include "tests/gui/framework/message_library.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <vector>

namespace {

// Little-endian records as a resource holds them.
class Records {
public:
    // The size is that of one record of the kind being built, 40, 4 or 8 bytes here. End() uses it
    // for the length of the zero record; the other methods do not check against it.
    explicit Records(std::size_t size) : m_size(size) {}

    Records& Word(std::uint16_t value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(value));
        m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    // The low word goes first: 70000 is 0x00011170 and becomes the bytes 70 11 01 00.
    Records& Long(std::uint32_t value) { return Word(static_cast<std::uint16_t>(value)).Word(value >> 16); }
    // A command definition: id, kind, filter value and the name text number, the rest zero.
    Records& Definition(std::uint16_t id, std::uint16_t kind, std::uint32_t filter, std::uint16_t name)
    {
        // The two lines write 20 bytes each, which makes the 40 that the tests pass as the record
        // size. The distinct constants let a test see which field a reader took each value from.
        Word(id).Word(0x11).Word(kind).Word(0).Long(filter).Word(4).Word(5).Word(0).Word(0);
        return Word(name).Word(0).Word(0).Word(0).Word(0).Word(0x22).Word(0x33).Word(0).Long(0x66);
    }
    Records& End()
    {
        m_bytes.resize(m_bytes.size() + m_size, 0);
        return *this;
    }

    // The pointer holds until the next append, which may move the bytes, so it is taken after the
    // records are complete.
    const void* Data() const { return m_bytes.data(); }
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::size_t m_size;
    std::vector<std::uint8_t> m_bytes;
};

class CommandTable {
public:
    CommandTable() { CreateCommandTable(); }
    CommandTable(const CommandTable&) = delete;
    ~CommandTable() { DeleteCommandTable(); }
};

} // namespace

TEST_CASE("the command table is empty after its creation and every lookup misses")
{
    // Lookups must also cope with there being no table at all.
    CHECK(Get_CommandTable() == nullptr);
    CHECK(GetCommand(1) == nullptr);
    const CommandTable table;
    REQUIRE(Get_CommandTable());
    CHECK(Get_CommandTable()->IsLoaded() == 1);
    for (const unsigned short id : {0, 1, 100, 0xFFFF}) {
        CAPTURE(id);
        CHECK(GetCommandDef(id) == nullptr);
        CHECK(GetCommand(id) == nullptr);
        CHECK(HasCommandDef(id) == 0);
        CHECK(GetUserCommandDef(id) == nullptr);
        CHECK(GetResourceText(id) == nullptr);
        CHECK(GetResourceValue(id) == nullptr);
    }
}

TEST_CASE("definition records fill the table up to the end record, and the first definition of an id stays")
{
    const CommandTable table;
    Records records(40);
    records.Definition(7, 2, 9, 0).Definition(8, 0, 0, 0).Definition(7, 0, 0, 0).End().Definition(9, 0, 0, 0);
    // The count is of records read, so the second 7 is included although it does not replace the
    // first: 7, 8 and 7 make 3, and 9 is not reached.
    CHECK(ReadCommandDefinitions(records.Data(), records.Size(), *Get_CommandTable()) == 3);

    CHECK(HasCommandDef(8) == 1);
    CHECK(HasCommandDef(9) == 0); // behind the end record
    const KVCommandDef* const first = GetCommandDef(7);
    REQUIRE(first);
    CHECK(first->GetKind() == 2);
    CHECK(first->GetFilterValue() == 9);
    CHECK(first->GetValues().one == 0x11);
    CHECK(first->GetValues().two == 0x22);
    CHECK(first->GetValues().three == 0x33);
    CHECK(first->GetValues().four == 4);
    CHECK(first->GetValues().five == 5);
    CHECK(first->GetValues().six == 0x66);
    CHECK(first->GetRuntimeClass() == &KVCommandDef::classKVCommandDef);

    // A plain command comes with an empty class name, made once.
    KVCommand* const command = GetCommand(7);
    REQUIRE(command);
    CHECK(command->GetDefinition() == first);
    // The second lookup must return the same object, not another command for the same definition.
    CHECK(GetCommand(7) == command);
}

TEST_CASE("records are read no further than the resource, with or without an end record")
{
    const CommandTable table;
    Records definitions(40);
    definitions.Definition(1, 0, 0, 0).Definition(2, 0, 0, 0);
    // The second record is cut short: only the first is read.
    CHECK(ReadCommandDefinitions(definitions.Data(), definitions.Size() - 1, *Get_CommandTable()) == 1);
    CHECK(ReadCommandDefinitions(definitions.Data(), 0, *Get_CommandTable()) == 0);

    Records texts(4);
    // A text record is an id followed by a message number. There is no end record here, so the
    // size alone stops the reader after two.
    texts.Word(3).Word(1000).Word(4).Word(1001);
    CHECK(ReadCommandTexts(texts.Data(), texts.Size(), *Get_CommandTable()) == 2);
    REQUIRE(GetResourceText(4));
    CHECK(GetResourceText(4)->GetMessage() == 1001);

    Records values(8);
    // A value record is two words and then its id as a long. The second record has the id 0 and
    // ends the reading although its words are 5 and 6, so the record with id 9 is never reached.
    values.Word(1).Word(2).Long(70000).Word(5).Word(6).Long(0).Word(7).Word(8).Long(9);
    CHECK(ReadCommandValues(values.Data(), values.Size(), *Get_CommandTable()) == 1);
    REQUIRE(GetResourceValue(70000));
    CHECK(GetResourceValue(70000)->GetFirst() == 1);
    CHECK(GetResourceValue(70000)->GetSecond() == 2);
    CHECK(GetResourceValue(9) == nullptr);

    // The value reader fills a separate library just as it fills the command table.
    KVResourceLibrary library(nullptr);
    CHECK(ReadCommandValues(values.Data(), values.Size(), library) == 1);
    CHECK(library.GetSize() == 1);
}

TEST_CASE("a definition of another kind becomes a user definition with the same numbers")
{
    const CommandTable table;
    Records records(40);
    records.Definition(12, 2, 5, 0).End();
    ReadCommandDefinitions(records.Data(), records.Size(), *Get_CommandTable());
    // Sets a value that is not in the record, to show that the conversion carries over run-time
    // state as well.
    GetCommandDef(12)->SetCachedValue(4);

    KVUsrCommandDef* const user = GetUserCommandDef(12);
    REQUIRE(user);
    // The user definition takes the place of the old one in the table, and a second request
    // returns it without converting again.
    CHECK(GetCommandDef(12) == user);
    CHECK(GetUserCommandDef(12) == user);
    CHECK(user->GetKind() == 2);
    CHECK(user->GetFilterValue() == 5);
    CHECK(user->GetCachedValue() == 4);

    user->SetMenuText("&Install");
    KVString text;
    // Until a short text is set the menu text stands in for it, with its ampersand kept.
    CHECK(user->GetShortText(text) == 1);
    CHECK(text == "&Install");
    user->SetShortText("Install");
    user->GetShortText(text);
    CHECK(text == "Install");

    ResetCommandDefinitions();
    CHECK(user->GetCachedValue() == 0);
}

TEST_CASE("a class name that names no command class gives no command")
{
    // Declared before the table so that the messages are available for as long as the table
    // exists.
    const testing::MessageLibrary library;
    const CommandTable table;
    auto* definition = new KVUsrCommandDef;
    definition->SetId(3);
    // The language's name is no class.
    definition->SetTextNumbers(MSG_LANGUAGE_NAME, 0);
    Get_CommandTable()->AddDefinition(definition);
    KVString name;
    // The class name text is found, so the null command below is due to the name matching no
    // command class and not to a missing text.
    REQUIRE(definition->GetClassNameText(name) == 1);
    CHECK(GetCommand(3) == nullptr);
}
