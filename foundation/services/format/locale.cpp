/*
 * Builds a locale from the Windows settings and keeps its vocabulary, its lists of pictures by
 * category and the picture in use for each category's input and output. The default date and time
 * pictures come from one fixed instant: the platform formats it, and the result is recognised with
 * a vocabulary made of that instant's own texts, so "22" turns into the hour word. During
 * construction the vocabulary therefore holds samples first, fixed number signs next and the
 * lasting letters and signs at the end. The lists own the pictures, while the in-use arrays merely
 * point at them. Recognition goes through the per-process format context, which has to exist
 * before a locale is built.
 */
#include "foundation/services/format/locale.h"

#include "foundation/core/libraries/resource_module.h"
#include "foundation/core/per_process.h"
#include "foundation/services/format/format_context.h"
#include "foundation/services/format/picture.h"
#include "foundation/services/format/picture_walk.h"
#include "foundation/services/format/picture_words.h"
#include "platform/win32/win32.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstring>
#include <ctime>
#include <unordered_set>

namespace {

constinit KVProcessSlot<KVLocale> g_locale;

constexpr std::size_t kSettingSize = 256;
constexpr int kShortDateSize = 200;
constexpr std::uint16_t kPrimarySpanish = 10;

// A letter written count times; nothing for a missing letter.
KVString Repeated(char letter, unsigned short count)
{
    return letter ? KVString(letter, count) : KVString();
}

KVString Upper(KVString text)
{
    text.MakeUpper();
    return text;
}

// Past the end comes '\0', which Repeated turns into an empty word, and empty words are passed
// over in recognition.
char LetterAt(const KVString& letters, unsigned index)
{
    return index < letters.GetLength() ? letters[int(index)] : '\0';
}

// An empty setting counts as a missing one, so a system that leaves its positive sign empty gets
// the fallback "+".
KVString SystemSetting(LCID locale, LCTYPE type, const char* fallback)
{
    char buffer[kSettingSize] = "";
    if (GetLocaleInfoA(locale, type, buffer, int(kSettingSize)) <= 0 || buffer[0] == '\0')
        return KVString(fallback);
    buffer[kSettingSize - 1] = '\0';
    return KVString(buffer);
}

// Reads the leading digits of the setting, so "2" gives 2. A failed query and a text that starts
// with no digit both give 0.
int SystemNumber(LCID locale, LCTYPE type)
{
    char buffer[kSettingSize] = "";
    if (GetLocaleInfoA(locale, type, buffer, int(kSettingSize)) <= 0)
        return 0;
    buffer[kSettingSize - 1] = '\0';
    int value = 0;
    for (const char* digit = buffer; std::isdigit(static_cast<unsigned char>(*digit)); ++digit)
        value = value * 10 + (*digit - '0');
    return value;
}

// The 30 November 1990, 22:54:56 that the default pictures are recognised from.
std::tm SampleInstant()
{
    std::tm sample{};
    // The values are two digits wide and all different: month 11, day 30, hour 22 or 10, minute
    // 54, second 56, year 90. Each number thus points to one word, and it makes no difference
    // whether the platform pads with zeros. tm_year counts from 1900 and tm_mon from 0.
    sample.tm_year = 90;
    sample.tm_mon = 10;
    sample.tm_mday = 30;
    sample.tm_hour = 22;
    sample.tm_min = 54;
    sample.tm_sec = 56;
    sample.tm_wday = 5;
    // With -1, mktime works out whether daylight saving applies. It also fills in the day of the
    // year; if it fails, the sample is used as set here.
    sample.tm_isdst = -1;
    std::tm normalised = sample;
    if (std::mktime(&normalised) != std::time_t(-1))
        sample = normalised;
    return sample;
}

KVString Formatted(const char* conversion, const std::tm& time)
{
    char buffer[kSettingSize] = "";
    // strftime answers 0 both for a text that does not fit and for an empty one, such as "%p" in a
    // locale without designators. The buffer's content is not defined after an overflow, so it is
    // emptied.
    if (std::strftime(buffer, sizeof buffer, conversion, &time) == 0)
        buffer[0] = '\0';
    return KVString(buffer);
}

KVString SampleShortDate(const std::tm& time)
{
    SYSTEMTIME system{};
    // SYSTEMTIME wants the full year and months counted from 1, so 90 becomes 1990 and 10 becomes
    // 11.
    system.wYear = WORD(time.tm_year + 1900);
    system.wMonth = WORD(time.tm_mon + 1);
    system.wDay = WORD(time.tm_mday);
    system.wDayOfWeek = WORD(time.tm_wday);
    system.wHour = WORD(time.tm_hour);
    system.wMinute = WORD(time.tm_min);
    system.wSecond = WORD(time.tm_sec);
    char buffer[kShortDateSize] = "";
    // With no flags and no format string, the platform writes its short date.
    if (GetDateFormatA(LOCALE_SYSTEM_DEFAULT, 0, &system, nullptr, buffer, kShortDateSize) <= 0)
        buffer[0] = '\0';
    buffer[kShortDateSize - 1] = '\0';
    return KVString(buffer);
}

// The literal text that recognising the sample leaves; empty without a format context.
KVString SampleLiteral(const KVString& sample)
{
    KVFormatContext* context = Get_FormatContext();
    if (!context)
        return KVString();
    // RecognisePicture overwrites the text it is given, hence the copy. While the separator words
    // are still empty, "22:54:56" leaves "::".
    KVString text(sample);
    KVFormat picture;
    context->RecognisePicture(text, picture);
    return picture.GetSeparators();
}

void ReplaceFirst(KVString& text, char first)
{
    if (text.GetLength() == 0)
        text = KVString(first, 1);
    else
        text.SetAt(0, first);
}

// strstr finds an empty part in any text, so an empty designator is ruled out first.
bool Contains(const KVString& text, const KVString& part)
{
    return part.GetLength() != 0 && std::strstr(text, part) != nullptr;
}

} // namespace

