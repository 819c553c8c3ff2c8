// The date-time and number entry kinds. A date-time control forwards to its CGUIDateTimeCtrl; a spinner drives a
// CGUISpinner and builds the up-down arrows beside its edit when it is bound.
#pragma once

#include "gui/controls/text_controls.h"

class CGUIDateTimeCtrl;
class CGUISpinner;
class KVDate;
class KVTime;
class KVTimeZoneBase;

class KVDateTimeCtrl : public KVControl {
    KV_DECLARE_CLASS(KVDateTimeCtrl)
public:
    virtual int SetStyle(unsigned short options);
    virtual int SetDate(const KVDate& date);
    // 0 in time mode.
    virtual int GetDate(KVDate& out);
    virtual int SetTime(const KVTime& time, KVTimeZoneBase* zone);
    // 0 in date mode.
    virtual int GetTime(const KVDate& datePart, KVTime& out, KVTimeZoneBase* zone);

private:
    CGUIDateTimeCtrl* Window() const;
};

class KVSpinner : public KVEditText {
    KV_DECLARE_CLASS(KVSpinner)
public:
    // Makes the up-down beside the edit; 1 when it exists.
    void OnAttach() override;

    // The edit kinds' text settings, kept by the spinner's own window.
    short GetLimit() override;
    void SetLimit(short limit) override;
    void SetAllowedChars(const KVString& characters) override;
    void SetForbiddenChars(const KVString& characters) override;

    virtual void SetStep(double step);
    virtual double GetStep();
    // Also limits the text's length.
    virtual void SetRange(double minimum, double maximum);
    virtual void GetIntRange(int& minimum, int& maximum);
    virtual void GetRange(double& minimum, double& maximum);
    using KVEditText::SetValue;
    virtual void SetValue(double value);
    virtual void GetIntValue(int& out);
    virtual void GetValue(double& out);
    // The spinner reads and writes whole numbers only.
    virtual int GetDecimalPlaces() { return 0; }
    virtual void SetDecimalPlaces(int) {}

    int HasArrows() const { return m_hasArrows; }

private:
    CGUISpinner* Spinner() const;

    int m_hasArrows = 0;
};
