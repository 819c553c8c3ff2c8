/*
 * Runs an entry control for a date or a time of day, made of small child edits and one up-down.
 * SetDate and SetTime store the values and the locale's mode, then Layout creates, rebinds or
 * drops the fields, which hold pointers straight into the control's values. Typed text reaches a
 * value through CheckValue, while the up-down writes its buddy's text and so arrives through the
 * field's WM_SETTEXT. Both routes end in ReportChange, which fits the day to its month and
 * notifies the parent. FocusField ties the up-down to the field in use and has to run again
 * whenever that field's part or range changes.
 */
#include "gui/controls/date_time_window.h"

#include "foundation/services/time/date_object.h"
#include "foundation/services/time/raw_date.h"
#include "foundation/services/time/time_object.h"
#include "gui/controls/control.h"
#include "gui/framework/gui_start.h"
#include "gui/framework/window_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

const CRuntimeClass CGUIDateTimeCtrl::classCGUIDateTimeCtrl =
    windowing::CreatableClass<CGUIDateTimeCtrl>("CGUIDateTimeCtrl", &CWnd::classCWnd);

const CRuntimeClass* CGUIDateTimeCtrl::GetRuntimeClass() const
{
    return &classCGUIDateTimeCtrl;
}

namespace {

constexpr unsigned kUpDownId = 100;
// Child ids by field position, not by part, so a field keeps its id when Layout binds it to
// another part.
constexpr unsigned kFieldIds[4] = {1, 3, 5, 6};
constexpr int kInset = 4;
constexpr int kAmPmGap = 8;
// The bits that SetDate and SetTime decide; SetOptions masks them out of what the caller passes.
constexpr std::uint16_t kModeBits = kDateTimeDateMode | kDateTimeFourDigitYears;
// The framework's question whether a control draws itself in 3-D.
constexpr UINT kQuery3DControls = 0x036F;

// The buffer starts empty, so a lookup that writes nothing reads as 0, which means month first for
// the date order and a 12-hour clock for the time.
int LocaleNumber(LCTYPE what)
{
    char text[8] = "";
    ::GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, what, text, sizeof text);
    return std::atoi(text);
}

std::string LocaleText(LCTYPE what)
{
    char text[16] = "";
    ::GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, what, text, sizeof text);
    return text;
}

// A month outside 1 to 12, such as the 0 a new control holds, counts as 31 days, which also keeps
// the table index in bounds. February gives 29 in a leap year and 28 otherwise.
int DaysInMonth(int month, int fullYear)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    if (month == 2 && KVRawDate::IsLeapYear(static_cast<unsigned short>(fullYear)))
        return 29;
    return days[month - 1];
}

int TextWidth(CDC& dc, const char* text, int length)
{
    return length > 0 ? dc.GetTextExtent(text, length).cx : 0;
}

} // namespace

std::array<KVDateTimePart, 4> DateTimeParts(bool dateMode, int localeMode, bool withSeconds)
{
    using P = KVDateTimePart;
    if (dateMode) {
        switch (localeMode) {
        case 1:
            return {P::Day, P::Month, P::Year, P::None};
        case 2:
            return {P::Year, P::Month, P::Day, P::None};
        // Month first stands for mode 0 and for an unknown number too.
        default:
            return {P::Month, P::Day, P::Year, P::None};
        }
    }
    // An absent part keeps its slot as None, so AM/PM stays at index 3: a 12-hour clock without
    // seconds gives Hour, Minute, None, AmPm.
    return {P::Hour, P::Minute, withSeconds ? P::Second : P::None, localeMode == 0 ? P::AmPm : P::None};
}

// Positions 0 and 1 exist in both modes, so only the last two need flags. With AM/PM but no
// seconds, Tab goes 0, 1, 3 and out, and Shift+Tab goes 3, 1, 0 and out. An unknown position such
// as -1 also leads out.
int NextDateTimeField(int position, bool backwards, bool hasThird, bool hasAmPm)
{
    if (!backwards) {
        switch (position) {
        case 0:
            return 1;
        case 1:
            return hasThird ? 2 : hasAmPm ? 3 : -1;
        case 2:
            return hasAmPm ? 3 : -1;
        default:
            return -1;
        }
    }
    switch (position) {
    case 3:
        return hasThird ? 2 : 1;
    case 2:
        return 1;
    case 1:
        return 0;
    default:
        return -1;
    }
}

