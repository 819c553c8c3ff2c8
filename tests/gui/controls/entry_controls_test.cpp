/*
 * Drives a number field with arrows and a combined date and time field inside a real dialog, by
 * sending them the window messages that a user's keys, mouse and clipboard would cause. The tests
 * read the result back three ways: the text in the window, the value from the control object, and
 * the notifications that the dialog has collected in its delivered list. That list is cleared just
 * before a step whose notifications matter. Within one test the steps build on each other, so the
 * range, text and focus left by one block are the start of the next. The helper functions behind
 * the controls are tested first, through tables and without a window.
 */
#include "gui/controls/entry_controls.h"

#include "foundation/services/time/date_object.h"
#include "foundation/services/time/time_object.h"
#include "foundation/services/time/time_zone.h"
#include "gui/controls/date_time_window.h"
#include "gui/controls/spinner_window.h"
#include "tests/gui/framework/views_fixture.h"
#include "tests/support/screenshot.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Reads at most 63 characters; a longer text would come back cut.
std::string TextOf(HWND window)
{
    char text[64] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Sends the characters straight to the window without key-down messages. The cast keeps a
// character above 0x7F from being sign-extended into a huge WPARAM.
void Type(HWND window, const char* text)
{
    for (const char* at = text; *at; ++at)
        SendMessageA(window, WM_CHAR, static_cast<unsigned char>(*at), 0);
}

// Replaces the whole text of an edit through the system clipboard, whose former content is lost.
void Paste(HWND window, const char* text)
{
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes only movable global memory, and the extra byte holds the terminator that
    // CF_TEXT needs.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(memory)), text);
    GlobalUnlock(memory);
    // From here the system owns the memory, so it is not freed here.
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
    // Selecting from 0 to -1 covers the whole text, so the paste replaces it instead of adding to
    // it.
    SendMessageA(window, EM_SETSEL, 0, -1);
    SendMessageA(window, WM_PASTE, 0, 0);
}

// Presses and lets go of the upper or lower arrow of an up-down.
void ClickArrow(HWND upDown, bool up)
{
    RECT client{};
    GetClientRect(upDown, &client);
    // The two arrows lie one above the other: with a height of 20 the click falls at 5 for the
    // upper one and at 15 for the lower one.
    const LPARAM at = MAKELPARAM(client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4);
    SendMessageA(upDown, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // Letting go at once ends the up-down's repeat timer, so one click makes one step.
    SendMessageA(upDown, WM_LBUTTONUP, 0, at);
}

// Gives the window's rectangle in its parent's client coordinates, the ones that MoveWindow takes
// for a child. The 2 makes MapWindowPoints treat the RECT as two points.
RECT PlaceIn(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

} // namespace

TEST_CASE("a spinner's text keeps only digits and minus signs, and its limit fits the longer bound")
{
    // The filter drops characters without judging the number, so "1.5" becomes 15 and not 1. The
    // last text has 35 digits and is cut to 31.
    const struct {
        const char* given;
        const char* kept;
    } texts[] = {{"4a2", "42"},
                 {"-1 0", "-10"},
                 {"1.5", "15"},
                 {"", ""},
                 {"12345678901234567890123456789012345", "1234567890123456789012345678901"}};
    for (const auto& [given, kept] : texts) {
        CAPTURE(given);
        CHECK(SpinnerText(given) == kept);
    }
    // The minus sign counts as a character: -10 needs 3, and -2147483648 needs 10 digits and the
    // sign, 11.
    const struct {
        long long number;
        int length;
    } lengths[] = {{0, 1}, {9, 1}, {10, 2}, {-10, 3}, {100, 3}, {-2147483648LL, 11}};
    for (const auto& [number, length] : lengths) {
        CAPTURE(number);
        CHECK(IntegerTextLength(number) == length);
    }
}

TEST_CASE("a spinner takes only numbers in its range and reports each new value")
{
    testing::StartedLayer layer;
    testing::FixtureDialog dialog(VIEWS_ENTRIES_DIALOG);
    const HWND edit = dialog.Item(VIEWS_NUMBER);
    RECT before = PlaceIn(edit);
    // Only the width changes, to 60. This has to come before GetSpinner, because the arrows' strip
    // is taken out of the width the edit has by then.
    MoveWindow(edit, before.left, before.top, 60, before.bottom - before.top, true);
    KVSpinner* spinner = nullptr;
    REQUIRE(dialog.GetSpinner(spinner, VIEWS_NUMBER) == 1);

    // The arrows take the right end of the item.
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    // The up-down is a child of the dialog beside the edit, not inside it, and is found under the
    // id 100.
    const HWND upDown = GetDlgItem(dialog.Handle(), 100);
    REQUIRE(upDown);
    CHECK(spinner->HasArrows() == 1);
    const RECT text = PlaceIn(edit), arrows = PlaceIn(upDown);
    // With a scroll bar width of 17, for example, the edit keeps 43 of its 60 pixels and the
    // arrows start where it ends.
    CHECK(text.right - text.left == 60 - arrow);
    CHECK(arrows.left == text.right);
    // The platform may keep its arrows a little narrower than the strip.
    CHECK(arrows.right <= text.right + arrow);
    CHECK(arrows.right - arrows.left >= arrow - 1);

    // The whole-number bounds lose their fractions and stay inside the range: -1.5 gives -1 and
    // 9.9 gives 9.
    spinner->SetRange(-1.5, 9.9);
    int low = 0, high = 0;
    spinner->GetIntRange(low, high);
    CHECK(low == -1);
    CHECK(high == 9);

    // A minus sign only where the range goes below zero.
    spinner->SetRange(0, 100);
    // With everything selected an accepted minus would replace the 0, so the unchanged text shows
    // that it was refused.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    Type(edit, "-");
    CHECK(TextOf(edit) == "0");
    spinner->SetRange(-10, 10);
    // The limit follows the longer bound: "-10" has 3 characters, "10" only 2.
    CHECK(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0) == 3);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    dialog.delivered.clear();
    Type(edit, "-10");
    double value = 0;
    spinner->GetValue(value);
    CHECK(value == -10);
    // The typing passes through "-" and "-1" as well, so only the last report is compared.
    REQUIRE_FALSE(dialog.With(kEditKeyReported).empty());
    CHECK(dialog.With(kEditKeyReported).back().value == -10);

    // A pasted number outside the range changes nothing and is put back at once.
    spinner->SetRange(0, 100);
    // Gives the control a known value and text, which the refused paste below must bring back.
    spinner->SetValue(42);
    SetWindowTextA(edit, "42");
    dialog.delivered.clear();
    Paste(edit, "150");
    CHECK(dialog.With(kEditKeyReported).empty());
    CHECK(TextOf(edit) == "42");

    // A typed one stays in the text until the field loses the focus.
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    Type(edit, "150");
    CHECK(TextOf(edit) == "150");
    spinner->GetValue(value);
    // The digits arrive one by one: 1 and 15 lie within 0 to 100 and are taken, 150 does not, so
    // the value stays at 15 while the text runs ahead of it.
    CHECK(value == 15);
    // Losing the focus writes the last accepted value back into the text.
    SetFocus(dialog.Item(VIEWS_BEFORE));
    CHECK(TextOf(edit) == "15");

    // A text set from outside keeps its digits.
    SetWindowTextA(edit, "4a2");
    CHECK(TextOf(edit) == "42");
    spinner->GetValue(value);
    CHECK(value == 42);

    // Deleting and cutting change the value as typing does.
    SendMessageA(edit, EM_SETSEL, 1, 2);
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    spinner->GetValue(value);
    CHECK(value == 4);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_CUT, 0, 0);
    spinner->GetValue(value);
    // An empty text counts as 0.
    CHECK(value == 0);

    // The arrows step by the step, which they see as a whole number.
    spinner->SetStep(5);
    SetWindowTextA(edit, "20");
    dialog.delivered.clear();
    ClickArrow(upDown, true);
    spinner->GetValue(value);
    CHECK(value == 25);
    CHECK(TextOf(edit) == "25");
    REQUIRE_FALSE(dialog.With(kEditKeyReported).empty());
    CHECK(dialog.With(kEditKeyReported).back().value == 25);
    spinner->SetStep(0.5);
    UDACCEL accel{};
    // The up-down's increment is a whole number, so a step of 0.5 reaches it as 0 while the
    // spinner itself keeps the 0.5.
    CHECK(SendMessageA(upDown, UDM_GETACCEL, 1, LPARAM(&accel)) == 1);
    CHECK(accel.nInc == 0);
    CHECK(spinner->GetStep() == 0.5);

    // Values beyond 16 bits reach the arrows whole.
    spinner->SetRange(0, 100000);
    spinner->SetValue(70000);
    // UDM_GETPOS32 is needed here, since the older UDM_GETPOS returns only 16 bits and could not
    // show 70000.
    CHECK(SendMessageA(upDown, UDM_GETPOS32, 0, 0) == 70000);
    spinner->GetValue(value);
    CHECK(value == 70000);
    int whole = 0;
    spinner->GetIntValue(whole);
    CHECK(whole == 70000);

    // The edit kinds' settings live in the spinner's window beside its numbers.
    spinner->SetLimit(5);
    spinner->SetAllowedChars(KVString("0123456789"));
    CHECK(spinner->GetLimit() == 5);
    CHECK(spinner->GetStep() == 0.5);
    // Both start at -1, a value the range does not have, so the checks prove that GetRange wrote
    // them.
    double minimum = -1, maximum = -1;
    spinner->GetRange(minimum, maximum);
    CHECK(minimum == 0);
    CHECK(maximum == 100000);
    CHECK(spinner->GetDecimalPlaces() == 0);

    // The arrows follow the edit's visibility and state.
    spinner->Enable(0);
    // Windows does not disable a sibling along with the edit, so the spinner must pass its own
    // state on to the arrows.
    CHECK_FALSE(IsWindowEnabled(upDown));
    spinner->Enable(1);
    CHECK(IsWindowEnabled(upDown));
    SetWindowTextA(edit, "25");
    testing::Paint(dialog.Handle());
    testing::Screenshot("spinner");
}

