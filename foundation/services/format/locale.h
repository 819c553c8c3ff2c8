// The international settings behind every text conversion of the library: separators, signs, digit counts, day and
// month names, the vocabulary that format pictures are written in, and per picture category the known pictures with
// the ones that parsing and output use. KVLocale is the interface; KVSystemLocale fills it from the regional settings
// of the system. A locale owns its picture lists and the pictures in them; the input and output arrays only point
// into them. The process's current locale is owned by its per-process slot.
#pragma once

#include "foundation/core/containers/array.h"
#include "foundation/core/first.h"
#include "foundation/core/text/string.h"
#include "foundation/services/format/picture_words.h"

#include <cstdint>

// This header handles pictures only through pointers, so the forward declaration is enough and the
// full picture type need not be known to code that only reads settings.
class KVFormat;

// The number conversions ask this interface for signs, separators and pictures while they run, so
// a changed setting takes effect from then on. The text getters answer references, not copies: a
// caller that needs the old text after a later setter call must keep its own KVString.
class KVLocale : public KVFirst {
public:
    KVLocale() = default;
    // Destruction is virtual, so the per-process slot that owns the current locale can delete it
    // through a KVLocale pointer without knowing the concrete class.
    ~KVLocale() override = default;

    virtual void RebuildVocabulary() = 0;
    // Message numbers of the am/pm word and of the day, month, year, hour, minute and second letters.
    virtual KVSuccess LoadPictureLetters(int amPm, int day, int month, int year, int hour, int minute, int second) = 0;
    virtual void GetDateLetters(KVString& out) const = 0;
    virtual void SetDateLetters(const KVString& letters) = 0;
    virtual void GetTimeLetters(KVString& out) const = 0;
    virtual void SetTimeLetters(const KVString& letters) = 0;
    virtual void GetAmPmWord(KVString& out) const = 0;
    virtual void SetAmPmWord(const KVString& text) = 0;

    // Categories run from 0 to 17 and indexes over the pictures present; neither is checked.
    virtual KVArrayLPKVFirst* GetPictures(unsigned short category) = 0;
    virtual KVFormat* FindPicture(unsigned short category, const KVString& text) = 0;
    virtual KVFormat* GetPicture(unsigned short category, unsigned short index) = 0;
    // A picture that has entered the list belongs to the locale, so the caller must not delete it
    // afterwards or add it to a second locale.
    virtual int AddPicture(unsigned short category, KVFormat* picture) = 0;
    virtual int AddPicture(unsigned short category, const KVString& text) = 0;
    // With a literal 0 as second argument this overload is the one chosen, because an exact int
    // match beats the conversion to a null picture pointer. Such a call therefore means the first
    // picture of the category, not "no picture".
    virtual void RemovePicture(unsigned short category, int index) = 0;
    virtual void RemovePicture(unsigned short category, KVFormat* picture) = 0;
    virtual void RemovePicture(unsigned short category, const KVString& text) = 0;
    // The answer can be null for a caller's purposes: KVFormatContext tests it before use and
    // reports failure when a category has no input picture. The pointer stays the locale's
    // property and must not be kept across the removal of that picture.
    virtual KVFormat* GetInputPicture(unsigned short category) = 0;
    // Choosing a picture does not hand it over. The input array merely points at it, so the
    // picture has to live in one of the locale's own lists, or at least outlast its use here.
    virtual KVFormat* SetInputPicture(unsigned short category, KVFormat* picture) = 0;
    virtual KVFormat* GetOutputPicture(unsigned short category) = 0;
    virtual KVFormat* SetOutputPicture(unsigned short category, KVFormat* picture) = 0;
    virtual KVSuccess Update() = 0;
    // The reference is not const, so a caller can change words directly. A word changed that way
    // does not reach the setting of the same meaning: writing a new decimal point here leaves
    // GetDecimalPoint with the old one, while SetDecimalPoint changes both.
    virtual KVArrayKVString& GetVocabulary() = 0;
    // 2 x (year before month) + (month before day), read from the input date picture.
    virtual int GetDateOrder() = 0;