// Only the day depends on the month and year passed in: month 4 gives 1 to 30. AM/PM is a number
// as well, 0 or 1, so that the up-down can step it like the other parts.
KVPartRange DateTimePartRange(KVDateTimePart part, int month, int fullYear, bool fourDigitYears, bool twelveHour)
{
    switch (part) {
    case KVDateTimePart::Day:
        return {1, DaysInMonth(month, fullYear)};
    case KVDateTimePart::Month:
        return {1, 12};
    case KVDateTimePart::Year:
        // The time stamp ends early in 2037.
        return fourDigitYears ? KVPartRange{1901, 2036} : KVPartRange{0, 99};
    case KVDateTimePart::Hour:
        return twelveHour ? KVPartRange{1, 12} : KVPartRange{0, 23};
    case KVDateTimePart::Minute:
    case KVDateTimePart::Second:
        return {0, 59};
    case KVDateTimePart::AmPm:
        return {0, 1};
    case KVDateTimePart::None:
        break;
    }
    return {0, 0};
}

// Midnight and noon both show as 12 and differ only in the flag: 0 becomes 12 AM, 12 becomes 12 PM
// and 15 becomes 3 PM.
void ToTwelveHour(int hour, int& shown, int& pm)
{
    pm = hour > 11 ? 1 : 0;
    shown = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
}

// Undoes ToTwelveHour: 12 AM gives 0, 12 PM stays 12 and 3 PM gives 15.
int FromTwelveHour(int shown, int pm)
{
    if (pm)
        return shown == 12 ? 12 : shown + 12;
    return shown == 12 ? 0 : shown;
}

// Sets both the zero padding in WM_SETTEXT and the typing limit in FocusField.
int CDateTimeField::GetDigits() const
{
    if (m_part == KVDateTimePart::Year && (m_control->GetFlags() & kDateTimeFourDigitYears))
        return 4;
    return 2;
}

// Writes the bare number and leaves the formatting to WM_SETTEXT in WindowProc, which turns 7 into
// "07", or 1 into "PM" in the AM/PM field, and stores the number back into the same value.
void CDateTimeField::ShowValue()
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", m_value ? *m_value : 0);
    SetWindowText(text);
}

// Typing a month of 13 stores 1 after the first key; the 13 is out of range, so 1 stays stored
// while the text still reads 13. With restore false the user can go on editing, and losing the
// focus brings back "01". Empty text reads as 0, which a minute accepts and a day does not.
void CDateTimeField::CheckValue(bool restore)
{
    if (!GetModify())
        return;
    // Cleared before the text is read, so that later keys which change nothing do not check the
    // same text again.
    SetModify(false);
    char text[16] = "";
    ::GetWindowTextA(m_hWnd, text, sizeof text);
    const long number = std::strtol(text, nullptr, 10);
    const KVPartRange range = m_control->RangeOf(m_part);
    if (number >= range.lowest && number <= range.highest) {
        // An unchanged number sends no notice to the parent.
        if (m_value && number != *m_value) {
            *m_value = static_cast<std::uint16_t>(number);
            m_control->ReportChange(this);
        }
    } else if (restore) {
        ShowValue();
    }
}

