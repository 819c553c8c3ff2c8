// The numeric entry field: an edit that takes only an integer inside its range, keeps its value as a floating-point
// number and tells its parent of every change. An up-down control may be its buddy; the spinner owns it and keeps
// its step, range, position, visibility and enabled state in line with its own.
#pragma once

#include "foundation/core/text/string.h"
#include "platform/windowing/controls.h"

#include <string>

enum KVSpinnerSync : unsigned { kSyncStep = 0x400, kSyncRange = 0x800, kSyncPosition = 0x1000 };

class CGUISpinner : public CEdit {
public:
    ~CGUISpinner() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCGUISpinner;

    void SetStep(double step);
    double GetStep() const { return m_step; }
    // The text takes as many characters as the longer bound needs.
    void SetRange(double minimum, double maximum);
    void GetRange(double& minimum, double& maximum) const;
    // The text stays as it is.
    void SetValue(double value);
    double GetValue() const { return m_value; }
    int GetIntValue() const { return static_cast<int>(m_value); }
    void SyncBuddy(unsigned what);

    // The up-down becomes the spinner's; null lets go of none.
    void SetBuddy(CSpinButtonCtrl* buddy) { m_buddy = buddy; }
    CSpinButtonCtrl* GetBuddy() const { return m_buddy; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What the edit kinds keep about their text, kept here for the spinner's kind.
    short m_limit = -1;
    KVString m_allowed;
    KVString m_forbidden;

private:
    // Stores a number of the text that lies in the range and differs, and reports it; restore puts the stored value
    // back into a text that does not.
    void CheckValue(bool restore);
    void Report();

    CSpinButtonCtrl* m_buddy = nullptr;
    double m_step = 1.0;
    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_value = 0.0;
};

// The characters that an integer needs in text: its digits, and one for a minus sign.
int IntegerTextLength(long long number);
// What a text set into a spinner keeps: at most 31 characters, and of those only digits and minus signs.
std::string SpinnerText(const char* text);