// Keeps just the first group size: "3;2;0" gives "3". A text with a colon is kept up to and
// including that colon, and null or empty text gives an empty string.
KVString CutGrouping(const char* grouping)
{
    if (!grouping || *grouping == '\0')
        return KVString();
    if (const char* colon = std::strchr(grouping, ':'))
        return KVString(grouping, std::uint16_t(colon - grouping + 1));
    return KVString(grouping, 1);
}

// Code 0 puts the symbol directly in front of the amount and 1 directly behind it; 2 and 3 do the
// same with a space between. The sign position stays 0 here, because ReadSystemSettings takes it
// from the negative placement.
KVCurrencyPlacement PositiveCurrencyPlacement(int code)
{
    switch (code) {
    case 0:
        return {1, 0, 0};
    case 1:
        return {0, 0, 0};
    case 2:
        return {1, 1, 0};
    case 3:
        return {0, 1, 0};
    default:
        return {};
    }
}

// Splits one Windows code into the three separate answers that the C library's lconv uses. Code 8,
// written like "-1.1 $", gives a symbol behind the amount, a space because 8 is greater than 7,
// and sign position 1, in front of everything.
KVCurrencyPlacement NegativeCurrencyPlacement(int code)
{
    KVCurrencyPlacement placement;
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 9:
    case 11:
    case 12:
    case 14:
        placement.m_precedes = 1;
        break;
    default:
        break;
    }
    placement.m_separated = code > 7 ? 1 : 0;
    switch (code) {
    case 1:
    case 5:
    case 8:
    case 9:
        placement.m_signPosition = 1;
        break;
    case 3:
    case 7:
    case 10:
    case 11:
        placement.m_signPosition = 2;
        break;
    case 2:
    case 12:
        placement.m_signPosition = 4;
        break;
    case 6:
    case 13:
        placement.m_signPosition = 3;
        break;
    default:
        // Position 0 stands for parentheses around the amount, as codes 0, 4, 14 and 15 have them.
        // An unknown code ends up here too.
        placement.m_signPosition = 0;
        break;
    }
    return placement;
}

KVString LocaleNameFor(std::uint16_t languageId, const char* englishName)
{
    // The low ten bits of a language identifier hold the primary language, so the Spanish variants
    // share one name: 0x0C0A and 0x040A both give 10.
    if ((languageId & 0x3FF) == kPrimarySpanish)
        return KVString("spanish");
    return KVString(englishName ? englishName : "");
}

