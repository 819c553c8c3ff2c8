#include "tests/foundation/services/format/format_fixture.h"

#include "foundation/services/time/date_object.h"
#include "foundation/services/time/date_time_object.h"
#include "foundation/services/time/raw_date_time.h"
#include "foundation/services/time/time_object.h"
#include "foundation/services/time/time_zone.h"

#include <memory>

namespace {

constexpr unsigned long kDay = 86400;
constexpr unsigned long kHour = 3600;

// The count of a universal date and time.
unsigned long Universal(unsigned short day, unsigned short month, unsigned short year, unsigned long hour,
                        unsigned long minute)
{
    return (KVRawDate::DayNumber(month, day, year) - KVRawDate::kFirstOf1901) * kDay + hour * kHour + minute * 60;
}

// Puts a zone in place of the process's local zone for one test.
class LocalZone {
public:
    explicit LocalZone(KVTimeZoneBase* zone) : m_previous(SetLocalTimeZone(zone)) {}
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;
    ~LocalZone() { delete SetLocalTimeZone(m_previous); }

private:
    KVTimeZoneBase* m_previous;
};

// Makes a recognised picture the locale's input picture for times.
void UseTimePicture(KVLocale& locale, const char* text)
{
    const int index = locale.AddPicture(KVPictureCategory::Time, KVString(text));
    locale.SetInputPicture(KVPictureCategory::Time,
                           locale.GetPicture(KVPictureCategory::Time, static_cast<unsigned short>(index)));
}

KVString MonthOf(const KVRawDate& date, KVLocale* locale)
{
    KVString name("stale");
    date.MonthName(name, locale);
    return name;
}

KVString WeekDayOf(const KVRawDate& date, KVLocale* locale)
{
    KVString name("stale");
    date.WeekDayName(name, locale);
    return name;
}

} // namespace

TEST_CASE("a date's month and weekday names come from the locale it is given")
{
    FormatFixture fixture;
    KVLocale* locale = &fixture.Locale();
    const struct {
        KVRawDate date;
        const char *month, *weekDay;
    } cases[] = {
        {KVRawDate(1, 1, 1996), "January", "Monday"},
        {KVRawDate(7, 1, 1996), "January", "Sunday"},
        {KVRawDate(11, 9, 1996), "September", "Wednesday"},
        {KVRawDate(1, 1, 2000), "January", "Saturday"},
        {KVRawDate(31, 12, 2037), "December", "Thursday"},
        {KVRawDate(29, 2, 2000), "February", "Tuesday"},
        // The invalid date reads as 1 January 1900, a Monday.
        {KVRawDate(), "January", "Monday"},
    };
    for (const auto& [date, month, weekDay] : cases) {
        CAPTURE(date.GetDayNumber());
        CHECK(MonthOf(date, locale) == month);
        CHECK(WeekDayOf(date, locale) == weekDay);
    }

    // The forms with a source date ignore the date they are called on.
    KVRawDate other(5, 3, 1991);
    KVString name;
    other.MonthName(KVRawDate(11, 9, 1996), name, locale);
    CHECK(name == "September");
    other.WeekDayName(KVRawDate(11, 9, 1996), name, locale);
    CHECK(name == "Wednesday");

    // A date+time names the day of its date part, whatever its time part says.
    const KVRawDateTime value(KVRawDate(11, 9, 1996).GetDayNumber(), 0UL);
    CHECK(MonthOf(value, locale) == "September");
    CHECK(WeekDayOf(value, locale) == "Wednesday");

    // Without a locale there is no name.
    CHECK(MonthOf(KVRawDate(11, 9, 1996), nullptr).IsEmpty());
    CHECK(WeekDayOf(KVRawDate(11, 9, 1996), nullptr).IsEmpty());
}

TEST_CASE("the date objects name their day in the process's current locale")
{
    FormatFixture fixture;
    const KVDate date(11, 9, 1996);
    const KVDateTime value(11, 9, 1996, 23, 30, 0, GetUniversalTimeZone());
    KVString month, weekDay;
    date.MonthName(month);
    date.WeekDayName(weekDay);
    CHECK(month == "September");
    CHECK(weekDay == "Wednesday");
    value.MonthName(month);
    value.WeekDayName(weekDay);
    CHECK(month == "September");
    CHECK(weekDay == "Wednesday");

    // Changing the locale changes the names and not the values.
    fixture.Locale().SetMonthName(9, "Septembre");
    fixture.Locale().SetDayName(4, "Mercredi");
    KVDate other;
    other.MonthName(date, month);
    other.WeekDayName(date, weekDay);
    CHECK(month == "Septembre");
    CHECK(weekDay == "Mercredi");
    KVDateTime otherValue;
    otherValue.MonthName(value, month);
    otherValue.WeekDayName(value, weekDay);
    CHECK(month == "Septembre");
    CHECK(weekDay == "Mercredi");
    CHECK(date.GetDayNumber() == KVRawDate::DayNumber(9, 11, 1996));
    CHECK(value.GetSeconds() == Universal(11, 9, 1996, 23, 30));

    // The engine spends most of its life without a current locale.
    KVLocale* current = SetCurrentLocale(nullptr);
    date.MonthName(month);
    value.WeekDayName(weekDay);
    CHECK(month.IsEmpty());
    CHECK(weekDay.IsEmpty());
    SetCurrentLocale(current);
}

