/*
 * Holds the readers of the text and binary script forms to written expectations, line by line and
 * record by record. ReadKey and ReadAction turn what a reader gives into standard types that can
 * be compared whole. Neither moves the reader, so the tests call Next themselves, and in the
 * binary tests each check depends on the steps before it. The keyword table and the texts of
 * syntax errors are checked as well.
 */
#include "engine/actions/action_options.h"
#include "engine/core/script/binary_script_reader.h"
#include "engine/core/script/script_keywords.h"
#include "foundation/core/libraries/resource_module.h"
#include "tests/engine/core/script/script_fixture.h"

#include <doctest/doctest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

struct KeyLine {
    bool read;
    std::int32_t code;
    std::string key, value;
};

KeyLine ReadKey(KVScriptFile& reader)
{
    KVSuccess success;
    // Starts at -1 because 0 is a real result, the code of a key that is not in the keyword table.
    std::int32_t code = -1;
    KVString key;
    KVString value;
    reader.ReadKeyLine(success, code, key, value);
    return {success == 1, code, testing::Text(key), testing::Text(value)};
}

// What one action line gives, in a form that a table of cases can write down; a keyword and
// options can be expected even where read is false.
struct ActionLine {
    bool read;
    std::string keyword;
    std::vector<std::string> args;
    // Each option as its value, or -1 when absent.
    std::vector<int> options;
};

ActionLine ReadAction(KVScriptFile& reader)
{
    KVString keyword;
    KVActionOptions options;
    KVArrayKVString args;
    const KVSuccess read = reader.ReadActionLine(keyword, options, args);
    ActionLine line{read == 1, testing::Text(keyword), {}, {}};
    for (std::int32_t index = 0; index < args.GetSize(); ++index)
        line.args.push_back(testing::Text(args.GetAt(index)));
    // Get returns a null pointer for an option that was not given. That keeps an absent option, -1
    // here, apart from one given as N, which has the value 0.
    for (int option = 0; option < KVActionOptions::Count; ++option) {
        const std::int32_t* value = options.Get(static_cast<KVActionOptions::Option>(option));
        line.options.push_back(value ? *value : -1);
    }
    return line;
}

// Kept to one letter so that the rows of seven options below stay readable.
constexpr int A = -1; // an absent option

} // namespace

TEST_CASE("keywords are found by name in any case and by code")
{
    CHECK(KeywordCode("VERSION") == 19);
    CHECK(KeywordCode("version") == 19);
    CHECK(KeywordCode("Additionnal Disk") == 25);
    // A longer word that begins with a keyword does not match; 0 stands for not found, and the
    // empty name gives it too.
    CHECK(KeywordCode("VERSIONS") == 0);
    CHECK(KeywordCode("") == 0);
    CHECK(std::string(KeywordName(255)) == "END");
    CHECK(std::string(KeywordName(KVKeyInitRemoveActions)) == "INIT REMOVE ACTIONS");
    // A code without a keyword gives a null pointer, so a name must be tested before a string is
    // made of it.
    CHECK(KeywordName(6) == nullptr);

    std::int32_t count = 0;
    const KVKeyword* table = KeywordTable(count);
    // A keyword added to the table or taken from it has to change this number.
    CHECK(count == 90);
    // Each name must lead back to its own code, which fails if two entries share a name under
    // different codes.
    for (std::int32_t index = 0; index < count; ++index) {
        CAPTURE(table[index].m_name);
        CHECK(KeywordCode(table[index].m_name) == table[index].m_code);
    }
}

TEST_CASE("a key line is split at its first equals sign")
{
    testing::ScriptFixture fixture;
    const std::string path = fixture.Write("keys.inb", {
                                                           "version=3.1",
                                                           "  Name  =  My = Product  ",
                                                           "MY VARIABLE = ",
                                                           "= orphan",
                                                           "no key here",
                                                       });
    const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
    REQUIRE(reader);
    // A known key comes back in capitals with its code, while the value keeps its case and loses
    // only the blanks around it. "My = Product" keeps its equals sign, since the line is split at
    // the first one. An unknown key or an empty one is still read, with code 0; only a line
    // without any equals sign is refused.
    const KeyLine expected[] = {
        {true, 19, "VERSION", "3.1"}, {true, 17, "NAME", "My = Product"},
        {true, 0, "MY VARIABLE", ""}, {true, 0, "", "orphan"},
        {false, -1, "", ""},
    };
    for (const KeyLine& want : expected) {
        CAPTURE(want.key);
        const KeyLine got = ReadKey(*reader);
        CHECK(got.read == want.read);
        // For a refused line only the refusal is checked, not what the other results hold.
        if (want.read) {
            CHECK(got.code == want.code);
            CHECK(got.key == want.key);
            CHECK(got.value == want.value);
        }
        // Reading does not move.
        CHECK(ReadKey(*reader).read == want.read);
        reader->Next();
    }
    CHECK(reader->IsAtEnd());
    // Past the last line a read must fail rather than give that line again.
    CHECK_FALSE(ReadKey(*reader).read);
}

