/*
 * Drives the format context and the picture class from end to end: a picture text goes in, a token
 * list and the remaining literal text come out, and both are then written back, saved, archived,
 * copied or used for formatting. The helpers at the top flatten a picture's linked list into plain
 * values, so that whole lists compare with one operator and a failure is readable.
 * RecognisePicture overwrites the text it is given, so the tests compare or copy that text before
 * handing it over. The last test counts memory blocks around the same operations.
 */
#include "tests/foundation/services/format/format_fixture.h"

#include "foundation/core/containers/list.h"
#include "foundation/core/memory.h"
#include "foundation/core/streams/archive.h"
#include "foundation/core/streams/memory_stream.h"
#include "foundation/services/time/raw_date.h"
#include "foundation/services/time/time_token.h"

#include <string>
#include <vector>

namespace {

// Holds the three values of one KVTimeFmt by value, so two lists compare by content and not by
// node address. The position is signed because a token can carry -1.
struct Token {
    unsigned kind;
    int position;
    int caseMode;
    bool operator==(const Token&) const = default;
};

std::vector<Token> TokensOf(const KVFormat& picture)
{
    std::vector<Token> tokens;
    // A picture with no list at all gives the same empty vector as one with an empty list, so
    // callers can pass either kind.
    if (const KVListLPKVFirst* list = picture.GetList()) {
        // GetNext hands back the current element and moves the position on, so the loop ends when
        // the position turns null after the last token.
        for (KVPosition position = list->GetHeadPosition(); position;) {
            const auto* token = static_cast<const KVTimeFmt*>(list->GetNext(position));
            tokens.push_back({unsigned(token->GetKind()), token->GetPosition(), int(token->GetCaseMode())});
        }
    }
    return tokens;
}

std::vector<unsigned> KindsOf(const KVFormat& picture)
{
    std::vector<unsigned> kinds;
    for (const Token& token : TokensOf(picture))
        kinds.push_back(token.kind);
    return kinds;
}

// The kinds as a text, so that a failed comparison shows them.
std::string Joined(const std::vector<unsigned>& kinds)
{
    std::string text;
    for (const unsigned kind : kinds)
        text += std::to_string(kind) + ' ';
    return text;
}

std::string Text(const KVString& text)
{
    // The length is passed along, so a stray character behind an embedded null would still show up
    // in a comparison.
    return std::string(static_cast<const char*>(text), text.GetLength());
}

} // namespace

TEST_CASE("recognition takes the words out of a picture and leaves its literal text")
{
    FormatFixture fixture;
    const struct {
        const char* text;
        std::vector<unsigned> kinds;
        const char* literal;
    } cases[] = {
        {"dd/mm/yyyy", {17, 19, 7, 19, 13}, ""},
        // Month comes before minute in the search order; only the hour correction tells them apart.
        {"hh:mm \\h", {5, 20, 7, 33}, "h"},
        {"Mmmm d, yyyy", {1, 33, 18, 25, 33, 13}, ""},
        {"yyy", {14}, "y"},
        {"mmmmm", {1, 8}, ""},
        {"\\\\", {}, "\\"},
        {"q\\", {}, "q"},
        {"#,##0.00", {22, 25, 22, 22, 23, 24, 23, 23}, ""},
        {"0.00E+00", {23, 24, 23, 23, 29, 23, 23}, ""},
        {"Total: $#,##0", {20, 33, 28, 22, 25, 22, 22, 23}, "Total"},
        {"\\d\\a\\y", {}, "day"},
        {"", {}, ""},
    };
    // The rows show the longest word being taken first: "yyy" gives the two-letter year and leaves
    // "y" as literal text, and "mmmmm" gives the four-letter month followed by a single "m". A
    // backslash is dropped and the character behind it becomes literal; one that ends the text has
    // nothing to escape and just disappears, so "q\" leaves "q".
    for (const auto& [text, kinds, literal] : cases) {
        CAPTURE(std::string(text));
        KVString source(text);
        KVFormat picture;
        fixture.Context().RecognisePicture(source, picture);
        CHECK(Joined(KindsOf(picture)) == Joined(kinds));
        CHECK(Text(picture.GetSeparators()) == literal);
        CHECK(Text(picture.GetPicture()) == text);
        // The caller's text is left holding the literal text.
        CHECK(Text(source) == literal);
    }
}

// A position counts literal characters only, never tokens. In "at d of m" the first space, the "d"
// and the second space all stand at 2, because just "at" precedes them; after "of" the last space
// and the "m" stand at 4. The case modes in the month rows are 0 for all capitals, 1 for all small
// letters and 2 for a leading capital.
TEST_CASE("a token knows how many literal characters precede it and how its letters were written")
{
    FormatFixture fixture;
    const struct {
        const char* text;
        std::vector<Token> tokens;
    } cases[] = {
        {"MMMM", {{1, 0, 0}}},
        {"mmmm", {{1, 0, 1}}},
        {"Mmmm", {{1, 0, 2}}},
        // Digits and separators keep no case of their own.
        {"DD", {{17, 0, 1}}},
        {"at d of m", {{33, 2, 1}, {18, 2, 1}, {33, 2, 1}, {33, 4, 1}, {8, 4, 1}}},
    };
    for (const auto& [text, tokens] : cases) {
        CAPTURE(std::string(text));
        KVString source(text);
        KVFormat picture;
        fixture.Context().RecognisePicture(source, picture);
        CHECK(TokensOf(picture) == tokens);
    }
}