TEST_CASE("the fields of a date or time follow the locale's order and the clock")
{
    using P = KVDateTimePart;
    // The mode numbers are those of the locale's date and time order: 0, 1 and 2 put month, day or
    // year first, and for a time 0 means a 12-hour and 1 a 24-hour clock. The fourth place is kept
    // for AM/PM, even when the third is empty. A date ignores the wish for seconds.
    const struct {
        bool date;
        int mode;
        bool seconds;
        std::array<P, 4> parts;
    } cases[] = {
        {true, 0, false, {P::Month, P::Day, P::Year, P::None}},
        {true, 1, false, {P::Day, P::Month, P::Year, P::None}},
        {true, 2, true, {P::Year, P::Month, P::Day, P::None}},
        {false, 0, false, {P::Hour, P::Minute, P::None, P::AmPm}},
        {false, 1, true, {P::Hour, P::Minute, P::Second, P::None}},
    };
    for (const auto& [date, mode, seconds, parts] : cases) {
        CAPTURE(date);
        CAPTURE(mode);
        CHECK(DateTimeParts(date, mode, seconds) == parts);
    }

    // The last day depends on month and year: 1900 divides by 100 but not by 400, so its February
    // has 28 days, while 2024 gives 29. The year's range depends on its digits, 1901 to 2036 with
    // four and 0 to 99 with two.
    const struct {
        P part;
        int month, year;
        bool fourDigits, twelveHour;
        int lowest, highest;
    } ranges[] = {
        {P::Day, 2, 2023, false, false, 1, 28},      {P::Day, 2, 2024, false, false, 1, 29},
        {P::Day, 2, 1900, true, false, 1, 28},       {P::Day, 4, 2024, false, false, 1, 30},
        {P::Year, 1, 2024, true, false, 1901, 2036}, {P::Year, 1, 2024, false, false, 0, 99},
        {P::Hour, 1, 2024, false, true, 1, 12},      {P::Hour, 1, 2024, false, false, 0, 23},
        {P::AmPm, 1, 2024, false, true, 0, 1},
    };
    for (const auto& [part, month, year, fourDigits, twelveHour, lowest, highest] : ranges) {
        CAPTURE(static_cast<int>(part));
        CAPTURE(month);
        CAPTURE(year);
        const KVPartRange range = DateTimePartRange(part, month, year, fourDigits, twelveHour);
        CHECK(range.lowest == lowest);
        CHECK(range.highest == highest);
    }

    // Tab and Shift+Tab between first, second, third and AM/PM field; -1 leaves the control.
    const struct {
        int from;
        bool back, third, amPm;
        int to;
    } tabs[] = {{0, false, true, false, 1},   {1, false, true, false, 2},  {1, false, false, true, 3},
                {1, false, false, false, -1}, {2, false, true, false, -1}, {2, false, true, true, 3},
                {3, false, false, true, -1},  {3, true, true, true, 2},    {3, true, false, true, 1},
                {2, true, true, false, 1},    {0, true, true, false, -1}};
    // Positions are fixed, so a missing field is stepped over: without a third field Tab goes from
    // 1 to 3 and Shift+Tab from 3 to 1.
    for (const auto& [from, back, third, amPm, to] : tabs) {
        CAPTURE(from);
        CAPTURE(back);
        CHECK(NextDateTimeField(from, back, third, amPm) == to);
    }

    // Midnight is 12 AM and noon 12 PM.
    const struct {
        int hour, shown, pm;
    } hours[] = {{0, 12, 0}, {1, 1, 0}, {11, 11, 0}, {12, 12, 1}, {13, 1, 1}, {23, 11, 1}};
    for (const auto& [hour, shown, pm] : hours) {
        CAPTURE(hour);
        int s = 0, p = 0;
        ToTwelveHour(hour, s, p);
        CHECK(s == shown);
        CHECK(p == pm);
        // The way back must undo the first step exactly: 12 with pm 0 is hour 0, 12 with pm 1 is
        // 12, and 1 with pm 1 is 13.
        CHECK(FromTwelveHour(shown, pm) == hour);
    }
}