LRESULT CDateTimeField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kept in a local because the edit notifies its parent while it handles a key. If that
    // destroys the window, the field object may be gone too, so the handle is tested before a
    // member is used again.
    const HWND self = m_hWnd;
    const bool amPm = m_part == KVDateTimePart::AmPm;
    switch (message) {
    case kQuery3DControls:
        return 1;
    case WM_GETDLGCODE:
        // Without this the dialog would take Tab for itself, and WM_CHAR could not move between
        // the fields.
        return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTTAB;
    case WM_CHAR: {
        const auto character = static_cast<unsigned>(wParam);
        if (character == '\t') {
            m_control->TabFrom(this, ::GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        // The control codes are Ctrl+C (3), Ctrl+V (22) and Ctrl+X (24), which an edit receives as
        // characters. A minus sign may be typed, but a negative number fails the range check.
        const bool taken = character == 3 || character == '\b' || character == 22 || character == 24 ||
                           character == '-' || character == '.' || (character >= '0' && character <= '9');
        // The AM/PM field takes no typed text; its value changes through numbers set as its text,
        // as the up-down does.
        if (amPm || !taken)
            return 0;
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(self))
            CheckValue(false);
        return result;
    }
    // Delete changes the text without sending a WM_CHAR, so the value is checked after key presses
    // as well.
    case WM_KEYDOWN: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(self))
            CheckValue(false);
        return result;
    }
    // Both ShowValue and the up-down arrive here, so setting the text also sets the value. No
    // range is checked and no change is reported: the up-down keeps its own range, and its
    // WM_VSCROLL brings the report.
    case WM_SETTEXT: {
        const char* given = reinterpret_cast<const char*>(lParam);
        // The text is read as a number, "0" or "1", and replaced by the word to show; the words
        // themselves would read as 0.
        if (amPm) {
            const int pm = given ? std::atoi(given) : 0;
            if (m_value)
                *m_value = pm ? 1 : 0;
            return CEdit::WindowProc(message, wParam, LPARAM(pm ? "PM" : "AM"));
        }
        // Keeps only the digits, dropping for example a thousands separator.
        std::string digits;
        for (const char* at = given; at && *at; ++at)
            if (*at >= '0' && *at <= '9')
                digits += *at;
        if (m_value)
            *m_value = static_cast<std::uint16_t>(std::strtoul(digits.c_str(), nullptr, 10));
        // Pads or cuts on the left to the field's width: with two digits, "5" shows as "05".
        const auto count = static_cast<std::size_t>(GetDigits());
        if (digits.size() < count)
            digits.insert(0, count - digits.size(), '0');
        else if (digits.size() > count)
            digits.erase(0, digits.size() - count);
        return CEdit::WindowProc(message, wParam, LPARAM(digits.c_str()));
    }
    case WM_PASTE: {
        if (amPm)
            return 0;
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        // Pasted text is complete, so a number out of range is replaced at once instead of waiting
        // for the focus to leave.
        CheckValue(true);
        return result;
    }
    case WM_SETFOCUS: {
        // The focus is already here, so FocusField only moves the up-down over; asking it to take
        // the focus is not needed. Selecting the whole text afterwards lets the first key replace
        // the old number.
        m_control->FocusField(this, false);
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        SetSel(0, -1);
        return result;
    }
    case WM_KILLFOCUS:
        // Replaces an unfinished or out-of-range entry with the stored value, padded.
        ShowValue();
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

CGUIDateTimeCtrl::CGUIDateTimeCtrl() = default;

// The fields go while m_upDown still exists, because DropField asks it for its buddy; members are
// destroyed only after this body.
CGUIDateTimeCtrl::~CGUIDateTimeCtrl()
{
    for (int position = 0; position < 4; ++position)
        DropField(position);
}

bool CGUIDateTimeCtrl::IsTwelveHour() const
{
    return !IsDateMode() && m_localeMode == 0;
}

// With two digits the stored century is added back: 2000 and 24 give 2024.
int CGUIDateTimeCtrl::FullYear() const
{
    return (m_flags & kDateTimeFourDigitYears) ? m_value3 : m_century + m_value3;
}

KVPartRange CGUIDateTimeCtrl::RangeOf(KVDateTimePart part) const
{
    return DateTimePartRange(part, m_value2, FullYear(), (m_flags & kDateTimeFourDigitYears) != 0, IsTwelveHour());
}

// Date and time share the three values, so day and hour use the same storage. The fields keep
// these addresses, which are valid only as long as the control lives.
std::uint16_t* CGUIDateTimeCtrl::ValueOf(KVDateTimePart part)
{
    switch (part) {
    case KVDateTimePart::Day:
    case KVDateTimePart::Hour:
        return &m_value1;
    case KVDateTimePart::Month:
    case KVDateTimePart::Minute:
        return &m_value2;
    case KVDateTimePart::Year:
    case KVDateTimePart::Second:
        return &m_value3;
    case KVDateTimePart::AmPm:
        return &m_pm;
    case KVDateTimePart::None:
        break;
    }
    return nullptr;
}

