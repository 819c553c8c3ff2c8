#include "tests/foundation/services/format/format_fixture.h"

#include "foundation/services/time/raw_date.h"
#include "foundation/services/time/raw_date_time.h"
#include "foundation/services/time/raw_time.h"
#include "foundation/services/time/time_token.h"
#include "foundation/services/time/time_zone.h"

#include <string>

namespace {

std::string Text(const KVString& text)
{
    return std::string(static_cast<const char*>(text), text.GetLength());
}

// 13:07:09 on 5 March 1991, a Tuesday, counted in universal time.
KVRawDateTime Sample()
{
    return KVRawDateTime(5, 3, 1991, 13, 7, 9, GetUniversalTimeZone());
}

struct Fields {
    int day, month, year;
};

Fields FieldsOf(const KVRawDate& date)
{
    return {date.DayOfMonth(), date.Month(), date.Year()};
}

} // namespace

TEST_CASE("date and time pictures write the value's fields into their literal text")
{
    FormatFixture fixture;
    const struct {
        const char* picture;
        const char* result;
    } cases[] = {
        {"dddd, Mmmm dd, yyyy", "tuesday, March 05, 1991"},
        {"m/d/yy", "3/5/91"},
        {"MMMM", "MARCH"},
        {"mmmm", "march"},
        {"Mmmm", "March"},
        {"Mmm d", "Mar 5"},
        {"DDD", "TUE"},
        {"hh:mm:ss am/pm", "01:07:09 pm"},
        {"HH:mm", "13:07"},
        {"h:mm AM/PM", "1:07 PM"},
        {"H\\h m", "13h 7"},
        {"yyyy-mm-dd HH:mm:ss", "1991-03-05 13:07:09"},
        {"\\Day d", "Day 5"},
    };
    const KVRawDateTime sample = Sample();
    for (const auto& [picture, result] : cases) {
        CAPTURE(std::string(picture));
        KVString out;
        CHECK(fixture.Context().DateTimeToString(sample, out, fixture.Picture(picture), GetUniversalTimeZone()) == 1);
        CHECK(Text(out) == result);
    }
    KVString out;
    CHECK(fixture.Context().DateToString(KVRawDate(5, 3, 1991), out, fixture.Picture("m/d/yyyy")) == 1);
    CHECK(Text(out) == "3/5/1991");
    const KVRawTime time(KVRawDate(5, 3, 1991), 13, 7, 9, GetUniversalTimeZone());
    CHECK(fixture.Context().TimeToString(time, out, fixture.Picture("HH:mm:ss"), GetUniversalTimeZone()) == 1);
    CHECK(Text(out) == "13:07:09");
}

TEST_CASE("a date picture follows later changes of the separator and of the names")
{
    FormatFixture fixture;
    const KVFormat& picture = fixture.Picture("m/d/yy mmmm");
    fixture.Locale().SetDateSeparator(".");
    fixture.Locale().SetMonthName(3, "mars");
    KVString out;
    CHECK(fixture.Context().DateToString(KVRawDate(5, 3, 1991), out, picture) == 1);
    CHECK(Text(out) == "3.5.91 mars");
}

TEST_CASE("one token's text goes in at its place, and a month without a name cuts the text there")
{
    FormatFixture fixture;
    std::tm time{};
    time.tm_mday = 5;
    time.tm_mon = 2;
    const struct {
        unsigned kind;
        int month;
        const char* result;
        unsigned short length;
    } cases[] = {{KVWord::Day, 2, "a5b", 1}, {KVWord::MonthName, 2, "amarchb", 5}, {KVWord::MonthName, 12, "a", 0}};
    for (const auto& [kind, month, result, length] : cases) {
        CAPTURE(kind);
        time.tm_mon = month;
        KVString out("ab");
        CHECK(fixture.Context().FormatToken(out, 1, time, KVTimeFmt(kind, 0, 1), nullptr) == length);
        CHECK(Text(out) == result);
    }
}

TEST_CASE("a formatted date is cut at 255 characters")
{
    FormatFixture fixture;
    const std::string picture = std::string(300, 'q') + "yyyy";
    KVString out;
    CHECK(fixture.Context().DateToString(KVRawDate(5, 3, 1991), out, fixture.Picture(picture.c_str())) == 1);
    CHECK(out.GetLength() == 255);
}