TEST_CASE("a date field steps within its range, cuts the day to the month and keeps the century")
{
    testing::StartedLayer layer;
    testing::FixtureDialog dialog(VIEWS_ENTRIES_DIALOG);
    KVDateTimeCtrl* date = nullptr;
    KVDateTimeCtrl* clock = nullptr;
    REQUIRE(dialog.GetDateTimeCtrl(date, VIEWS_DATE) == 1);
    REQUIRE(dialog.GetDateTimeCtrl(clock, VIEWS_TIME) == 1);
    // A fixed time, so that what this item shows in the picture does not depend on when the test
    // runs.
    REQUIRE(clock->SetTime(KVTime(KVRawDate(1, 1, 2024), 9, 30, 0, GetUniversalTimeZone()), GetUniversalTimeZone()));
    auto* window = static_cast<CGUIDateTimeCtrl*>(date->GetWindow());
    REQUIRE(date->SetDate(KVDate(31, 1, 2024)) == 1);
    KVTime time;
    // A control that holds a date refuses to give a time.
    CHECK(date->GetTime(KVDate(1, 1, 2024), time, GetUniversalTimeZone()) == 0);
    KVDate read;
    REQUIRE(date->GetDate(read) == 1);
    CHECK(read.DayOfMonth() == 31);
    CHECK(read.Month() == 1);
    CHECK(read.Year() == 2024);

    // The order of the fields comes from the locale, so month and year are looked up by their part
    // and not by a fixed position.
    int monthAt = -1, yearAt = -1;
    for (int position = 0; position < 3; ++position) {
        REQUIRE(window->GetField(position));
        if (window->GetField(position)->GetPart() == KVDateTimePart::Month)
            monthAt = position;
        if (window->GetField(position)->GetPart() == KVDateTimePart::Year)
            yearAt = position;
    }
    REQUIRE(monthAt >= 0);
    // Position 3 belongs to AM/PM, which a date does not have.
    CHECK(window->GetField(3) == nullptr);
    const HWND month = window->GetField(monthAt)->m_hWnd;
    CHECK(TextOf(month) == "01");

    // One step up makes February, and the day falls to the leap year's last.
    SetFocus(month);
    CHECK(window->GetCurrentField() == window->GetField(monthAt));
    dialog.delivered.clear();
    ClickArrow(window->GetUpDown().m_hWnd, true);
    // Month and day both change, from 31 January to 29 February, yet the dialog hears of it once.
    CHECK(dialog.With(kDateTimeChanged).size() == 1);
    REQUIRE(date->GetDate(read) == 1);
    CHECK(read.Month() == 2);
    CHECK(read.DayOfMonth() == 29);

    // Letters go nowhere; a pasted month out of range is put back.
    Type(month, "x");
    CHECK(TextOf(month) == "02");
    Paste(month, "13");
    CHECK(TextOf(month) == "02");
    REQUIRE(date->GetDate(read) == 1);
    CHECK(read.Month() == 2);

    // Stepping the year keeps its century, with two digits or four.
    const HWND year = window->GetField(yearAt)->m_hWnd;
    SetFocus(year);
    ClickArrow(window->GetUpDown().m_hWnd, true);
    REQUIRE(date->GetDate(read) == 1);
    CHECK(read.Year() == 2025);
    // The 29th does not exist in February 2025, so the day is cut again, to 28.
    CHECK(read.DayOfMonth() == 28);

    // Tab walks the fields and then leaves for the next item; Shift+Tab comes back to the last field.
    SetFocus(window->GetField(0)->m_hWnd);
    // Sent to the field itself, the tab does not pass through the dialog's own keyboard handling,
    // so the move is the control's work.
    SendMessageA(window->GetField(0)->m_hWnd, WM_CHAR, '\t', 0);
    CHECK(GetFocus() == window->GetField(1)->m_hWnd);
    SendMessageA(window->GetField(1)->m_hWnd, WM_CHAR, '\t', 0);
    CHECK(GetFocus() == window->GetField(2)->m_hWnd);
    SendMessageA(window->GetField(2)->m_hWnd, WM_CHAR, '\t', 0);
    // The focus ends in a field of the time control, one level below the dialog item, hence the
    // parent.
    CHECK(GetParent(GetFocus()) == dialog.Item(VIEWS_TIME));
    CHECK(window->GetCurrentField() == nullptr);
    SetFocus(dialog.Item(VIEWS_TIME));
    // Focus given to the control itself is handed on to one of its fields.
    SetFocus(dialog.Item(VIEWS_DATE));
    CHECK(GetFocus() == window->GetField(2)->m_hWnd);
    testing::Paint(dialog.Handle());
    testing::Screenshot("date_field");
}

