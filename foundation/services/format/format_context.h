// The per-process context of every picture-driven conversion: it names the current locale, whose vocabulary and
// settings pictures are recognised and values written and read in, and it carries the conversions themselves. The
// context does not own its locale; the per-process slot owns the context, and FormatRelease deletes both.
#pragma once

#include "foundation/core/first.h"
#include "foundation/core/text/string.h"

#include <ctime>

class KVDate;
class KVDateTime;
class KVFormat;
class KVListLPKVFirst;
class KVLocale;
class KVRawDate;
class KVRawDateTime;
class KVRawTime;
class KVTime;
class KVTimeFmt;
class KVTimeZoneBase;

class KVFormatContext : public KVFirst {
public:
    KVFormatContext();
    ~KVFormatContext() override;

    KVLocale* SetLocale(KVLocale* locale);
    KVSuccess GetLocale(KVLocale*& out) const;

    // Recognises the text into the picture; the text is left holding the picture's literal text.
    void RecognisePicture(KVString& text, KVFormat& out);
    // Writes the picture back as a text that recognises into the same picture; answers the length written.
    std::uint16_t MakePictureText(const KVFormat& picture, KVString& out);
    // Tells minutes from months after an hour, and makes an hour that an am/pm word follows a 12-hour one.
    void FixHourTokens(KVFormat& picture);

    // Numbers. Without a picture the number or the currency category's picture is used.
    KVSuccess FormatNumber(double value, KVString& out, const KVFormat& picture);
    KVSuccess FormatNumber(double value, KVString& out);
    KVSuccess FormatNumber(long value, KVString& out, const KVFormat& picture);
    KVSuccess FormatNumber(long value, KVString& out);
    KVSuccess FormatNumber(unsigned long value, KVString& out, const KVFormat& picture);
    KVSuccess FormatNumber(unsigned long value, KVString& out);
    KVSuccess FormatCurrency(double value, KVString& out, const KVFormat& picture);
    KVSuccess FormatCurrency(double value, KVString& out);
    KVSuccess StringToNumber(const KVString& text, double& out, const KVFormat& picture);
    KVSuccess StringToNumber(const KVString& text, double& out);
    KVSuccess StringToNumber(const KVString& text, long& out, const KVFormat& picture);
    KVSuccess StringToNumber(const KVString& text, long& out);
    KVSuccess StringToCurrency(const KVString& text, double& out, const KVFormat& picture);
    KVSuccess StringToCurrency(const KVString& text, double& out);

    // Writers that build a number leftwards from the cursor, which points just past the free end of the caller's
    // buffer; each leaves the cursor on the first character written and answers how many it wrote.
    std::uint16_t LongToTextBackward(char*& cursor, long value);
    std::uint16_t ULongToTextBackward(char*& cursor, unsigned long value);
    std::uint16_t FixedToTextBackward(char*& cursor, double value, std::uint16_t precision, std::uint16_t forcePoint,
                                      const KVString& decimalPoint, const KVString& thousandsSep,
                                      const KVString& grouping);
    std::uint16_t MoneyToTextBackward(char*& cursor, double value, const KVString& currency, const KVString& pattern,
                                      const KVString& sign, std::uint16_t blank, std::uint16_t precision,
                                      double divisor);

    // Dates and times. Without a picture the date, time or date-and-time category's picture is used.
    KVSuccess DateToString(const KVRawDate& date, KVString& out, const KVFormat& picture);
    KVSuccess DateToString(const KVRawDate& date, KVString& out);
    KVSuccess DateToString(const KVDate& date, KVString& out, const KVFormat& picture);
    KVSuccess DateToString(const KVDate& date, KVString& out);
    KVSuccess TimeToString(const KVRawTime& time, KVString& out, const KVFormat& picture, KVTimeZoneBase* zone);
    KVSuccess TimeToString(const KVRawTime& time, KVString& out, KVTimeZoneBase* zone);
    KVSuccess TimeToString(const KVTime& time, KVString& out, const KVFormat& picture, KVTimeZoneBase* zone);
    KVSuccess TimeToString(const KVTime& time, KVString& out, KVTimeZoneBase* zone);
    KVSuccess DateTimeToString(const KVRawDateTime& value, KVString& out, const KVFormat& picture,
                               KVTimeZoneBase* zone);
    KVSuccess DateTimeToString(const KVRawDateTime& value, KVString& out, KVTimeZoneBase* zone);
    KVSuccess DateTimeToString(const KVDateTime& value, KVString& out, const KVFormat& picture, KVTimeZoneBase* zone);
    KVSuccess DateTimeToString(const KVDateTime& value, KVString& out, KVTimeZoneBase* zone);
    KVSuccess StringToDate(const KVString& text, KVRawDate& out, const KVFormat& picture);
    KVSuccess StringToDate(const KVString& text, KVRawDate& out);
    KVSuccess StringToDate(const KVString& text, KVDate& out, const KVFormat& picture);
    KVSuccess StringToDate(const KVString& text, KVDate& out);
    KVSuccess StringToTime(const KVString& text, KVRawTime& out, const KVFormat& picture);
    KVSuccess StringToTime(const KVString& text, KVRawTime& out);
    KVSuccess StringToTime(const KVString& text, KVTime& out, const KVFormat& picture);
    KVSuccess StringToTime(const KVString& text, KVTime& out);
    // In strict mode every literal character must match and the whole text must be read.
    KVSuccess StringToDateTime(const KVString& text, KVRawDateTime& out, const KVFormat& picture, int strict = 0);
    KVSuccess StringToDateTime(const KVString& text, KVRawDateTime& out);
    KVSuccess StringToDateTime(const KVString& text, KVDateTime& out, const KVFormat& picture, int strict = 0);
    KVSuccess StringToDateTime(const KVString& text, KVDateTime& out);

    // The steps of the date and time conversions.
    std::uint16_t FormatTokens(KVString& out, const KVString& literal, const KVListLPKVFirst* tokens,
                               const std::tm& time, KVTimeZoneBase* zone);
    std::uint16_t FormatToken(KVString& out, std::uint16_t position, const std::tm& time, const KVTimeFmt& token,
                              KVTimeZoneBase* zone);
    static KVSuccess CheckTime(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second, int amPm);
    static KVBool IsBlankRun(const char* text, unsigned count);

private:
    KVLocale* m_locale = nullptr;
};

// The am/pm states that the time parsers keep.
namespace KVAmPm {
enum : int { None = 0, Am = 1, Pm = 2 };
} // namespace KVAmPm

KVFormatContext* Get_FormatContext();
void Set_FormatContext(KVFormatContext* context);

KVSuccess FormatInitialisations(int restoreLocale);
// Harmless when nothing was started.
KVSuccess FormatRelease();