int CGUIDateTimeCtrl::PositionOf(const CDateTimeField* field) const
{
    for (int position = 0; position < 4; ++position)
        if (field && m_fields[static_cast<std::size_t>(position)] == field)
            return position;
    return -1;
}

CDateTimeField* CGUIDateTimeCtrl::FirstField() const
{
    return m_fields[0];
}

void CGUIDateTimeCtrl::DropField(int position)
{
    CDateTimeField*& field = m_fields[static_cast<std::size_t>(position)];
    if (!field)
        return;
    // Nothing may go on using a field once it is gone.
    if (m_current == field)
        m_current = nullptr;
    // The up-down is asked directly, since TabFrom clears m_current but leaves the buddy attached.
    if (m_upDown.m_hWnd && reinterpret_cast<HWND>(m_upDown.SendMessage(UDM_GETBUDDY)) == field->m_hWnd)
        m_upDown.SendMessage(UDM_SETBUDDY, 0, 0);
    delete field;
    field = nullptr;
}

void CGUIDateTimeCtrl::SetOptions(std::uint16_t options)
{
    // The mode bits make up 0xC000, so flags of 0xC000 with options of 1 become 0xC001, and a date
    // mode bit in the options is ignored.
    m_flags = static_cast<std::uint16_t>((m_flags & kModeBits) | (options & ~kModeBits));
    Layout();
    Invalidate();
}

int CGUIDateTimeCtrl::SetDate(const KVDate& date)
{
    // The flags and values are complete before Layout, which picks the parts from them and shows
    // the values. Before the window exists Layout does nothing, and the stored date waits for a
    // later call.
    m_flags |= kDateTimeDateMode;
    m_localeMode = static_cast<std::uint16_t>(LocaleNumber(LOCALE_IDATE));
    if (LocaleNumber(LOCALE_ICENTURY) == 1)
        m_flags |= kDateTimeFourDigitYears;
    else
        m_flags &= ~kDateTimeFourDigitYears;
    const int year = date.Year();
    m_value1 = date.DayOfMonth();
    m_value2 = date.Month();
    // With two-digit years, 1998 is kept as century 1900 and value 98; with four digits the value
    // is 1998 itself.
    m_century = year - year % 100;
    m_value3 = static_cast<std::uint16_t>((m_flags & kDateTimeFourDigitYears) ? year : year % 100);
    Layout();
    Invalidate();
    return 1;
}

int CGUIDateTimeCtrl::GetDate(KVDate& out) const
{
    if (!IsDateMode())
        return 0;
    out.SetDate(m_value1, m_value2, static_cast<unsigned short>(FullYear()));
    return 1;
}

int CGUIDateTimeCtrl::SetTime(const KVTime& time, KVTimeZoneBase* zone)
{
    // The mode bit and the clock mode come first because IsTwelveHour reads both.
    m_flags &= ~kDateTimeDateMode;
    m_localeMode = static_cast<std::uint16_t>(LocaleNumber(LOCALE_ITIME));
    const int hour = time.Hour(zone);
    m_value2 = time.Minute(zone);
    m_value3 = time.Second();
    if (IsTwelveHour()) {
        int shown = 0, pm = 0;
        ToTwelveHour(hour, shown, pm);
        m_value1 = static_cast<std::uint16_t>(shown);
        m_pm = static_cast<std::uint16_t>(pm);
    } else {
        m_value1 = static_cast<std::uint16_t>(hour);
        m_pm = 0;
    }
    Layout();
    Invalidate();
    return 1;
}

int CGUIDateTimeCtrl::GetTime(const KVDate& datePart, KVTime& out, KVTimeZoneBase* zone) const
{
    if (IsDateMode())
        return 0;
    // Turns the shown hour back into 0 to 23 before the time is built, so 12 AM becomes hour 0.
    const int hour = IsTwelveHour() ? FromTwelveHour(m_value1, m_pm) : m_value1;
    out = KVTime(datePart.GetRawDate(), static_cast<unsigned short>(hour), m_value2, m_value3, zone);
    return 1;
}