    virtual const KVString& GetLocaleName() const = 0;
    virtual const KVString& GetThousandsSep() const = 0;
    virtual const KVString& GetDecimalPoint() const = 0;
    virtual const KVString& GetListSeparator() const = 0;
    // Used when plain digits are grouped without a picture, as in ULongToTextBackward. Conversions
    // that follow a picture group by threes whatever this text says.
    virtual const KVString& GetGrouping() const = 0;
    virtual const KVString& GetIntCurrSymbol() const = 0;
    virtual const KVString& GetCurrencySymbol() const = 0;
    // This and the next two settings serve MoneyToTextBackward. FormatCurrency works through a
    // picture and takes the ordinary decimal point and thousands separator instead, so a change
    // here does not show in its output.
    virtual const KVString& GetMonDecimalPoint() const = 0;
    virtual const KVString& GetMonThousandsSep() const = 0;
    virtual const KVString& GetMonGrouping() const = 0;
    virtual const KVString& GetPositiveSign() const = 0;
    virtual const KVString& GetNegativeSign() const = 0;
    virtual std::uint16_t GetIntFracDigits() const = 0;
    virtual std::uint16_t GetFracDigits() const = 0;
    virtual std::uint16_t GetPCsPrecedes() const = 0;
    virtual std::uint16_t GetPSepBySpace() const = 0;
    virtual std::uint16_t GetNCsPrecedes() const = 0;
    virtual std::uint16_t GetNSepBySpace() const = 0;
    virtual std::uint16_t GetPSignPosn() const = 0;
    virtual std::uint16_t GetNSignPosn() const = 0;
    // Days run from 1 (Sunday) to 7, months from 1 to 12; neither is checked.
    virtual const KVString& GetDayName(unsigned short index) const = 0;
    virtual const KVString& GetAbbrevDayName(unsigned short index) const = 0;
    virtual const KVString& GetMonthName(unsigned short index) const = 0;
    virtual const KVString& GetAbbrevMonthName(unsigned short index) const = 0;
    virtual const KVString& GetAmDesignator() const = 0;
    virtual const KVString& GetPmDesignator() const = 0;
    virtual std::uint16_t GetNumericMonthCount() const = 0;
    virtual const KVString& GetTimeSeparator() const = 0;
    virtual const KVString& GetDateSeparator() const = 0;
    virtual const KVString& GetSpareText1() const = 0;
    virtual const KVString& GetSpareText2() const = 0;
    virtual double GetSpareFactor1() const = 0;
    virtual double GetSpareFactor2() const = 0;

    virtual void SetLocaleName(const KVString& text) = 0;
    virtual void SetThousandsSep(const KVString& text) = 0;
    virtual void SetDecimalPoint(const KVString& text) = 0;
    virtual void SetListSeparator(const KVString& text) = 0;
    virtual void SetGrouping(const KVString& text) = 0;
    virtual void SetIntCurrSymbol(const KVString& text) = 0;
    virtual void SetCurrencySymbol(const KVString& text) = 0;
    virtual void SetMonDecimalPoint(const KVString& text) = 0;
    virtual void SetMonThousandsSep(const KVString& text) = 0;
    virtual void SetMonGrouping(const KVString& text) = 0;
    virtual void SetPositiveSign(const KVString& text) = 0;
    virtual void SetNegativeSign(const KVString& text) = 0;
    virtual void SetIntFracDigits(std::uint16_t value) = 0;
    virtual void SetFracDigits(std::uint16_t value) = 0;
    virtual void SetPCsPrecedes(std::uint16_t value) = 0;
    virtual void SetPSepBySpace(std::uint16_t value) = 0;
    virtual void SetNCsPrecedes(std::uint16_t value) = 0;
    virtual void SetNSepBySpace(std::uint16_t value) = 0;
    virtual void SetPSignPosn(std::uint16_t value) = 0;
    virtual void SetNSignPosn(std::uint16_t value) = 0;
    virtual void SetDayName(unsigned short index, const KVString& text) = 0;
    virtual void SetAbbrevDayName(unsigned short index, const KVString& text) = 0;
    virtual void SetMonthName(unsigned short index, const KVString& text) = 0;
    virtual void SetAbbrevMonthName(unsigned short index, const KVString& text) = 0;
    virtual void SetAmDesignator(const KVString& text) = 0;
    virtual void SetPmDesignator(const KVString& text) = 0;
    virtual void SetNumericMonthCount(std::uint16_t count) = 0;
    virtual void SetTimeSeparator(const KVString& text) = 0;
    virtual void SetDateSeparator(const KVString& text) = 0;
    virtual void SetSpareText1(const KVString& text) = 0;
    virtual void SetSpareText2(const KVString& text) = 0;
    virtual void SetSpareFactor1(double value) = 0;
    virtual void SetSpareFactor2(double value) = 0;
};

