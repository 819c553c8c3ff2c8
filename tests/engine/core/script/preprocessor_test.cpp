/*
 * Feeds small scripts to the script reader and compares the lines that come out after comments,
 * continuations, defines, conditions, sections, language blocks and includes have been dealt with.
 * Most cases are rows of a table that CheckCases writes to a file and reads back through a
 * ScriptFixture. The later ones also look at the file and line recorded for each result, and at
 * the errors attached when a file is missing or its read breaks off.
 */
#include "foundation/services/files/text_reader.h"
#include "tests/engine/core/script/script_fixture.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

namespace {

struct Case {
    const char* label;
    std::initializer_list<const char*> script;
    Lines lines;
};

// The cases of one call share a fixture, so run variables and chosen languages set on its context
// hold for them all. Sections must not carry over: many cases record their own section S, and
// since the first of a name wins, an old one would hide the new.
void CheckCases(testing::ScriptFixture& fixture, std::initializer_list<Case> cases)
{
    for (const Case& each : cases) {
        CAPTURE(each.label);
        CHECK(fixture.Lines(fixture.Write("case.lst", each.script)) == each.lines);
        CHECK(fixture.Loaded() == 1);
    }
}

} // namespace

TEST_CASE("comments, blank lines, white space and continuation lines")
{
    testing::ScriptFixture fixture;
    // Trailing blanks are cut, but the tab after "KEY2 = a" stays. The comment test comes before
    // defines are applied, so an X that becomes ";" is kept as a line. A joining backslash is
    // dropped and the blank before it stays: "A = one \" and "two \\" give "A = one two \\", where
    // the double backslash is kept and ends the line.
    CheckCases(fixture, {
                            {"white space",
                             {"\t  KEY = 1  ", "", "   ; comment", ";", "KEY2 = a\t", "  \t  "},
                             {"KEY = 1", "KEY2 = a\t"}},
                            {"a directive is no comment", {"  #define X ;", "X"}, {";"}},
                            {"unknown directives go, a stray #end stays",
                             {"#pragma x", "#ENDIF", "#end", "#endings"},
                             {"#end", "#endings"}},
                            {"one backslash continues, two end the line",
                             {"A = one \\", "two \\\\", "NEXT"},
                             {"A = one two \\\\", "NEXT"}},
                            {"continuation skips defines and conditions",
                             {"#define X Y", "A = X \\", "#ifdef NOPE", "X", "#endif", "B"},
                             {"A = Y X", "B"}},
                            {"comments do not break a continuation", {"A \\", "; note", "", "B"}, {"A B"}},
                        });
    // With 1 as the second argument the lines are not joined, and the backslash stays in the text.
    CHECK(fixture.Lines(fixture.Write("apart.lst", {"A = one \\", "two"}), 1) == Lines{"A = one \\", "two"});
}

TEST_CASE("defines and conditions")
{
    testing::ScriptFixture fixture;
    // Run variables count as defined in conditions, whatever their case and with or without dollar
    // signs around the name.
    fixture.Context().SetVariable("WINDIR", new KVStringVariable("c:\\windows"));
    // Replacement works on plain text, not on words, so NAMED becomes secondD. Defines are applied
    // one after the other: AB turns into x, and the later define turns that x into y. In the
    // nested case the #endif after HIDDEN closes the outer condition, and the two that follow have
    // nothing to close and do no harm.
    CheckCases(
        fixture,
        {
            {"the last value wins, also inside longer words",
             {"#define NAME value", "#define NAME second", "USE NAME and NAMED"},
             {"USE second and secondD"}},
            {"tabs and blanks around name and value",
             {"#define\tTAB\t  spaced value  ", "TAB", "#define EMPTY", "[EMPTY]"},
             {"spaced value", "[]"}},
            {"defines are case sensitive and apply in order", {"#define AB x", "#define x y", "AB ab"}, {"y ab"}},
            {"a run variable is defined in any spelling",
             {"#ifdef $windir$", "VAR", "#endif", "#ifndef WinDir", "NOT", "#endif"},
             {"VAR"}},
            {"nested conditions balance inside a false one",
             {"#ifdef UNDEF", "#ifdef WINDIR", "NESTED", "#endif", "HIDDEN", "#endif", "#endif", "#endif", "SHOWN"},
             {"SHOWN"}},
            {"a define inside a false condition is not made",
             {"#ifdef UNDEF", "#define D yes", "#endif", "#ifdef D", "BAD", "#endif", "#define D yes", "#ifdef D", "D",
              "#endif"},
             {"yes"}},
            {"an include inside a false condition is not read",
             {"#ifndef WINDIR", "#include nowhere.inc", "#endif"},
             {}},
        });
    // A missing include attaches an error, so an empty list shows that nowhere.inc was not even
    // looked for.
    CHECK(fixture.Errors().empty());
}

