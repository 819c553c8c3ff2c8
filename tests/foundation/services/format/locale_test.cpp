/*
 * Checks how a locale derives its values from system settings, builds the words that pictures are
 * recognised by, and keeps and deletes the pictures of each category. Most cases run on
 * FormatFixture, whose locale is the context's current one. A locale made while a context is set
 * takes that place, and deleting it leaves the context with none, so such cases hand the fixture's
 * locale back before they go on.
 */
#include "tests/foundation/services/format/format_fixture.h"

#include "foundation/core/containers/array.h"
#include "foundation/core/containers/list.h"
#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/memory.h"
#include "foundation/services/time/time_token.h"
#include "tests/fixtures/libraries/kvfixen.h"
#include "tests/foundation/core/libraries/started_library.h"

#include <clocale>
#include <string>

namespace {

// Built from pointer and length, so a zero byte inside the text would count in the comparison
// instead of ending it.
std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

std::string Word(KVLocale& locale, int index)
{
    return Text(locale.GetVocabulary().GetAt(index));
}

// Counts the recognised parts of one kind; a picture without a list gives 0. The loop has no step
// of its own: GetNext moves the position on, so it must be called exactly once in each pass.
int CountKind(const KVFormat& picture, unsigned kind)
{
    int count = 0;
    if (const KVListLPKVFirst* list = picture.GetList()) {
        for (KVPosition position = list->GetHeadPosition(); position;)
            count += static_cast<const KVTimeFmt*>(list->GetNext(position))->GetKind() == kind ? 1 : 0;
    }
    return count;
}

// A picture that counts its deletions.
class CountedPicture : public KVFormat {
public:
    explicit CountedPicture(int& deleted) : KVFormat(KVString("dd")), m_deleted(deleted) {}
    ~CountedPicture() override { ++m_deleted; }

private:
    // A reference, so the counter must outlive the picture. The test declares its counter after
    // the fixture, which means the counter goes first: a counted picture still held by the
    // fixture's locale at that point would write to a dead variable.
    int& m_deleted;
};

} // namespace

TEST_CASE("the system's regional settings become the locale's values")
{
    const struct {
        const char* grouping;
        const char* cut;
    } groupings[] = {{"3;0", "3"}, {"3;2;0", "3"}, {"3:2", "3:"}, {"", ""}, {"4", "4"}};
    // With a semicolon, the text before the first one is expected: "3;2;0" gives "3". Without one,
    // "4" and the empty text come back as they are, while "3:2" gives "3:".
    for (const auto& [grouping, cut] : groupings) {
        CAPTURE(grouping);
        CHECK(Text(CutGrouping(grouping)) == cut);
    }

    const struct {
        int code;
        int precedes, separated;
    } positive[] = {{0, 1, 0}, {1, 0, 0}, {2, 1, 1}, {3, 0, 1}};
    // Even codes put the symbol first and codes from 2 on ask for a blank, so 3 expects the
    // amount, a blank and then the symbol.
    for (const auto& [code, precedes, separated] : positive) {
        CAPTURE(code);
        const KVCurrencyPlacement placement = PositiveCurrencyPlacement(code);
        CHECK(placement.m_precedes == precedes);
        CHECK(placement.m_separated == separated);
    }

    // Per negative currency code 0 to 15: symbol first, blank between, sign position.
    const int negative[16][3] = {{1, 0, 0}, {1, 0, 1}, {1, 0, 4}, {1, 0, 2}, {0, 0, 0}, {0, 0, 1},
                                 {0, 0, 3}, {0, 0, 2}, {0, 1, 1}, {1, 1, 1}, {0, 1, 2}, {1, 1, 2},
                                 {1, 1, 4}, {0, 1, 3}, {1, 1, 0}, {0, 1, 0}};
    // The sign positions read like those of the C library's lconv: 0 for parentheses, 1 and 2 for
    // a sign before or after the whole, 3 and 4 for one directly before or after the symbol. Code
    // 2 with {1, 0, 4} therefore describes "$-5".
    for (int code = 0; code < 16; ++code) {
        CAPTURE(code);
        const KVCurrencyPlacement placement = NegativeCurrencyPlacement(code);
        CHECK(placement.m_precedes == negative[code][0]);
        CHECK(placement.m_separated == negative[code][1]);
        CHECK(placement.m_signPosition == negative[code][2]);
    }

    // Both Spanish identifiers share the low ten bits, 0x0A, and give one name whichever sort the
    // text mentions; the English text comes back as passed.
    CHECK(Text(LocaleNameFor(0x040A, "Spanish - Traditional Sort")) == "spanish");
    CHECK(Text(LocaleNameFor(0x0C0A, "Spanish - Modern Sort")) == "spanish");
    CHECK(Text(LocaleNameFor(0x0409, "English")) == "English");
}