void CGUIDateTimeCtrl::ReadSeparators()
{
    m_dateSeparator = LocaleText(LOCALE_SDATE);
    m_timeSeparator = LocaleText(LOCALE_STIME);
}

// Measures the parts, sizes the control to fit, then places fields, separators and up-down from
// left to right. It can be repeated: existing windows are moved and rebound, and parts that no
// longer apply lose their field.
void CGUIDateTimeCtrl::Layout()
{
    if (!m_hWnd)
        return;
    // The font is copied once, at the first layout with a window, and the copy serves the later
    // ones.
    if (!m_font.GetSafeHandle()) {
        HFONT given = GetKeptFont(m_hWnd);
        if (!given)
            given = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        LOGFONTA font{};
        if (::GetObjectA(given, sizeof font, &font) == sizeof font)
            m_font.CreateFontIndirect(font);
    }
    ReadSeparators();
    const bool dateMode = IsDateMode();
    const bool withSeconds = (m_flags & kDateTimeSeconds) != 0;
    const std::array<KVDateTimePart, 4> parts = DateTimeParts(dateMode, m_localeMode, withSeconds);
    const std::string& separator = dateMode ? m_dateSeparator : m_timeSeparator;

    CClientDC dc(m_hWnd);
    const HGDIOBJ old = dc.SelectObject(m_font);
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(metrics);
    int widths[4] = {};
    for (int position = 0; position < 3; ++position) {
        const KVDateTimePart part = parts[static_cast<std::size_t>(position)];
        if (part == KVDateTimePart::None)
            continue;
        const int digits = part == KVDateTimePart::Year && (m_flags & kDateTimeFourDigitYears) ? 4 : 2;
        widths[position] = TextWidth(dc, "88888888", digits) + 2;
    }
    const bool amPm = parts[3] == KVDateTimePart::AmPm;
    if (amPm)
        widths[3] = TextWidth(dc, "AM", 2) + 2;
    const int separatorWidth = separator.empty() ? 0 : TextWidth(dc, separator.c_str(), int(separator.size())) + 2;
    const bool secondSeparator = parts[2] != KVDateTimePart::None;
    dc.SelectObject(old);

    const int arrow = ::GetSystemMetrics(SM_CXHSCROLL);
    // If two digits measure 14 pixels, four 28, the separator 4 and the arrow 17, a date with a
    // four-digit year takes 9 + 16 + 6 + 16 + 6 + 30 + 17 = 100.
    int width = 9 + widths[0] + separatorWidth + widths[1] + (secondSeparator ? separatorWidth : 0) + widths[2] + arrow;
    if (amPm)
        width += widths[3] + kAmPmGap;
    const int height = metrics.tmHeight + 8;
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    CRect area = GetClientRect();
    ::InflateRect(&area, -kInset, -kInset);
    // New children start out disabled with the control, because WM_ENABLE reaches only those that
    // already exist.
    const bool disabled = !IsWindowEnabled();
    int x = area.left;
    for (int position = 0; position < 4; ++position) {
        const KVDateTimePart part = parts[static_cast<std::size_t>(position)];
        CDateTimeField*& field = m_fields[static_cast<std::size_t>(position)];
        if (part == KVDateTimePart::None) {
            DropField(position);
            continue;
        }
        if (position == 3)
            x += kAmPmGap;
        const RECT place{x, area.top, x + widths[position], area.bottom};
        if (!field) {
            field = new CDateTimeField(this, part, ValueOf(part));
            const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (disabled ? WS_DISABLED : 0);
            if (!field->Create(style, place, this, kFieldIds[position])) {
                // The control works without it.
                delete field;
                field = nullptr;
            } else {
                field->SetFont(m_font, false);
                // The field is as wide as its digits, with no room for margins.
                field->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
            }
        } else {
            // The same window may turn from a day into an hour, so both the part and the value
            // address are replaced before ShowValue runs.
            field->Bind(part, ValueOf(part));
            field->MoveWindow(place, true);
        }
        if (field)
            field->ShowValue();
        x = place.right;
        if (position < 2) {
            // Without a third part the second separator gets an empty width, and AM/PM follows the
            // second field after its gap.
            const bool shown = position == 0 || secondSeparator;
            m_separatorPlace[position] = {x, area.top, x + (shown ? separatorWidth : 0), area.bottom};
            if (shown)
                x += separatorWidth;
        }
    }

    const CRect client = GetClientRect();
    const RECT upDown{client.right - arrow, client.top, client.right, client.bottom};
    if (!m_upDown.m_hWnd) {
        // UDS_SETBUDDYINT makes the up-down write its position into the field's text, UDS_WRAP
        // takes month 12 on to 1, and UDS_NOTHOUSANDS keeps a year such as 2024 free of a
        // separator.
        const DWORD style = WS_CHILD | WS_VISIBLE | UDS_WRAP | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS |
                            (disabled ? WS_DISABLED : 0);
        m_upDown.Create(style, upDown, this, kUpDownId);
    } else {
        m_upDown.MoveWindow(upDown, true);
    }
    // The current field may now show another part, so its text limit, range and position are set
    // again.
    if (m_current)
        FocusField(m_current, false);
}