// The steps depend on each other: the settings supply the name for setlocale, the C locale must be
// switched before strftime writes the samples, and the arrays need their full size before words
// and pictures are stored.
KVSystemLocale::KVSystemLocale(int restoreLocale) : m_timeSeparator(":"), m_dateSeparator("/")
{
    ReadSystemSettings();

    const char* current = std::setlocale(LC_ALL, nullptr);
    // The pointer that setlocale returns may be invalid after the next call, so the name is copied
    // before the locale is switched.
    const KVString previousLocale(current ? current : "");
    std::setlocale(LC_ALL, m_localeName);

    m_vocabulary.SetSize(KVWord::Count, -1);
    m_inputPictures.SetSize(KVPictureCategory::Count, -1);
    m_outputPictures.SetSize(KVPictureCategory::Count, -1);
    m_pictureLists.SetSize(KVPictureCategory::Count, -1);
    for (int category = 0; category < KVPictureCategory::Count; ++category)
        m_pictureLists.SetAt(category, new KVArrayLPKVFirst);

    ReadSampleNames();
    SetSampleVocabulary();
    // Recognition reads the vocabulary of the context's locale, so this locale has to be named
    // there before the first picture is added.
    if (KVFormatContext* context = Get_FormatContext())
        context->SetLocale(this);
    AddSamplePictures();

    // The sample texts have done their work and must not be matched in the number pictures.
    for (unsigned i = 0; i < KVWord::Count; ++i)
        SetWord(unsigned(i), KVString());
    // These defaults wait until the sample pictures are made; set earlier, they would put a "PM"
    // behind the time of a system that uses no designators.
    if (m_amDesignator.GetLength() == 0 && m_pmDesignator.GetLength() == 0) {
        m_amDesignator = "AM";
        m_pmDesignator = "PM";
    }
    AddNumberPictures();

    // With restoreLocale 0 the whole process stays in the C locale chosen above.
    if (restoreLocale)
        std::setlocale(LC_ALL, previousLocale);
    // Pictures recognised so far hold the kinds of their words rather than the texts, so they stay
    // valid when the vocabulary is replaced.
    RebuildVocabulary();
}

KVSystemLocale::~KVSystemLocale()
{
    // Nobody may go on converting with a locale that is gone.
    if (KVFormatContext* context = Get_FormatContext()) {
        // GetLocale leaves this alone when the context has no locale, so it has to start as null.
        // Another locale that is in use there is not disturbed.
        KVLocale* inUse = nullptr;
        context->GetLocale(inUse);
        if (inUse == this)
            context->SetLocale(nullptr);
    }
    if (Get_Locale() == this)
        Set_Locale(nullptr);
    // A picture listed more than once, in one category or in several, is still one picture.
    std::unordered_set<KVFirst*> deleted;
    for (int category = 0; category < m_pictureLists.GetSize(); ++category) {
        auto* list = static_cast<KVArrayLPKVFirst*>(m_pictureLists.GetAt(category));
        if (!list)
            continue;
        for (int i = list->GetSize() - 1; i >= 0; --i) {
            if (KVFirst* picture = list->GetAt(i); deleted.insert(picture).second)
                delete picture;
        }
        delete list;
    }
}

void KVSystemLocale::ReadSystemSettings()
{
    const LANGID language = GetUserDefaultLangID();
    const LCID locale = MAKELCID(language, SORT_DEFAULT);
    m_localeName = LocaleNameFor(language, SystemSetting(locale, LOCALE_SENGLANGUAGE, ""));
    m_decimalPoint = SystemSetting(locale, LOCALE_SDECIMAL, ".");
    m_listSeparator = SystemSetting(locale, LOCALE_SLIST, ",");
    m_thousandsSep = SystemSetting(locale, LOCALE_STHOUSAND, " ");
    m_grouping = CutGrouping(SystemSetting(locale, LOCALE_SGROUPING, ""));
    m_intCurrSymbol = SystemSetting(locale, LOCALE_SINTLSYMBOL, "$");
    m_currencySymbol = SystemSetting(locale, LOCALE_SCURRENCY, "$");
    m_monDecimalPoint = SystemSetting(locale, LOCALE_SMONDECIMALSEP, ".");
    m_monThousandsSep = SystemSetting(locale, LOCALE_SMONTHOUSANDSEP, " ");
    m_monGrouping = CutGrouping(SystemSetting(locale, LOCALE_SMONGROUPING, ""));
    m_positiveSign = SystemSetting(locale, LOCALE_SPOSITIVESIGN, "+");
    m_negativeSign = SystemSetting(locale, LOCALE_SNEGATIVESIGN, "-");
    m_intFracDigits = m_fracDigits = std::uint8_t(SystemNumber(locale, LOCALE_IDIGITS));
    const KVCurrencyPlacement positive = PositiveCurrencyPlacement(SystemNumber(locale, LOCALE_ICURRENCY));
    m_pCsPrecedes = positive.m_precedes;
    m_pSepBySpace = positive.m_separated;
    const KVCurrencyPlacement negative = NegativeCurrencyPlacement(SystemNumber(locale, LOCALE_INEGCURR));
    m_nCsPrecedes = negative.m_precedes;
    m_nSepBySpace = negative.m_separated;
    // One sign position, the negative one, serves positive amounts as well.
    m_pSignPosn = m_nSignPosn = negative.m_signPosition;
}