TEST_CASE("recorded sections are replayed where they are included")
{
    testing::ScriptFixture fixture;
    // In the FLAG case the first replay finds FLAG undefined and skips its line. The #define
    // inside the section is handed on as a line of text, with known names replaced, so after
    // "#define FLAG on" the second replay gives "on" and "#define on set". With nested sections
    // each #end closes the innermost one, and INNER is recorded apart, so replaying OUTER gives O
    // alone. Including the unknown section T adds no lines.
    CheckCases(fixture,
               {
                   {"replayed as often as included",
                    {"#section S", "IN S", "#end", "BEFORE", "#include section S", "#include section S",
                     "#include section T", "AFTER"},
                    {"BEFORE", "IN S", "IN S", "AFTER"}},
                   {"defines apply when replayed",
                    {"#section S", "NAME", "#end", "#define NAME value", "#include section S"},
                    {"value"}},
                   {"the first section of a name wins, even an empty one",
                    {"#section S", "#end", "#section S", "SECOND", "#end", "#include section S"},
                    {}},
                   {"a section recorded in a false condition is empty",
                    {"#ifdef UNDEF", "#section S", "HIDDEN", "#end", "#endif", "#include section S", "LAST"},
                    {"LAST"}},
                   {"conditions and defines in a section act when it is replayed",
                    {"#section S", "#ifdef FLAG", "FLAG", "#endif", "#define FLAG set", "#end", "#include section S",
                     "#define FLAG on", "#include section S"},
                    {"#define FLAG set", "on", "#define on set"}},
                   {"sections nest",
                    {"#section OUTER", "O", "#section INNER", "I", "#end", "#end", "#include section INNER",
                     "#include section OUTER"},
                    {"I", "O"}},
                   {"a section still open is not replayed into itself",
                    {"#section S", "LINE", "#include section S", "#end", "#include section S"},
                    {"LINE"}},
                   {"a bare #section makes a section without a name", {"#section", "X", "#end", "Y"}, {"Y"}},
                   {"a replay can be continued", {"#section S", "A \\", "#end", "#include section S", "B"}, {"A B"}},
               });
}

TEST_CASE("a language block is repeated for every chosen language")
{
    testing::ScriptFixture fixture;
    // The order in which the languages are added is the order in which a block is repeated.
    fixture.Context().AddChosenLanguage("English");
    // The literal is split because a hexadecimal escape takes in every hex digit that follows: in
    // one piece, the a of "ais" would become part of \xE7.
    fixture.Context().AddChosenLanguage("Fran\xE7"
                                        "ais");
    // Both order values fall by one from language to language: 50 and 40 for English, 49 and 39
    // for the second. The language names are defined inside the block alone, so (LG) after it
    // stays as written.
    CheckCases(fixture, {
                            {"the language defines",
                             {"#language", "[(LG)]", "ORDER = (LG_ORDER) (LG_ORDER2)", "NAME = (LANGUAGE)",
                              "IS = LANG_IS_(LG)", "#end", "AFTER = (LG)"},
                             {"[EN]", "ORDER = 50 40", "NAME = English", "IS = EN", "[FR]", "ORDER = 49 39",
                              "NAME = Fran\xE7"
                              "ais",
                              "IS = FR", "AFTER = (LG)"}},
                            {"conditions inside act per language",
                             {"#language", "#ifdef LANG_IS_FR", "FRENCH (LG)", "#endif", "#end"},
                             {"FRENCH FR"}},
                            {"a language block inside a section",
                             {"#section S", "#language", "L = (LG)", "#end", "#end", "X", "#include section S"},
                             {"X", "L = EN", "L = FR"}},
                            {"a block never closed gives nothing", {"BEFORE", "#language", "LOST"}, {"BEFORE"}},
                        });
}

TEST_CASE("included files are read once, beside the file that includes them")
{
    testing::ScriptFixture fixture;
    const std::string main =
        fixture.Write("main.lst", {"A", "#include part.inc", "B \\", "C", "#include missing.inc", "#include", "END"});
    // Includes its including file and itself. Both have been read already, so neither is read
    // again and neither attaches an error.
    const std::string part = fixture.Write("part.inc", {"#include main.lst", "P \\", "#include part.inc"});

    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    // Moves away from the scratch directory, so that part.inc can be found only beside main.lst
    // and not through the current directory.
    SetCurrentDirectoryA("C:\\");
    const std::vector<testing::ScriptLine> lines = fixture.Walk(main);
    // Put back before the first REQUIRE, which would leave the test case on failure with the
    // directory still changed.
    SetCurrentDirectoryA(current);

    REQUIRE(lines.size() == 4);
    const struct {
        const char* text;
        long line;
        std::string file;
    } expected[] = {{"A", 1, main}, {"P \\", 2, part}, {"B C", 3, main}, {"END", 7, main}};
    for (std::size_t index = 0; index < lines.size(); ++index) {
        CAPTURE(index);
        CHECK(lines[index].text == expected[index].text);
        CHECK(lines[index].line == expected[index].line);
        CHECK(lines[index].file == expected[index].file);
    }
    REQUIRE(fixture.Errors().size() == 2);
    for (const auto& [error, line] : {std::pair{fixture.Errors()[0], 5L}, std::pair{fixture.Errors()[1], 6L}}) {
        CHECK(error.text == "111");
        CHECK(error.line == line);
        CHECK(error.file == main);
    }
    CHECK(fixture.Loaded() == 1);
}