// Makes a field the current one and the up-down's buddy. When takeFocus moves the focus, the
// field's WM_SETFOCUS calls back here with false, which ends the recursion.
void CGUIDateTimeCtrl::FocusField(CDateTimeField* field, bool takeFocus)
{
    if (!field || !field->m_hWnd)
        return;
    m_current = field;
    if (takeFocus && ::GetFocus() != field->m_hWnd)
        field->SetFocus();
    field->LimitText(field->GetDigits());
    if (m_upDown.m_hWnd) {
        // Buddy, range, position is the needed order: the up-down cuts a position to its range, so
        // a minute of 45 set under an hour's range of 1 to 12 would become 12.
        m_upDown.SendMessage(UDM_SETBUDDY, WPARAM(field->m_hWnd), 0);
        const KVPartRange range = RangeOf(field->GetPart());
        m_upDown.SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(range.lowest), range.highest);
        m_upDown.SendMessage(UDM_SETPOS32, 0, field->GetValue() ? *field->GetValue() : 0);
    }
}

void CGUIDateTimeCtrl::TabFrom(CDateTimeField* field, bool backwards)
{
    const int next = NextDateTimeField(PositionOf(field), backwards, m_fields[2] != nullptr, m_fields[3] != nullptr);
    if (next >= 0 && m_fields[static_cast<std::size_t>(next)]) {
        FocusField(m_fields[static_cast<std::size_t>(next)], true);
        return;
    }
    // Forgetting the current field makes a later entry start at the first field, unless the focus
    // comes back from the following neighbour.
    m_current = nullptr;
    const HWND dialog = ::GetParent(m_hWnd);
    // The dialog moves the focus itself through WM_NEXTDLGCTL, which also keeps its default button
    // in step.
    if (const HWND target = ::GetNextDlgTabItem(dialog, m_hWnd, backwards); target && target != m_hWnd)
        ::SendMessageA(dialog, WM_NEXTDLGCTL, WPARAM(target), TRUE);
}

// Going from 31 January to February of 2023 cuts the day to 28. The day is stored and shown before
// the notice is sent, so a parent that calls GetDate while handling it reads a date that fits its
// month.
void CGUIDateTimeCtrl::ReportChange(const CDateTimeField* changed)
{
    if (IsDateMode() && !(changed && changed->GetPart() == KVDateTimePart::Day)) {
        const int last = DaysInMonth(m_value2, FullYear());
        if (m_value1 > last) {
            m_value1 = static_cast<std::uint16_t>(last);
            for (CDateTimeField* field : m_fields)
                if (field && field->GetPart() == KVDateTimePart::Day)
                    field->ShowValue();
        }
    }
    NMHDR header{};
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = static_cast<UINT>(kNotifyDateTime);
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, LPARAM(&header));
}