TEST_CASE("a time read from text is the wall time of that text on the date, in the caller's zone")
{
    FormatFixture fixture;
    // The reading itself happens in the local zone, eight hours west with daylight saving.
    const LocalZone local(new KVTimeZone(short{8}, KV_RULES_US));
    UseTimePicture(fixture.Locale(), "hh:mm am/pm");
    KVLocale* locale = &fixture.Locale();
    KVTimeZoneBase* utc = GetUniversalTimeZone();
    KVTimeZone eastern(short{5}, KV_RULES_US);

    const struct {
        KVRawDate date;
        const char* text;
        KVTimeZoneBase* zone;
        unsigned long count;
    } cases[] = {
        {KVRawDate(11, 9, 1996), "1:07 pm", utc, Universal(11, 9, 1996, 13, 7)},
        {KVRawDate(11, 9, 1996), "12:30 AM", utc, Universal(11, 9, 1996, 0, 30)},
        // Daylight time in September, standard time in December.
        {KVRawDate(11, 9, 1996), "1:07 pm", &eastern, Universal(11, 9, 1996, 17, 7)},
        {KVRawDate(11, 12, 1996), "1:07 pm", &eastern, Universal(11, 12, 1996, 18, 7)},
        // A text that does not read is midnight of the date; so is the empty one, which reads as 00:00.
        {KVRawDate(11, 9, 1996), "13:07 pm", utc, Universal(11, 9, 1996, 0, 0)},
        {KVRawDate(11, 9, 1996), "1:07 xx", utc, Universal(11, 9, 1996, 0, 0)},
        {KVRawDate(11, 9, 1996), "", &eastern, Universal(11, 9, 1996, 4, 0)},
        // The year is moved into the years that the count holds.
        {KVRawDate(11, 9, 1850), "1:07 pm", utc, Universal(11, 9, 1901, 13, 7)},
        {KVRawDate(), "1:07 pm", utc, 0},
    };
    for (const auto& [date, text, zone, count] : cases) {
        CAPTURE(date.GetDayNumber());
        CAPTURE(text);
        CHECK(KVRawTime(date, KVString(text), zone, locale).GetSeconds() == count);
    }

    // Without a locale or a format context there is nothing to read with.
    CHECK(KVRawTime(KVRawDate(11, 9, 1996), KVString("1:07 pm"), utc, nullptr).GetSeconds() == 0);
    KVFormatContext* context = Get_FormatContext();
    Set_FormatContext(nullptr);
    CHECK(KVRawTime(KVRawDate(11, 9, 1996), KVString("1:07 pm"), utc, locale).GetSeconds() == 0);
    Set_FormatContext(context);
}

TEST_CASE("a time is read with the locale it is given, and the context keeps its own")
{
    FormatFixture fixture;
    const LocalZone local(new KVTimeZone(short{8}, KV_RULES_US));
    KVLocale* own = &fixture.Locale();

    // A new locale makes itself the context's locale while it is built; the context is given its own back.
    const std::unique_ptr<KVLocale> lent(new KVSystemLocale(1));
    lent->SetTimeSeparator(".");
    lent->SetAmDesignator("vorm.");
    lent->SetPmDesignator("nachm.");
    lent->RebuildVocabulary();
    UseTimePicture(*lent, "hh:mm am/pm");
    fixture.Context().SetLocale(own);
    UseTimePicture(*own, "hh:mm am/pm");

    KVTimeZoneBase* utc = GetUniversalTimeZone();
    const KVRawDate date(11, 9, 1996);
    const KVString text("1.07 nachm.");
    CHECK(KVRawTime(date, text, utc, lent.get()).GetSeconds() == Universal(11, 9, 1996, 13, 7));
    KVLocale* after = nullptr;
    CHECK(fixture.Context().GetLocale(after) == 1);
    CHECK(after == own);
    // The context's own locale does not read that text.
    CHECK(KVRawTime(date, text, utc, own).GetSeconds() == Universal(11, 9, 1996, 0, 0));

    // The date+time forms keep the other's date part and read the time part alike.
    const KVRawDateTime other(KVRawDate(1, 1, 1850).GetDayNumber(), 12345UL);
    const KVRawDateTime value(other, text, utc, lent.get());
    CHECK(value.GetDayNumber() == other.GetDayNumber());
    CHECK(value.GetSeconds() == Universal(1, 1, 1901, 13, 7));
    CHECK(KVTime(date, text, utc, lent.get()).GetSeconds() == Universal(11, 9, 1996, 13, 7));
    const KVDateTime stamp(KVDateTime(date.GetDayNumber(), 0UL), text, utc, lent.get());
    CHECK(stamp.GetDayNumber() == date.GetDayNumber());
    CHECK(stamp.GetSeconds() == Universal(11, 9, 1996, 13, 7));
}