TEST_CASE("a file that cannot be read attaches error 110")
{
    testing::ScriptFixture fixture;
    // A reader over a good file comes first, so that the failure below belongs to ReadSourceFile
    // alone and not to opening the script.
    const std::unique_ptr<KVScriptFile> reader = fixture.Open(fixture.Write("ok.lst", {"OK"}));
    REQUIRE(reader);
    const KVLent<KVFileDescriptor> missing = testing::FileAt(fixture.Scratch() / "gone.lst");
    CHECK(static_cast<KVScriptReader*>(reader.get())->ReadSourceFile(missing.get()) == 0);
    const auto* error = static_cast<const KVScriptSyntaxError*>(reader->GetError());
    REQUIRE(error);
    CHECK(error->GetCode() == KVScriptCannotOpen);
    // No line was read, so the error carries 0 and names the file that could not be opened.
    CHECK(error->GetLineNumber() == 0);
    CHECK(std::string(error->GetFileName()) == fixture.Scratch() / "gone.lst");
}

// Reads "part.inc", wherever it is read, through a file that fails after its first read.
class FailingPartReader : public KVScriptReader {
public:
    explicit FailingPartReader(KVFileDescriptor* descriptor) : KVScriptReader(descriptor, false, 0) {}
    KVSuccess ReadSourceFile(KVFileDescriptor* descriptor) override
    {
        const std::string path(descriptor->FullPath());
        // The backslash is part of the test, so a name that merely ends in part.inc does not
        // match. Other files, such as main.lst, take the normal way.
        if (!path.ends_with("\\part.inc"))
            return KVScriptReader::ReadSourceFile(descriptor);
        testing::FailingFile file(*descriptor);
        // The small buffer makes the first read end early in the file, so that a second read is
        // needed and can fail.
        KVTextReader lines(&file, 100);
        REQUIRE(lines.Open() == 1);
        // Passes on the paths of the real descriptor, since the error has to name part.inc.
        return ReadSourceLines(lines, descriptor->FullPath(), descriptor->DirectoryPath());
    }
};

TEST_CASE("a file whose read fails part-way fails with error 110, read alone or included")
{
    testing::ScriptFixture fixture;
    // More than the first read of a 100-byte buffer holds.
    std::string part = "P\r\n";
    // Pads the file to at least 300 bytes with comments, which give no lines. "P" lies within the
    // first 100 bytes and CUT well beyond them, so CUT would appear only if reading went on after
    // the failure.
    while (part.size() < 300)
        part += "; a comment line that the first read cannot hold whole\r\n";
    testing::WriteBytes(fixture.Scratch() / "part.inc", part + "CUT\r\n");
    const std::string main = fixture.Write("main.lst", {"A", "#include part.inc", "AFTER"});
    // part.inc fails as the script itself, main.lst through its include; in the second case AFTER
    // must be missing too.
    for (const std::string& name : {std::string("part.inc"), std::string("main.lst")}) {
        CAPTURE(name);
        const KVLent<KVFileDescriptor> descriptor = testing::FileAt(fixture.Scratch() / name);
        FailingPartReader reader(descriptor.get());
        CHECK(reader.Load() == 0);
        // What came before the failure is there; nothing after it, not even the rest of the including file.
        std::vector<std::string> texts;
        for (; !reader.IsAtEnd(); reader.Next()) {
            KVString line;
            reader.GetLine(line);
            texts.push_back(testing::Text(line));
        }
        CHECK(texts == (name == "main.lst" ? Lines{"A", "P"} : Lines{"P"}));
        const auto* error = static_cast<const KVScriptSyntaxError*>(reader.GetError());
        REQUIRE(error);
        CHECK(error->GetCode() == KVScriptCannotOpen);
        // The error names the file whose read failed, even when main.lst was the one loaded.
        CHECK(std::string(error->GetFileName()) == fixture.Scratch() / "part.inc");
        // Empties the shared error list for the next pass, after the last use of this pass's
        // error.
        Get_ErrorList()->DeleteAll();
    }
}