TEST_CASE("the vocabulary is rebuilt from the default letters and the locale's separators")
{
    FormatFixture fixture;
    KVLocale& locale = fixture.Locale();
    // The order must follow the KVWord values, which serve as indexes. "mm" and "m" stand here
    // twice, for months and for minutes, so a text alone does not tell which word it is. If Count
    // grows without a new text here, the last entries become null pointers, which must not reach
    // the comparison.
    const char* const words[KVWord::Count] = {"am/pm", "mmmm", "mmm", "HH", "H",    "hh", "h",    "mm",  "m",
                                              "mm",    "m",    "ss",  "s",  "yyyy", "yy", "dddd", "ddd", "dd",
                                              "d",     "/",    ":",   "-",  "#",    "0",  ".",    ",",   "(",
                                              ")",     "$",    "E+",  "E-", "e+",   "e-", " ",    "\t",  ""};
    REQUIRE(locale.GetVocabulary().GetSize() == int(KVWord::Count));
    for (unsigned i = 0; i < KVWord::Count; ++i) {
        CAPTURE(i);
        CHECK(Word(locale, int(i)) == words[i]);
    }
}

TEST_CASE("the letters of the date, time and am/pm words can be changed and rebuilt")
{
    FormatFixture fixture;
    KVLocale& locale = fixture.Locale();
    // The letters are given in the order day, month, year, and each word repeats its letter: J
    // gives "JJJJ" for the day name and A gives "AA" for the short year.
    locale.SetDateLetters("JNA");
    locale.SetTimeLetters("uvw");
    locale.SetAmPmWord("am/pm");
    KVString letters;
    locale.GetDateLetters(letters);
    CHECK(Text(letters) == "JNA");
    locale.GetTimeLetters(letters);
    CHECK(Text(letters) == "uvw");
    locale.GetAmPmWord(letters);
    CHECK(Text(letters) == "a");
    CHECK(Word(locale, KVWord::DayName) == "JJJJ");
    CHECK(Word(locale, KVWord::MonthTwo) == "NN");
    CHECK(Word(locale, KVWord::YearTwo) == "AA");
    // One hour letter serves both clocks: upper case for 24 hours, as given for 12.
    CHECK(Word(locale, KVWord::Hour24Two) == "UU");
    CHECK(Word(locale, KVWord::Hour12) == "u");
    CHECK(Word(locale, KVWord::MinuteTwo) == "vv");
    CHECK(Word(locale, KVWord::Second) == "w");

    locale.SetDecimalPoint(",");
    locale.SetNegativeSign("~");
    // The decimal point reaches the vocabulary at once, but the negative sign only with
    // RebuildVocabulary. That call also puts the letters back to "dmy", so letters set earlier
    // have to be set again after it.
    CHECK(Word(locale, KVWord::DecimalPoint) == ",");
    CHECK(Word(locale, KVWord::Sign) == "-");
    locale.RebuildVocabulary();
    CHECK(Word(locale, KVWord::Sign) == "~");
    locale.GetDateLetters(letters);
    CHECK(Text(letters) == "dmy");
}

TEST_CASE("every category starts with a picture for input and output")
{
    FormatFixture fixture;
    KVLocale& locale = fixture.Locale();
    for (unsigned short category = 0; category < KVPictureCategory::Count; ++category) {
        CAPTURE(category);
        REQUIRE(locale.GetInputPicture(category) != nullptr);
        CHECK(locale.GetInputPicture(category) == locale.GetOutputPicture(category));
    }
    // The first category of each group holds the picture that the others of its group point at.
    for (unsigned short category : {0, 4, 8, 11, 12, 13, 14, 15, 16, 17}) {
        CAPTURE(category);
        CHECK(locale.GetPictures(category)->GetSize() == 1);
        CHECK(locale.GetPicture(category, 0) == locale.GetInputPicture(category));
    }
    // The designator is added to a time sample only when the platform's text lacks one.
    for (unsigned short category : {KVPictureCategory::Time, KVPictureCategory::DateTime}) {
        CAPTURE(category);
        CHECK(CountKind(*locale.GetOutputPicture(category), KVWord::AmPm) <= 1);
    }
    KVString text;
    fixture.Context().MakePictureText(*locale.GetOutputPicture(KVPictureCategory::Number), text);
    // The fixture does not set the number of decimals, so the expected text is built from the
    // locale's own value: 2 gives "#,##0.00", and 0 drops the decimal point as well.
    CHECK(Text(text) ==
          (locale.GetIntFracDigits() == 0 ? "#,##0" : "#,##0." + std::string(locale.GetIntFracDigits(), '0')));
    fixture.Context().MakePictureText(*locale.GetOutputPicture(KVPictureCategory::Currency), text);
    CHECK(Text(text) == "$#,##0");
    fixture.Context().MakePictureText(*locale.GetOutputPicture(17), text);
    CHECK(Text(text) == "($#,##0)");
}