TEST_CASE("with two-digit years a date field shows the year in its century and keeps that century")
{
    // The locale's short date decides the year's width; it is put back however the case ends.
    char shortDate[32] = "";
    REQUIRE(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, shortDate, sizeof shortDate) > 0);
    REQUIRE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, "M/d/yy"));
    // The destructor also runs when a REQUIRE throws. It keeps only a pointer, so shortDate must
    // be declared before it.
    struct Restore {
        const char* text;
        ~Restore() { SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, text); }
    } restore{shortDate};

    // Declared after the restorer, the layer and the dialog are gone before the locale is put
    // back, so the date field lives wholly under two-digit years.
    testing::StartedLayer layer;
    testing::FixtureDialog dialog(VIEWS_ENTRIES_DIALOG);
    KVDateTimeCtrl* date = nullptr;
    REQUIRE(dialog.GetDateTimeCtrl(date, VIEWS_DATE) == 1);
    auto* window = static_cast<CGUIDateTimeCtrl*>(date->GetWindow());
    REQUIRE(date->SetDate(KVDate(31, 1, 2024)) == 1);
    CHECK((window->GetFlags() & kDateTimeFourDigitYears) == 0);
    const CDateTimeField* year = nullptr;
    for (int position = 0; position < 3; ++position)
        if (window->GetField(position) && window->GetField(position)->GetPart() == KVDateTimePart::Year)
            year = window->GetField(position);
    REQUIRE(year);
    CHECK(TextOf(year->m_hWnd) == "24");

    // One year on from 24 is 2025, not a year of the last century.
    SetFocus(year->m_hWnd);
    ClickArrow(window->GetUpDown().m_hWnd, true);
    CHECK(TextOf(year->m_hWnd) == "25");
    KVDate read;
    REQUIRE(date->GetDate(read) == 1);
    // The field holds only 25; the 20 in front comes from the year that was set, 2024.
    CHECK(read.Year() == 2025);
    CHECK(read.Month() == 1);
    CHECK(read.DayOfMonth() == 31);
}