TEST_CASE("an action line gives its keyword, its options and its arguments")
{
    // A comma at the end adds no argument, but two in a row give an empty one. Inside quotes
    // commas are kept, and so are backslashes, those before a quote included. Y gives 1 and N
    // gives 0, except in fifth place, where n gives 2. In the row of nine options the fourth, b,
    // gives 0, and the last two are dropped. A bracket that is not closed belongs to the first
    // argument.
    const struct {
        const char* line;
        ActionLine expected;
    } cases[] = {
        {"abort", {true, "ABORT", {}, {A, A, A, A, A, A, A}}},
        {"end", {true, "END", {}, {A, A, A, A, A, A, A}}},
        {"File a, \"b, c\" ,d", {true, "FILE", {"a", "b, c", "d"}, {A, A, A, A, A, A, A}}},
        {"SET x,a,", {true, "SET", {"x", "a"}, {A, A, A, A, A, A, A}}},
        {"SET x,,b", {true, "SET", {"x", "", "b"}, {A, A, A, A, A, A, A}}},
        {"SET \"a\\\"b\", \"C:\\dir\\\\\"", {true, "SET", {"a\\\"b", "C:\\dir\\\\"}, {A, A, A, A, A, A, A}}},
        {"SET \"open, x", {false, "SET", {}, {A, A, A, A, A, A, A}}},
        {"FILE(N,,N) a", {true, "FILE", {"a"}, {0, A, 0, A, A, A, A}}},
        {"FILE (,Y) a", {true, "FILE", {"a"}, {A, 1, A, A, A, A, A}}},
        {"FILE( N ) a", {true, "FILE", {"a"}, {0, A, A, A, A, A, A}}},
        {"FILE(y,y,y,b,n,n,n,y,y) a", {true, "FILE", {"a"}, {1, 1, 1, 0, 2, 0, 0}}},
        {"FILE(,,,Y,Y,x,) a", {true, "FILE", {"a"}, {A, A, A, 1, 1, 0, A}}},
        {"FILE (N a", {true, "FILE", {"(N a"}, {A, A, A, A, A, A, A}}},
        {"DIRECTORY\tDEST_DIR, Data", {true, "DIRECTORY", {"DEST_DIR", "Data"}, {A, A, A, A, A, A, A}}},
    };
    testing::ScriptFixture fixture;
    for (const auto& [text, expected] : cases) {
        CAPTURE(text);
        // Each case overwrites the same file, so the reader of one case must be gone before the
        // next is written; it is freed at the end of each turn.
        const std::unique_ptr<KVScriptFile> reader = fixture.Open(fixture.Write("line.inb", {text}));
        REQUIRE(reader);
        const ActionLine got = ReadAction(*reader);
        CHECK(got.read == expected.read);
        CHECK(got.keyword == expected.keyword);
        // An unclosed quote refuses the line, yet the keyword must still have been read; the
        // arguments are left unchecked then.
        if (expected.read)
            CHECK(got.args == expected.args);
        CHECK(got.options == expected.options);
    }
}