// The correction depends on what stands between the words. In "HH:mm" the separator keeps the hour
// in force and mm becomes kind 9, while in "hh dd mm" the day ends it and mm stays the month, kind
// 7. In "mm hh" the hour comes too late to matter. The am/pm word works backwards over the whole
// picture: it turns the leading HH from kind 3 into 5 even with "mm/dd" in between.
TEST_CASE("an hour makes the next mm a minute, and an am/pm word makes an earlier hour a 12-hour one")
{
    FormatFixture fixture;
    const struct {
        const char* text;
        std::vector<unsigned> kinds;
    } cases[] = {
        {"hh:mm:ss am/pm", {5, 20, 9, 20, 11, 33, 0}},
        {"HH:mm:ss am/pm", {5, 20, 9, 20, 11, 33, 0}},
        {"HH:mm", {3, 20, 9}},
        {"h", {6}},
        {"H", {4}},
        {"mm hh", {7, 33, 5}},
        {"hh dd mm", {5, 33, 17, 33, 7}},
        {"HH mm/dd am/pm", {5, 33, 9, 19, 17, 33, 0}},
    };
    for (const auto& [text, kinds] : cases) {
        CAPTURE(std::string(text));
        CHECK(Joined(KindsOf(fixture.Picture(text))) == Joined(kinds));
    }
}

TEST_CASE("a picture's text recognises into the same picture again")
{
    FormatFixture fixture;
    const struct {
        const char* text;
        const char* pictureText;
    } cases[] = {
        {"m/d/yy", "m/d/yy"},
        // The literal "." would read as the decimal point, so it is escaped.
        {"dd\\.mm", "dd\\.mm"},
        // Each escaped character stays where it stood.
        {"\\d\\h", "\\d\\h"},
        {"Mmmm d, yyyy", "Mmmm d, yyyy"},
        {"MMMM", "MMMM"},
        // A literal backslash is written escaped, so that it does not escape what follows it.
        {"q\\\\r", "q\\\\r"},
    };
    for (const auto& [text, pictureText] : cases) {
        CAPTURE(std::string(text));
        KVString source(text);
        KVFormat picture;
        fixture.Context().RecognisePicture(source, picture);
        KVString written;
        // The return value is the length of the text written, escapes included.
        CHECK(fixture.Context().MakePictureText(picture, written) == KVString(pictureText).GetLength());
        // This has to come before the second recognition, which replaces the written text with its
        // literal part.
        CHECK(Text(written) == pictureText);

        KVFormat again;
        fixture.Context().RecognisePicture(written, again);
        CHECK(TokensOf(again) == TokensOf(picture));
        CHECK(Text(again.GetSeparators()) == Text(picture.GetSeparators()));
    }
}

TEST_CASE("a picture text is cut at 255 characters")
{
    FormatFixture fixture;
    // Written in full, the picture would take 304 characters. The limit falls among the q's, so
    // the year at the end does not appear, and both the returned count and the length stop at 255.
    KVString source(KVString('q', 300) + "yyyy");
    KVFormat picture;
    fixture.Context().RecognisePicture(source, picture);
    KVString written;
    CHECK(fixture.Context().MakePictureText(picture, written) == 255);
    CHECK(written.GetLength() == 255);
}

TEST_CASE("a saved picture comes back with its tokens and literal text but not its text")
{
    FormatFixture fixture;
    KVString source("Mmmm d, yyyy \\at hh:mm");
    KVFormat picture;
    fixture.Context().RecognisePicture(source, picture);

    KVMemory block;
    KVMemoryOutputStream output(&block);
    picture.Save(output);
    // doctest runs the whole test body again for each subcase, so each one starts from a freshly
    // saved, complete block.
    const std::uint32_t size = block.GetSize();

    SUBCASE("whole")
    {
        block.SetCursor(block.GetHead());
        KVMemoryInputStream input(&block);
        // The text "before" is there to show that Restore leaves the picture text as it was, since
        // the saved form does not contain it.
        KVFormat restored("before");
        restored.Restore(input);
        CHECK(TokensOf(restored) == TokensOf(picture));
        CHECK(Text(restored.GetSeparators()) == Text(picture.GetSeparators()));
        CHECK(Text(restored.GetPicture()) == "before");
    }
    SUBCASE("cut short")
    {
        // A stream that ends early gives fewer tokens, never invented ones.
        block.SetSize(size / 2);
        block.SetCursor(block.GetHead());
        KVMemoryInputStream input(&block);
        KVFormat restored;
        restored.Restore(input);
        CHECK(TokensOf(restored).size() <= TokensOf(picture).size());
    }
}

