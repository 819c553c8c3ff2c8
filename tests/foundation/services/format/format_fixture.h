// The library started with a format context whose locale the test sets itself, so that results do not depend on
// the machine's regional settings: US-style separators and signs, English names.
#pragma once

#include "foundation/core/library_start.h"
#include "foundation/services/format/format_context.h"
#include "foundation/services/format/locale.h"
#include "foundation/services/format/picture.h"
#include "foundation/services/format/picture_words.h"

#include <doctest/doctest.h>

class FormatFixture {
public:
    FormatFixture()
    {
        REQUIRE(LibraryInitialisations(0, 0) == 1);
        REQUIRE(FormatInitialisations(1) == 1);
        REQUIRE(Get_FormatContext() != nullptr);
        REQUIRE(Get_Locale() != nullptr);
        KVLocale& locale = *Get_Locale();
        locale.SetDecimalPoint(".");
        locale.SetThousandsSep(",");
        locale.SetGrouping("3");
        locale.SetNegativeSign("-");
        locale.SetPositiveSign("+");
        locale.SetCurrencySymbol("$");
        locale.SetMonDecimalPoint(".");
        locale.SetMonThousandsSep(",");
        locale.SetMonGrouping("3");
        locale.SetDateSeparator("/");
        locale.SetTimeSeparator(":");
        locale.SetAmDesignator("AM");
        locale.SetPmDesignator("PM");
        const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
        for (unsigned short i = 0; i < 7; ++i) {
            locale.SetDayName(i + 1, days[i]);
            locale.SetAbbrevDayName(i + 1, KVString(days[i], 3));
        }
        for (unsigned short i = 0; i < 12; ++i) {
            locale.SetMonthName(i + 1, months[i]);
            locale.SetAbbrevMonthName(i + 1, KVString(months[i], 3));
        }
        locale.RebuildVocabulary();
    }
    FormatFixture(const FormatFixture&) = delete;
    FormatFixture& operator=(const FormatFixture&) = delete;
    ~FormatFixture()
    {
        FormatRelease();
        LibraryRelease();
    }

    KVFormatContext& Context() { return *Get_FormatContext(); }
    KVLocale& Locale() { return *Get_Locale(); }

    // A picture recognised as the locale keeps it, hours corrected for the date and time categories; the locale
    // owns it.
    const KVFormat& Picture(const char* text, unsigned short category = KVPictureCategory::Date + 1)
    {
        const int index = Locale().AddPicture(category, KVString(text));
        return *Locale().GetPicture(category, static_cast<unsigned short>(index));
    }
    const KVFormat& NumberPicture(const char* text) { return Picture(text, KVPictureCategory::Number + 1); }
};