TEST_CASE("the binary form reads its records byte by byte")
{
    // Header; a free key "ABC" = "xy"; VERSION = "2"; a section start; an action FILE with ERROR Y, INSTALL N,
    // SHARE B and MASTER Y and the arguments "a" and ""; a list keyword DISK with one item "d"; END.
    const std::string bytes("\x04\x03\x02\x01"
                            "\x00\x03"
                            "ABC\x02\x00xy\x0A"
                            "\x13\x01\x00"
                            "2\x0A"
                            "\x01\x2A\x0A"
                            "\x04"
                            "FILEYNNBYNN\x07\x00\x02\x00\x01\x00"
                            "a\x00\x00\x0A"
                            "\x10\x05\x00\x01\x00\x01\x00"
                            "d\x0A"
                            "\xFF\x0A",
                            55);
    testing::ScriptFixture fixture;
    const std::string path = fixture.Scratch() / "binary.inb";
    testing::WriteBytes(path, bytes);
    const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
    // The name ends in .inb like those of the text scripts, so the form has to be known from the
    // content of the file.
    REQUIRE(dynamic_cast<KVBinaryScriptReader*>(reader.get()));
    CHECK(reader->GetFileName() == KVString("binary.inb"));

    KeyLine key = ReadKey(*reader);
    CHECK((key.read && key.code == 0 && key.key == "ABC" && key.value == "xy"));
    // REQUIRE and not CHECK, because all later checks would look at the wrong record if this step
    // failed.
    REQUIRE(reader->Next());
    key = ReadKey(*reader);
    CHECK((key.read && key.code == 19 && key.value == "2"));
    REQUIRE(reader->Next());
    CHECK(reader->IsSectionStart());
    REQUIRE(reader->Next());
    const ActionLine action = ReadAction(*reader);
    CHECK(action.read);
    CHECK(action.keyword == "FILE");
    CHECK(action.args == std::vector<std::string>{"a", ""});
    // The letters YNNBYNN of the record in order: Y gives 1, N gives 0, and B in fourth place
    // gives 0.
    CHECK(action.options == std::vector<int>{1, 0, 0, 0, 1, 0, 0});
    REQUIRE(reader->Next());
    key = ReadKey(*reader);
    CHECK((key.read && key.code == 16));
    KVArrayKVString items;
    KVSuccess split;
    // The value still holds the items in packed form, with zero bytes among them, so its length is
    // passed along instead of being taken from a terminator.
    reader->SplitList(split, items, KVString(key.value.data(), static_cast<unsigned short>(key.value.size())));
    CHECK(split == 1);
    REQUIRE(items.GetSize() == 1);
    CHECK(items.GetAt(0) == KVString("d"));
    REQUIRE(reader->Next());
    key = ReadKey(*reader);
    // END is a record of its own and can be read like a key line; only the Next after it fails.
    CHECK((key.read && key.code == 255 && key.key == "END"));
    CHECK_FALSE(reader->Next());
    CHECK(reader->IsAtEnd());
}

TEST_CASE("a binary script cut anywhere is read up to the cut and no further")
{
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // The literal is broken before ABC because letters A to F directly after \x03 would be taken
    // as part of the escape.
    const std::string full("\x04\x03\x02\x01"
                           "\x00\x03"
                           "ABC\x02\x00xy\x0A"
                           "\x04"
                           "FILEYNNBYNN\x07\x00\x02\x00\x01\x00"
                           "a\x00\x00\x0A",
                           36);
    testing::ScriptFixture fixture;
    // Starts with the four header bytes and one more, and stops one byte short of the whole
    // script, so each length is a real cut.
    for (std::size_t length = 5; length < full.size(); ++length) {
        CAPTURE(length);
        const std::string path = fixture.Scratch() / "cut.inb";
        testing::WriteBytes(path, full.substr(0, length));
        const std::unique_ptr<KVScriptFile> reader = fixture.Open(path);
        REQUIRE(reader);
        const KeyLine key = ReadKey(*reader);
        // The value xy ends with the 13th byte. With fewer bytes it must not come out whole, and
        // from 13 on it must, even when the byte that ends the record is missing.
        if (length < 13) {
            CHECK_FALSE((key.read && key.value == "xy"));
            continue;
        }
        CHECK(key.value == "xy");
        // When the cut falls right behind the first record there may be no second one to go to,
        // and that is fine.
        if (!reader->Next())
            continue;
        // Every cut of the action record is refused, the record's end included.
        CHECK_FALSE(ReadAction(*reader).read);
    }
}

TEST_CASE("a syntax error names the file, the code and the line")
{
    testing::ScriptFixture fixture;
    KVResourceModule* module = OpenResourceModule("kvimsgen");
    REQUIRE(module);
    // Must be in place before the first message is asked for, and is taken out again before the
    // module is deleted, so that no pointer to a freed module stays behind.
    Set_ResourceModule(module);
    const KVFirst source;
    const struct {
        std::int32_t code, line;
        const char* expected;
    } cases[] = {
        {130, 7, "The setup file a.inb cannot be read: error 130 on line 7."},
        {110, 0, "The setup file a.inb cannot be read (error 110)."},
        {117, 3, "The setup file a.inb needs a newer version of this setup program."},
    };
    for (const auto& [code, line, expected] : cases) {
        CAPTURE(code);
        auto* error = new KVScriptSyntaxError(&source, code, line, "a.inb");
        const std::string text = testing::Text(error->GetMessage());
        // rfind from position 0 tests only the beginning, so more text may follow the expected
        // sentence.
        CHECK(text.rfind(expected, 0) == 0);
        // The error list asks for it as the text of any error.
        CHECK(testing::Text(static_cast<KVError*>(error)->GetErrorText(0)) == text);
        Get_ErrorList()->DeleteError(error);
    }
    Set_ResourceModule(nullptr);
    delete module;
}