// Draws the frame, the background and the separators at the places Layout recorded; the fields and
// the up-down are child windows that paint themselves.
void CGUIDateTimeCtrl::OnPaint()
{
    CPaintDC dc(m_hWnd);
    CRect area = GetClientRect();
    const bool disabled = !IsWindowEnabled();
    const bool newer = GetPlatformId() > 3;
    if (newer) {
        dc.DrawEdge(area, EDGE_SUNKEN, BF_RECT);
        ::InflateRect(&area, -2, -2);
    }
    dc.FillRect(area, ::GetSysColorBrush(newer && disabled ? COLOR_BTNFACE : COLOR_WINDOW));
    if (!newer)
        ::InflateRect(&area, -2, -2);
    dc.SetBkMode(TRANSPARENT);
    COLORREF colour = ::GetSysColor(COLOR_WINDOWTEXT);
    if (disabled)
        colour = ::GetSysColor(COLOR_GRAYTEXT);
    else
        GetItemControlColor(m_hWnd, colour);
    dc.SetTextColor(colour);
    const HGDIOBJ old = dc.SelectObject(m_font);
    const std::string& separator = IsDateMode() ? m_dateSeparator : m_timeSeparator;
    // A date has two separators, a time has the second only when it shows seconds.
    const bool second = IsDateMode() || (m_flags & kDateTimeSeconds);
    for (int index = 0; index < (second ? 2 : 1); ++index) {
        RECT place = m_separatorPlace[index];
        dc.DrawText(separator.c_str(), static_cast<int>(separator.size()), place, DT_CENTER | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

LRESULT CGUIDateTimeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The control passes the focus on to one of its fields. Coming from the next item, as with
    // Shift+Tab, it enters at the last field; from the previous item at the first; otherwise it
    // returns to the current field, if there is one.
    case WM_SETFOCUS: {
        const HWND from = reinterpret_cast<HWND>(wParam);
        const HWND dialog = ::GetParent(m_hWnd);
        // The focus may come from a part of a neighbour as well as from the neighbour itself.
        const auto within = [from](HWND item) { return from && item && (from == item || ::IsChild(item, from)); };
        const HWND next = ::GetNextDlgTabItem(dialog, m_hWnd, FALSE),
                   previous = ::GetNextDlgTabItem(dialog, m_hWnd, TRUE);
        CDateTimeField* target = m_current ? m_current : FirstField();
        // The next item is tested first, so it decides when both neighbours are the same window.
        if (next != m_hWnd && within(next))
            target = m_fields[3] && IsTwelveHour() ? m_fields[3] : m_fields[2] ? m_fields[2] : m_fields[1];
        else if (previous != m_hWnd && within(previous))
            target = FirstField();
        if (!target)
            break;
        FocusField(target, true);
        return 0;
    }
    case WM_VSCROLL:
        // The up-down has already put the new number into its buddy, whose WM_SETTEXT stored it,
        // so only the focus and the report are left to do.
        if (LOWORD(wParam) == SB_THUMBPOSITION && reinterpret_cast<HWND>(lParam) == m_upDown.m_hWnd) {
            CDateTimeField* const field = m_current ? m_current : FirstField();
            if (field) {
                if (::GetFocus() != field->m_hWnd)
                    FocusField(field, true);
                ReportChange(field);
            }
            return 0;
        }
        break;
    case WM_ENABLE:
        Invalidate();
        // Disabling a parent does not grey its child windows, so the state is handed on to each of
        // them.
        for (CDateTimeField* field : m_fields)
            if (field)
                field->EnableWindow(wParam != 0);
        if (m_upDown.m_hWnd)
            m_upDown.EnableWindow(wParam != 0);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        // The default handling runs first and supplies the brush; the text colour is set after it
        // so that the item's own colour stands. A disabled control keeps the default colours.
        const LRESULT brush = CWnd::WindowProc(message, wParam, lParam);
        if (COLORREF colour = 0; IsWindowEnabled() && GetItemControlColor(m_hWnd, colour))
            ::SetTextColor(reinterpret_cast<HDC>(wParam), colour);
        return brush;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