void KVSystemLocale::ReadSampleNames()
{
    std::tm sample = SampleInstant();
    for (int day = 0; day < 7; ++day) {
        // strftime takes the day name from tm_wday alone, so the rest of the date need not agree
        // with it. The same goes for tm_mon and the month names.
        std::tm weekday = sample;
        weekday.tm_wday = day;
        m_dayNames[day] = Formatted("%A", weekday);
        m_abbrevDayNames[day] = Formatted("%a", weekday);
    }
    for (int month = 0; month < 12; ++month) {
        std::tm inMonth = sample;
        inMonth.tm_mon = month;
        m_monthNames[month] = Formatted("%B", inMonth);
        m_abbrevMonthNames[month] = Formatted("%b", inMonth);
        // Full and short names count separately, so a locale that writes all its months with
        // digits reaches 24.
        for (const KVString* name : {&m_monthNames[month], &m_abbrevMonthNames[month]}) {
            if (std::strpbrk(*name, "0123456789"))
                ++m_numericMonthCount;
        }
    }
    // 5 and 15 o'clock lie on either side of noon, which is all that "%p" depends on.
    std::tm morning = sample;
    morning.tm_hour = 5;
    m_amDesignator = Formatted("%p", morning);
    std::tm afternoon = sample;
    afternoon.tm_hour = 15;
    m_pmDesignator = Formatted("%p", afternoon);
}

void KVSystemLocale::SetSampleVocabulary()
{
    const std::tm sample = SampleInstant();
    const struct {
        unsigned word;
        const char* conversion;
    } samples[] = {{KVWord::AmPm, "%p"},      {KVWord::MonthName, "%B"}, {KVWord::MonthAbbrev, "%b"},
                   {KVWord::Hour24Two, "%H"}, {KVWord::Hour12Two, "%I"}, {KVWord::Month, "%m"},
                   {KVWord::MinuteTwo, "%M"}, {KVWord::SecondTwo, "%S"}, {KVWord::YearFour, "%Y"},
                   {KVWord::YearTwo, "%y"},   {KVWord::DayName, "%A"},   {KVWord::DayAbbrev, "%a"},
                   {KVWord::Day, "%d"}};
    // Words without a sample, such as Hour24, stay empty and cannot be matched.
    for (unsigned i = 0; i < KVWord::Count; ++i)
        SetWord(unsigned(i), KVString());
    // "%d" and "%m" fill Day and Month rather than DayTwo and MonthTwo, so the sample's "30" and
    // "11" are recognised as the one-letter words.
    for (const auto& [word, conversion] : samples)
        SetWord(word, Formatted(conversion, sample));
}