TEST_CASE("dates are read through a picture")
{
    FormatFixture fixture;
    const int thisYear = KVRawDate(KVRawDate::Today(1)).Year();
    const struct {
        const char* picture;
        const char* text;
        bool read;
        Fields date;
    } cases[] = {
        {"m/d/yy", "3/5/91", true, {5, 3, 1991}},
        {"m/d/yy", "3-5-91", false, {}},
        {"m/d/yy", "3/5", true, {5, 3, thisYear}},
        {"m/d/yy", "/5/91", false, {}},
        {"m\\/d\\/yy", "3-5-91", true, {5, 3, 1991}},
        {"m/d/yy", "1/1/05", true, {1, 1, 2005}},
        {"m/d/yy", "1/1/95", true, {1, 1, 1995}},
        {"m/d/yy", "1/1/0", true, {1, 1, 2000}},
        {"mmm d, yyyy", "Nov 30, 1990", true, {30, 11, 1990}},
        {"mmm d, yyyy", "NOV 30, 1990", true, {30, 11, 1990}},
        // The abbreviation is found and skipped by its own length, so the blank then meets the letter e.
        {"mmm d, yyyy", "November 30, 1990", false, {}},
        {"dddd, mmmm d, yyyy", "Friday, November 30, 1990", true, {30, 11, 1990}},
        // A name later in the text is found, and the cursor moves on by its length from where it stood.
        {"mmm d yyyy", "xyz 5 1991 Mar", true, {5, 3, 1991}},
        {"d mmmm yyyy", "30 xx 1990", false, {}},
        // Impossible dates fail rather than pass as the invalid date.
        {"m/d/yy", "13/45/91", false, {}},
        {"m/d/yy", "2/30/91", false, {}},
        {"m/d/yy", "", false, {}},
    };
    for (const auto& [picture, text, read, date] : cases) {
        CAPTURE(std::string(picture));
        CAPTURE(std::string(text));
        const KVRawDate before(1, 1, 1950);
        KVRawDate out(before);
        CHECK((fixture.Context().StringToDate(KVString(text), out, fixture.Picture(picture)) == 1) == read);
        const Fields expected = read ? date : FieldsOf(before);
        CHECK(FieldsOf(out).day == expected.day);
        CHECK(FieldsOf(out).month == expected.month);
        CHECK(FieldsOf(out).year == expected.year);
    }
}

TEST_CASE("times are read through a picture")
{
    FormatFixture fixture;
    KVTimeZoneBase* local = GetLocalTimeZone();
    const struct {
        const char* picture;
        const char* text;
        bool read;
        int hour, minute, second;
    } cases[] = {
        {"hh:mm am/pm", "1:07 pm", true, 13, 7, 0},   {"hh:mm am/pm", "12:30 AM", true, 0, 30, 0},
        {"hh:mm am/pm", "12:30 pm", true, 12, 30, 0}, {"hh:mm am/pm", "1:07", true, 1, 7, 0},
        {"hh:mm am/pm", "1:07 xx", false, 0, 0, 0},   {"hh:mm am/pm", "13:07 pm", false, 0, 0, 0},
        {"HH:mm:ss", "24:00:00", true, 0, 0, 0},      {"HH:mm:ss", "25:00:00", false, 0, 0, 0},
        {"HH:mm:ss", "10:60:00", false, 0, 0, 0},     {"HH:mm:ss", "10.30", false, 0, 0, 0},
        {"HH:mm:ss", "10:30", true, 10, 30, 0},
    };
    for (const auto& [picture, text, read, hour, minute, second] : cases) {
        CAPTURE(std::string(picture));
        CAPTURE(std::string(text));
        KVRawTime out(12345);
        CHECK((fixture.Context().StringToTime(KVString(text), out, fixture.Picture(picture)) == 1) == read);
        if (!read) {
            CHECK(out.GetSeconds() == 12345);
        } else if (std::string(text) != "24:00:00") {
            CHECK(out.Hour(local) == hour);
            CHECK(out.Minute(local) == minute);
            CHECK(out.Second() == second);
        }
    }
}

TEST_CASE("the time check takes hour 24 and turns am and pm hours into the day's")
{
    const struct {
        unsigned short hour, minute, second;
        int amPm;
        bool good;
        unsigned short hourAfter;
    } cases[] = {
        {24, 0, 0, KVAmPm::None, true, 24}, {25, 0, 0, KVAmPm::None, false, 25}, {12, 0, 0, KVAmPm::Am, true, 0},
        {12, 0, 0, KVAmPm::Pm, true, 12},   {1, 0, 0, KVAmPm::Pm, true, 13},     {13, 0, 0, KVAmPm::Pm, false, 13},
        {1, 60, 0, KVAmPm::None, false, 1}, {1, 0, 60, KVAmPm::None, false, 1},  {11, 59, 59, KVAmPm::Am, true, 11},
    };
    for (auto [hour, minute, second, amPm, good, hourAfter] : cases) {
        CAPTURE(hour);
        CAPTURE(amPm);
        CHECK((KVFormatContext::CheckTime(hour, minute, second, amPm) == 1) == good);
        CHECK(hour == hourAfter);
    }
    CHECK(KVFormatContext::IsBlankRun("", 3));
    CHECK(KVFormatContext::IsBlankRun("   x", 3));
    CHECK(KVFormatContext::IsBlankRun(" ", 3));
    CHECK_FALSE(KVFormatContext::IsBlankRun(" x ", 3));
}