TEST_CASE("the date order is read from the input date picture")
{
    FormatFixture fixture;
    const struct {
        const char* picture;
        int order;
    } cases[] = {{"dd/mm/yyyy", 0}, {"m/d/yy", 1}, {"yyyy/mm/dd", 3}, {"m/d", 3}, {"d/m", 2}, {"dddd d mmmm yy", 0}};
    // Without a year the order still gets a value: "m/d" gives 3, the same as year first, and
    // "d/m" gives 2. A day name does not count as the day, so "dddd d mmmm yy" is 0 like
    // "dd/mm/yyyy".
    for (const auto& [picture, order] : cases) {
        CAPTURE(std::string(picture));
        // The picture is already owned by the locale, under the category after Date, so it stays
        // valid as the input picture of Date. The cast is needed because the fixture hands it out
        // as const.
        KVFormat* input = const_cast<KVFormat*>(&fixture.Picture(picture));
        fixture.Locale().SetInputPicture(KVPictureCategory::Date, input);
        CHECK(fixture.Locale().GetDateOrder() == order);
    }
}

TEST_CASE("pictures are found by their text and removed without leaving pointers behind")
{
    FormatFixture fixture;
    KVLocale& locale = fixture.Locale();
    const unsigned short category = 2;
    const int before = locale.GetPictures(category)->GetSize();
    const int first = locale.AddPicture(category, KVString("dd-mm"));
    const int second = locale.AddPicture(category, KVString("DD-MM"));
    KVFormat* last = locale.GetPicture(category, static_cast<unsigned short>(second));
    // The search ignores case, so both added pictures match; the one added later is returned.
    CHECK(locale.FindPicture(category, "Dd-mM") == last);
    CHECK(locale.FindPicture(category, "mm-dd") == nullptr);
    CHECK(first == before);

    // One picture listed twice and used for input and output is deleted once, and nothing points at it after.
    locale.AddPicture(category, last);
    locale.SetInputPicture(category, last);
    locale.SetOutputPicture(category, last);
    locale.RemovePicture(category, second);
    // Three entries were added, "dd-mm" once and the last picture twice. Removing one index takes
    // out both entries of that picture, which leaves before + 1.
    CHECK(locale.GetPictures(category)->GetSize() == before + 1);
    CHECK(locale.GetInputPicture(category) == nullptr);
    CHECK(locale.GetOutputPicture(category) == nullptr);

    locale.RemovePicture(category, KVString("DD-mm"));
    CHECK(locale.GetPictures(category)->GetSize() == before);
    CHECK(locale.FindPicture(category, "dd-mm") == nullptr);
}

TEST_CASE("a picture listed more than once is deleted once, by its removal or with its locale")
{
    FormatFixture fixture;
    KVLocale* const first = Get_Locale();
    int deleted = 0;
    // The new locale also replaces the fixture's in the context, which is why the first one was
    // saved above.
    auto* other = new KVSystemLocale(1);
    auto* picture = new CountedPicture(deleted);
    other->AddPicture(1, picture);
    other->AddPicture(1, picture);
    other->AddPicture(3, picture);
    delete other;
    // Three entries in two categories point at one object, so deleting per entry would free it
    // three times.
    CHECK(deleted == 1);
    fixture.Context().SetLocale(first);

    // Removed from one category, it leaves every other one too.
    KVLocale& locale = fixture.Locale();
    const int held = locale.GetPictures(3)->GetSize();
    picture = new CountedPicture(deleted);
    locale.AddPicture(1, picture);
    locale.AddPicture(3, picture);
    locale.SetInputPicture(3, picture);
    locale.RemovePicture(1, picture);
    // The counter runs on from the first half, so 2 means one more deletion.
    CHECK(deleted == 2);
    CHECK(locale.GetPictures(1)->GetSize() == 0);
    CHECK(locale.GetPictures(3)->GetSize() == held);
    CHECK(locale.GetInputPicture(3) == nullptr);
}

TEST_CASE("a second format start-up frees the context and the locale of the first")
{
    REQUIRE(LibraryInitialisations(0, 0) == 1);
    REQUIRE(FormatInitialisations(1) == 1);
    // A full start and release comes first, so that blocks which outlive a release are already
    // part of the count taken next.
    FormatRelease();
    const std::uint32_t held = GetAllocCount() - GetFreeCount();
    REQUIRE(FormatInitialisations(1) == 1);
    // Started again with no release between. The single release below must bring the count back to
    // the held value; a context or locale left over from the earlier start would keep it higher.
    REQUIRE(FormatInitialisations(1) == 1);
    CHECK(Get_Locale() != nullptr);
    KVLocale* inUse = nullptr;
    CHECK(Get_FormatContext()->GetLocale(inUse) == 1);
    CHECK(inUse == Get_Locale());
    FormatRelease();
    CHECK(GetAllocCount() - GetFreeCount() == held);
    LibraryRelease();
}