void KVSystemLocale::AddSamplePictures()
{
    const std::tm sample = SampleInstant();
    const KVString time = Formatted("%X", sample);
    // The designator goes behind the sample only when the platform's own text does not carry one already.
    KVString designator;
    // The sample's hour is 22, so the PM designator is the one its text would carry.
    if ((m_amDesignator.GetLength() != 0 || m_pmDesignator.GetLength() != 0) && !Contains(time, m_pmDesignator))
        designator = " " + m_pmDesignator;

    // The separator word is still empty, so the colons of "22:54:56" survive as literal text and
    // the first of them becomes the separator. It has to be a word before AddPicture runs, or the
    // picture would hold it as plain text.
    const KVString timeLiteral = SampleLiteral(time);
    if (timeLiteral.GetLength() != 0)
        ReplaceFirst(m_timeSeparator, timeLiteral[0]);
    SetWord(KVWord::TimeSeparator, m_timeSeparator);
    UsePicture(
        KVPictureCategory::Time, KVPictureCategory::DateTime - 1,
        GetPicture(KVPictureCategory::Time, std::uint16_t(AddPicture(KVPictureCategory::Time, time + designator))));

    const KVString date = SampleShortDate(sample);
    const KVString dateLiteral = SampleLiteral(date);
    if (dateLiteral.GetLength() != 0)
        ReplaceFirst(m_dateSeparator, dateLiteral[0]);
    SetWord(KVWord::DateSeparator, m_dateSeparator);
    UsePicture(KVPictureCategory::Date, KVPictureCategory::Time - 1,
               GetPicture(KVPictureCategory::Date, std::uint16_t(AddPicture(KVPictureCategory::Date, date))));

    const KVString dateTime = date + " " + time;
    // Both separators are words by now, so "11/30/1990 22:54:56" leaves nothing but the blank
    // between date and time.
    SetWord(KVWord::Blank, SampleLiteral(dateTime));
    UsePicture(KVPictureCategory::DateTime, KVPictureCategory::LongDateTime,
               GetPicture(KVPictureCategory::DateTime,
                          std::uint16_t(AddPicture(KVPictureCategory::DateTime, dateTime + designator))));

    // The platform has no long date-and-time form to offer, so the category starts as a copy of the short one.
    KVFormat* longForm = new KVFormat(*GetPicture(KVPictureCategory::DateTime, 0));
    if (longForm) {
        // The copy is an object of its own because RemovePicture takes a picture out of every
        // category: a shared one would vanish from here along with the short form.
        const int index = AddPicture(KVPictureCategory::LongDateTime, longForm);
        UsePicture(KVPictureCategory::LongDateTime, KVPictureCategory::LongDateTime,
                   GetPicture(KVPictureCategory::LongDateTime, std::uint16_t(index)));
    }
}

void KVSystemLocale::AddNumberPictures()
{
    const struct {
        unsigned word;
        const char* text;
    } numberWords[] = {{KVWord::Sign, "-"},           {KVWord::Digit, "#"},         {KVWord::Zero, "0"},
                       {KVWord::DecimalPoint, "."},   {KVWord::Thousands, ","},     {KVWord::OpenParen, "("},
                       {KVWord::CloseParen, ")"},     {KVWord::Currency, "$"},      {KVWord::ExpUpperPlus, "E+"},
                       {KVWord::ExpUpperMinus, "E-"}, {KVWord::ExpLowerPlus, "e+"}, {KVWord::ExpLowerMinus, "e-"},
                       {KVWord::Reserved, ""}};
    // The number pictures below are written with these fixed signs, whatever the system uses.
    // Their tokens keep the kinds, and RebuildVocabulary later gives those kinds the locale's own
    // signs.
    for (const auto& [word, text] : numberWords)
        SetWord(word, KVString(text));

    // Two fraction digits make "#,##0.00"; with none the decimal point is left out as well.
    KVString number("#,##0");
    if (m_intFracDigits != 0)
        number += "." + KVString('0', m_intFracDigits);
    const struct {
        unsigned short category;
        KVString text;
    } pictures[] = {{KVPictureCategory::Number, number},     {13, "0"},      {14, "(0)"},
                    {KVPictureCategory::Currency, "$#,##0"}, {16, "$#,##0"}, {17, "($#,##0)"}};
    for (const auto& [category, text] : pictures) {
        const int index = AddPicture(category, text);
        UsePicture(category, category, GetPicture(category, std::uint16_t(index)));
    }
}

// An index beyond the vocabulary is ignored here, and Word answers it with an empty text.
void KVSystemLocale::SetWord(unsigned index, const KVString& text)
{
    if (index < unsigned(m_vocabulary.GetSize()))
        m_vocabulary.SetAt(int(index), text);
}

KVString KVSystemLocale::Word(unsigned index) const
{
    return index < unsigned(m_vocabulary.GetSize()) ? m_vocabulary.GetAt(int(index)) : KVString();
}

// Both ends of the range are included. Input and output get the same pointer, and what stood there
// before is not deleted, since the lists own the pictures.
void KVSystemLocale::UsePicture(unsigned short first, unsigned short last, KVFormat* picture)
{
    for (unsigned short category = first; category <= last; ++category) {
        m_inputPictures.SetAt(category, picture);
        m_outputPictures.SetAt(category, picture);
    }
}

// The category has to be below KVPictureCategory::Count; neither it nor the list pointer is
// checked.
KVArrayLPKVFirst& KVSystemLocale::PictureList(unsigned short category)
{
    return *static_cast<KVArrayLPKVFirst*>(m_pictureLists.GetAt(category));
}