TEST_CASE("a time field shows a 12-hour clock with AM and PM and reads back the day's hour")
{
    testing::StartedLayer layer;
    testing::FixtureDialog dialog(VIEWS_ENTRIES_DIALOG);
    KVDateTimeCtrl* clock = nullptr;
    REQUIRE(dialog.GetDateTimeCtrl(clock, VIEWS_TIME) == 1);
    auto* window = static_cast<CGUIDateTimeCtrl*>(clock->GetWindow());
    KVTimeZoneBase* const zone = GetUniversalTimeZone();
    KVDate read;
    // A control that holds a time refuses to give a date.
    CHECK(clock->GetDate(read) == 0);

    // The fields hold no day, so GetTime has to be given one to build a full time.
    const KVDate day(15, 6, 2024);
    // These hours surround the turns of a 12-hour clock: 0 is shown as 12 AM, 12 as 12 PM and 23
    // as 11 PM, and they must read back unchanged.
    const struct {
        unsigned short hour, minute;
    } times[] = {{0, 0}, {12, 30}, {23, 59}, {9, 5}};
    for (const auto& [hour, minute] : times) {
        CAPTURE(hour);
        REQUIRE(clock->SetTime(KVTime(day.GetRawDate(), hour, minute, 0, zone), zone) == 1);
        KVTime back;
        REQUIRE(clock->GetTime(day, back, zone) == 1);
        CHECK(back.Hour(zone) == hour);
        CHECK(back.Minute(zone) == minute);
    }

    // The locale of these machines counts hours to 12.
    REQUIRE(clock->SetTime(KVTime(day.GetRawDate(), 0, 0, 0, zone), zone) == 1);
    REQUIRE(window->GetField(3));
    // Position 2 is for seconds, which are off until the style asks for them; AM/PM stays at 3 all
    // the same.
    CHECK(window->GetField(2) == nullptr);
    const HWND hour = window->GetField(0)->m_hWnd, amPm = window->GetField(3)->m_hWnd;
    CHECK(TextOf(hour) == "12");
    CHECK(TextOf(amPm) == "AM");

    // The AM/PM field changes only with the arrows.
    SetFocus(amPm);
    Type(amPm, "P");
    CHECK(TextOf(amPm) == "AM");
    dialog.delivered.clear();
    ClickArrow(window->GetUpDown().m_hWnd, true);
    CHECK(TextOf(amPm) == "PM");
    CHECK(dialog.With(kDateTimeChanged).size() == 1);
    KVTime back;
    REQUIRE(clock->GetTime(day, back, zone) == 1);
    // Turning AM into PM moves midnight, hour 0, to noon, hour 12.
    CHECK(back.Hour(zone) == 12);

    // Seconds come with the option; switching to a date rebuilds the fields.
    REQUIRE(clock->SetStyle(kDateTimeSeconds) == 1);
    CHECK(window->GetField(2) != nullptr);
    // Puts the focus into the very field that the next change of style removes.
    SetFocus(window->GetField(2)->m_hWnd);
    REQUIRE(clock->SetStyle(0) == 1);
    CHECK(window->GetField(2) == nullptr);
    // The focus that the field had goes back to the first one.
    CHECK((window->GetCurrentField() == nullptr || window->GetCurrentField() == window->GetField(0)));
    // Once Tab has left the control there is no current field: the arrows then take the first one.
    ClickArrow(window->GetUpDown().m_hWnd, true);
    // The hour showed 12, the top of its range of 1 to 12, so one step up wraps round to 1.
    CHECK(TextOf(hour) == "01");
    SetFocus(amPm);
    SendMessageA(amPm, WM_CHAR, '\t', 0);
    REQUIRE(window->GetCurrentField() == nullptr);
    dialog.delivered.clear();
    // This is the message an up-down sends to its parent, with its own handle as the last
    // parameter.
    SendMessageA(window->m_hWnd, WM_VSCROLL, SB_THUMBPOSITION, LPARAM(window->GetUpDown().m_hWnd));
    CHECK(window->GetCurrentField() == window->GetField(0));
    CHECK(GetFocus() == hour);
    CHECK(dialog.With(kDateTimeChanged).size() == 1);
    // Each field says that it draws itself in 3-D, as the framework asks.
    CHECK(SendMessageA(hour, 0x036F, 0, 0) != 0);
    // Giving the control a date turns it into a date field: AM/PM disappears and GetTime refuses
    // again.
    REQUIRE(clock->SetDate(day) == 1);
    CHECK(window->GetField(3) == nullptr);
    CHECK(clock->GetTime(day, back, zone) == 0);

    clock->Enable(0);
    // The fields and the arrows are windows of their own, so the control has to pass the disabled
    // state on to them.
    CHECK_FALSE(IsWindowEnabled(window->GetField(0)->m_hWnd));
    CHECK_FALSE(IsWindowEnabled(window->GetUpDown().m_hWnd));
}