TEST_CASE("a new locale becomes the context's, and a deleted one leaves it")
{
    FormatFixture fixture;
    KVLocale* first = nullptr;
    REQUIRE(fixture.Context().GetLocale(first) == 1);

    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    auto* second = new KVSystemLocale(1);
    CHECK(std::string(std::setlocale(LC_ALL, nullptr)) == before);
    KVLocale* current = nullptr;
    CHECK(fixture.Context().GetLocale(current) == 1);
    CHECK(current == second);
    delete second;
    // Given a known value so that the failing call can be seen to leave its argument alone.
    current = first;
    CHECK(fixture.Context().GetLocale(current) == 0);
    CHECK(current == first);

    KVString out("unchanged");
    CHECK(fixture.Context().FormatNumber(1.0, out) == 0);
    CHECK(Text(out) == "unchanged");
    fixture.Context().SetLocale(first);
    CHECK(Get_Locale() == first);
}

TEST_CASE("without restoring, the run-time library keeps the locale's own language")
{
    FormatFixture fixture;
    // A known starting point: the last check compares against "C", which only tells something if
    // "C" was in force before the locale was made.
    std::setlocale(LC_ALL, "C");
    auto* locale = new KVSystemLocale(0);
    const KVString name = locale->GetLocaleName();
    const std::string selected = std::setlocale(LC_ALL, nullptr);
    delete locale;
    fixture.Context().SetLocale(Get_Locale());
    // The setting belongs to the whole process, so it is put back before the check and later cases
    // do not inherit the language.
    std::setlocale(LC_ALL, "C");
    if (name.GetLength() != 0)
        CHECK(selected != "C");
}

TEST_CASE("the picture letters come from the message library, the one-letter words as whole texts")
{
    FormatFixture fixture;
    testing::StartedLibrary::SetLanguageDirectory(testing::TestsDirectory());
    KVResourceModule* module = OpenResourceModule("kvfixen");
    REQUIRE(module);
    Set_ResourceModule(module);

    KVLocale& locale = fixture.Locale();
    // "Plain text", "Text of module 1", "Text of module 2" and a text beginning "The quick".
    CHECK(locale.LoadPictureLetters(FIXTURE_TEXT, FIXTURE_TEXT_MODULE_1, FIXTURE_TEXT_MODULE_2, FIXTURE_LONG_TEXT,
                                    FIXTURE_TEXT, FIXTURE_TEXT_MODULE_1, FIXTURE_TEXT_MODULE_2) == 1);
    // The seven messages serve, in order, the am/pm word, day, month, year, hour, minute and
    // second. Words of several letters repeat only the first letter of their message, so "Plain
    // text" gives "PP" for the hours. The 24-hour word of one letter is the whole message in upper
    // case.
    const struct {
        unsigned word;
        const char* text;
    } cases[] = {
        {KVWord::AmPm, "Plain text"},
        {KVWord::DayName, "TTTT"},
        {KVWord::DayTwo, "TT"},
        {KVWord::Day, "Text of module 1"},
        {KVWord::MonthAbbrev, "TTT"},
        {KVWord::Month, "Text of module 2"},
        {KVWord::YearFour, "TTTT"},
        {KVWord::Hour24Two, "PP"},
        {KVWord::Hour24, "PLAIN TEXT"},
        {KVWord::Hour12Two, "PP"},
        {KVWord::Hour12, "Plain text"},
        {KVWord::MinuteTwo, "TT"},
        {KVWord::Minute, "Text of module 1"},
        {KVWord::Second, "Text of module 2"},
    };
    for (const auto& [word, text] : cases) {
        CAPTURE(word);
        CHECK(Word(locale, int(word)) == text);
    }
}

TEST_CASE("a locale made without a format context has its pictures but recognises nothing in them")
{
    FormatFixture fixture;
    KVFormatContext* context = Get_FormatContext();
    // The context is kept in a local and put back below, because the fixture still needs it.
    Set_FormatContext(nullptr);
    auto* locale = new KVSystemLocale(1);
    for (unsigned short category : {KVPictureCategory::Date, KVPictureCategory::Number}) {
        CAPTURE(category);
        const KVFormat* picture = locale->GetOutputPicture(category);
        REQUIRE(picture != nullptr);
        CHECK(picture->GetPicture().GetLength() != 0);
        CHECK(picture->GetList() == nullptr);
    }
    // Deleted while no context is set, so the fixture's context keeps the locale it had, as the
    // last two checks confirm.
    delete locale;
    Set_FormatContext(context);
    KVLocale* current = nullptr;
    CHECK(context->GetLocale(current) == 1);
    CHECK(current == Get_Locale());
}