// Afterwards the categories that used the picture have none, so GetInputPicture and
// GetOutputPicture can answer null.
void KVSystemLocale::ForgetPicture(const KVFormat* picture)
{
    for (int category = 0; category < KVPictureCategory::Count; ++category) {
        if (m_inputPictures.GetAt(category) == picture)
            m_inputPictures.SetAt(category, nullptr);
        if (m_outputPictures.GetAt(category) == picture)
            m_outputPictures.SetAt(category, nullptr);
    }
}

// Month and minute both get the letter "m". RecognisePicture settles on one of them by index, and
// FixHourTokens corrects the minutes afterwards.
void KVSystemLocale::RebuildVocabulary()
{
    for (unsigned i = 0; i < KVWord::Count; ++i)
        SetWord(unsigned(i), KVString());
    SetDateLetters("dmy");
    SetTimeLetters("hms");
    SetWord(KVWord::AmPm, "am/pm");
    SetWord(KVWord::DateSeparator, m_dateSeparator);
    SetWord(KVWord::TimeSeparator, m_timeSeparator);
    SetWord(KVWord::Blank, " ");
    SetWord(KVWord::Tab, "\t");
    SetWord(KVWord::Sign, m_negativeSign);
    SetWord(KVWord::Digit, "#");
    SetWord(KVWord::Zero, "0");
    SetWord(KVWord::DecimalPoint, m_decimalPoint);
    SetWord(KVWord::Thousands, m_thousandsSep);
    SetWord(KVWord::OpenParen, "(");
    SetWord(KVWord::CloseParen, ")");
    SetWord(KVWord::Currency, m_currencySymbol);
    SetWord(KVWord::ExpUpperPlus, "E+");
    SetWord(KVWord::ExpUpperMinus, "E-");
    SetWord(KVWord::ExpLowerPlus, "e+");
    SetWord(KVWord::ExpLowerMinus, "e-");
    SetWord(KVWord::Reserved, "");
}

KVSuccess KVSystemLocale::LoadPictureLetters(int amPm, int day, int month, int year, int hour, int minute, int second)
{
    const KVString dayText = LoadResourceString(day);
    const KVString monthText = LoadResourceString(month);
    const KVString yearText = LoadResourceString(year);
    const KVString hourText = LoadResourceString(hour);
    const KVString minuteText = LoadResourceString(minute);
    const KVString secondText = LoadResourceString(second);
    SetWord(KVWord::AmPm, LoadResourceString(amPm));
    KVString dateLetters;
    for (const KVString* text : {&dayText, &monthText, &yearText})
        dateLetters += LetterAt(*text, 0);
    // This has to come before the single words are set below: it derives all the repeated forms
    // from the first letters and also writes one-letter words, which the complete resource texts
    // then replace.
    SetDateLetters(dateLetters);
    KVString timeLetters;
    for (const KVString* text : {&hourText, &minuteText, &secondText})
        timeLetters += LetterAt(*text, 0);
    SetTimeLetters(timeLetters);
    SetWord(KVWord::Day, dayText);
    SetWord(KVWord::Month, monthText);
    SetWord(KVWord::Hour24, Upper(hourText));
    SetWord(KVWord::Hour12, hourText);
    SetWord(KVWord::Minute, minuteText);
    SetWord(KVWord::Second, secondText);
    return KVSuccess(1);
}

// The year has no one-letter word, so its letter is taken from the front of the two-letter one:
// "d", "m" and "yy" give "dmy".
void KVSystemLocale::GetDateLetters(KVString& out) const
{
    out = Word(KVWord::Day);
    out += Word(KVWord::Month);
    out += LetterAt(Word(KVWord::YearTwo), 0);
}

// The letters come in the order day, month, year. "dmy" gives "dddd", "ddd", "dd" and "d" for the
// day, and just "yyyy" and "yy" for the year. A missing letter empties its words.
void KVSystemLocale::SetDateLetters(const KVString& letters)
{
    const char day = LetterAt(letters, 0);
    const char month = LetterAt(letters, 1);
    const char year = LetterAt(letters, 2);
    SetWord(KVWord::DayName, Repeated(day, 4));
    SetWord(KVWord::DayAbbrev, Repeated(day, 3));
    SetWord(KVWord::DayTwo, Repeated(day, 2));
    SetWord(KVWord::Day, Repeated(day, 1));
    SetWord(KVWord::MonthName, Repeated(month, 4));
    SetWord(KVWord::MonthAbbrev, Repeated(month, 3));
    SetWord(KVWord::MonthTwo, Repeated(month, 2));
    SetWord(KVWord::Month, Repeated(month, 1));
    SetWord(KVWord::YearFour, Repeated(year, 4));
    SetWord(KVWord::YearTwo, Repeated(year, 2));
}

