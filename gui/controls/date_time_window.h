// The entry field of a date or a time of day, laid out after the system locale: two or three small number fields
// with the locale's separator between them, an AM/PM field for a 12-hour clock, and an up-down on the right that
// steps the focused field within its range. The control owns its fields, its up-down and its copy of the font.
#pragma once

#include "platform/windowing/controls.h"

#include <array>
#include <cstdint>
#include <string>

class KVDate;
class KVTime;
class KVTimeZoneBase;
class CGUIDateTimeCtrl;

enum KVDateTimeFlag : std::uint16_t {
    kDateTimeSeconds = 0x1,
    kDateTimeFourDigitYears = 0x4000,
    kDateTimeDateMode = 0x8000,
};

// What a field shows.
enum class KVDateTimePart : std::uint8_t { None, Day, Month, Year, Hour, Minute, Second, AmPm };

// The parts in display order (first, second, third, AM/PM) for a mode: the date order of the locale (0 month first,
// 1 day first, 2 year first) in date mode, the clock (0 12-hour, 1 24-hour) in time mode.
std::array<KVDateTimePart, 4> DateTimeParts(bool dateMode, int localeMode, bool withSeconds);

// Where Tab (or Shift+Tab) goes from a field position 0 to 3: another position, or -1 out of the control.
int NextDateTimeField(int position, bool backwards, bool hasThird, bool hasAmPm);

struct KVPartRange {
    int lowest, highest;
};
// A year field holds the year within its century, or the whole year with four digits.
KVPartRange DateTimePartRange(KVDateTimePart part, int month, int fullYear, bool fourDigitYears, bool twelveHour);

// The hour as the control shows it (1 to 12 with the PM flag on a 12-hour clock) and back.
void ToTwelveHour(int hour, int& shown, int& pm);
int FromTwelveHour(int shown, int pm);

// One number field or the AM/PM field of a date-time control; it shows and edits one value of its control.
class CDateTimeField : public CEdit {
public:
    CDateTimeField(CGUIDateTimeCtrl* control, KVDateTimePart part, std::uint16_t* value)
        : m_control(control), m_part(part), m_value(value)
    {
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    KVDateTimePart GetPart() const { return m_part; }
    std::uint16_t* GetValue() const { return m_value; }
    void Bind(KVDateTimePart part, std::uint16_t* value)
    {
        m_part = part;
        m_value = value;
    }
    int GetDigits() const;
    // Shows the stored value.
    void ShowValue();

private:
    // Stores a typed number that lies in the up-down's range; restore shows the stored value again otherwise.
    void CheckValue(bool restore);

    CGUIDateTimeCtrl* m_control;
    KVDateTimePart m_part;
    std::uint16_t* m_value;
};

class CGUIDateTimeCtrl : public CWnd {
public:
    CGUIDateTimeCtrl();
    ~CGUIDateTimeCtrl() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUIDateTimeCtrl;

    // The caller's display options; the mode and the year width stay.
    void SetOptions(std::uint16_t options);
    int SetDate(const KVDate& date);
    // 0 in time mode, and the date stays as it was.
    int GetDate(KVDate& out) const;
    int SetTime(const KVTime& time, KVTimeZoneBase* zone);
    // The time of day on the date part, in the zone; 0 in date mode, and the time stays as it was.
    int GetTime(const KVDate& datePart, KVTime& out, KVTimeZoneBase* zone) const;

    std::uint16_t GetFlags() const { return m_flags; }
    // The field at a position 0 to 3, or null.
    CDateTimeField* GetField(int position) const { return m_fields[static_cast<std::size_t>(position)]; }
    CDateTimeField* GetCurrentField() const { return m_current; }
    CSpinButtonCtrl& GetUpDown() { return m_upDown; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // What the fields ask of their control.
    void FocusField(CDateTimeField* field, bool takeFocus);
    void TabFrom(CDateTimeField* field, bool backwards);
    KVPartRange RangeOf(KVDateTimePart part) const;
    // A value changed: the day is cut to its month unless it changed itself, then the parent hears of it.
    void ReportChange(const CDateTimeField* changed);
    bool IsTwelveHour() const;
    bool IsDateMode() const { return (m_flags & kDateTimeDateMode) != 0; }

private:
    void Layout();
    void DropField(int position);
    std::uint16_t* ValueOf(KVDateTimePart part);
    int PositionOf(const CDateTimeField* field) const;
    CDateTimeField* FirstField() const;
    int FullYear() const;
    void ReadSeparators();

    CFont m_font;
    std::uint16_t m_flags = 0;
    CSpinButtonCtrl m_upDown;
    std::array<CDateTimeField*, 4> m_fields{};
    CDateTimeField* m_current = nullptr;
    std::uint16_t m_value1 = 0, m_value2 = 0, m_value3 = 0;
    std::uint16_t m_pm = 0;
    std::uint16_t m_localeMode = 0;
    // The century of the date last set, which two-digit years keep.
    int m_century = 1900;
    std::string m_dateSeparator, m_timeSeparator;
    // Where the separators stand, for painting.
    RECT m_separatorPlace[2]{};
};