TEST_CASE("an archived picture keeps its tokens and literal text")
{
    FormatFixture fixture;
    KVString source("dd\\.mm");
    KVFormat picture;
    fixture.Context().RecognisePicture(source, picture);

    KVMemory block;
    {
        // The inner scope ends the archive and then its stream before the block is read back.
        KVMemoryOutputStream stream(&block);
        KVArchiveOut archive(&stream, 0);
        archive << &picture;
    }
    block.SetCursor(block.GetHead());
    KVMemoryInputStream stream(&block);
    KVArchiveIn archive(&stream, 0);
    KVFormat* restored = nullptr;
    archive >> restored;
    // REQUIRE stops the test here on a null pointer, which the next lines would otherwise
    // dereference.
    REQUIRE(restored != nullptr);
    CHECK(TokensOf(*restored) == TokensOf(picture));
    CHECK(Text(restored->GetSeparators()) == ".");
    // Reading a pointer from the archive creates a new object, and it belongs to the caller.
    delete restored;
}

TEST_CASE("a picture without a token list copies, saves and formats as an empty one")
{
    FormatFixture fixture;
    // This constructor sets the picture text and no token list, so the copy, the save and the
    // formatting below each meet a null list.
    KVFormat bare("text");
    bare.SetSeparators("plain");
    KVFormat copy(bare);
    CHECK(TokensOf(copy).empty());
    copy = copy;
    CHECK(Text(copy.GetSeparators()) == "plain");

    KVMemory block;
    KVMemoryOutputStream output(&block);
    bare.Save(output);
    // The 5 is the length of "plain". A missing list must not keep the rest of the picture from
    // being written.
    CHECK(block.GetSize() == 4 + 2 + 5);

    KVString out;
    // With no token there is no place for the digits, so the 5.0 leaves no trace: only the literal
    // text is written, and the call still succeeds.
    CHECK(fixture.Context().FormatNumber(5.0, out, bare) == 1);
    CHECK(Text(out) == "plain");
}

TEST_CASE("assignment copies the tokens, and assigning a picture to itself keeps them")
{
    FormatFixture fixture;
    const KVFormat& source = fixture.Picture("dd/mm/yy");
    KVFormat copy;
    copy = source;
    CHECK(TokensOf(copy) == TokensOf(source));
    // Each picture needs a list of its own; with a shared one, replacing the tokens of one picture
    // would pull them away from the other.
    CHECK(copy.GetList() != source.GetList());
    KVFormat& same = copy;
    // An assignment that emptied its target before reading the source would lose the tokens here.
    copy = same;
    CHECK(TokensOf(copy) == TokensOf(source));
}

TEST_CASE("tokens out of their range are walked safely")
{
    FormatFixture fixture;
    // A damaged picture: an unknown kind, a position before the text and one far past it.
    auto* tokens = new KVListLPKVFirst;
    tokens->AddTail(new KVTimeFmt(99, 3, 0));
    tokens->AddTail(new KVTimeFmt(18, -1, 0));
    tokens->AddTail(new KVTimeFmt(13, 500, 0));
    // The list is handed over to the picture and is not deleted by this test.
    KVFormat damaged(KVString(), tokens, "ab");

    KVString out;
    CHECK(fixture.Context().DateToString(KVRawDate(5, 3, 1991), out, damaged) == 1);
    // Position 3 lies past the two literal characters, so the first token brings out all of "ab"
    // and its unknown kind adds nothing. The day follows as "5" with no literal text before it,
    // because its position is -1. Position 500 finds no literal text left, so "1991" comes
    // directly after.
    CHECK(Text(out) == "ab51991");
    KVString written;
    fixture.Context().MakePictureText(damaged, written);
    // The text is built by the same walk, with the words "d" and "yyyy" in place of the values.
    CHECK(Text(written) == "abdyyyy");
}

TEST_CASE("recognising, copying, restoring and converting pictures leaves no block behind")
{
    FormatFixture fixture;
    // The block is made outside the inner scope because it must outlive the streams that use it;
    // its contents are given up separately before the final count.
    KVMemory block;
    // Allocations minus frees is the number of blocks alive now, which makes the check independent
    // of what ran earlier.
    const std::uint32_t allocated = GetAllocCount() - GetFreeCount();
    {
        KVString source("Mmmm d, yyyy \\at hh:mm am/pm");
        KVFormat picture;
        fixture.Context().RecognisePicture(source, picture);
        // Recognising again replaces the list held before.
        source = "dd/mm/yy";
        fixture.Context().RecognisePicture(source, picture);
        KVFormat copy(picture);
        copy = picture;
        KVMemoryOutputStream output(&block);
        copy.Save(output);
        block.SetCursor(block.GetHead());
        KVMemoryInputStream input(&block);
        // The copy already holds tokens, so restoring into it has to release the old list as well.
        copy.Restore(input);
        KVString out;
        fixture.Context().DateToString(KVRawDate(5, 3, 1991), out, copy);
        fixture.Context().MakePictureText(copy, out);
    }
    // The saved bytes were allocated after the count was taken, so they have to go before it is
    // compared.
    block.SetSize(0);
    CHECK(GetAllocCount() - GetFreeCount() == allocated);
}