// The hour comes from the 12-hour word, which keeps the letter as it was set; the 24-hour word
// holds it in upper case.
void KVSystemLocale::GetTimeLetters(KVString& out) const
{
    out = Word(KVWord::Hour12);
    out += Word(KVWord::Minute);
    out += Word(KVWord::Second);
}

// The letters come in the order hour, minute, second. An "h" gives "HH" and "H" for 24 hours, "hh"
// and "h" for 12, and RecognisePicture relies on that difference in case.
void KVSystemLocale::SetTimeLetters(const KVString& letters)
{
    const char hour = LetterAt(letters, 0);
    const char minute = LetterAt(letters, 1);
    const char second = LetterAt(letters, 2);
    SetWord(KVWord::Hour24Two, Upper(Repeated(hour, 2)));
    SetWord(KVWord::Hour24, Upper(Repeated(hour, 1)));
    SetWord(KVWord::Hour12Two, Repeated(hour, 2));
    SetWord(KVWord::Hour12, Repeated(hour, 1));
    SetWord(KVWord::MinuteTwo, Repeated(minute, 2));
    SetWord(KVWord::Minute, Repeated(minute, 1));
    SetWord(KVWord::SecondTwo, Repeated(second, 2));
    SetWord(KVWord::Second, Repeated(second, 1));
}

void KVSystemLocale::GetAmPmWord(KVString& out) const
{
    out = Word(KVWord::AmPm);
}

// Just the first letter is kept, and an empty text leaves the word empty.
void KVSystemLocale::SetAmPmWord(const KVString& text)
{
    SetWord(KVWord::AmPm, Repeated(LetterAt(text, 0), 1));
}

KVArrayLPKVFirst* KVSystemLocale::GetPictures(unsigned short category)
{
    return &PictureList(category);
}

KVFormat* KVSystemLocale::FindPicture(unsigned short category, const KVString& text)
{
    KVArrayLPKVFirst& list = PictureList(category);
    // The search runs from the end, so among pictures with the same text the one added last is
    // found.
    for (int i = list.GetSize() - 1; i >= 0; --i) {
        auto* picture = static_cast<KVFormat*>(list.GetAt(i));
        if (picture && picture->GetPicture().CompareText(text) == 0)
            return picture;
    }
    return nullptr;
}

KVFormat* KVSystemLocale::GetPicture(unsigned short category, unsigned short index)
{
    return static_cast<KVFormat*>(PictureList(category).GetAt(index));
}

// The list takes the picture over: the destructor or RemovePicture deletes it. The answer is its
// index in the category.
int KVSystemLocale::AddPicture(unsigned short category, KVFormat* picture)
{
    return PictureList(category).Add(picture);
}

int KVSystemLocale::AddPicture(unsigned short category, const KVString& text)
{
    KVFormat* picture = new KVFormat(text);
    if (KVFormatContext* context = Get_FormatContext()) {
        // Recognition turns its text argument into the literal rest, so it gets a copy. Without a
        // format context the picture is added unrecognised.
        KVString literal(text);
        context->RecognisePicture(literal, *picture);
        // Month and minute words need telling apart in date and time pictures alone, so number and
        // currency pictures skip this.
        if (category <= KVPictureCategory::LongDateTime)
            context->FixHourTokens(*picture);
    }
    return AddPicture(category, picture);
}

void KVSystemLocale::RemovePicture(unsigned short category, int index)
{
    // Every entry of that picture goes with it, so that none is left pointing at a deleted one.
    RemovePicture(category, static_cast<KVFormat*>(PictureList(category).GetAt(index)));
}