// The sign and currency placement of one locale, as the system's currency codes give it.
struct KVCurrencyPlacement {
    // The three values have the width of the locale's own placement members, m_pCsPrecedes to
    // m_nSignPosn, and a default placement is all zeros.
    std::uint8_t m_precedes = 0;
    std::uint8_t m_separated = 0;
    std::uint8_t m_signPosition = 0;
};

// The rules that turn the system's regional settings into the locale's values.
KVString CutGrouping(const char* grouping);
KVCurrencyPlacement PositiveCurrencyPlacement(int code);
KVCurrencyPlacement NegativeCurrencyPlacement(int code);
KVString LocaleNameFor(std::uint16_t languageId, const char* englishName);

// Keeps each setting in a member of its own, which the inline getters hand out directly. Most
// setters are plain assignments; those for text that is also a picture word go through
// SetWordSetting, so that member and vocabulary stay equal. A new setting that pictures can
// contain needs the same route.
class KVSystemLocale : public KVLocale {
public:
    // With restoreLocale 0 the run-time library keeps the locale selected here after construction.
    explicit KVSystemLocale(int restoreLocale);
    // A memberwise copy would leave two locales holding the same picture pointers, each taking
    // itself for the owner. Copying and assigning are therefore ruled out at compile time.
    KVSystemLocale(const KVSystemLocale&) = delete;
    KVSystemLocale& operator=(const KVSystemLocale&) = delete;
    ~KVSystemLocale() override;

    void RebuildVocabulary() override;
    KVSuccess LoadPictureLetters(int amPm, int day, int month, int year, int hour, int minute, int second) override;
    void GetDateLetters(KVString& out) const override;
    void SetDateLetters(const KVString& letters) override;
    void GetTimeLetters(KVString& out) const override;
    void SetTimeLetters(const KVString& letters) override;
    void GetAmPmWord(KVString& out) const override;
    void SetAmPmWord(const KVString& text) override;

    // The caller gets the list itself. Deleting a picture through it, without ForgetPicture, would
    // leave the input or output array pointing at freed memory if that picture was in use.
    KVArrayLPKVFirst* GetPictures(unsigned short category) override;
    KVFormat* FindPicture(unsigned short category, const KVString& text) override;
    KVFormat* GetPicture(unsigned short category, unsigned short index) override;
    int AddPicture(unsigned short category, KVFormat* picture) override;
    int AddPicture(unsigned short category, const KVString& text) override;
    void RemovePicture(unsigned short category, int index) override;
    void RemovePicture(unsigned short category, KVFormat* picture) override;
    void RemovePicture(unsigned short category, const KVString& text) override;
    KVFormat* GetInputPicture(unsigned short category) override;
    KVFormat* SetInputPicture(unsigned short category, KVFormat* picture) override;
    KVFormat* GetOutputPicture(unsigned short category) override;
    KVFormat* SetOutputPicture(unsigned short category, KVFormat* picture) override;
    KVSuccess Update() override;
    KVArrayKVString& GetVocabulary() override;
    // The formula gives four answers: day, month, year is 0; month, day, year is 2 x 0 + 1 = 1;
    // year, day, month is 2 x 1 + 0 = 2; year, month, day is 2 x 1 + 1 = 3.
    int GetDateOrder() override;