TEST_CASE("dates with times are read, and strict reading wants every character")
{
    FormatFixture fixture;
    KVTimeZoneBase* universal = GetUniversalTimeZone();
    const struct {
        const char* picture;
        const char* text;
        int strict;
        bool read;
        int hour, minute;
    } cases[] = {
        {"m/d/yy hh:mm am/pm", "3/5/91 1:07 pm", 0, true, 13, 7},
        // No designator at all reads as the morning.
        {"m/d/yy hh:mm am/pm", "3/5/91 10:30", 0, true, 10, 30},
        {"m/d/yy hh:mm am/pm", "3/5/91 10:30   ", 0, true, 10, 30},
        {"m/d/yy hh:mm am/pm", "3/5/91 10:30 xy", 0, false, 0, 0},
        {"m/d/yy hh:mm", "3/5/91 10", 0, true, 10, 0},
        {"m/d/yy hh:mm", "3/5/91 ", 0, true, 0, 0},
        {"mmmm d, yyyy HH:mm", "March 5, 1991 08:15", 0, true, 8, 15},
        // A missing comma may be a blank, but then the blank word meets the year.
        {"mmmm d, yyyy HH:mm", "March 5 1991 08:15", 0, false, 0, 0},
        {"m/d/yy HH:mm", "3/5/91 08:15", 1, true, 8, 15},
        {"m/d/yy HH:mm", "3/5/91 08:15 and more", 1, false, 0, 0},
        {"m/d/yy HH:mm", "3/5/91 08:15 and more", 0, true, 8, 15},
        {"m/d/yy \\a\\t HH:mm", "3/5/91 at 08:15", 1, true, 8, 15},
        {"m/d/yy \\a\\t HH:mm", "3/5/91 on 08:15", 1, false, 0, 0},
        {"m/d/yy \\a\\t HH:mm", "3/5/91 on 08:15", 0, true, 8, 15},
        {"m/d/yy HH:mm", "2/30/91 08:15", 0, false, 0, 0},
    };
    for (const auto& [picture, text, strict, read, hour, minute] : cases) {
        CAPTURE(std::string(picture));
        CAPTURE(std::string(text));
        CAPTURE(strict);
        const KVRawDateTime before(1, 1, 1950, 0, 0, 0, universal);
        KVRawDateTime out(before);
        CHECK((fixture.Context().StringToDateTime(KVString(text), out, fixture.Picture(picture), strict) == 1) == read);
        if (!read) {
            CHECK(out == before);
            continue;
        }
        CHECK(out.DayOfMonth() == 5);
        CHECK(out.Month() == 3);
        CHECK(out.Year() == 1991);
        CHECK(out.Hour(universal) == hour);
        CHECK(out.Minute(universal) == minute);
    }
}

TEST_CASE("the default date and time pictures read what they write")
{
    FormatFixture fixture;
    KVFormatContext& context = fixture.Context();
    KVTimeZoneBase* universal = GetUniversalTimeZone();
    for (const auto& [day, month, year] :
         {Fields{1, 1, 1950}, Fields{29, 2, 1996}, Fields{31, 12, 2005}, Fields{15, 7, 1969}, Fields{30, 11, 1990}}) {
        CAPTURE(year * 10000 + month * 100 + day);
        const KVRawDate date(day, month, year);
        KVString text;
        REQUIRE(context.DateToString(date, text) == 1);
        CAPTURE(Text(text));
        KVRawDate back;
        CHECK(context.StringToDate(text, back) == 1);
        CHECK(back == date);

        for (const int hour : {0, 9, 12, 23}) {
            CAPTURE(hour);
            const KVRawDateTime value(day, month, year, hour, 41, 7, universal);
            REQUIRE(context.DateTimeToString(value, text, universal) == 1);
            CAPTURE(Text(text));
            KVRawDateTime read;
            CHECK(context.StringToDateTime(text, read) == 1);
            CHECK(read.DayOfMonth() == day);
            CHECK(read.Hour(universal) == hour);
            CHECK(read.Minute(universal) == 41);

            KVTimeZoneBase* local = GetLocalTimeZone();
            const KVRawTime time(hour, 41, 7, local);
            REQUIRE(context.TimeToString(time, text, local) == 1);
            CAPTURE(Text(text));
            KVRawTime again;
            CHECK(context.StringToTime(text, again) == 1);
            CHECK(again.Hour(local) == hour);
            CHECK(again.Minute(local) == 41);
        }
    }
}