void KVSystemLocale::RemovePicture(unsigned short category, KVFormat* picture)
{
    // A picture that this category does not list is neither removed nor deleted.
    const KVArrayLPKVFirst& own = PictureList(category);
    if (std::find(own.GetData(), own.GetData() + own.GetSize(), picture) == own.GetData() + own.GetSize())
        return;
    // The picture may be listed in other categories too; none of them may keep it once it is deleted.
    for (unsigned short other = 0; other < KVPictureCategory::Count; ++other) {
        KVArrayLPKVFirst& list = PictureList(other);
        // Going backwards keeps the indices still to be visited valid when RemoveAt closes the
        // gap.
        for (int i = list.GetSize() - 1; i >= 0; --i) {
            if (list.GetAt(i) == picture)
                list.RemoveAt(i, 1);
        }
    }
    // The in-use arrays must let go of the picture before it is deleted, or conversions would
    // follow a dangling pointer.
    ForgetPicture(picture);
    delete picture;
}

void KVSystemLocale::RemovePicture(unsigned short category, const KVString& text)
{
    KVArrayLPKVFirst& list = PictureList(category);
    for (int i = list.GetSize() - 1; i >= 0; --i) {
        // One removal can take several entries out of this list. If a picture stands at 1 and 3 of
        // four entries, removing it at 3 leaves two, so index 2 no longer exists and is passed
        // over. The remaining entries have moved to lower indices and are still visited.
        if (i >= list.GetSize())
            continue;
        auto* picture = static_cast<KVFormat*>(list.GetAt(i));
        if (picture && picture->GetPicture().CompareText(text) == 0)
            RemovePicture(category, picture);
    }
}

KVFormat* KVSystemLocale::GetInputPicture(unsigned short category)
{
    return static_cast<KVFormat*>(m_inputPictures.GetAt(category));
}

// Changes the pointer in use and nothing else. A picture that is in no list is not deleted by the
// locale, and the previous one is handed back so that the caller can restore it.
KVFormat* KVSystemLocale::SetInputPicture(unsigned short category, KVFormat* picture)
{
    KVFormat* previous = GetInputPicture(category);
    m_inputPictures.SetAt(category, picture);
    return previous;
}

KVFormat* KVSystemLocale::GetOutputPicture(unsigned short category)
{
    return static_cast<KVFormat*>(m_outputPictures.GetAt(category));
}

KVFormat* KVSystemLocale::SetOutputPicture(unsigned short category, KVFormat* picture)
{
    KVFormat* previous = GetOutputPicture(category);
    m_outputPictures.SetAt(category, picture);
    return previous;
}

KVSuccess KVSystemLocale::Update()
{
    return KVSuccess(1);
}

// The caller gets the live array. RecognisePicture sorts the words anew on each call, so a change
// shows in the next recognition.
KVArrayKVString& KVSystemLocale::GetVocabulary()
{
    return m_vocabulary;
}

int KVSystemLocale::GetDateOrder()
{
    const KVFormat* picture = GetInputPicture(KVPictureCategory::Date);
    if (!picture)
        return 0;
    int month = 0;
    int year = 0;
    int day = 0;
    // Places count from 1 and include separator tokens; only their order matters. A field that
    // occurs twice keeps its last place, so a day name in front gives way to the day number behind
    // the month.
    int place = 0;
    for (const KVPictureToken& token : TokensOf(*picture)) {
        ++place;
        switch (token.m_kind) {
        case KVWord::MonthName:
        case KVWord::MonthAbbrev:
        case KVWord::MonthTwo:
        case KVWord::Month:
            month = place;
            break;
        case KVWord::YearFour:
        case KVWord::YearTwo:
            year = place;
            break;
        case KVWord::DayName:
        case KVWord::DayAbbrev:
        case KVWord::DayTwo:
        case KVWord::Day:
            day = place;
            break;
        default:
            break;
        }
    }
    // Day, month, year gives 0 and month, day, year gives 1. Year, month, day gives 3, with places
    // 1, 3 and 5 making both comparisons true. A field that the picture lacks has place 0 and
    // counts as standing first.
    return 2 * (year < month ? 1 : 0) + (month < day ? 1 : 0);
}

KVLocale* Get_Locale()
{
    return g_locale.Get();
}

KVLocale* GetCurrentLocale()
{
    return g_locale.Get();
}

void Set_Locale(KVLocale* locale)
{
    g_locale.Set(locale);
}

// Hands back the locale it replaces, so that a caller can switch for a while and restore it. The
// format context is not told and goes on using the locale it was given.
KVLocale* SetCurrentLocale(KVLocale* locale)
{
    KVLocale* previous = g_locale.Get();
    g_locale.Set(locale);
    return previous;
}