    const KVString& GetLocaleName() const override { return m_localeName; }
    const KVString& GetThousandsSep() const override { return m_thousandsSep; }
    const KVString& GetDecimalPoint() const override { return m_decimalPoint; }
    const KVString& GetListSeparator() const override { return m_listSeparator; }
    const KVString& GetGrouping() const override { return m_grouping; }
    const KVString& GetIntCurrSymbol() const override { return m_intCurrSymbol; }
    const KVString& GetCurrencySymbol() const override { return m_currencySymbol; }
    const KVString& GetMonDecimalPoint() const override { return m_monDecimalPoint; }
    const KVString& GetMonThousandsSep() const override { return m_monThousandsSep; }
    const KVString& GetMonGrouping() const override { return m_monGrouping; }
    const KVString& GetPositiveSign() const override { return m_positiveSign; }
    const KVString& GetNegativeSign() const override { return m_negativeSign; }
    std::uint16_t GetIntFracDigits() const override { return m_intFracDigits; }
    std::uint16_t GetFracDigits() const override { return m_fracDigits; }
    std::uint16_t GetPCsPrecedes() const override { return m_pCsPrecedes; }
    std::uint16_t GetPSepBySpace() const override { return m_pSepBySpace; }
    std::uint16_t GetNCsPrecedes() const override { return m_nCsPrecedes; }
    std::uint16_t GetNSepBySpace() const override { return m_nSepBySpace; }
    std::uint16_t GetPSignPosn() const override { return m_pSignPosn; }
    std::uint16_t GetNSignPosn() const override { return m_nSignPosn; }
    // Callers count from 1 but the array counts from 0: GetDayName(1) reads element 0, Sunday, and
    // GetDayName(7) reads element 6. An index of 0 would read in front of the array, and 8 past
    // its end.
    const KVString& GetDayName(unsigned short index) const override { return m_dayNames[index - 1]; }
    const KVString& GetAbbrevDayName(unsigned short index) const override { return m_abbrevDayNames[index - 1]; }
    // The same shift by one as for days: January is index 1 and element 0, December is index 12
    // and element 11.
    const KVString& GetMonthName(unsigned short index) const override { return m_monthNames[index - 1]; }
    const KVString& GetAbbrevMonthName(unsigned short index) const override { return m_abbrevMonthNames[index - 1]; }
    const KVString& GetAmDesignator() const override { return m_amDesignator; }
    const KVString& GetPmDesignator() const override { return m_pmDesignator; }
    std::uint16_t GetNumericMonthCount() const override { return m_numericMonthCount; }
    const KVString& GetTimeSeparator() const override { return m_timeSeparator; }
    const KVString& GetDateSeparator() const override { return m_dateSeparator; }
    const KVString& GetSpareText1() const override { return m_spareText1; }
    const KVString& GetSpareText2() const override { return m_spareText2; }
    double GetSpareFactor1() const override { return m_spareFactor1; }
    double GetSpareFactor2() const override { return m_spareFactor2; }

    void SetLocaleName(const KVString& text) override { m_localeName = text; }
    // The separator is a picture word as well as a setting. Assigning the member alone would make
    // output insert the new separator while picture texts were still read with the old one.
    void SetThousandsSep(const KVString& text) override { SetWordSetting(m_thousandsSep, KVWord::Thousands, text); }
    void SetDecimalPoint(const KVString& text) override { SetWordSetting(m_decimalPoint, KVWord::DecimalPoint, text); }
    void SetListSeparator(const KVString& text) override { m_listSeparator = text; }
    void SetGrouping(const KVString& text) override { m_grouping = text; }
    void SetIntCurrSymbol(const KVString& text) override { m_intCurrSymbol = text; }
    // The symbol is what a picture's Currency word stands for, so it must change in the vocabulary
    // too. The international symbol above has no such word and is simply stored.
    void SetCurrencySymbol(const KVString& text) override { SetWordSetting(m_currencySymbol, KVWord::Currency, text); }
    // A plain assignment is enough here, since the monetary separators are not picture words;
    // pictures know just the ordinary decimal point and thousands separator.
    void SetMonDecimalPoint(const KVString& text) override { m_monDecimalPoint = text; }
    void SetMonThousandsSep(const KVString& text) override { m_monThousandsSep = text; }
    void SetMonGrouping(const KVString& text) override { m_monGrouping = text; }
    void SetPositiveSign(const KVString& text) override { m_positiveSign = text; }
    // The signs need no vocabulary change although pictures have a Sign word. That word only marks
    // the place, and the writer puts the positive or negative sign text there according to the
    // value. Parsing looks for this text too.
    void SetNegativeSign(const KVString& text) override { m_negativeSign = text; }
    // The interface speaks 16 bits but the member holds 8, so the cast keeps the low byte: values
    // must lie between 0 and 255, as 256 would be stored as 0. The same range holds for the
    // setters down to SetNSignPosn.
    void SetIntFracDigits(std::uint16_t value) override { m_intFracDigits = std::uint8_t(value); }
    void SetFracDigits(std::uint16_t value) override { m_fracDigits = std::uint8_t(value); }
    void SetPCsPrecedes(std::uint16_t value) override { m_pCsPrecedes = std::uint8_t(value); }
    void SetPSepBySpace(std::uint16_t value) override { m_pSepBySpace = std::uint8_t(value); }
    void SetNCsPrecedes(std::uint16_t value) override { m_nCsPrecedes = std::uint8_t(value); }
    void SetNSepBySpace(std::uint16_t value) override { m_nSepBySpace = std::uint8_t(value); }
    void SetPSignPosn(std::uint16_t value) override { m_pSignPosn = std::uint8_t(value); }
    void SetNSignPosn(std::uint16_t value) override { m_nSignPosn = std::uint8_t(value); }
    // The index must be checked by the caller before this call. Unlike a wrong index in the
    // getter, which reads foreign memory, one here overwrites it: 0 would write to the member in
    // front of the array.
    void SetDayName(unsigned short index, const KVString& text) override { m_dayNames[index - 1] = text; }
    void SetAbbrevDayName(unsigned short index, const KVString& text) override { m_abbrevDayNames[index - 1] = text; }
    void SetMonthName(unsigned short index, const KVString& text) override { m_monthNames[index - 1] = text; }
    void SetAbbrevMonthName(unsigned short index, const KVString& text) override
    {
        m_abbrevMonthNames[index - 1] = text;
    }
    void SetAmDesignator(const KVString& text) override { m_amDesignator = text; }
    void SetPmDesignator(const KVString& text) override { m_pmDesignator = text; }
    // Stored at its full 16 bits, unlike the digit counts and placement values above.
    void SetNumericMonthCount(std::uint16_t count) override { m_numericMonthCount = count; }
    void SetTimeSeparator(const KVString& text) override
    {
        // Dates and times are described by pictures too, so their separators follow the same rule
        // as the thousands separator: setting and word change in one step.
        SetWordSetting(m_timeSeparator, KVWord::TimeSeparator, text);
    }
    void SetDateSeparator(const KVString& text) override
    {
        SetWordSetting(m_dateSeparator, KVWord::DateSeparator, text);
    }
    void SetSpareText1(const KVString& text) override { m_spareText1 = text; }
    void SetSpareText2(const KVString& text) override { m_spareText2 = text; }
    void SetSpareFactor1(double value) override { m_spareFactor1 = value; }
    void SetSpareFactor2(double value) override { m_spareFactor2 = value; }

private:
    void ReadSystemSettings();
    void ReadSampleNames();
    void SetSampleVocabulary();
    void AddSamplePictures();
    void AddNumberPictures();
    void SetWord(unsigned index, const KVString& text);
    // A setting that is also a word of the vocabulary, so that pictures recognise and write what it now is.
    void SetWordSetting(KVString& setting, unsigned word, const KVString& text)
    {
        // Both copies change together. After SetDecimalPoint with a comma, m_decimalPoint and the
        // word KVWord::DecimalPoint are both a comma, so a picture text containing one is
        // recognised and the output carries the same character.
        setting = text;
        SetWord(word, text);
    }
    // Answers by value, so the caller's text is not tied to the place of the word in the
    // vocabulary array and stays usable when that word is set again.
    KVString Word(unsigned index) const;
    // Makes the picture the input and the output picture of the categories first to last.
    void UsePicture(unsigned short first, unsigned short last, KVFormat* picture);
    // Answers a reference to the list, so additions and removals made through it act on the
    // locale's own list of that category and not on a copy.
    KVArrayLPKVFirst& PictureList(unsigned short category);
    // Stops the input and output arrays pointing at a picture that is about to be deleted.
    void ForgetPicture(const KVFormat* picture);

    KVString m_localeName;
    KVString m_decimalPoint;
    KVString m_thousandsSep;
    KVString m_grouping;
    KVString m_listSeparator;
    KVString m_intCurrSymbol;
    KVString m_currencySymbol;
    KVString m_monDecimalPoint;
    KVString m_monThousandsSep;
    KVString m_monGrouping;
    KVString m_positiveSign;
    KVString m_negativeSign;
    std::uint8_t m_intFracDigits = 0;
    std::uint8_t m_fracDigits = 0;
    std::uint8_t m_pCsPrecedes = 0;
    std::uint8_t m_pSepBySpace = 0;
    std::uint8_t m_nCsPrecedes = 0;
    std::uint8_t m_nSepBySpace = 0;
    std::uint8_t m_pSignPosn = 0;
    std::uint8_t m_nSignPosn = 0;
    // The name arrays start at element 0, while the accessors take indexes from 1. Code that fills
    // them directly has to leave out the subtraction the accessors do: Sunday and January go to
    // element 0.
    KVString m_dayNames[7];
    KVString m_abbrevDayNames[7];
    KVString m_monthNames[12];
    KVString m_abbrevMonthNames[12];
    KVString m_amDesignator;
    KVString m_pmDesignator;
    std::uint16_t m_numericMonthCount = 0;
    KVString m_timeSeparator;
    KVString m_dateSeparator;
    KVString m_spareText1;
    KVString m_spareText2;
    // Both factors start at 1.0, the value that changes nothing in a multiplication, rather than
    // at 0 like the digit counts.
    double m_spareFactor1 = 1.0;
    double m_spareFactor2 = 1.0;
    // Indexed by the KVWord numbers. The separators, the decimal point and the currency symbol
    // stand here a second time beside their own members, which is why SetWordSetting writes both.
    KVArrayKVString m_vocabulary;
    // These pointers, and those of the output array, do not own anything: deleting through them
    // would destroy a picture that its list still holds. Before a picture goes, ForgetPicture has
    // to clear it from both arrays.
    KVArrayLPKVFirst m_inputPictures;
    KVArrayLPKVFirst m_outputPictures;
    // The owning side: it holds one list for each category from 0 to 17, and those lists hold the
    // pictures. The input and output arrays are valid just as long as the pictures found from
    // here.
    KVArrayLPKVFirst m_pictureLists;
};

KVLocale* Get_Locale();
// The slot stays the owner, so the caller must not delete the answer. The pointer should not be
// kept across SetCurrentLocale either, because whoever makes that call receives the old locale and
// may delete it.
KVLocale* GetCurrentLocale();
// Hands nothing back, so code that wants to restore the previous locale later has to use
// SetCurrentLocale, whose answer it can keep and put back.
void Set_Locale(KVLocale* locale);
// Answers the previous locale, which the caller now owns again.
KVLocale* SetCurrentLocale(KVLocale* locale);
